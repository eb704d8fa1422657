#pragma once
// Run records in the store's database file, tables "level_runs", "level_stars" (each
// level's best stars) and "level_ghosts" (its best run's track); the key-value
// store's keys are not touched. Every change is written at once. A file that
// cannot be used is one log line, and the records then last for this process only.
//
// Beside a SqliteStore the records go through the store's own connection, so that
// a change of both (a progress reset) is one transaction of the store's
// (KeyValueStore::writeTogether). Alone they open a connection of their own.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/run_stats.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cf {

class SqliteStore;

class SqliteRunStats final : public RunStats {
public:
    // `log` must outlive the result.
    static std::unique_ptr<SqliteRunStats> open(const std::filesystem::path& file, Log& log);
    // On `store`'s connection; `store` and `log` must outlive the result.
    static std::unique_ptr<SqliteRunStats> besideStore(SqliteStore& store, Log& log);
    // The records `file` holds, read through a read-only connection that is closed
    // again: changes stay in memory and the file is never written. No file, or none
    // readable, gives no records (a tool's session on a copy of the progress).
    static std::unique_ptr<SqliteRunStats> copyInMemory(const std::filesystem::path& file, Log& log);
    ~SqliteRunStats() override;
    SqliteRunStats(const SqliteRunStats&) = delete;
    SqliteRunStats& operator=(const SqliteRunStats&) = delete;

    bool isPersistent() const { return !failed_ && database() != nullptr; }
    bool lostKeeping() const override { return !copy_ && !isPersistent(); }

protected:
    void keep(int level, const LevelRunRecord& record) override;
    void keepStars(int level, unsigned taken) override;
    void keepGhost(int level, int percent, const std::vector<std::uint8_t>& track) override;
    void keepNone() override;

private:
    SqliteRunStats(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}
    sqlite3* database() const;  // null once the records are kept in memory only
    bool setUp(sqlite3* db);    // creates and reads the table; false after a log line
    void dropToMemory(const std::string& why);
    void write(const char* sql, int level, const LevelRunRecord* record);
    // One statement with its values bound by `bind`.
    void writeRow(const char* sql, const std::function<void(sqlite3_stmt*)>& bind);
    int loadFrom(sqlite3* db);  // SQLITE_DONE once every row is read

    std::filesystem::path file_;
    Log& log_;
    sqlite3* own_ = nullptr;        // a connection of their own, when not beside a store
    SqliteStore* store_ = nullptr;  // the store whose connection they use
    bool failed_ = false;
    bool copy_ = false;  // copyInMemory's: never kept
};

}  // namespace cf
