#include "engine/store/sqlite_store.h"

#include "engine/store/private_folder.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

namespace cf {
namespace fs = std::filesystem;

namespace {

// The `type` column says which kind of value a row holds.
constexpr int kTypeInt = 0;
constexpr int kTypeText = 1;

// How long a write waits for another process (an sqlite3 shell, a backup tool) to
// release the database before it is queued to be written later.
constexpr int kStoreBusyTimeoutMs = 2000;
// How long a flush waits for queued writes to go out before the database counts
// as failed; an open that finds it busy tries as long.
constexpr int kBusyFlushTimeoutMs = 10000;

constexpr const char* kCreateValuesTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID";

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Appended piece by piece: "'" + text + "'" trips GCC 12's false -Wrestrict at -O2.
std::string inQuotes(const fs::path& path) {
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

struct SqlResult {
    int code = SQLITE_OK;
    std::string message;
};

// Runs one statement to the end; `rows` (when given) receives column 0 of each row.
SqlResult runSql(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW && rows) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            rows->emplace_back(text ? text : "");
        }
    }
    SqlResult result;
    if (code != SQLITE_DONE) result = {code, sqlite3_errmsg(db)};
    sqlite3_finalize(statement);
    return result;
}

// "20261223-101500" for local-time ticks (see platform/clock.h).
std::string timestamp(std::int64_t localTicks) {
    const auto seconds = static_cast<std::time_t>((localTicks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm parts{};
    gmtime_r(&seconds, &parts);  // the ticks already include the zone offset
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

bool nameTaken(const std::string& name) {
    std::error_code ec;
    if (fs::exists(name, ec)) return true;
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(name + suffix, ec)) return true;
    }
    return false;
}

// Renames `from` to `to` unless `to` exists; 0 or the errno. Where the file
// system has no such rename, a hard link (which never replaces) and an unlink.
int renameWithoutReplacing(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

// A file that was just created is only durable once its folder's entry is too.
bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The file's path as a URI path: everything but unreserved characters and '/' escaped.
std::string uriPath(const fs::path& file) {
    const std::string absolute = fs::absolute(file).string();
    std::string escaped;
    for (const char c : absolute) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += c;
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0f];
        }
    }
    return escaped;
}

// The store's files are the player's alone, like the folder they are in.
constexpr mode_t kStoreMode = 0600;

// SQLite makes the -wal and -shm with the database file's own mode, so a spell of
// a read-only (0444) progress file leaves read-only companions behind, and every
// later open fails on them once the file is writable again. Those of the player's
// that stray from the store's mode are put back to it; another user's are left.
void repairCompanionModes(const fs::path& file) {
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = file.string() + suffix;
        struct stat status {};
        if (::lstat(companion.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (status.st_uid != ::geteuid() || (status.st_mode & 07777) == kStoreMode) continue;
        (void)::chmod(companion.c_str(), kStoreMode);
    }
}

// A new progress file is made here, empty (SQLite takes an empty file for an
// empty database), so that it and the companions SQLite makes after it have the
// store's mode whatever the umask.
void createStoreFile(const fs::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) == 0 || errno != ENOENT) return;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kStoreMode);
    if (fd >= 0) ::close(fd);
}

// The game's tables (the run records and the local leaderboard keep theirs beside
// the store's) and SQLite's own.
bool isGameTable(const std::string& table) {
    return table == "kv" || table == "level_runs" || table == "leaderboard_scores" || table.rfind("sqlite_", 0) == 0;
}

void logInMemory(Log& log, const std::string& why) {
    log.write("store: progress cannot be saved: " + why + "; keeping it in memory for this session");
}

const SystemClock& systemClock() {
    static const SystemClock clock;
    return clock;
}

}  // namespace

void SqliteStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::string SqliteStore::pathTooLong(const fs::path& dataDir) {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::size_t limit = vfs ? static_cast<std::size_t>(vfs->mxPathname) : 512;
    std::error_code ec;
    const std::string file = fs::absolute(dataDir / kFileName, ec).string();
    // SQLite names its companions by appending to the file's path ("-journal" the
    // longest), and opens no path longer than its limit.
    const std::size_t longest = file.size() + std::string_view("-journal").size();
    if (longest <= limit) return {};
    return "the data folder " + inQuotes(dataDir) + " has too long a path: the progress file's would be " +
           std::to_string(file.size()) + " bytes, and SQLite opens at most " +
           std::to_string(limit - std::string_view("-journal").size()) + "; choose a shorter folder";
}

