// Cost of the Gameplay scene: building it, loading it, and a headless frame of a
// live run on the longest level.
#include <benchmark/benchmark.h>

#include "engine/headless/headless_game.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"
#include "state/class_values.h"

namespace {

using namespace cf;

constexpr int kLevel = 30;

struct Fixture {
    HeadlessGame game;
    Fixture() {
        game.engine().log().setSink({});  // the run's lines would drown the report
        game::resetClassWideValues();
        game::installGame(game.engine());
        game::prepareRun(kLevel, 0, 0);
    }
    ~Fixture() { game::resetClassWideValues(); }
};

// The builder alone: every object, component and reference, all 30 tracks.
void buildGameplayScene(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        Scene scene(f.game.engine().runtime(), game::kGameplayScene, game::kGameplayBuildIndex);
        game::buildGameplayScene(scene);
        benchmark::DoNotOptimize(scene.objects().size());
    }
    Scene probe(f.game.engine().runtime(), game::kGameplayScene, game::kGameplayBuildIndex);
    game::buildGameplayScene(probe);
    state.counters["objects"] = static_cast<double>(probe.objects().size());
}
BENCHMARK(buildGameplayScene)->Unit(benchmark::kMillisecond);

// The frame that switches to a fresh Gameplay scene (build, unload of the previous
// one, activation of level 30), then the frame that runs every first-frame hook.
void loadGameplayScene(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.game.engine().scenes().loadScene(game::kGameplayBuildIndex);
        f.game.step(2);
    }
}
BENCHMARK(loadGameplayScene)->Unit(benchmark::kMillisecond);

// A frame of a live run: the countdown skipped, the ship flying with no input.
// When the ship's run ends (it crashes or falls without a pilot) the scene is
// reloaded outside the timing, so only live frames are counted.
void liveRunFrame(benchmark::State& state) {
    Fixture f;
    const auto restart = [&f] {
        f.game.engine().scenes().loadScene(game::kGameplayBuildIndex);
        f.game.step(2);
        game::followplayer::countdown = 0.0f;
    };
    restart();
    long runs = 1;
    for (auto _ : state) {
        f.game.step(1);
        const auto& ship = game::playerscript::objplayer;
        if (f.game.engine().time().timeScale() == 0.0f || !ship->gameObject().activeSelf() ||
            !ship->shipselected->activeSelf()) {
            state.PauseTiming();
            restart();
            ++runs;
            state.ResumeTiming();
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames per run"] = static_cast<double>(state.iterations()) / static_cast<double>(runs);
}
BENCHMARK(liveRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
