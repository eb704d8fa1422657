// The synthesized clips, and the SDL_mixer output on SDL's disk, dummy and missing drivers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "content/sound_library.h"
#include "engine/loop/engine.h"
#include "engine/physics/bullet_world.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/store/memory_store.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "store/temp_dir.h"
#include "wave_checks.h"

namespace cf {
namespace {

using test::channelOf;
using test::findJump;
using test::kFullScale;

struct ClipPromise {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
};

constexpr ClipPromise kClips[] = {
    {"click", 0.02, 0.12, false},    {"swipe", 0.2, 0.45, false},     {"engine", 1.5, 3.0, true},
    {"thrust", 0.7, 1.5, true},      {"explosion", 1.2, 2.0, false},  {"finish", 1.0, 2.0, false},
    {"fail", 0.6, 1.4, false},       {"music", 30.0, 90.0, true},     {"jump", 0.3, 0.6, false},
    {"switch", 0.1, 0.3, false},     {"land", 0.15, 0.4, false},      {"fall", 1.2, 2.5, false},
    {"crash", 0.6, 1.5, false},      {"zap", 0.5, 1.2, false},        {"celebration", 2.0, 3.5, false},
    {"ambience", 10.0, 30.0, true},  {"runmusic1", 20.0, 40.0, true}, {"runmusic2", 20.0, 40.0, true},
    {"runmusic3", 20.0, 40.0, true}, {"star", 0.3, 1.0, false},
};

void PrintTo(const ClipPromise& clip, std::ostream* out) { *out << clip.name; }

using ClipTest = ::testing::TestWithParam<ClipPromise>;

TEST_P(ClipTest, HasItsLengthHeadroomAndLevel) {
    ASSERT_NE(game::soundClip(GetParam().name), nullptr);
    const game::Pcm& pcm = *game::soundClip(GetParam().name);
    ASSERT_GT(pcm.channels, 0);
    ASSERT_EQ(pcm.samples.size() % static_cast<std::size_t>(pcm.channels), 0u);
    EXPECT_GE(pcm.seconds(), GetParam().minSeconds);
    EXPECT_LE(pcm.seconds(), GetParam().maxSeconds);

    double sumSquares = 0.0;
    int peak = 0;
    for (std::int16_t s : pcm.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        sumSquares += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(sumSquares / static_cast<double>(pcm.samples.size()));
    EXPECT_LE(peak, 0.75 * kFullScale) << "peaks must keep 2.5 dB of headroom";
    EXPECT_GE(rms, 0.02 * kFullScale) << "too quiet to be heard: RMS " << rms;
}

TEST_P(ClipTest, EdgesDoNotClick) {
    ASSERT_NE(game::soundClip(GetParam().name), nullptr);
    const game::Pcm& pcm = *game::soundClip(GetParam().name);
    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    for (int c = 0; c < pcm.channels; ++c) {
        const std::vector<int> s = channelOf(pcm, c);
        if (!GetParam().loop) {
            // A one-shot begins and ends at silence.
            EXPECT_LE(std::abs(s.front()), 0.01 * kFullScale) << "channel " << c;
            EXPECT_LE(std::abs(s.back()), 0.01 * kFullScale) << "channel " << c;
            continue;
        }
        // Nowhere in the loop, the seam included, does the wave jump by much more
        // than it moves just before and after: a seam rotated inside is caught too.
        const std::optional<std::size_t> jump = findJump(s);
        EXPECT_FALSE(jump) << "channel " << c << " jumps after frame " << jump.value_or(0) << " of " << frames;
        // Starting the loop from silence does not click either.
        EXPECT_LE(std::abs(s.front()), 0.05 * kFullScale) << "channel " << c;
    }
}

TEST_P(ClipTest, IsTheSameEveryTime) {
    const std::optional<game::Pcm> first = game::synthesizeClip(GetParam().name);
    const std::optional<game::Pcm> second = game::synthesizeClip(GetParam().name);
    const game::Pcm* cached = game::soundClip(GetParam().name);
    ASSERT_TRUE(first && second && cached);
    EXPECT_EQ(first->samples, second->samples);
    EXPECT_EQ(first->samples, cached->samples);
    EXPECT_EQ(first->sampleRate, cached->sampleRate);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipTest, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

// Small speakers play little below 200 Hz: the sounds of a run must carry most of
// their energy between 200 Hz and 4 kHz. (The explosion is the felt low boom,
// carried on small speakers by the crash played with it.)
TEST(SoundLibrary, RunSoundsCarryTheirEnergyBetween200HzAnd4kHz) {
    struct Band {
        const char* clip;
        double minShare;
    };
    constexpr Band kBands[] = {{"engine", 0.7},    {"thrust", 0.8}, {"runmusic1", 0.5}, {"runmusic2", 0.5},
                               {"runmusic3", 0.5}, {"jump", 0.8},   {"switch", 0.8},    {"land", 0.6},
                               {"fall", 0.8},      {"crash", 0.8},  {"zap", 0.8},       {"celebration", 0.7},
                               {"ambience", 0.7}};
    for (const Band& band : kBands) {
        const game::Pcm* pcm = game::soundClip(band.clip);
        ASSERT_NE(pcm, nullptr) << band.clip;
        EXPECT_GE(test::bandShare(*pcm, 200.0, 4000.0), band.minShare) << band.clip;
    }
    // The engine's energy is no longer almost all below 100 Hz.
    EXPECT_LT(test::bandShare(*game::soundClip("engine"), 0.0, 100.0), 0.1);
}

// Made a slice at a time (as the browser makes them, a few slices a frame), a
// clip has exactly the samples it has made in one go: the music in many slices,
// a short clip in one.
TEST(SoundLibrary, ClipsMadeInSlicesAreTheSameAsMadeInOneGo) {
    struct Case {
        const char* name;
        int minSlices, maxSlices;
    };
    constexpr Case kCases[] = {{"music", 1000, 1 << 20}, {"click", 1, 1}};
    for (const Case& c : kCases) {
        const std::optional<game::Pcm> whole = game::synthesizeClip(c.name);
        ASSERT_TRUE(whole) << c.name;
        game::ClipInSlices sliced(c.name);
        int slices = 1;
        while (sliced.next()) ++slices;
        const std::optional<game::Pcm> made = sliced.take();
        ASSERT_TRUE(made) << c.name;
        EXPECT_EQ(made->samples, whole->samples) << c.name;
        EXPECT_EQ(made->sampleRate, whole->sampleRate) << c.name;
        EXPECT_EQ(made->channels, whole->channels) << c.name;
        EXPECT_GE(slices, c.minSlices) << c.name;
        EXPECT_LE(slices, c.maxSlices) << c.name;
    }
    // Sliced into the cache: what soundClip then hands out is the same clip.
    while (!game::makeSoundClipSlice("click")) {
    }
    EXPECT_EQ(game::soundClip("click")->samples, game::synthesizeClip("click")->samples);
}

TEST(SoundLibrary, KnowsExactlyItsClipsAndMakesEachOnce) {
    std::set<std::string> promised;
    for (const ClipPromise& c : kClips) promised.insert(c.name);
    const std::vector<std::string> names = game::soundClipNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), promised);
    EXPECT_EQ(names.size(), promised.size());
    for (const std::string& name : names) EXPECT_EQ(game::soundClip(name), game::soundClip(name)) << name;
    EXPECT_EQ(game::soundClip("Click"), nullptr);
    EXPECT_EQ(game::soundClip(""), nullptr);
    EXPECT_FALSE(game::synthesizeClip("beep"));
    EXPECT_FALSE(game::ClipInSlices("beep").take());
    EXPECT_TRUE(game::makeSoundClipSlice("beep"));
}

// The app's adapter, as a test double: the game's clips seen as device data.
ClipProvider gameClips() {
    return [](const std::string& name) -> std::optional<ClipData> {
        const game::Pcm* pcm = game::soundClip(name);
        if (!pcm) return std::nullopt;
        return ClipData{pcm->sampleRate, pcm->channels, pcm->samples.data(), pcm->samples.size()};
    };
}

// Chooses SDL's audio driver for one test and forgets it afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;
};

// An engine whose only scene holds sound sources; audio is the output under test.
struct SoundScene {
    explicit SoundScene(std::unique_ptr<AudioOutput> audio, int extraLoops = 0) : engine(config(std::move(audio))) {
        engine.scenes().registerScene("sounds", 0, [this, extraLoops](Scene& scene) {
            click = add(scene, "click", "click", false);
            quietClick = add(scene, "quietClick", "click", false);
            hum = add(scene, "hum", "engine", true);
            jet = add(scene, "jet", "thrust", true);
            mystery = add(scene, "mystery", "no such clip", false);
            for (int i = 0; i < extraLoops; ++i) loops.push_back(add(scene, "loop", "thrust", true));
        });
        engine.scenes().registerScene("empty", 1, [](Scene&) {});
        engine.scenes().loadScene(0);
        engine.frame(0.0);
    }
    static EngineConfig config(std::unique_ptr<AudioOutput> audio) {
        EngineConfig c;
        c.store = std::make_unique<MemoryStore>();
        c.audio = std::move(audio);
        c.physics = std::make_unique<BulletWorld>();
        return c;
    }
    static std::shared_ptr<AudioSource> add(Scene& scene, const char* object, const char* clip, bool loop) {
        auto source = scene.createObject(object).addComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return source;
    }
    AudioOutput& audio() { return engine.audio(); }
    SdlAudio& sdl() { return dynamic_cast<SdlAudio&>(engine.audio()); }