std::unique_ptr<KeyValueStore> SqliteStore::open(const fs::path& dataDir, Log& log) {
    if (dataDir.empty()) {
        logInMemory(log, "no data folder is known");
        return std::make_unique<MemoryStore>();
    }
    if (const std::string why = pathTooLong(dataDir); !why.empty()) {
        logInMemory(log, why);
        return std::make_unique<MemoryStore>();
    }
    std::error_code ec;
    if (!createPrivateFolders(dataDir, ec)) {
        logInMemory(log, "cannot create the data folder " + inQuotes(dataDir) + " (" + ec.message() + ")");
        return std::make_unique<MemoryStore>();
    }
    return std::make_unique<SqliteStore>(dataDir / kFileName, log);
}

SqliteStore::SqliteStore(fs::path file, Log& log) : SqliteStore(std::move(file), log, systemClock()) {}

SqliteStore::SqliteStore(fs::path file, Log& log, const WallClock& clock) : file_(std::move(file)), log_(log) {
    std::string problem;
    OpenOutcome outcome = openFile(problem);
    // Another process writing for a while (a backup, an sqlite3 shell) is waited for.
    for (int waited = kStoreBusyTimeoutMs;
         outcome == OpenOutcome::Unwritable && openFoundBusy_ && waited < kBusyFlushTimeoutMs;
         waited += kStoreBusyTimeoutMs) {
        closeDatabase();
        cache_.deleteAll();
        outcome = openFile(problem);
    }
    if (outcome == OpenOutcome::BadFile) {
        closeDatabase();
        cache_.deleteAll();
        std::string moveProblem;
        const fs::path aside = moveAside(clock, moveProblem);
        if (aside.empty()) {
            logInMemory(log_, problem + ", and " + moveProblem);
            return;
        }
        log_.write("store: " + problem + "; moved it to " + inQuotes(aside) + " and started with empty progress");
        outcome = openFile(problem);
    }
    if (outcome != OpenOutcome::Ok) {
        closeDatabase();
        cache_.deleteAll();
        if (readSavedProgress()) {
            log_.write("store: progress cannot be saved: " + problem + "; the saved progress (" +
                       std::to_string(cache_.entries().size()) +
                       " entries) was read and this session's changes are kept in memory only");
        } else {
            logInMemory(log_, problem);
        }
    }
}

