// Latency of the progress store's writes and flushes on a real file, beside a bare
// SQLite upsert+commit and checkpoint with the same settings, to show what the
// store adds.
// Wall time (UseRealTime): flush waits on fsync, which costs little CPU.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder on the system temp file system, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "cf-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

cf::Log& silenced(cf::Log& log) {
    log.setSink({});
    return log;
}

struct QuietStore {
    BenchFolder folder;
    cf::Log log;
    cf::SqliteStore store{folder.path() / "progress.sqlite", silenced(log)};
};

void checkPersistent(benchmark::State& state, const cf::SqliteStore& store) {
    if (!store.isPersistent()) state.SkipWithError("the store fell back to memory");
}

void BM_StoreSetInt(benchmark::State& state) {
    QuietStore quiet;
    std::int32_t value = 0;
    // A new value every time: an unchanged value is skipped without a commit.
    for (auto _ : state) quiet.store.setInt("Mainscore", ++value);
    checkPersistent(state, quiet.store);
}

void BM_StoreSetText(benchmark::State& state) {
    QuietStore quiet;
    const std::string names[2] = {"Falcon", "Kestrel"};
    std::size_t turn = 0;
    for (auto _ : state) quiet.store.setText("ShipName", names[++turn % 2]);
    checkPersistent(state, quiet.store);
}

void BM_StoreFlushAfterWrite(benchmark::State& state) {
    QuietStore quiet;
    std::int32_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        quiet.store.setInt("Mainscore", ++value);
        state.ResumeTiming();
        quiet.store.flush();
    }
    checkPersistent(state, quiet.store);
}

// A bare SQLite database with the store's settings and table, and its upsert.
class RawDatabase {
public:
    explicit RawDatabase(benchmark::State& state) {
        if (sqlite3_open((folder_.path() / "raw.sqlite").c_str(), &db_) != SQLITE_OK) {
            state.SkipWithError("cannot open the database");
            return;
        }
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO kv(key, type, value) VALUES('Mainscore', 0, ?1)"
                           " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    ~RawDatabase() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    bool ready() const { return upsert_ != nullptr; }
    // One upsert in its own transaction (autocommit); false when it failed.
    bool upsert(int value) {
        sqlite3_bind_int(upsert_, 1, value);
        const bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return ok;
    }
    bool checkpoint() {
        return sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
    }

private:
    BenchFolder folder_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void BM_RawSqliteUpsertCommit(benchmark::State& state) {
    RawDatabase raw(state);
    if (!raw.ready()) return;
    int value = 0;
    bool failed = false;
    for (auto _ : state) failed |= !raw.upsert(++value);
    if (failed) state.SkipWithError("a commit failed");
}

// The floor of BM_StoreFlushAfterWrite: a bare checkpoint (TRUNCATE) after one upsert.
void BM_RawSqliteCheckpointAfterWrite(benchmark::State& state) {
    RawDatabase raw(state);
    if (!raw.ready()) return;
    int value = 0;
    bool failed = false;
    for (auto _ : state) {
        state.PauseTiming();
        failed |= !raw.upsert(++value);
        state.ResumeTiming();
        failed |= !raw.checkpoint();
    }
    if (failed) state.SkipWithError("a commit or checkpoint failed");
}

BENCHMARK(BM_StoreSetInt)->UseRealTime();
BENCHMARK(BM_StoreSetText)->UseRealTime();
BENCHMARK(BM_StoreFlushAfterWrite)->UseRealTime();
BENCHMARK(BM_RawSqliteUpsertCommit)->UseRealTime();
BENCHMARK(BM_RawSqliteCheckpointAfterWrite)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