    Engine engine;
    std::shared_ptr<AudioSource> click, quietClick, hum, jet, mystery;
    std::vector<std::shared_ptr<AudioSource>> loops;
};

// Lets the mixer's thread run, calling update() as the game loop would, until
// `done` holds; false if it never does within a generous bound (a hung device).
bool pumpUntil(SdlAudio& audio, const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        audio.update();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

void pumpFor(SdlAudio& audio, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 5) {
        audio.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Pumps until the device has written `seconds` more of its mix to `file`: the
// stretch is counted in sound, not in wall time, so a busy machine only slows it.
void pumpUntilWritten(SdlAudio& audio, const std::filesystem::path& file, double seconds) {
    const auto written = [&file] {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        return error ? std::uintmax_t{0} : size;
    };
    const std::uintmax_t wanted =
        written() + static_cast<std::uintmax_t>(seconds * SdlAudio::kFrequency) * 2 * sizeof(std::int16_t);
    ASSERT_TRUE(pumpUntil(audio, [&] { return written() >= wanted; })) << "the device wrote too little";
}

// Where `wanted` appears in `haystack`, each sample within `tolerance`, or npos.
std::size_t findRun(const std::vector<std::int16_t>& haystack, const std::vector<std::int16_t>& wanted,
                    int tolerance = 0) {
    auto found = std::search(haystack.begin(), haystack.end(), wanted.begin(), wanted.end(),
                             [tolerance](std::int16_t a, std::int16_t b) { return std::abs(a - b) <= tolerance; });
    return found == haystack.end() ? std::string::npos : static_cast<std::size_t>(found - haystack.begin());
}

std::vector<std::int16_t> scaled(const std::vector<std::int16_t>& samples, double gain) {
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(),
                   [gain](std::int16_t s) { return static_cast<std::int16_t>(std::lround(s * gain)); });
    return out;
}

// The mixed output a disk device wrote, 16-bit stereo.
std::vector<std::int16_t> readMix(const std::filesystem::path& file) {
    const std::string bytes = test::readBytes(file);
    std::vector<std::int16_t> mix(bytes.size() / sizeof(std::int16_t));
    std::memcpy(mix.data(), bytes.data(), mix.size() * sizeof(std::int16_t));
    return mix;
}

TEST(SdlAudio, MixesClipsIntoTheDeviceAtTheirVolumeAndTheirGroups) {
    test::TempDir dir;
    const std::filesystem::path mixFile = dir / "mix.raw";
    AudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
    Log log;
    CapturedLog captured(log);
    bool playedInPlace = false;
    {
        auto output = SdlAudio::open(gameClips(), log);
        ASSERT_NE(dynamic_cast<SdlAudio*>(output.get()), nullptr)
            << (captured.lines().empty() ? "" : captured.lines()[0]);
        SoundScene scene(std::move(output));
        scene.click->play();
        ASSERT_TRUE(pumpUntil(scene.sdl(), [&] { return scene.sdl().channelsPlaying() == 1; }));
        // One copy of a clip: the mixer plays the library's own samples.
        playedInPlace = scene.sdl().clipSamples("click") == game::soundClip("click")->samples.data();
        ASSERT_TRUE(pumpUntil(scene.sdl(), [&] { return scene.audio().finished(*scene.click); }));
        EXPECT_FALSE(scene.click->isPlaying());
        scene.quietClick->setVolume(0.5f);
        scene.quietClick->play();
        ASSERT_TRUE(pumpUntil(scene.sdl(), [&] { return scene.audio().finished(*scene.quietClick); }));
        scene.audio().setGroupVolume(SoundGroup::Effects, 0.25f);
        scene.click->play();
        ASSERT_TRUE(pumpUntil(scene.sdl(), [&] { return scene.audio().finished(*scene.click); }));
        pumpFor(scene.sdl(), 60);  // the device writes the last mixed chunk
    }                              // the engine closes the device, which completes the file
    EXPECT_TRUE(captured.lines().empty());
    EXPECT_TRUE(playedInPlace) << "the device made a copy of a clip already in its format";

    const std::vector<std::int16_t> mix = readMix(mixFile);
    ASSERT_TRUE(std::any_of(mix.begin(), mix.end(), [](std::int16_t s) { return s != 0; }));
    // The device is 44.1 kHz stereo 16-bit like the clip, so the click must appear
    // sample for sample, at half volume halved, and in a group at a quarter quartered.
    const std::vector<std::int16_t>& loud = game::soundClip("click")->samples;
    const std::size_t loudAt = findRun(mix, loud);
    const std::size_t halfAt = findRun(mix, scaled(loud, 0.5), 1);
    const std::size_t quarterAt = findRun(mix, scaled(loud, 0.25), 1);
    ASSERT_NE(loudAt, std::string::npos);
    ASSERT_NE(halfAt, std::string::npos);
    ASSERT_NE(quarterAt, std::string::npos);
    EXPECT_GT(halfAt, loudAt);
    EXPECT_GT(quarterAt, halfAt);
}

// Every start, stop, pause, restart and volume change of a loop, recorded from
// the device: nowhere does the mixed wave jump (a hard cut would).
TEST(SdlAudio, LoopsStartStopPauseAndChangeVolumeWithoutAClick) {
    test::TempDir dir;
    const std::filesystem::path mixFile = dir / "mix.raw";
    AudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
    Log log;
    {
        auto output = SdlAudio::open(gameClips(), log);
        ASSERT_NE(dynamic_cast<SdlAudio*>(output.get()), nullptr);
        SoundScene scene(std::move(output));
        SdlAudio& sdl = scene.sdl();
        AudioSource& hum = *scene.hum;
        hum.play();
        ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPlaying() == 1; }));
        pumpFor(sdl, 150);
        hum.pause();  // as the engine at the end of a run
        ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPaused() == 1; }));
        hum.unpause();
        pumpFor(sdl, 150);
        hum.play();  // a restart: the old sound fades out beside the new one
        pumpFor(sdl, 150);
        EXPECT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPlaying() == 1; }))
            << "the old channel is freed after its fade";
        hum.setVolume(0.0f);  // as the jump button's thrust on release
        pumpFor(sdl, 100);
        hum.setVolume(1.0f);
        pumpFor(sdl, 100);
        scene.audio().setGroupVolume(SoundGroup::Effects, 0.3f);
        pumpFor(sdl, 100);
        hum.stop();
        ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPlaying() == 0; }));
        pumpFor(sdl, 60);
    }
    const std::vector<std::int16_t> mix = readMix(mixFile);
    for (int c = 0; c < 2; ++c) {
        std::vector<int> wave;
        for (std::size_t i = static_cast<std::size_t>(c); i < mix.size(); i += 2) wave.push_back(mix[i]);
        ASSERT_GT(*std::max_element(wave.begin(), wave.end()), 0.05 * kFullScale) << "the loop was not heard";
        const std::optional<std::size_t> jump = findJump(wave);
        EXPECT_FALSE(jump) << "channel " << c << " jumps after frame " << jump.value_or(0) << " of " << wave.size();
    }
}

