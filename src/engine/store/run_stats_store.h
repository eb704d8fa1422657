#pragma once
// Run records in the store's database file, table "level_runs", on a connection of
// their own (the key-value store's connection and its keys are not touched). Every
// change is written at once. A file that cannot be used is one log line, and the
// records then last for this process only.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/run_stats.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cf {

class SqliteRunStats final : public RunStats {
public:
    // `log` must outlive the result.
    static std::unique_ptr<SqliteRunStats> open(const std::filesystem::path& file, Log& log);
    // The records `file` holds, read through a read-only connection that is closed
    // again: changes stay in memory and the file is never written. No file, or none
    // readable, gives no records (a tool's session on a copy of the progress).
    static std::unique_ptr<SqliteRunStats> copyInMemory(const std::filesystem::path& file, Log& log);
    ~SqliteRunStats() override;
    SqliteRunStats(const SqliteRunStats&) = delete;
    SqliteRunStats& operator=(const SqliteRunStats&) = delete;

    bool isPersistent() const { return db_ != nullptr; }
    bool lostKeeping() const override { return !copy_ && db_ == nullptr; }

protected:
    void keep(int level, const LevelRunRecord& record) override;
    void keepNone() override;

private:
    SqliteRunStats(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}
    void dropToMemory(const std::string& why);
    int loadFrom(sqlite3* db);  // SQLITE_DONE once every row is read

    std::filesystem::path file_;
    Log& log_;
    sqlite3* db_ = nullptr;
    bool copy_ = false;  // copyInMemory's: never kept
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace cf
