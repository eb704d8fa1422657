// A write that fails in the middle of a session (the disk fills, the file may grow
// no more): the store carries on in memory with every value read or written, says
// so once, and the file keeps every write committed before the failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>

#include "engine/store/sqlite_store.h"
#include "platform/log.h"
#include "store/child_process.h"
#include "store/integrity.h"
#include "store/scratch_mount.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 2000;
constexpr std::size_t kValueBytes = 1000;

std::string valueOf(int i) { return std::to_string(i) + std::string(kValueBytes, static_cast<char>('a' + i % 26)); }

// Writes until a write fails, then checks the memory side. Returns a failure line,
// or "committed N" with the number of writes that reached the file.
std::string writeUntilFull(const fs::path& file) {
    Log log;
    CapturedLog captured(log);
    SqliteStore store(file, log);
    if (!store.isPersistent()) return "the store did not open";
    store.setInt("Mainscore", 7);
    store.flush();
    int committed = -1;
    for (int i = 0; i < kWrites; ++i) {
        store.setText("key" + std::to_string(i), valueOf(i));
        if (committed < 0 && !store.isPersistent()) committed = i;
    }
    if (committed < 0) return "no write failed";
    store.setInt("Mainscore", 8);
    store.flush();
    if (captured.lines().size() != 1) return std::to_string(captured.lines().size()) + " log lines";
    const std::string& line = captured.lines().front();
    if (line.find("store: progress cannot be saved: writing to '" + file.string() + "' failed") != 0) return line;
    if (store.getInt("Mainscore") != 8) return "Mainscore lost in memory";
    for (int i = 0; i < kWrites; ++i) {
        if (store.getText("key" + std::to_string(i)) != valueOf(i))
            return "key" + std::to_string(i) + " lost in memory";
    }
    return "committed " + std::to_string(committed);
}

// The file as the next session finds it: sound, with every committed write.
void expectCommittedWrites(const fs::path& file, int committed) {
    EXPECT_EQ(test::integrityVerdict(file), "ok");

    Log log;
    CapturedLog captured(log);
    SqliteStore reopened(file, log);
    EXPECT_TRUE(captured.lines().empty());
    EXPECT_EQ(reopened.getInt("Mainscore"), 7);
    int missing = 0;
    for (int i = 0; i < committed; ++i) {
        if (reopened.getText("key" + std::to_string(i)) != valueOf(i)) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << committed << " committed writes";
    EXPECT_FALSE(reopened.hasKey("key" + std::to_string(committed))) << "the failed write reached the file";
}

int committedCount(const std::string& report) {
    return report.rfind("committed ", 0) == 0 ? std::stoi(report.substr(10)) : -1;
}

TEST(StoreWriteFailure, FileSizeLimitMidSession) {
    test::TempDir dir;
    const fs::path file = dir / SqliteStore::kFileName;
    const std::string report = test::inChild([&] {
        // Past the limit write(2) fails with EFBIG, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, 256 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
        return writeUntilFull(file);
    });
    const int committed = committedCount(report);
    ASSERT_GT(committed, 0) << report;
    expectCommittedWrites(file, committed);
}

TEST(StoreWriteFailure, FullDiskMidSession) {
    test::TempDir dir;
    const fs::path disk = dir / "disk";
    std::string why;
    const auto mounted = test::ScratchMount::smallDisk(disk, 512 * 1024, why);
    if (!mounted) GTEST_SKIP() << why;
    const fs::path file = disk / SqliteStore::kFileName;
    const std::string report = writeUntilFull(file);
    const int committed = committedCount(report);
    ASSERT_GT(committed, 0) << report;
    expectCommittedWrites(file, committed);
}

}  // namespace
}  // namespace cf