// A loop's pitch, recorded from the device: at 1 the clip's own samples; raised
// and lowered, the engine's turbine whine (1320 Hz as made) moves by as much; and
// the glide from one pitch to the next never jumps.
TEST(SdlAudio, ALoopPlaysAtItsPitchAndGlidesBetweenPitches) {
    test::TempDir dir;
    const std::filesystem::path mixFile = dir / "mix.raw";
    AudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
    Log log;
    {
        auto output = SdlAudio::open(gameClips(), log);
        ASSERT_NE(dynamic_cast<SdlAudio*>(output.get()), nullptr);
        SoundScene scene(std::move(output));
        SdlAudio& sdl = scene.sdl();
        AudioSource& hum = *scene.hum;
        hum.play();
        ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPlaying() == 1; }));
        pumpUntilWritten(sdl, mixFile, 0.5);
        hum.setPitch(1.2f);
        pumpUntilWritten(sdl, mixFile, 0.5);
        hum.setPitch(0.8f);
        pumpUntilWritten(sdl, mixFile, 0.5);
        hum.stop();
        ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPlaying() == 0; }));
        pumpFor(sdl, 60);
    }
    const std::vector<std::int16_t> mix = readMix(mixFile);
    const std::vector<std::int16_t>& made = game::soundClip("engine")->samples;
    // A stretch from a fifth of a second in, past the loop's fade-in.
    const std::vector<std::int16_t> stretch(made.begin() + 2 * 8820, made.begin() + 2 * 9820);
    EXPECT_NE(findRun(mix, stretch), std::string::npos) << "at pitch 1 the clip plays as made";
    game::Pcm recorded;
    recorded.samples = mix;
    std::vector<double> peaks;
    for (std::size_t at = 0; at + 8192 <= mix.size() / 2; at += 2048)
        peaks.push_back(test::peakHz(recorded, at, 900.0, 1800.0));
    const auto heard = [&](double hz, std::size_t from) {
        const auto found = std::find_if(peaks.begin() + static_cast<std::ptrdiff_t>(from), peaks.end(),
                                        [hz](double p) { return std::abs(p - hz) < 0.005 * hz; });
        return static_cast<std::size_t>(found - peaks.begin());
    };
    const std::size_t asMade = heard(1320.0, 0), raised = heard(1.2 * 1320.0, asMade),
                      lowered = heard(0.8 * 1320.0, raised);
    std::printf("whine: as made at window %zu, raised at %zu, lowered at %zu of %zu\n", asMade, raised, lowered,
                peaks.size());
    EXPECT_LT(asMade, raised);
    EXPECT_LT(raised, lowered);
    EXPECT_LT(lowered, peaks.size());
    for (int c = 0; c < 2; ++c) {
        std::vector<int> wave;
        for (std::size_t i = static_cast<std::size_t>(c); i < mix.size(); i += 2) wave.push_back(mix[i]);
        const std::optional<std::size_t> jump = findJump(wave);
        EXPECT_FALSE(jump) << "channel " << c << " jumps after frame " << jump.value_or(0) << " of " << wave.size();
    }
}

