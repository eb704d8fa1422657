// The data folder read-only, missing, or on a full disk: the game keeps running
// through the menu and runs, says once that progress cannot be saved, and loses
// nothing it had saved. A read-only folder and a full disk need mounts, so they
// run as root (as CI does) and skip with the reason otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "app/run_binary.h"
#include "engine/device/store_notice.h"
#include "engine/store/journaling_store.h"
#include "engine/store/sqlite_store.h"
#include "platform/game_object.h"
#include "reliability/game_session.h"
#include "reliability/journal_oracle.h"
#include "reliability/random_player.h"
#include "store/integrity.h"
#include "store/scratch_mount.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Most tests here save some known progress, play a session in this process on a data folder that
// is or becomes unwritable, and compare what the session recorded with what the folder holds
// afterwards. The session counts the log lines and the frames that show the on-screen notice, so
// "said once" is checked in both places. The checks on saved data open the database anew, after
// the session's own store is gone. One test starts the binary instead, because it is about exit
// codes.
constexpr const char* kCannotSave = "store: progress cannot be saved: ";
// The notice's seconds at the headless 60 frames a second.
constexpr long kNoticeFrames = static_cast<long>(StoreNotice::kSeconds * 60);

// The cannot-save lines are counted among the store lines too, so when both counts are 1 the only
// thing the store said was that progress cannot be saved.
struct Played {
    long cannotSaveLines = 0;
    long storeLines = 0;
    bool persistent = false;
    std::int32_t mainscoreSeen = -1;  // what the game read at the start
    std::string firstStoreLine;
    long noticeFrames = 0;  // frames with the on-screen notice showing
};

// Looks for an active object, since a hidden notice may still be in the scene.
bool noticeShowing(HeadlessGame& game) {
    for (GameObject* object : game.engine().scenes().liveObjects()) {
        if (object->name() == StoreNotice::kObjectName && object->activeInHierarchy()) return true;
    }
    return false;
}

using StoreOpener = std::function<std::unique_ptr<KeyValueStore>(const fs::path& data, Log& storeLog)>;

// The menu, then a run and random play: the writes a session makes. `midway`
// runs halfway through.
Played playASession(const fs::path& data, std::uint64_t seed, long frames, const StoreOpener& open = {},
                    const std::function<void(HeadlessGame&)>& midway = {}) {
    // The sink below writes into this by reference, so it is declared before the log and the game
    // and outlives both.
    Played played;
    Log storeLog;
    // startSession gives the same sink to the store's log and the engine's log, so a message
    // repeated through either one raises the counts.
    const auto sink = [&played](std::string_view line) {
        if (!line.starts_with("store:")) return;
        if (played.storeLines++ == 0) played.firstStoreLine = line;
        if (line.starts_with(kCannotSave)) ++played.cannotSaveLines;
    };
    // Set before startSession does it again, because `open` runs while the arguments are evaluated
    // and what it logs would otherwise be lost.
    storeLog.setSink(sink);
    {
        test::SessionStart start;
        start.seed = seed;
        const auto game = test::startSession(data, start, storeLog, sink, open ? open(data, storeLog) : nullptr);
        // Read before the first played frame; -1 stands for a missing value, which a real score of
        // 0 could not show.
        played.mainscoreSeen = game->engine().store().getInt("Mainscore", -1);
        test::RandomPlayer player(*game, seed);
        // One object serves the whole session, so the frames counted span every scene load.
        StoreNotice notice;  // as the app's loops run it after every frame
        for (long i = 0; i < frames; ++i) {
            player.playFrame();
            // Updated after the player's frame and before the count, so a notice that appears in
            // this frame is counted in it.
            notice.update(game->engine().runtime(), game->engine().store());
            if (noticeShowing(*game)) ++played.noticeFrames;
            // With 3000 frames the run starts at frame 750 and `midway` would be called at frame
            // 1500.
            if (i == frames / 4) {  // a run, as the menu starts one
                game::launchRun(game->engine().runtime(), {2, 0, 0});
            }
            if (i == frames / 2 && midway) midway(*game);
        }
        // Flushed before asking whether the store is persistent, so the answer covers writes that
        // were still waiting.
        game->engine().store().flush();
        played.persistent = game->engine().store().isPersistent();
    }
    // The game and its store ended with the block above, so the caller may unmount the folder or
    // read the database file.
    return played;
}

