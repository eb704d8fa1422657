// The balance of a run's sound, mixed from a real run of level 2: the highs, the
// engine under the music, the failure jingle against the run's mix, no clipping;
// and a landing is heard as a landing, not a jump.
#include <algorithm>
#include <cstdio>

#include "content/level_data.h"
#include "content/sound_library.h"
#include "gameplay/RunSounds.h"
#include "gameplay/RunStars.h"
#include "run_fixture.h"
#include "run_mix.h"
#include "scenes/gameplay_look.h"
#include "sdl/wave_checks.h"

namespace cf::game::test {
namespace {

using cf::test::RunMix;

struct RunMixTest : RunTest {
    RunMix mix{game};
    float z() { return ship().transform().position().z; }
    void flyTo(float at) {
        while (ship().endCause == RunEndCause::None && z() < at && mix.frames() < 60u * 44100u) mix.step();
    }
    // Level 2 from its start, mixed through the countdown: the mix's frame where the run went live.
    std::size_t mixedUntilLiveOnLevel2() {
        startRun(2);
        while (session().countdown != 0.0f) mix.step();
        return mix.frames();
    }
    void hold(Key key, int frames) {
        driver.keyDown(key);
        for (int i = 0; i < frames; ++i) mix.step();
        driver.keyUp(key);
        mix.step();
    }
};

struct Figures {
    double highsPercent, engineDb, musicDb, runMedianDb, jingleDb, peak;
};

// 400 ms windows: about the span over which an ear judges how loud a sound is.
constexpr std::size_t kWindowFrames = RunMix::kRate * 4 / 10;

// Over the first gap, blue for the blue block, over the second and third gaps, then
// on into green in blue: the wrong colour's crash and, a second later, the jingle.
TEST_F(RunMixTest, ARunsSoundIsBalanced) {
    const std::size_t live = mixedUntilLiveOnLevel2();
    flyTo(39.0f);
    hold(Key::Space, 30);
    flyTo(65.0f);
    hold(Key::C, 2);
    flyTo(103.5f);
    hold(Key::Space, 30);
    flyTo(148.5f);
    hold(Key::Space, 30);
    flyTo(1e9f);
    ASSERT_EQ(ship().endCause, RunEndCause::WrongColour);
    const std::size_t end = mix.frames();
    for (int i = 0; i < 200; ++i) mix.step();  // the end's sounds, the jingle among them
    const auto run = mix.render(live, end);
    const auto only = [&](const char* name, std::size_t from, std::size_t to) {
        return mix.render(from, to, [&](const std::string& o) { return o == name; });
    };
    std::vector<double> levels = cf::test::windowLevels(run, kWindowFrames);
    std::sort(levels.begin(), levels.end());
    const std::vector<double> jingle = cf::test::windowLevels(only("failsound", end, mix.frames()), kWindowFrames);
    ASSERT_FALSE(jingle.empty());
    float peak = 0.0f;
    for (float v : mix.render(0, mix.frames())) peak = std::max(peak, std::abs(v));
    const Figures f{100.0 * (1.0 - cf::test::bandShare(cf::test::asPcm(run), 0.0, 4000.0)),
                    cf::test::rmsDb(only("enginesound", live, end)),
                    cf::test::rmsDb(only("runmusic", live, end)),
                    levels[levels.size() / 2],
                    *std::max_element(jingle.begin(), jingle.end()),
                    peak};
    std::printf(
        "level 2 run, %.1f s live: above 4 kHz %.2f %%, engine %.1f dBFS, music %.1f dBFS, run median %.1f dBFS, "
        "jingle %.1f dBFS, peak %.3f\n",
        static_cast<double>(end - live) / RunMix::kRate, f.highsPercent, f.engineDb, f.musicDb, f.runMedianDb,
        f.jingleDb, f.peak);
    EXPECT_GE(f.highsPercent, 4.0);
    EXPECT_LE(f.highsPercent, 12.0);
    EXPECT_LE(f.engineDb, f.musicDb - 6.0) << "the engine sits under the music";
    EXPECT_LE(f.jingleDb, f.runMedianDb + 3.0) << "the failure jingle no louder than the run was";
    EXPECT_LT(f.peak, 1.0f) << "the mix clips";
}

// Over the first gap and on to the finish: its jingle no louder than the run was,
// measured as the failure jingle is.
TEST_F(RunMixTest, TheFinishJingleIsNoLouderThanTheRun) {
    const std::size_t live = mixedUntilLiveOnLevel2();
    flyTo(39.0f);
    hold(Key::Space, 30);
    flyTo(70.0f);
    ASSERT_EQ(ship().endCause, RunEndCause::None);
    // On along the last block, a few metres before the gate.
    const Vec3 at = ship().transform().position();
    placeShip({at.x, at.y, tagged("Finish").front()->transform().position().z - 6.0f});
    const std::size_t before = mix.frames();
    while (ship().endCause == RunEndCause::None && mix.frames() < before + 2u * RunMix::kRate) mix.step();
    ASSERT_EQ(ship().endCause, RunEndCause::Finished);
    const std::size_t end = mix.frames();
    for (int i = 0; i < 200; ++i) mix.step();
    std::vector<double> levels = cf::test::windowLevels(mix.render(live, end), kWindowFrames);
    std::sort(levels.begin(), levels.end());
    const std::vector<double> jingle = cf::test::windowLevels(
        mix.render(end, mix.frames(), [](const std::string& o) { return o == "finishsound"; }), kWindowFrames);
    ASSERT_FALSE(jingle.empty());
    const double loudest = *std::max_element(jingle.begin(), jingle.end());
    std::printf("level 2 to the finish: run median %.1f dBFS, finish jingle %.1f dBFS (%+.1f dB)\n",
                levels[levels.size() / 2], loudest, loudest - levels[levels.size() / 2]);
    EXPECT_LE(loudest, levels[levels.size() / 2] + 3.0) << "the finish jingle no louder than the run was";
}

// A star taken in the run, measured as the jingles are: its chime no more than
// 3 dB over the run's median mix, yet over it (it marks a reward) and bright.
// Over the first gap and on along the green block, where the ship is put through
// the block's star as it flies.
TEST_F(RunMixTest, TheStarChimeIsHeardButNoLouderThanTheRun) {
    const std::size_t live = mixedUntilLiveOnLevel2();
    flyTo(39.0f);
    hold(Key::Space, 30);
    flyTo(65.0f);
    hold(Key::C, 2);
    flyTo(80.0f);
    ASSERT_EQ(ship().endCause, RunEndCause::None);
    RunStars& stars = *ship().gameObject().getComponent<RunStars>();
    const unsigned before = stars.taken();
    GameObject* star = nullptr;
    for (GameObject* s : tagged("star"))
        if (s->activeSelf() && s->transform().position().z > z() &&
            (!star || s->transform().position().z < star->transform().position().z))
            star = s;
    ASSERT_NE(star, nullptr);
    placeShip(star->transform().position());
    mix.step();
    ASSERT_NE(stars.taken(), before) << "the star was taken";
    const std::size_t taken = mix.frames();
    for (int i = 0; i < 60; ++i) mix.step();
    std::vector<double> levels = cf::test::windowLevels(mix.render(live, taken), kWindowFrames);
    std::sort(levels.begin(), levels.end());
    const auto chime =
        mix.render(taken - RunMix::kRate / 60, mix.frames(), [](const std::string& o) { return o == "starsound"; });
    const std::vector<double> windows = cf::test::windowLevels(chime, kWindowFrames);
    ASSERT_FALSE(windows.empty());
    const double median = levels[levels.size() / 2];
    const double loudest = *std::max_element(windows.begin(), windows.end());
    const double highs = 100.0 * (1.0 - cf::test::bandShare(cf::test::asPcm(chime), 0.0, 1000.0));
    std::printf("level 2 star: run median %.1f dBFS, star chime %.1f dBFS (%+.1f dB), above 1 kHz %.0f %%\n", median,
                loudest, loudest - median, highs);
    EXPECT_LE(loudest, median + 3.0) << "the chime no louder than the run was";
    EXPECT_GE(loudest, median) << "the chime stands out of the run";
    EXPECT_GE(highs, 80.0) << "the chime stays bright";
}

// Every group's music with the engine under it, as a run holds them for most of its length.
TEST(RunMusicOverTheEngine, EachGroupKeepsItsHighsAndTheEngineUnderTheMusic) {
    const Pcm& engine = *soundClip("engine");
    for (const char* name : {"runmusic1", "runmusic2", "runmusic3"}) {
        SCOPED_TRACE(name);
        const Pcm& music = *soundClip(name);
        const float musicVolume = RunSounds().musicVolume;
        std::vector<float> both(music.samples.size()), engineAlone(music.samples.size()),
            musicAlone(music.samples.size());
        for (std::size_t i = 0; i < music.samples.size(); ++i) {
            musicAlone[i] = musicVolume * static_cast<float>(music.samples[i]) / 32767.0f;
            engineAlone[i] =
                look::kEngineVolume * static_cast<float>(engine.samples[i % engine.samples.size()]) / 32767.0f;
            both[i] = musicAlone[i] + engineAlone[i];
        }
        const double highs = 100.0 * (1.0 - cf::test::bandShare(cf::test::asPcm(both), 0.0, 4000.0));
        EXPECT_GE(highs, 4.0);
        EXPECT_LE(highs, 12.0);
        EXPECT_LE(cf::test::rmsDb(engineAlone), cf::test::rmsDb(musicAlone) - 6.0);
        std::printf("%s with the engine: above 4 kHz %.2f %%, engine %.1f dBFS, music %.1f dBFS\n", name, highs,
                    cf::test::rmsDb(engineAlone), cf::test::rmsDb(musicAlone));
    }
}

// The crash on an obstacle and the wrong colour's short circuit are apart in
// timbre: where their energy centres, and how much lies below 500 Hz.
TEST(RunEndSounds, TheWrongColourAndTheObstacleSoundApart) {
    const auto centre = [](const Pcm& pcm) {
        double hz = 0.0;
        for (double low = 0.0; low < 10000.0; low += 500.0)
            hz += (low + 250.0) * cf::test::bandShare(pcm, low, low + 500.0);
        return hz;
    };
    const Pcm& zap = *soundClip("zap");
    const Pcm& crash = *soundClip("crash");
    const double zapCentre = centre(zap), crashCentre = centre(crash);
    std::printf("spectral centre: zap %.0f Hz, crash %.0f Hz; below 500 Hz: zap %.2f, crash %.2f\n", zapCentre,
                crashCentre, cf::test::bandShare(zap, 0.0, 500.0), cf::test::bandShare(crash, 0.0, 500.0));
    EXPECT_LT(zapCentre, 0.7 * crashCentre);
    EXPECT_GT(cf::test::bandShare(zap, 0.0, 500.0), cf::test::bandShare(crash, 0.0, 500.0) + 0.15);
}

// A jump is one chirp; the landing after it is the landing's own sound only.
TEST_F(RunMixTest, ALandingIsHeardAsALandingNotAJump) {
    startRun(2);
    untilLive();
    game.audio().clear();
    flyTo(39.0f);
    hold(Key::Space, 30);
    for (int i = 0; i < 60; ++i) mix.step();  // down on the far side, rolling
    ASSERT_EQ(ship().endCause, RunEndCause::None);
    EXPECT_EQ(game.audio().count(AudioCall::Play, "jumpsound"), 1);
    EXPECT_EQ(game.audio().count(AudioCall::Play, "landsound"), 1);
}

}  // namespace
}  // namespace cf::game::test