struct DummyDevice : ::testing::Test {
    AudioDriver driver{"dummy"};
    Log log;
    CapturedLog captured{log};
    std::unique_ptr<SoundScene> scene;

    void open(int extraLoops = 0, SdlAudio::ClipsFrom from = SdlAudio::ClipsFrom::Now) {
        auto output = SdlAudio::open(gameClips(), log, from);
        ASSERT_NE(dynamic_cast<SdlAudio*>(output.get()), nullptr)
            << (captured.lines().empty() ? "" : captured.lines()[0]);
        scene = std::make_unique<SoundScene>(std::move(output), extraLoops);
    }
};

TEST_F(DummyDevice, PauseResumeVolumeAndStopReachTheChannel) {
    ASSERT_NO_FATAL_FAILURE(open());
    SdlAudio& sdl = scene->sdl();
    AudioSource& hum = *scene->hum;
    hum.play();  // the clip is made on a worker; the play starts from an update after
    ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPlaying() == 1; }));
    hum.setVolume(0.25f);
    hum.pause();
    EXPECT_FALSE(hum.isPlaying());
    ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPaused() == 1; })) << "the fade-out never paused the channel";
    hum.unpause();
    EXPECT_EQ(sdl.channelsPaused(), 0);
    EXPECT_TRUE(hum.isPlaying());
    hum.play();  // a restart: the old channel fades out and is given back
    EXPECT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPlaying() == 1; }));
    EXPECT_FALSE(sdl.finished(hum)) << "a loop never ends on its own";
    hum.stop();
    EXPECT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPlaying() == 0; }));
    EXPECT_FALSE(sdl.finished(hum)) << "stopped is not finished";
    EXPECT_TRUE(captured.lines().empty());
}