std::string SqliteStore::unusableKind() const {
    struct stat status {};
    if (::lstat(file_.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return {};
    if (S_ISDIR(status.st_mode)) return inQuotes(file_) + " is a folder, not a file";
    if (S_ISLNK(status.st_mode)) return inQuotes(file_) + " is a symbolic link, which the game does not follow";
    return inQuotes(file_) + " is not a regular file";
}

bool SqliteStore::readSavedProgress() {
    struct stat status {};
    if (::lstat(file_.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    // "mode=ro" still needs the -shm beside a WAL file; "immutable" needs nothing
    // written at all (a read-only folder) and is safe since nothing of ours writes.
    for (const char* how : {"?mode=ro", "?immutable=1"}) {
        const std::string uri = "file:" + uriPath(file_) + how;
        std::string problem;
        bool read = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                                    nullptr) == SQLITE_OK;
        std::vector<std::string> verdict;
        read = read && runSql(db_, "PRAGMA quick_check", &verdict).code == SQLITE_OK && verdict.size() == 1 &&
               verdict.front() == "ok";
        std::vector<std::string> ourTable;
        read = read &&
               runSql(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'", &ourTable).code ==
                   SQLITE_OK;
        read = read && (ourTable.empty() || loadCache(problem) == OpenOutcome::Ok);
        closeDatabase();
        repairCompanionModes(file_);  // "mode=ro" may have made them with a read-only file's mode
        if (read) return true;
        cache_.deleteAll();
    }
    return false;
}

SqliteStore::~SqliteStore() {
    if (db_ && hasQueued() && !writeQueued(kBusyFlushTimeoutMs) && db_) {
        dropToMemory(inQuotes(file_) + " stayed busy to the end with changes waiting (database is locked)");
    }
    if (!db_) return;
    upsert_.reset();
    deleteOne_.reset();
    deleteEvery_.reset();
    // The file passed its checks at open, so the closing checkpoint may now run;
    // it syncs the database and removes the WAL.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_close(db_);
}

SqliteStore::SqliteStore(fs::path file, Log& log, ReadingOnly) : file_(std::move(file)), log_(log) {}

std::unique_ptr<SqliteStore> SqliteStore::openForReading(fs::path file, Log& log) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(std::move(file), log, ReadingOnly{}));
    struct stat status {};
    if (::lstat(store->file_.c_str(), &status) != 0 && errno == ENOENT) return store;  // nothing saved yet
    if (const std::string why = store->unusableKind(); !why.empty()) {
        log.write("store: cannot read the progress: " + why);
        return nullptr;
    }
    if (!store->readSavedProgress()) {
        log.write("store: cannot read " + inQuotes(store->file_) + " (not a database, or corrupt)");
        return nullptr;
    }
    return store;
}

SqliteStore::OpenOutcome SqliteStore::openFile(std::string& problem) {
    openFoundBusy_ = false;
    if (const std::string why = unusableKind(); !why.empty()) {
        problem = why;
        return OpenOutcome::Unwritable;
    }
    createStoreFile(file_);
    repairCompanionModes(file_);
    // NOFOLLOW: a link put in place of the file after the check is refused too.
    const int opened = sqlite3_open_v2(file_.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (opened != SQLITE_OK) return failure(opened, "cannot open", sqlite3_errmsg(db_), problem);
    sqlite3_extended_result_codes(db_, 1);
    // Until the file has passed its checks nothing may write to it, and a checkpoint
    // on close would: a bad file must stay exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, kStoreBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        problem = inQuotes(unwritableFile()) + " is read-only";
        return OpenOutcome::Unwritable;
    }

    std::vector<std::string> verdict;
    if (const SqlResult check = runSql(db_, "PRAGMA quick_check", &verdict); check.code != SQLITE_OK) {
        return failure(check.code, "cannot open", check.message, problem);
    }
    if (verdict.size() != 1 || verdict.front() != "ok") {
        problem = inQuotes(file_) + " is corrupt (" + (verdict.empty() ? "no verdict" : verdict.front()) + ")";
        return OpenOutcome::BadFile;
    }
    // Everything is read before anything is written: switching to WAL rewrites the
    // header of a rollback-mode file, and a file we turn down must stay as it was.
    std::vector<std::string> tables;
    if (const SqlResult lookup = runSql(db_, "SELECT name FROM sqlite_master WHERE type = 'table'", &tables);
        lookup.code != SQLITE_OK) {
        return failure(lookup.code, "cannot open", lookup.message, problem);
    }
    std::vector<std::string> ourTable;
    std::string foreignTables;
    for (const std::string& table : tables) {
        if (table == "kv") ourTable.push_back(table);
        if (!isGameTable(table)) foreignTables += (foreignTables.empty() ? "" : ", ") + table;
    }
    // Another program's database is not the game's to change: no table is added to
    // it, and it is not moved either (that program may still be using it).
    if (ourTable.empty() && !foreignTables.empty()) {
        problem = inQuotes(file_) + " is a database of another program (tables " + foreignTables +
                  ", not the game's); the game leaves it as it is";
        return OpenOutcome::Unwritable;
    }
    if (!ourTable.empty()) {
        if (const OpenOutcome prepared = prepareStatements(problem); prepared != OpenOutcome::Ok) return prepared;
        if (const OpenOutcome loaded = loadCache(problem); loaded != OpenOutcome::Ok) return loaded;
    }
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kCreateValuesTable}) {
        if (const SqlResult setUp = runSql(db_, sql, nullptr); setUp.code != SQLITE_OK) {
            return failure(setUp.code, "cannot set up", setUp.message, problem);
        }
    }
    if (ourTable.empty()) {
        if (const OpenOutcome prepared = prepareStatements(problem); prepared != OpenOutcome::Ok) return prepared;
    }
    struct stat status {};
    if (::stat(file_.c_str(), &status) == 0) {
        device_ = status.st_dev;
        inode_ = status.st_ino;
    }
    return OpenOutcome::Ok;
}

