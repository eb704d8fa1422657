// Latency of the progress store's writes and flushes on a real file, beside a bare
// SQLite upsert+commit with the same settings, to show what the store adds.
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

void BM_RawSqliteUpsertCommit(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    if (sqlite3_open((folder.path() / "raw.sqlite").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv(key, type, value) VALUES('Mainscore', 0, ?1)"
                       " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    int value = 0;
    bool failed = false;
    for (auto _ : state) {
        sqlite3_bind_int(upsert, 1, ++value);
        failed |= sqlite3_step(upsert) != SQLITE_DONE;
        sqlite3_reset(upsert);
    }
    if (failed) state.SkipWithError("a commit failed");
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

BENCHMARK(BM_StoreSetInt)->UseRealTime();
BENCHMARK(BM_StoreSetText)->UseRealTime();
BENCHMARK(BM_StoreFlushAfterWrite)->UseRealTime();
BENCHMARK(BM_RawSqliteUpsertCommit)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