TEST_F(DummyDevice, OneShotFinishesAndLoopsGoOn) {
    ASSERT_NO_FATAL_FAILURE(open());
    SdlAudio& sdl = scene->sdl();
    EXPECT_FALSE(sdl.finished(*scene->click)) << "never played";
    scene->jet->play();
    scene->click->play();
    ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.finished(*scene->click); }));
    EXPECT_FALSE(scene->click->isPlaying());
    EXPECT_FALSE(sdl.finished(*scene->jet));
    EXPECT_TRUE(scene->jet->isPlaying());
    EXPECT_EQ(sdl.channelsPlaying(), 1);
}

TEST_F(DummyDevice, DelayedPlayStartsFromUpdateAndStopCancelsIt) {
    ASSERT_NO_FATAL_FAILURE(open());
    SdlAudio& sdl = scene->sdl();
    scene->hum->playDelayed(3600.0f);
    sdl.update();
    EXPECT_EQ(sdl.channelsPlaying(), 0) << "an hour has not passed";
    scene->hum->stop();

    scene->jet->playDelayed(0.01f);
    scene->jet->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    sdl.update();
    EXPECT_EQ(sdl.channelsPlaying(), 0) << "a stopped source's delayed play still started";

    scene->hum->playDelayed(0.01f);
    EXPECT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPlaying() == 1; }));
}

