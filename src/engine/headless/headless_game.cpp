// Wires an engine to the headless backends.
#include "engine/headless/headless_game.h"

#include <cmath>

#include "engine/physics/bullet_world.h"
#include "engine/store/memory_store.h"

namespace cf {

namespace {

// Moves the store, ads and native services out of `options`, leaving them empty there. What
// start() still reads from the same object afterwards (start ticks, physics factory, pixels per
// point) is not touched.
EngineConfig servicesOf(HeadlessOptions& options) {
    EngineConfig config;
    config.platform = options.platform;
    config.controls = options.controls;
    config.seed = options.seed;
    config.store = options.store ? std::move(options.store) : std::make_unique<MemoryStore>();
    config.ads = std::move(options.ads);
    config.native = std::move(options.native);
    return config;
}

}  // namespace

HeadlessGame::HeadlessGame(HeadlessOptions options)
    : frameSeconds_(options.frameSeconds), screenSize_(options.screenSize) {
    start(options, servicesOf(options));
}

HeadlessGame::HeadlessGame(HeadlessOptions options, EngineConfig services)
    : frameSeconds_(options.frameSeconds), screenSize_(options.screenSize) {
    start(options, std::move(services));
}

// The raw pointers are taken before the owners move into `config`. Moving a unique_ptr leaves the
// object where it is, so they stay good inside the engine.
void HeadlessGame::start(const HeadlessOptions& options, EngineConfig config) {
    auto clock = std::make_unique<ManualClock>(options.startTicks);
    auto audio = std::make_unique<HeadlessAudio>();
    auto renderer = std::make_unique<HeadlessRenderer>();
    clock_ = clock.get();
    audio_ = audio.get();
    renderer_ = renderer.get();

    // Services composed by a caller may come without a store, and the Engine constructor throws
    // when it has none.
    if (!config.store) config.store = std::make_unique<MemoryStore>();
    config.clock = std::move(clock);
    config.audio = std::move(audio);
    config.physics = options.physics ? options.physics() : std::make_unique<BulletWorld>();
    config.renderer = std::move(renderer);
    engine_ = std::make_unique<Engine>(std::move(config));
    engine_->input().setScreenSize(screenSize_);
    engine_->input().setPixelsPerPoint(options.pixelsPerPoint);
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock gets whole ticks of the rounded running total, so long runs do not
        // drift; moving it relative to its reading keeps a test's own set() in force.
        exactTicks_ += frameSeconds_ * static_cast<double>(kTicksPerSecond);
        // With 1/60 s frames the running total is 166666.67, 333333.33, 500000 ticks. Rounded, the
        // clock gets 166667, then 166666, then 166667, so the error never exceeds half a tick.
        const std::int64_t total = std::llround(exactTicks_);
        clock_->set(clock_->nowTicks() + (total - addedTicks_));
        addedTicks_ = total;
        engine_->frame(frameSeconds_);
    }
}

// Leaves exactTicks_ and addedTicks_ alone, so a later step() carries on from `wallTicks` with the
// increments it would have added anyway.
void HeadlessGame::stepRecorded(double realSeconds, std::int64_t wallTicks) {
    clock_->set(wallTicks);
    engine_->frame(realSeconds);
}

void HeadlessGame::setScreenSize(Vec2 size) {
    screenSize_ = size;
    engine_->input().setScreenSize(size);
}

void HeadlessGame::setScreen(Vec2 size, float pixelsPerPoint) {
    setScreenSize(size);
    engine_->input().setPixelsPerPoint(pixelsPerPoint);
}

}  // namespace cf
