#include "engine/store/run_stats_store.h"

#include <sqlite3.h>

namespace cf {

namespace {

constexpr int kBusyTimeoutMs = 2000;  // the key-value store's connection may hold the write lock briefly
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS level_runs("
    "level INTEGER PRIMARY KEY, attempts INTEGER NOT NULL, best_percent INTEGER NOT NULL)";

}  // namespace

std::unique_ptr<SqliteRunStats> SqliteRunStats::open(const std::filesystem::path& file, Log& log) {
    std::unique_ptr<SqliteRunStats> stats(new SqliteRunStats(file, log));
    sqlite3*& db = stats->db_;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        stats->dropToMemory(std::string("cannot open (") + sqlite3_errmsg(db) + ")");
        return stats;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kCreateTable}) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            stats->dropToMemory(std::string("cannot set up (") + sqlite3_errmsg(db) + ")");
            return stats;
        }
    }
    if (stats->loadFrom(db) != SQLITE_DONE) {
        stats->dropToMemory(std::string("cannot read (") + sqlite3_errmsg(db) + ")");
        return stats;
    }
    if (sqlite3_prepare_v3(db,
                           "INSERT INTO level_runs(level, attempts, best_percent) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(level) DO UPDATE SET attempts = ?2, best_percent = ?3",
                           -1, SQLITE_PREPARE_PERSISTENT, &stats->upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db, "DELETE FROM level_runs", -1, SQLITE_PREPARE_PERSISTENT, &stats->deleteAll_, nullptr) !=
            SQLITE_OK) {
        stats->dropToMemory(std::string("cannot prepare (") + sqlite3_errmsg(db) + ")");
    }
    return stats;
}

int SqliteRunStats::loadFrom(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT level, attempts, best_percent FROM level_runs", -1, &select, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        loaded(sqlite3_column_int(select, 0), {sqlite3_column_int(select, 1), sqlite3_column_int(select, 2)});
    }
    sqlite3_finalize(select);
    return code;
}

std::unique_ptr<SqliteRunStats> SqliteRunStats::copyInMemory(const std::filesystem::path& file, Log& log) {
    std::unique_ptr<SqliteRunStats> stats(new SqliteRunStats(file, log));
    stats->copy_ = true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return stats;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        stats->loadFrom(db);
    }
    sqlite3_close(db);
    return stats;
}

SqliteRunStats::~SqliteRunStats() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    if (db_) sqlite3_close(db_);
}

void SqliteRunStats::dropToMemory(const std::string& why) {
    log_.write("Run records: '" + file_.string() + "' " + why + "; they are kept in memory only");
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_finalize(deleteAll_);
    deleteAll_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteRunStats::keep(int level, const LevelRunRecord& record) {
    if (!upsert_) return;
    sqlite3_bind_int(upsert_, 1, level);
    sqlite3_bind_int(upsert_, 2, record.attempts);
    sqlite3_bind_int(upsert_, 3, record.bestPercent);
    const int code = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (code != SQLITE_DONE) dropToMemory(std::string("cannot write (") + sqlite3_errmsg(db_) + ")");
}

void SqliteRunStats::keepNone() {
    if (!deleteAll_) return;
    const int code = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    if (code != SQLITE_DONE) dropToMemory(std::string("cannot write (") + sqlite3_errmsg(db_) + ")");
}

}  // namespace cf
