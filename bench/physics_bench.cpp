// Physics steps per second on a level-sized track: 300 static 1 x 1 x 4 blocks end
// to end along z and one ship body on them, through the engine's BulletWorld.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/headless/headless_audio.h"
#include "engine/loop/engine.h"
#include "engine/physics/bullet_world.h"
#include "engine/store/memory_store.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"

namespace {

constexpr int kBlocks = 300;
constexpr float kBlockLength = 4.0f;  // m along z
constexpr float kStep = cf::GameTime::kPhysicsStep;

std::unique_ptr<cf::Engine> makeTrack() {
    cf::EngineConfig config;
    config.store = std::make_unique<cf::MemoryStore>();
    config.audio = std::make_unique<cf::HeadlessAudio>();
    config.physics = std::make_unique<cf::BulletWorld>();
    config.clock = std::make_unique<cf::ManualClock>();
    auto engine = std::make_unique<cf::Engine>(std::move(config));
    engine->scenes().registerScene("track", 0, [](cf::Scene& s) {
        for (int i = 0; i < kBlocks; ++i) {
            cf::GameObject& block = s.createObject("block");
            block.setTag("surface");
            block.transform().setPosition(cf::Vec3(0.0f, 0.0f, kBlockLength * i));
            block.addComponent<cf::BoxCollider>()->size = cf::Vec3(1.0f, 1.0f, kBlockLength);
        }
        cf::GameObject& ship = s.createObject("ship");
        ship.transform().setPosition(cf::Vec3(0.0f, 0.999f, 0.0f));
        ship.addComponent<cf::RigidBody>()->freezeRotation = glm::bvec3(true, false, true);
        ship.addComponent<cf::BoxCollider>()->size = cf::Vec3(0.8f, 1.0f, 1.6f);
    });
    engine->scenes().loadScene(0);
    engine->frame(0.0);
    for (int i = 0; i < 30; ++i) engine->physics().step(kStep, engine->lifecycle());  // settle on the track
    return engine;
}

// The ship resting on the first block.
void BM_StepResting(benchmark::State& state) {
    auto engine = makeTrack();
    for (auto _ : state) engine->physics().step(kStep, engine->lifecycle());
    state.SetItemsProcessed(state.iterations());
    state.counters["touching"] =
        static_cast<double>(static_cast<cf::BulletWorld&>(engine->physics()).touchingPairCount());
}
BENCHMARK(BM_StepResting);

// The ship moved forward by code at 10 m/s as the ship controller does, crossing
// block seams; it goes back to the start before the end of the track.
void BM_StepFlying(benchmark::State& state) {
    auto engine = makeTrack();
    cf::Transform& ship = engine->scenes().activeScene()->find("ship")->transform();
    const float end = kBlockLength * (kBlocks - 2);
    for (auto _ : state) {
        ship.translateLocal(cf::Vec3(0.0f, 0.0f, 10.0f * kStep));
        if (ship.position().z > end) ship.setPosition(cf::Vec3(0.0f, ship.position().y, 0.0f));
        engine->physics().step(kStep, engine->lifecycle());
    }
    state.SetItemsProcessed(state.iterations());
    // Sanity of the run: still riding the track (height 1) on one or two blocks.
    state.counters["height"] = ship.position().y;
    state.counters["touching"] =
        static_cast<double>(static_cast<cf::BulletWorld&>(engine->physics()).touchingPairCount());
}
BENCHMARK(BM_StepFlying);

// A whole engine frame of one physics step, for the cost around the world step.
void BM_EngineFrame(benchmark::State& state) {
    auto engine = makeTrack();
    for (auto _ : state) engine->frame(kStep);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineFrame);

}  // namespace

BENCHMARK_MAIN();