TEST_F(DummyDevice, ManySourcesAllPlayAndALoadSilencesThem) {
    constexpr int kLoops = SdlAudio::kFirstChannels + 8;
    ASSERT_NO_FATAL_FAILURE(open(kLoops));
    for (auto& loop : scene->loops) loop->play();
    EXPECT_TRUE(pumpUntil(scene->sdl(), [&] { return scene->sdl().channelsPlaying() == kLoops; }));
    scene->engine.scenes().loadScene(1);
    scene->engine.frame(0.0);  // the outgoing scene's sources are disabled and destroyed
    // Their channels fade out and are freed, though the sources are gone.
    EXPECT_TRUE(pumpUntil(scene->sdl(), [&] { return scene->sdl().channelsPlaying() == 0; }));
}

TEST_F(DummyDevice, APreparedClipIsMadeBeforeItsFirstPlay) {
    ASSERT_NO_FATAL_FAILURE(open());
    SdlAudio& sdl = scene->sdl();
    EXPECT_EQ(sdl.clipSamples("thrust"), nullptr);
    scene->jet->prepare();
    ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.clipsSettled(); }));
    sdl.update();
    EXPECT_EQ(sdl.clipSamples("thrust"), game::soundClip("thrust")->samples.data());
    EXPECT_EQ(sdl.channelsPlaying(), 0) << "preparing plays nothing";
    scene->jet->play();
    EXPECT_EQ(sdl.channelsPlaying(), 1) << "a prepared clip starts at once";
}

