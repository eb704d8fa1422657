// Random input for a long time, across both scenes, with the real store: no
// exception escapes, no sanitizer report (the asan preset runs this with
// AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer), and the frame
// loop never stalls: a watchdog thread aborts with the seed when the frame count
// stops moving, and every frame must move the clock.
//
// Frames per seed: CF_SOAK_FRAMES, else 50,000 under the sanitizers (200,000 over
// the four seeds) and 5,000 otherwise.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "reliability/game_session.h"
#include "reliability/random_player.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultFrames = 50'000;
#else
constexpr long kDefaultFrames = 5'000;
#endif

constexpr long kMenuFramesBeforeARun = 1500;

long soakFrames() {
    const char* text = std::getenv("CF_SOAK_FRAMES");
    const long frames = text ? std::atol(text) : 0;
    return frames > 0 ? frames : kDefaultFrames;
}

// Aborts the process when `frames` has not moved for `patience`: a frame stuck in
// an endless loop never returns to the test, so no assertion could see it.
class FrameWatchdog {
public:
    FrameWatchdog(const std::atomic<long>& frames, std::uint64_t seed, std::chrono::seconds patience)
        : thread_([this, &frames, seed, patience] {
              std::unique_lock lock(mutex_);
              long seen = -1;
              while (!stopped_) {
                  if (frames.load() == seen) {
                      std::fprintf(stderr, "soak: the frame loop stalled at frame %ld (seed %llu)\n", seen,
                                   static_cast<unsigned long long>(seed));
                      std::abort();
                  }
                  seen = frames.load();
                  wake_.wait_for(lock, patience, [this] { return stopped_; });
              }
          }) {}
    ~FrameWatchdog() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::thread thread_;
};

struct SoakCase {
    std::uint64_t seed;
    test::SessionStart start;
};

void PrintTo(const SoakCase& c, std::ostream* out) { *out << "seed " << c.seed; }

const SoakCase kSoaks[] = {
    {11, {11, PlatformProfile::Desktop, 0, false}},
    {22, {22, PlatformProfile::AndroidSim, 0, true}},
    {33, {33, PlatformProfile::Desktop, 4, false}},
    {44, {44, PlatformProfile::AndroidSim, 17, false}},
};

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, RandomInputAcrossBothScenes) {
    const SoakCase& c = GetParam();
    const long frames = soakFrames();
    test::TempDir dir;
    Log storeLog;
    long storeLines = 0;
    const auto game = test::startSession(dir / "data", c.start, storeLog, [&storeLines](std::string_view line) {
        if (line.starts_with("store:")) ++storeLines;
    });
    test::RandomPlayer player(*game, c.seed);
    std::atomic<long> done{0};
    long framesInMenu = 0;
    long sceneChanges = 0;
    long sceneSince = 0;  // the frame the scene last changed
    long runs = 0;        // started directly
    std::string scene = game->engine().scenes().activeSceneName();
    {
        const FrameWatchdog watchdog(done, c.seed, 60s);
        try {
            for (long i = 0; i < frames; ++i) {
                const std::int64_t before = game->clock().nowTicks();
                player.playFrame();
                ASSERT_GT(game->clock().nowTicks(), before) << "frame " << i;
                done.store(i + 1);
                const std::string& now = game->engine().scenes().activeSceneName();
                if (now != scene) {
                    ++sceneChanges;
                    scene = now;
                    sceneSince = i;
                }
                if (now == "Mainmenu") ++framesInMenu;
                // Random taps seldom find their way through the showroom and the level
                // grid; a run started as the menu would start one keeps both scenes busy.
                if (now == "Mainmenu" && i - sceneSince > kMenuFramesBeforeARun) {
                    game::launchRun(
                        game->engine().runtime(),
                        {1 + static_cast<int>(runs % 30), static_cast<int>(runs % 13), static_cast<int>(runs % 6)});
                    ++runs;
                    sceneSince = i;
                }
            }
        } catch (const std::exception& e) {
            FAIL() << "an exception escaped at frame " << done.load() << ": " << e.what();
        }
    }
    EXPECT_EQ(storeLines, 0) << "the store reported a problem";
    EXPECT_TRUE(game->engine().store().isPersistent());
    std::cout << "seed " << c.seed << ": " << frames << " frames (" << framesInMenu << " in the menu), " << sceneChanges
              << " scene changes, " << runs << " runs started directly, " << player.buttonPresses()
              << " button presses\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::ValuesIn(kSoaks),
                         [](const auto& info) { return "Seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace cf
