// Another program writing to the database: the store waits, queues what it could
// not write, and writes it in order once the database is free.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A second connection that holds the database's write lock until release().
class OtherWriter {
public:
    explicit OtherWriter(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~OtherWriter() { release(); }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(BusyDatabase, QueuedChangesAreWrittenInOrderWhenItIsFree) {
    test::TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    Log log;
    CapturedLog captured(log);
    SqliteStore store(file, log);
    store.setInt("Before", 1);
    store.setInt("Mainscore", 5);

    OtherWriter other(file);
    store.setInt("Mainscore", 10);  // waits, then queues
    store.deleteAll();              // queued: the wipe comes first
    store.setText("After", "yes");  // queued, tried at once without waiting
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getText("After"), "yes");
    ASSERT_EQ(captured.lines().size(), 1u);
    EXPECT_NE(captured.lines()[0].find("is busy"), std::string::npos) << captured.lines()[0];

    std::thread release([&other] {
        std::this_thread::sleep_for(500ms);
        other.release();
    });
    store.flush();  // waits for the other writer, then writes the queue
    release.join();
    EXPECT_TRUE(store.isPersistent());

    const std::vector<StoredEntry> saved = SqliteStore(file, log).entries();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].key, "After");
    EXPECT_EQ(saved[0].textValue, "yes");
}

}  // namespace
}  // namespace cf
