#include "engine/store/run_stats_store.h"

#include <sqlite3.h>

namespace cf {

namespace {

constexpr int kBusyTimeoutMs = 2000;  // the key-value store's connection may hold the write lock briefly
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS level_runs("
    "level INTEGER PRIMARY KEY, attempts INTEGER NOT NULL, best_percent INTEGER NOT NULL)";
// The stars of each level's best clearing run, bit i for its i-th star.
constexpr const char* kCreateStarTable =
    "CREATE TABLE IF NOT EXISTS level_stars(level INTEGER PRIMARY KEY, taken INTEGER NOT NULL)";
// The track of each level's best run, for its ghost.
constexpr const char* kCreateGhostTable =
    "CREATE TABLE IF NOT EXISTS level_ghosts(level INTEGER PRIMARY KEY, percent INTEGER NOT NULL, track BLOB NOT NULL)";

}  // namespace

std::unique_ptr<SqliteRunStats> SqliteRunStats::open(const std::filesystem::path& file, Log& log) {
    std::unique_ptr<SqliteRunStats> stats(new SqliteRunStats(file, log));
    sqlite3*& db = stats->db_;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        stats->dropToMemory(std::string("cannot open (") + sqlite3_errmsg(db) + ")");
        return stats;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kCreateTable, kCreateStarTable, kCreateGhostTable}) {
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
            SQLITE_OK ||
        sqlite3_prepare_v3(db,
                           "INSERT INTO level_stars(level, taken) VALUES(?1, ?2) "
                           "ON CONFLICT(level) DO UPDATE SET taken = ?2",
                           -1, SQLITE_PREPARE_PERSISTENT, &stats->upsertStars_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db, "DELETE FROM level_stars", -1, SQLITE_PREPARE_PERSISTENT, &stats->deleteStars_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db,
                           "INSERT INTO level_ghosts(level, percent, track) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(level) DO UPDATE SET percent = ?2, track = ?3",
                           -1, SQLITE_PREPARE_PERSISTENT, &stats->upsertGhost_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db, "DELETE FROM level_ghosts", -1, SQLITE_PREPARE_PERSISTENT, &stats->deleteGhosts_,
                           nullptr) != SQLITE_OK) {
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
    if (code != SQLITE_DONE) return code;
    // A file from before stars has no star table: no stars yet.
    select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT level, taken FROM level_stars", -1, &select, nullptr) != SQLITE_OK)
        return SQLITE_DONE;
    while ((code = sqlite3_step(select)) == SQLITE_ROW)
        loadedStars(sqlite3_column_int(select, 0), static_cast<unsigned>(sqlite3_column_int(select, 1)));
    sqlite3_finalize(select);
    if (code != SQLITE_DONE) return code;
    // Nor one of ghosts: no ghosts yet.
    select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT level, percent, track FROM level_ghosts", -1, &select, nullptr) != SQLITE_OK)
        return SQLITE_DONE;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(select, 2));
        const int size = sqlite3_column_bytes(select, 2);
        loadedGhost(sqlite3_column_int(select, 0), sqlite3_column_int(select, 1),
                    bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>{});
    }
    sqlite3_finalize(select);
    return code;
}

std::unique_ptr<SqliteRunStats> SqliteRunStats::copyInMemory(const std::filesystem::path& file, Log& log) {
    std::unique_ptr<SqliteRunStats> stats(new SqliteRunStats(file, log));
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
    sqlite3_finalize(upsertStars_);
    sqlite3_finalize(deleteStars_);
    sqlite3_finalize(upsertGhost_);
    sqlite3_finalize(deleteGhosts_);
    if (db_) sqlite3_close(db_);
}

void SqliteRunStats::dropToMemory(const std::string& why) {
    log_.write("Run records: '" + file_.string() + "' " + why + "; they are kept in memory only");
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_finalize(deleteAll_);
    deleteAll_ = nullptr;
    sqlite3_finalize(upsertStars_);
    upsertStars_ = nullptr;
    sqlite3_finalize(deleteStars_);
    deleteStars_ = nullptr;
    sqlite3_finalize(upsertGhost_);
    upsertGhost_ = nullptr;
    sqlite3_finalize(deleteGhosts_);
    deleteGhosts_ = nullptr;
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

void SqliteRunStats::keepStars(int level, unsigned taken) {
    if (!upsertStars_) return;
    sqlite3_bind_int(upsertStars_, 1, level);
    sqlite3_bind_int(upsertStars_, 2, static_cast<int>(taken));
    const int code = sqlite3_step(upsertStars_);
    sqlite3_reset(upsertStars_);
    if (code != SQLITE_DONE) dropToMemory(std::string("cannot write (") + sqlite3_errmsg(db_) + ")");
}

void SqliteRunStats::keepGhost(int level, int percent, const std::vector<std::uint8_t>& track) {
    if (!upsertGhost_) return;
    sqlite3_bind_int(upsertGhost_, 1, level);
    sqlite3_bind_int(upsertGhost_, 2, percent);
    sqlite3_bind_blob(upsertGhost_, 3, track.data(), static_cast<int>(track.size()), SQLITE_STATIC);
    const int code = sqlite3_step(upsertGhost_);
    sqlite3_reset(upsertGhost_);
    sqlite3_clear_bindings(upsertGhost_);
    if (code != SQLITE_DONE) dropToMemory(std::string("cannot write (") + sqlite3_errmsg(db_) + ")");
}

void SqliteRunStats::keepNone() {
    if (!deleteAll_) return;
    int code = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    for (sqlite3_stmt* also : {deleteStars_, deleteGhosts_})
        if (code == SQLITE_DONE && also) {
            code = sqlite3_step(also);
            sqlite3_reset(also);
        }
    if (code != SQLITE_DONE) dropToMemory(std::string("cannot write (") + sqlite3_errmsg(db_) + ")");
}

}  // namespace cf