SqliteStore::OpenOutcome SqliteStore::prepareStatements(std::string& problem) {
    const struct {
        Statement& statement;
        const char* sql;
    } wanted[] = {
        {upsert_,
         "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {deleteOne_, "DELETE FROM kv WHERE key = ?1"},
        {deleteEvery_, "DELETE FROM kv"},
    };
    for (const auto& [statement, sql] : wanted) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        if (code == SQLITE_ERROR) {
            // Our CREATE TABLE IF NOT EXISTS kept an older table of the same name.
            problem = inQuotes(file_) + " has a table 'kv' of another layout (" + sqlite3_errmsg(db_) + ")";
            return OpenOutcome::BadFile;
        }
        if (code != SQLITE_OK) {
            return failure(code, "cannot prepare", sqlite3_errmsg(db_), problem);
        }
    }
    return OpenOutcome::Ok;
}

SqliteStore::OpenOutcome SqliteStore::loadCache(std::string& problem) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &raw, nullptr);
    const Statement select(raw);
    if (prepared == SQLITE_ERROR) {
        problem = inQuotes(file_) + " has a table 'kv' of another layout (" + sqlite3_errmsg(db_) + ")";
        return OpenOutcome::BadFile;
    }
    if (prepared != SQLITE_OK) {
        return failure(prepared, "cannot read", sqlite3_errmsg(db_), problem);
    }
    int skipped = 0;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyBytes = static_cast<const char*>(sqlite3_column_blob(raw, 0));
        const std::string key(keyBytes ? keyBytes : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        const int type = sqlite3_column_type(raw, 1) == SQLITE_INTEGER ? sqlite3_column_int(raw, 1) : -1;
        // The value's own SQLite type must agree with the type column: a text read
        // as a number would turn into 0 without a word.
        const int valueType = sqlite3_column_type(raw, 2);
        const sqlite3_int64 number = sqlite3_column_int64(raw, 2);
        if (type == kTypeInt && valueType == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            cache_.setInt(key, static_cast<std::int32_t>(number));
        } else if (type == kTypeText && valueType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
            cache_.setText(key, std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 2))));
        } else {
            ++skipped;
        }
    }
    if (code != SQLITE_DONE) {
        return failure(code, "cannot read", sqlite3_errmsg(db_), problem);
    }
    if (skipped > 0) {
        log_.write("store: ignored " + std::to_string(skipped) + " entries of unknown type or range in " +
                   inQuotes(file_) + "; they stay in the file unread");
    }
    return OpenOutcome::Ok;
}

SqliteStore::OpenOutcome SqliteStore::failure(int code, const char* doing, const std::string& detail,
                                              std::string& problem) const {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            problem = inQuotes(file_) + " is not a database";
            return OpenOutcome::BadFile;
        case SQLITE_CORRUPT:
            problem = inQuotes(file_) + " is corrupt (" + sqlite3_errstr(code) + ")";
            return OpenOutcome::BadFile;
        default: {
            if ((code & 0xff) == SQLITE_BUSY) openFoundBusy_ = true;
            problem = std::string(doing) + " " + inQuotes(unwritableFile()) + " (" + detail;
            // SQLite's own text is often vague ("unable to open database file"), and
            // after a failed create its last system error is that of the read-only retry.
            const fs::path folder = file_.parent_path();
            if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
                problem += "; the folder is not writable";
            } else if (const int systemError = db_ ? sqlite3_system_errno(db_) : 0;
                       systemError != 0 && (code & 0xff) != SQLITE_CANTOPEN) {
                problem += ": " + std::error_code(systemError, std::generic_category()).message();
            }
            problem += ")";
            return OpenOutcome::Unwritable;
        }
    }
}