// A first session that saved some progress, flushed and closed cleanly; with a
// journal, its writes are in it.
void saveProgress(const fs::path& data, const fs::path& journal = {}) {
    Log log;
    log.setSink({});
    std::unique_ptr<KeyValueStore> store = SqliteStore::open(data, log);
    // The journaling store takes ownership of the SQLite store and wraps it; callers see one store
    // either way.
    if (!journal.empty()) store = std::make_unique<JournalingStore>(std::move(store), journal);
    store->setInt("Mainscore", 4321);
    store->setText("level0locked", "clear");
    store->setText("level1locked", "no");
    store->setText("ship1locked", "no");
    store->flush();
}

// The log is captured before the store opens, so any complaint while opening fails the check. The
// score may have grown during play and is compared with "at least"; the other values must be
// exactly those saved.
void expectSavedProgress(const fs::path& file) {
    Log log;
    CapturedLog captured(log);
    const SqliteStore store(file, log);
    EXPECT_TRUE(captured.lines().empty()) << captured.lines().front();
    EXPECT_GE(store.getInt("Mainscore"), 4321);
    EXPECT_EQ(store.getText("level0locked"), "clear");
    EXPECT_EQ(store.getText("level1locked"), "no");
    EXPECT_EQ(store.getText("ship1locked"), "no");
}

TEST(DiskFault, ReadOnlyDataFolder) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    saveProgress(data);
    const std::string before = test::readBytes(data / SqliteStore::kFileName);
    // Declared outside the block so the results outlive the mount, which is held only while the
    // session plays.
    Played played;
    {
        std::string why;
        const auto readOnly = test::ScratchMount::readOnly(data, why);
        if (!readOnly) GTEST_SKIP() << why;
        played = playASession(data, 5, 3000);
    }
    EXPECT_FALSE(played.persistent);
    EXPECT_EQ(played.cannotSaveLines, 1) << "said once";
    EXPECT_EQ(played.storeLines, 1) << played.firstStoreLine;
    EXPECT_EQ(played.mainscoreSeen, 4321) << "the saved progress is what the game plays with";
    // The tolerance of one frame covers the truncation in kNoticeFrames and the frame on which the
    // notice appears or goes.
    EXPECT_NEAR(played.noticeFrames, kNoticeFrames, 1) << "shown once, for its seconds";
    EXPECT_EQ(test::readBytes(data / SqliteStore::kFileName), before);
    expectSavedProgress(data / SqliteStore::kFileName);
}

TEST(DiskFault, CommandsWhoseProgressWentToMemoryOnlyFail) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    saveProgress(data);
    std::string why;
    const auto readOnly = test::ScratchMount::readOnly(data, why);
    if (!readOnly) GTEST_SKIP() << why;
    const std::vector<std::vector<std::string>> commands = {
        {"play", "--headless", "--frames", "30"},
        {"run", "--headless", "--level", "2"},
    };
    // Each command is copied, so adding the data folder leaves the table as it is.
    for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(args[0]);
        args.insert(args.end(), {"--data-dir", data.string()});
        const test::RunResult result = test::runColourflight(args);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("progress cannot be saved"), std::string::npos) << result.err;
    }
}

TEST(DiskFault, MissingDataFolderIsCreatedOwnerOnly) {
    test::TempDir dir;
    // Three levels are missing, so creating only the last folder would not be enough.
    const fs::path data = dir / "not" / "there" / "yet";
    const Played played = playASession(data, 6, 1500);
    EXPECT_TRUE(played.persistent);
    EXPECT_EQ(played.storeLines, 0) << played.firstStoreLine;
    EXPECT_EQ(played.noticeFrames, 0);
    struct stat info {};
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    // The mask drops the file type bits; only the innermost folder is checked.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    Log log;
    log.setSink({});
    EXPECT_EQ(SqliteStore(data / SqliteStore::kFileName, log).getText("level0locked"), "no") << "the menu seeded it";
}

