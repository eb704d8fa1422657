#pragma once
// An engine set up for tests, the pilot and `--headless`: a fixed frame time, a
// wall clock that moves with the frames, no window and no sound device, and
// backends that record what they were asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/headless/headless_audio.h"
#include "engine/headless/headless_renderer.h"
#include "engine/loop/engine.h"
#include "platform/clock.h"

namespace cf {

struct HeadlessOptions {
    double frameSeconds = 1.0 / 60.0;  // real seconds per frame
    Vec2 screenSize{1280.0f, 720.0f};  // window pixels
    float pixelsPerPoint = 1.0f;       // platform/input.h
    PlatformProfile platform = PlatformProfile::Desktop;
    std::optional<ControlProfile> controls;  // none: the platform's default
    std::uint64_t seed = 1;
    std::int64_t startTicks = kUnixEpochTicks;               // the wall clock before the first frame
    std::unique_ptr<KeyValueStore> store;                    // empty: a fresh in-memory store
    std::function<std::unique_ptr<PhysicsWorld>()> physics;  // empty: a Bullet world
    std::unique_ptr<AdService> ads;                          // empty: no ad network
    NativeServices native;                                   // each part empty: offline
};

class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessOptions options = {});
    // Around services composed by the caller: `services` brings the store, the run
    // records, ads, native services, settings, platform and seed; the clock, sound
    // and renderer are the headless ones, the physics as `options` say. The
    // options' own store, ads, native, platform and seed are not used.
    HeadlessGame(HeadlessOptions options, EngineConfig services);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Engine& engine() { return *engine_; }
    // Runs frames of the fixed frame time; the wall clock advances by the frame time
    // before each (to the tick, with no drift: 60 frames of 1/60 s are one second).
    void step(int frames = 1);
    // One frame of `realSeconds` with the wall clock set to `wallTicks` first: a
    // recorded frame played back as it was.
    void stepRecorded(double realSeconds, std::int64_t wallTicks);

    // Owned by the engine; valid while the engine keeps them (setRenderer replaces one).
    HeadlessAudio& audio() { return *audio_; }
    HeadlessRenderer& renderer() { return *renderer_; }
    ManualClock& clock() { return *clock_; }

    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size);  // window pixels, from the next frame on
    // Both at once (a phone's pixels and its pixel ratio), from the next frame on.
    void setScreen(Vec2 size, float pixelsPerPoint);
    double frameSeconds() const { return frameSeconds_; }

private:
    void start(const HeadlessOptions& options, EngineConfig config);

    double frameSeconds_;
    double exactTicks_ = 0.0;      // frame time run so far, in 100 ns ticks
    std::int64_t addedTicks_ = 0;  // of which the clock has been given this many
    Vec2 screenSize_;
    ManualClock* clock_ = nullptr;
    HeadlessAudio* audio_ = nullptr;
    HeadlessRenderer* renderer_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

}  // namespace cf