fs::path SqliteStore::moveAside(const WallClock& clock, std::string& problem) const {
    const std::string base = file_.string() + ".corrupt-" + timestamp(clock.nowTicks());
    // Never over an existing file: a name another process took meanwhile makes the
    // rename fail, and the next number is tried.
    std::string target;
    int error = EEXIST;
    for (int counter = 1; error == EEXIST && counter < 1000; ++counter) {
        target = counter == 1 ? base : base + "-" + std::to_string(counter);
        if (nameTaken(target)) continue;
        error = renameWithoutReplacing(file_, target);
    }
    if (error != 0) {
        problem = "it could not be moved to " + inQuotes(target) + " (" +
                  std::error_code(error, std::generic_category()).message() + ")";
        return {};
    }
    std::error_code ec;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = file_.string() + suffix;
        if (!fs::exists(companion, ec)) continue;
        if (const int moved = renameWithoutReplacing(companion, target + suffix); moved != 0) {
            // A stale WAL left beside a fresh file would be replayed into it.
            problem = "it was moved to " + inQuotes(target) + " but " + inQuotes(companion) + " could not follow (" +
                      std::error_code(moved, std::generic_category()).message() + ")";
            return {};
        }
    }
    return target;
}

void SqliteStore::commit(sqlite3_stmt* statement, const char* doing, const std::string* key) {
    const int code = sqlite3_step(statement);
    const std::string message = code == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE) return;
    if ((code & 0xff) == SQLITE_BUSY) {
        queue(key);
        return;
    }
    dropToMemory(std::string(doing) + " " + inQuotes(unwritableFile()) + " failed (" + message + ")");
}

fs::path SqliteStore::unwritableFile() const {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path candidate = file_.string() + suffix;
        if (::access(candidate.c_str(), F_OK) == 0 && ::access(candidate.c_str(), W_OK) != 0) return candidate;
    }
    return file_;
}

void SqliteStore::queue(const std::string* key) {
    if (key) {
        pendingKeys_.insert(*key);
    } else {
        pendingWipe_ = true;  // the wipe comes first, so keys queued before it are gone with it
        pendingKeys_.clear();
    }
    if (busyLogged_) return;
    busyLogged_ = true;
    log_.write("store: " + inQuotes(file_) +
               " is busy (another process is writing to it); the changes are kept"
               " and saved when it is free");
}

