/*
 * Keeps run records, stars and ghost tracks in three SQLite tables, loaded whole when the object
 * is made and updated row by row after that. The connection is either its own or one borrowed from
 * a SqliteStore, and database() picks it anew for each write. Any failed write goes to
 * dropToMemory(), which sets failed_; from then on database() returns null and later writes return
 * at once. A copy made by copyInMemory() starts in that state, so it loads rows but writes none.
 */
#include "engine/store/run_stats_store.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/store/sqlite_store.h"

namespace cf {

namespace {

constexpr int kBusyTimeoutMs = 2000;  // the key-value store's connection may hold the write lock briefly
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS level_runs("
    "level INTEGER PRIMARY KEY, attempts INTEGER NOT NULL, best_percent INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO level_runs(level, attempts, best_percent) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(level) DO UPDATE SET attempts = ?2, best_percent = ?3";
constexpr const char* kDeleteAll = "DELETE FROM level_runs";
// The stars of each level's best clearing run, bit i for its i-th star.
constexpr const char* kCreateStarTable =
    "CREATE TABLE IF NOT EXISTS level_stars(level INTEGER PRIMARY KEY, taken INTEGER NOT NULL)";
constexpr const char* kUpsertStars =
    "INSERT INTO level_stars(level, taken) VALUES(?1, ?2) ON CONFLICT(level) DO UPDATE SET taken = ?2";
// The track of each level's best run, for its ghost.
constexpr const char* kCreateGhostTable =
    "CREATE TABLE IF NOT EXISTS level_ghosts(level INTEGER PRIMARY KEY, percent INTEGER NOT NULL, track BLOB NOT NULL)";
constexpr const char* kUpsertGhost =
    "INSERT INTO level_ghosts(level, percent, track) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(level) DO UPDATE SET percent = ?2, track = ?3";

// A stored count beyond what an int holds (a file edited by hand) reads as the most it can.
int saturated(sqlite3_int64 value) {
    // 3000000000 reads as 2147483647, and the test below turns -5 into 0.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < 0) return 0;
    return static_cast<int>(value);
}

}  // namespace

std::unique_ptr<SqliteRunStats> SqliteRunStats::open(const std::filesystem::path& file, Log& log) {
    std::unique_ptr<SqliteRunStats> stats(new SqliteRunStats(file, log));
    // SQLite usually hands back a handle even when the open fails. It is put straight into own_,
    // so the message can be read from it and dropToMemory() closes it.
    if (sqlite3_open_v2(file.c_str(), &stats->own_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        stats->dropToMemory(std::string("cannot open (") + sqlite3_errmsg(stats->own_) + ")");
        return stats;
    }
    sqlite3_busy_timeout(stats->own_, kBusyTimeoutMs);
    // The journal mode is remembered in the file, but the synchronous setting belongs to the
    // connection, so it has to be set at each open.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        if (sqlite3_exec(stats->own_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            stats->dropToMemory(std::string("cannot set up (") + sqlite3_errmsg(stats->own_) + ")");
            return stats;
        }
    }
    // The result needs no check: on failure setUp() has already logged the reason and dropped to
    // memory.
    stats->setUp(stats->own_);
    return stats;
}

std::unique_ptr<SqliteRunStats> SqliteRunStats::besideStore(SqliteStore& store, Log& log) {
    std::unique_ptr<SqliteRunStats> stats(new SqliteRunStats(store.file(), log));
    // Must be set before database() is called, which would otherwise return the null own_. As own_
    // stays null here, neither the destructor nor dropToMemory() closes the store's connection.
    stats->store_ = &store;
    if (sqlite3* db = stats->database()) {
        stats->setUp(db);
    } else {
        // The store has no connection, so the records start in memory only, without a log line
        // from here.
        stats->failed_ = true;
    }
    return stats;
}

bool SqliteRunStats::setUp(sqlite3* db) {
    for (const char* sql : {kCreateTable, kCreateStarTable, kCreateGhostTable}) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            // The message is copied into a string before the call, since dropToMemory() may close
            // the connection that owns it.
            dropToMemory(std::string("cannot set up (") + sqlite3_errmsg(db) + ")");
            return false;
        }
    }
    if (loadFrom(db) != SQLITE_DONE) {
        dropToMemory(std::string("cannot read (") + sqlite3_errmsg(db) + ")");
        return false;
    }
    return true;
}

sqlite3* SqliteRunStats::database() const {
    if (failed_) return nullptr;
    // The store is asked each time rather than its handle kept: once it has closed its connection,
    // a kept pointer would dangle.
    return store_ ? store_->connection() : own_;
}

