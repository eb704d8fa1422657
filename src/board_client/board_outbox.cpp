// The outbox table.
#include "board_client/board_outbox.h"

#include <sqlite3.h>

#include <map>

namespace cf::board {

namespace {

constexpr int kBusyTimeoutMs = 2000;  // the store's connection may hold the write lock briefly
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS board_outbox("
    "seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, path TEXT NOT NULL, body BLOB NOT NULL)";

// One statement with text parameters; false on any failure.
bool run(sqlite3* db, const char* sql, std::initializer_list<std::string_view> texts) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    int index = 1;
    for (std::string_view text : texts) {
        // Parameters count from 1, and SQLITE_TRANSIENT makes SQLite copy the bytes. Everything is
        // bound as a blob, even for TEXT columns, and SQLite never treats a blob and a text as
        // equal: a query that looks up an id must bind it as a blob too, as the delete in `remove`
        // does by coming through here.
        sqlite3_bind_blob(statement, index++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    const int code = sqlite3_step(statement);
    sqlite3_finalize(statement);
    // Fits only statements that return no rows. An INSERT OR IGNORE that skips a duplicate also
    // ends in SQLITE_DONE and so counts as success.
    return code == SQLITE_DONE;
}

std::string column(sqlite3_stmt* statement, int index) {
    // SQLite gives a null pointer for NULL and for a blob of no bytes; both become an empty
    // string.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, index));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, index))) : "";
}

}  // namespace

// Stands in for the table. The map is sorted by `seq`, so its first entry is the oldest.
struct Outbox::Memory {
    std::int64_t nextSeq = 1;
    std::map<std::int64_t, OutboxEntry> entries;
};

// Once built, the outbox has either `db_` or `memory_`, never both, and the other methods choose
// their path by testing `db_`.
Outbox::Outbox(const std::filesystem::path& database, const Log& log) : log_(log), file_(database) {
    if (database.empty()) {
        memory_ = std::make_unique<Memory>();
        return;
    }
    if (sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails, so it can be asked for the
        // message and must still be closed.
        dropToMemory(std::string("cannot open (") + sqlite3_errmsg(db_) + ")");
        return;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // FULL: a report the game has made is on the disk before the next frame, so a
    // kill right after the run still sends it.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kCreateTable}) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            dropToMemory(std::string("cannot set up (") + sqlite3_errmsg(db_) + ")");
            return;
        }
    }
}

Outbox::~Outbox() {
    if (db_) sqlite3_close(db_);
}

// One way only: nothing reopens the file later. It takes no lock itself, because `add` calls it
// while holding `mutex_`, which cannot be locked twice. `why` must be built beforehand, as the
// handle that holds the message is closed here.
void Outbox::dropToMemory(const std::string& why) {
    log_.write("Board: '" + file_.string() + "' " + why + "; unsent reports are kept in memory only");
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    memory_ = std::make_unique<Memory>();
}

bool Outbox::isPersistent() const {
    // The lock is needed because a failing `add` can switch to memory at any time.
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

void Outbox::add(const OutboxEntry& entry) {
    std::lock_guard lock(mutex_);
    if (db_) {
        if (run(db_, "INSERT OR IGNORE INTO board_outbox(id, path, body) VALUES(?1, ?2, ?3)",
                {entry.id, entry.path, entry.body}))
            return;
        // Read first, since the SELECT below would replace the connection's last error.
        const std::string why = std::string("cannot write (") + sqlite3_errmsg(db_) + ")";
        // What the file held is still unsent: carried over before the file is let go.
        std::map<std::int64_t, OutboxEntry> kept;
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT seq, id, path, body FROM board_outbox ORDER BY seq", -1, &select,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const std::int64_t seq = sqlite3_column_int64(select, 0);
                kept[seq] = {seq, column(select, 1), column(select, 2), column(select, 3)};
            }
        }
        sqlite3_finalize(select);
        dropToMemory(why);
        memory_->entries = std::move(kept);
        // Numbering goes on after the carried rows: with 3, 4 and 7 kept, the next is 8, so the
        // new report stays behind the older ones.
        if (!memory_->entries.empty()) memory_->nextSeq = memory_->entries.rbegin()->first + 1;
    }
    // Does in memory what the UNIQUE column does in the table. It also matters right after a
    // switch, when the report may be among the rows just carried over.
    for (const auto& [seq, kept] : memory_->entries)
        if (kept.id == entry.id) return;
    OutboxEntry added = entry;
    added.seq = memory_->nextSeq++;
    memory_->entries[added.seq] = added;
}

// Returns a copy and leaves the entry in place until `remove` is called with its id. A query that
// fails looks the same as an empty outbox.
std::optional<OutboxEntry> Outbox::oldest() const {
    std::lock_guard lock(mutex_);
    if (!db_) {
        if (memory_->entries.empty()) return std::nullopt;
        return memory_->entries.begin()->second;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT seq, id, path, body FROM board_outbox ORDER BY seq LIMIT 1", -1, &select,
                           nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<OutboxEntry> found;
    if (sqlite3_step(select) == SQLITE_ROW)
        found = OutboxEntry{sqlite3_column_int64(select, 0), column(select, 1), column(select, 2), column(select, 3)};
    sqlite3_finalize(select);
    return found;
}

void Outbox::remove(const std::string& id) {
    std::lock_guard lock(mutex_);
    if (db_) {
        // If the delete fails, the row stays and `oldest` will return it again.
        run(db_, "DELETE FROM board_outbox WHERE id = ?1", {id});
        return;
    }
    for (auto it = memory_->entries.begin(); it != memory_->entries.end(); ++it) {
        if (it->second.id == id) {
            memory_->entries.erase(it);
            return;
        }
    }
}

// A count that cannot be read is reported as 0.
std::size_t Outbox::size() const {
    std::lock_guard lock(mutex_);
    if (!db_) return memory_->entries.size();
    sqlite3_stmt* count = nullptr;
    std::size_t n = 0;
    if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM board_outbox", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        n = static_cast<std::size_t>(sqlite3_column_int64(count, 0));
    sqlite3_finalize(count);
    return n;
}

}  // namespace cf::board
