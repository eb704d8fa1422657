// Durability of the SQLite store: commits at once, flush into the database file,
// nothing acknowledged lost when the writer is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

TEST(SqliteStore, WriteIsCommittedBeforeAnyFlush) {
    test::TempDir dir;
    Log log;
    CapturedLog captured(log);
    SqliteStore writer(dir / "progress.sqlite", log);
    writer.setInt("Mainscore", 5);
    writer.setText("ShipName", "Falcon");
    writer.setInt("gone", 1);
    writer.deleteKey("gone");

    // A second connection reads the file, not the writer's cache.
    SqliteStore reader(dir / "progress.sqlite", log);
    EXPECT_EQ(reader.getInt("Mainscore"), 5);
    EXPECT_EQ(reader.getText("ShipName"), "Falcon");
    EXPECT_FALSE(reader.hasKey("gone"));
    EXPECT_TRUE(captured.lines().empty());
}

TEST(SqliteStore, FlushMovesEveryWriteIntoTheDatabaseFile) {
    test::TempDir dir;
    Log log;
    const fs::path file = dir / "progress.sqlite";
    // The database file alone, as a power cut would leave it if the WAL were lost.
    const auto entriesOfMainFileAlone = [&](const std::string& copyName) {
        fs::create_directory(dir / copyName);
        fs::copy_file(file, dir / copyName / "progress.sqlite");
        return SqliteStore(dir / copyName / "progress.sqlite", log).entries();
    };

    SqliteStore store(file, log);
    store.setInt("Mainscore", 5);
    store.setText("ShipName", "Falcon");
    // In WAL mode committed pages wait in the WAL until a checkpoint.
    EXPECT_TRUE(entriesOfMainFileAlone("before").empty());

    store.flush();
    EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
    const std::vector<StoredEntry> after = entriesOfMainFileAlone("after");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].key, "Mainscore");
    EXPECT_EQ(after[0].intValue, 5);
    EXPECT_EQ(after[1].key, "ShipName");
    EXPECT_EQ(after[1].textValue, "Falcon");
    EXPECT_TRUE(store.isPersistent());
}

// One step of the killed writer: a new int and text, a shared counter, and every
// tenth step deletes the int written five steps before.
void writeStep(KeyValueStore& store, std::int32_t step) {
    store.setInt("int/" + std::to_string(step), step * 7 - 1000);
    store.setText("text/" + std::to_string(step), "value " + std::to_string(step));
    store.setInt("counter", step);
    if (step % 10 == 0 && step >= 5) store.deleteKey("int/" + std::to_string(step - 5));
}

TEST(SqliteStore, KilledWriterLosesNothingAcknowledged) {
    constexpr std::int32_t kAcksBeforeKill = 300;
    test::TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer never flushes and never closes: it is killed mid-stream.
        close(acks[0]);
        Log log;
        log.setSink({});
        SqliteStore store(file, log);
        for (std::int32_t step = 0; step < 1'000'000; ++step) {
            writeStep(store, step);
            if (write(acks[1], &step, sizeof step) != sizeof step) _exit(3);
        }
        pause();
        _exit(4);
    }
    close(acks[1]);
    std::int32_t lastAck = -1;
    std::int32_t ack = 0;
    while (lastAck < kAcksBeforeKill - 1 && read(acks[0], &ack, sizeof ack) == sizeof ack) lastAck = ack;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Acks already in the pipe were written after their step returned, so they count too.
    while (read(acks[0], &ack, sizeof ack) == sizeof ack) lastAck = ack;
    close(acks[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself, status " << status;
    ASSERT_GE(lastAck, kAcksBeforeKill - 1);
    EXPECT_GT(fs::file_size(file.string() + "-wal"), 0u) << "the writes should still be in the WAL";

    Log log;
    CapturedLog captured(log);
    SqliteStore reopened(file, log);
    EXPECT_TRUE(captured.lines().empty());
    ASSERT_TRUE(reopened.isPersistent());
    // The writer may have been inside step lastAck + 1 when it died.
    const std::int32_t counter = reopened.getInt("counter", -1);
    EXPECT_TRUE(counter == lastAck || counter == lastAck + 1) << counter << " after ack " << lastAck;
    int wrong = 0;
    for (std::int32_t step = 0; step <= lastAck; ++step) {
        const std::string intKey = "int/" + std::to_string(step);
        const std::int32_t deletedAt = step + 5;
        if (deletedAt % 10 == 0 && deletedAt <= lastAck) {
            if (reopened.hasKey(intKey)) ++wrong;
        } else if (deletedAt % 10 != 0 || deletedAt > lastAck + 1) {
            if (reopened.getInt(intKey, std::numeric_limits<std::int32_t>::min()) != step * 7 - 1000) ++wrong;
        }
        if (reopened.getText("text/" + std::to_string(step)) != "value " + std::to_string(step)) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "of " << lastAck + 1 << " acknowledged steps";
}

}  // namespace
}  // namespace cf