int SqliteRunStats::loadFrom(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT level, attempts, best_percent FROM level_runs", -1, &select, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        // The counts are read as 64 bits so that saturated() sees the full number;
        // sqlite3_column_int would have cut it to its low 32 bits first.
        loaded(sqlite3_column_int(select, 0),
               {saturated(sqlite3_column_int64(select, 1)), saturated(sqlite3_column_int64(select, 2))});
    }
    sqlite3_finalize(select);
    if (code != SQLITE_DONE) return code;
    // A file from before stars and ghosts has neither table (a read-only copy's): none yet.
    select = nullptr;
    // When the statement cannot be prepared the table is skipped and is no error, while a failure
    // in the middle of reading rows is returned to the caller.
    if (sqlite3_prepare_v2(db, "SELECT level, taken FROM level_stars", -1, &select, nullptr) == SQLITE_OK) {
        while ((code = sqlite3_step(select)) == SQLITE_ROW)
            loadedStars(sqlite3_column_int(select, 0), static_cast<unsigned>(sqlite3_column_int(select, 1)));
        sqlite3_finalize(select);
        if (code != SQLITE_DONE) return code;
    }
    select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT level, percent, track FROM level_ghosts", -1, &select, nullptr) == SQLITE_OK) {
        while ((code = sqlite3_step(select)) == SQLITE_ROW) {
            // SQLite owns these bytes and may free them at the next step, so they are copied into
            // a vector. The pointer is null for an empty blob, which becomes an empty track.
            const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(select, 2));
            const int size = sqlite3_column_bytes(select, 2);
            loadedGhost(sqlite3_column_int(select, 0), sqlite3_column_int(select, 1),
                        bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>{});
        }
        sqlite3_finalize(select);
        if (code != SQLITE_DONE) return code;
    }
    return SQLITE_DONE;
}

std::unique_ptr<SqliteRunStats> SqliteRunStats::copyInMemory(const std::filesystem::path& file, Log& log) {
    std::unique_ptr<SqliteRunStats> stats(new SqliteRunStats(file, log));
    stats->copy_ = true;
    // Makes database() return null, which stops every write, while copy_ keeps lostKeeping() from
    // reporting this as a loss.
    stats->failed_ = true;  // nothing is ever written
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return stats;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        stats->loadFrom(db);
    }
    // Also needed after a failed open, which can leave a handle behind; closing a null one does
    // nothing.
    sqlite3_close(db);
    return stats;
}

SqliteRunStats::~SqliteRunStats() {
    if (own_) sqlite3_close(own_);
}

void SqliteRunStats::dropToMemory(const std::string& why) {
    log_.write("Run records: '" + file_.string() + "' " + why + "; they are kept in memory only");
    failed_ = true;
    // Only a connection of its own is closed; a borrowed one remains the store's to close.
    if (own_) sqlite3_close(own_);
    own_ = nullptr;
}

// Each write prepares its statement and finalizes it again: on the store's
// connection nothing may be left open that would keep the store from closing it.
void SqliteRunStats::write(const char* sql, int level, const LevelRunRecord* record) {
    sqlite3* db = database();
    if (!db) return;
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // A null record means that the statement has no parameters, as with the deletes of keepNone().
    if (code == SQLITE_OK && record) {
        sqlite3_bind_int(statement, 1, level);
        sqlite3_bind_int(statement, 2, record->attempts);
        sqlite3_bind_int(statement, 3, record->bestPercent);
    }
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    // Finalized before dropToMemory() can run, because sqlite3_close refuses a connection that
    // still has statements. After a failed prepare the statement is null and this does nothing.
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) dropToMemory(std::string("cannot write (") + sqlite3_errmsg(db) + ")");
}

void SqliteRunStats::keep(int level, const LevelRunRecord& record) { write(kUpsert, level, &record); }

void SqliteRunStats::keepStars(int level, unsigned taken) {
    writeRow(kUpsertStars, [&](sqlite3_stmt* statement) {
        sqlite3_bind_int(statement, 1, level);
        // The bits pass through a signed int and loadFrom() casts them back, so bits 0 and 2 are
        // stored as 5, and even a set top bit, stored as a negative number, comes back unchanged.
        sqlite3_bind_int(statement, 2, static_cast<int>(taken));
    });
}

void SqliteRunStats::keepGhost(int level, int percent, const std::vector<std::uint8_t>& track) {
    writeRow(kUpsertGhost, [&](sqlite3_stmt* statement) {
        sqlite3_bind_int(statement, 1, level);
        sqlite3_bind_int(statement, 2, percent);
        // SQLITE_STATIC makes SQLite use the track's bytes without copying them, so they must
        // outlive the statement. They do, as writeRow() steps and finalizes it before it returns.
        sqlite3_bind_blob(statement, 3, track.data(), static_cast<int>(track.size()), SQLITE_STATIC);
    });
}

// Runs `bind` only on a statement that was prepared, and at once, so the lambdas may capture their
// caller's arguments by reference.
void SqliteRunStats::writeRow(const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
    sqlite3* db = database();
    if (!db) return;
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        bind(statement);
        code = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) dropToMemory(std::string("cannot write (") + sqlite3_errmsg(db) + ")");
}

// Three separate statements, which form one transaction only when the caller has opened one on
// this connection. If one fails, the records drop to memory and the deletes after it do nothing.
void SqliteRunStats::keepNone() {
    write(kDeleteAll, 0, nullptr);
    write("DELETE FROM level_stars", 0, nullptr);
    write("DELETE FROM level_ghosts", 0, nullptr);
}

}  // namespace cf