// A game's window puts the making of clips off until its first frame is shown:
// what is asked for before waits, and is made then.
TEST_F(DummyDevice, ClipsPutOffUntilTheFirstFrameAreMadeOnceItIsShown) {
    ASSERT_NO_FATAL_FAILURE(open(0, SdlAudio::ClipsFrom::FirstFrameShown));
    SdlAudio& sdl = scene->sdl();
    scene->jet->prepare();
    scene->hum->play();
    pumpFor(sdl, 20);
    EXPECT_FALSE(sdl.clipsSettled()) << "a clip was made before the first frame";
    EXPECT_EQ(sdl.channelsPlaying(), 0);
    sdl.firstFrameShown();
    ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.channelsPlaying() == 1; })) << "the waiting play never started";
    ASSERT_TRUE(pumpUntil(sdl, [&] { return sdl.clipsSettled(); }));
    EXPECT_EQ(sdl.clipSamples("thrust"), game::soundClip("thrust")->samples.data());
}

TEST_F(DummyDevice, UnknownClipIsReportedOnceAndStaysSilent) {
    ASSERT_NO_FATAL_FAILURE(open());
    scene->mystery->play();
    ASSERT_TRUE(pumpUntil(scene->sdl(), [&] { return scene->sdl().clipsSettled(); }));
    scene->mystery->play();
    pumpFor(scene->sdl(), 20);
    EXPECT_EQ(scene->sdl().channelsPlaying(), 0);
    EXPECT_FALSE(scene->sdl().finished(*scene->mystery));
    ASSERT_EQ(captured.lines().size(), 1u);
    EXPECT_EQ(captured.lines()[0], "sound: no clip named 'no such clip'; its sources stay silent");
}

TEST(SdlAudio, WithoutADeviceTheGamePlaysSilently) {
    AudioDriver driver("nonexistent");
    Log log;
    CapturedLog captured(log);
    auto output = SdlAudio::open(gameClips(), log);
    ASSERT_NE(dynamic_cast<SilentAudio*>(output.get()), nullptr);
    ASSERT_EQ(captured.lines().size(), 1u);
    const std::string& line = captured.lines()[0];
    EXPECT_EQ(line.rfind("sound: no audio device (", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with("); playing silently")) << line;
    EXPECT_GT(line.size(), std::strlen("sound: no audio device (); playing silently")) << "the reason is missing";

    SoundScene scene(std::move(output));
    scene.click->play();
    scene.hum->playDelayed(0.5f);
    scene.hum->pause();
    scene.click->setVolume(0.3f);
    EXPECT_FALSE(scene.audio().finished(*scene.click));
    EXPECT_TRUE(scene.click->isPlaying());
    EXPECT_EQ(captured.lines().size(), 1u);
}

}  // namespace
}  // namespace cf