bool SqliteStore::writeQueued(int waitMs) {
    const auto given = [this](int code) {
        if ((code & 0xff) != SQLITE_BUSY) {
            dropToMemory("writing to " + inQuotes(file_) + " failed (" + sqlite3_errmsg(db_) + ")");
        }
        return false;
    };
    sqlite3_busy_timeout(db_, waitMs);
    const SqlResult begun = runSql(db_, "BEGIN IMMEDIATE", nullptr);
    sqlite3_busy_timeout(db_, kStoreBusyTimeoutMs);
    if (begun.code != SQLITE_OK) return given(begun.code);
    int code = SQLITE_DONE;
    const auto step = [&code](sqlite3_stmt* statement) {
        code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    };
    if (pendingWipe_) step(deleteEvery_.get());
    for (auto key = pendingKeys_.begin(); key != pendingKeys_.end() && code == SQLITE_DONE; ++key) {
        if (const MemoryStore::Value* value = cache_.find(*key)) {
            bindUpsert(*key, *value);
            step(upsert_.get());
        } else {
            sqlite3_bind_text(deleteOne_.get(), 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
            step(deleteOne_.get());
        }
    }
    if (code == SQLITE_DONE) code = runSql(db_, "COMMIT", nullptr).code == SQLITE_OK ? SQLITE_DONE : SQLITE_ERROR;
    if (code != SQLITE_DONE) {
        const int failed = sqlite3_errcode(db_);
        runSql(db_, "ROLLBACK", nullptr);
        return given(failed);
    }
    log_.write("store: " + inQuotes(file_) + " is free again; " + std::to_string(pendingKeys_.size() + pendingWipe_) +
               " waiting changes are saved");
    pendingKeys_.clear();
    pendingWipe_ = false;
    busyLogged_ = false;
    return true;
}

void SqliteStore::bindUpsert(const std::string& key, const MemoryStore::Value& value) {
    sqlite3_bind_text(upsert_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_.get(), 2, kTypeInt);
        sqlite3_bind_int(upsert_.get(), 3, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(upsert_.get(), 2, kTypeText);
        sqlite3_bind_text(upsert_.get(), 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

bool SqliteStore::writeWaiting(const std::string* key) {
    if (!hasQueued()) return false;
    queue(key);
    writeQueued(0);  // no wait: the flush waits, a frame should not
    return true;
}

void SqliteStore::dropToMemory(const std::string& why) {
    logInMemory(log_, why);
    closeDatabase();
}

void SqliteStore::closeDatabase() {
    upsert_.reset();
    deleteOne_.reset();
    deleteEvery_.reset();
    sqlite3_close(db_);  // a null handle is a no-op
    db_ = nullptr;
}

std::int32_t SqliteStore::getInt(const std::string& key, std::int32_t fallback) const {
    return cache_.getInt(key, fallback);
}

std::string SqliteStore::getText(const std::string& key, const std::string& fallback) const {
    return cache_.getText(key, fallback);
}

bool SqliteStore::hasKey(const std::string& key) const { return cache_.hasKey(key); }

std::vector<StoredEntry> SqliteStore::entries() const { return cache_.entries(); }

void SqliteStore::setInt(const std::string& key, std::int32_t value) {
    const MemoryStore::Value* held = cache_.find(key);
    if (const auto* number = held ? std::get_if<std::int32_t>(held) : nullptr; number && *number == value) return;
    cache_.setInt(key, value);
    if (!db_ || writeWaiting(&key)) return;
    bindUpsert(key, *cache_.find(key));
    commit(upsert_.get(), "writing to", &key);
}

void SqliteStore::setText(const std::string& key, const std::string& value) {
    const MemoryStore::Value* held = cache_.find(key);
    if (const auto* text = held ? std::get_if<std::string>(held) : nullptr; text && *text == value) return;
    cache_.setText(key, value);
    if (!db_ || writeWaiting(&key)) return;
    bindUpsert(key, *cache_.find(key));
    commit(upsert_.get(), "writing to", &key);
}

void SqliteStore::deleteKey(const std::string& key) {
    if (!cache_.hasKey(key)) return;
    cache_.deleteKey(key);
    if (!db_ || writeWaiting(&key)) return;
    sqlite3_bind_text(deleteOne_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    commit(deleteOne_.get(), "deleting from", &key);
}

void SqliteStore::deleteAll() {
    cache_.deleteAll();
    if (!db_ || writeWaiting(nullptr)) return;
    commit(deleteEvery_.get(), "deleting from", nullptr);  // also rows the cache skipped
}

void SqliteStore::writeTogether(const std::function<void()>& changes) {
    if (!db_ || hasQueued() || runSql(db_, "BEGIN IMMEDIATE", nullptr).code != SQLITE_OK) {
        changes();  // each write waits or queues as it always does
        return;
    }
    changes();
    // A write that failed inside has dropped the store to memory, and closing the
    // connection rolled the whole transaction back.
    if (!db_) return;
    if (const SqlResult committed = runSql(db_, "COMMIT", nullptr); committed.code != SQLITE_OK) {
        runSql(db_, "ROLLBACK", nullptr);
        dropToMemory("writing to " + inQuotes(unwritableFile()) + " failed (" + committed.message + ")");
    }
}

bool SqliteStore::stillInPlace() const {
#ifdef __EMSCRIPTEN__
    return true;  // the browser's file system belongs to the page alone
#else
    struct stat status {};
    return ::stat(file_.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_;
#endif
}

void SqliteStore::flush() {
    if (!db_) return;
    // SQLite writes on into a file that was deleted (the folder removed while the
    // game ran): nothing written since would be there at the next start.
    if (!stillInPlace()) {
        dropToMemory(inQuotes(file_) + " was removed or replaced while the game ran");
        return;
    }
    if (hasQueued() && !writeQueued(kBusyFlushTimeoutMs)) {
        if (db_) {
            dropToMemory(inQuotes(file_) + " stayed busy for " + std::to_string(kBusyFlushTimeoutMs / 1000) +
                         " s with changes waiting (database is locked)");
        }
        return;
    }
    // TRUNCATE syncs the WAL, copies it into the database file, syncs that, and
    // empties the WAL, so the database file alone holds everything.
    const int code = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if ((code & 0xff) == SQLITE_BUSY) {
        // The writes are committed; another process keeps them from the file for now.
        log_.write("store: flushing " + inQuotes(file_) +
                   " waited too long for another process;"
                   " the writes are committed but not yet forced to disk");
        return;
    }
    if (code != SQLITE_OK) {
        dropToMemory("flushing " + inQuotes(file_) + " failed (" + sqlite3_errmsg(db_) + ")");
        return;
    }
    if (!folderSynced_) folderSynced_ = syncFolder(file_.parent_path());
}

}  // namespace cf