TEST(DiskFault, DataFolderThatCannotBeCreated) {
    test::TempDir dir;
    // A path through a regular file cannot be created even by root, so this case needs no mount
    // and is never skipped.
    test::writeBytes(dir / "file", "a file where the folder's parent should be");
    const Played played = playASession(dir / "file" / "colourflight", 7, 1500);
    EXPECT_FALSE(played.persistent);
    EXPECT_NEAR(played.noticeFrames, kNoticeFrames, 1);
    EXPECT_EQ(played.cannotSaveLines, 1) << played.firstStoreLine;
    EXPECT_EQ(played.storeLines, 1) << played.firstStoreLine;
}

TEST(DiskFault, DiskFillsDuringTheSession) {
    test::TempDir dir;
    const fs::path disk = dir / "disk";
    std::string why;
    const auto mounted = test::ScratchMount::smallDisk(disk, 256 * 1024, why);
    if (!mounted) GTEST_SKIP() << why;
    const fs::path data = disk / "colourflight";
    const fs::path journal = dir / "journal";  // off the small disk
    test::JournalOracle oracle;
    saveProgress(data, journal);
    // The oracle takes in the first session before the second is played, so its expected state
    // already includes the saved progress.
    ASSERT_EQ(oracle.readSession(journal).problem, "");

    // Halfway the disk fills up; the menu, loaded then, writes at its start.
    const auto fillTheDisk = [&disk](HeadlessGame& game) {
        // Writes blocks of 4096 bytes until one fails; the loop needs no body. The scene is loaded
        // only after that, so the menu's first writes meet a full disk.
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
        game.engine().scenes().loadScene(game::kMainmenuBuildIndex);
    };
    const auto journaled = [&journal](const fs::path& folder, Log& storeLog) -> std::unique_ptr<KeyValueStore> {
        // Wraps the store as saveProgress did, with the same journal, so both sessions can be read
        // back by one oracle.
        return std::make_unique<JournalingStore>(SqliteStore::open(folder, storeLog), journal);
    };
    const Played played = playASession(data, 8, 4000, journaled, fillTheDisk);
    const test::JournalOracle::Session session = oracle.readSession(journal);
    ASSERT_EQ(session.problem, "");
    EXPECT_FALSE(played.persistent) << "the disk never filled: " << session.writes << " writes fitted";
    // Shows that the game went on writing after the disk filled; without such writes the test
    // would prove little.
    EXPECT_GT(session.inMemory, 0);
    EXPECT_NEAR(played.noticeFrames, kNoticeFrames, 1) << "shown when the disk filled, across the scene loads";
    EXPECT_EQ(played.cannotSaveLines, 1) << played.firstStoreLine;
    EXPECT_EQ(played.storeLines, 1) << played.firstStoreLine;
    std::cout << "full disk: " << session.writes << " writes reached the file, " << session.inMemory
              << " were kept in memory\n";

    // Frees the space first, because SQLite may need room to recover and open the database.
    fs::remove(disk / "filler");
    EXPECT_EQ(test::integrityVerdict(data / SqliteStore::kFileName), "ok");
    expectSavedProgress(data / SqliteStore::kFileName);
    Log log;
    log.setSink({});
    const std::vector<StoredEntry> stored = SqliteStore(data / SqliteStore::kFileName, log).entries();
    // Compares every stored entry with the journal, where expectSavedProgress looks at four keys
    // only.
    EXPECT_TRUE(oracle.accept(stored, session))
        << "store:   " << test::JournalOracle::describe(stored)
        << "\njournal: " << test::JournalOracle::describe(oracle.expected().entries());
}

}  // namespace
}  // namespace cf
