// Cost of the Gameplay scene: building it, loading it, a headless frame of a live
// run on the longest level beside the same loop on an empty scene, and the
// activation from a level click in the menu to the run's first frame.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/headless/headless_game.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "menu/_MENU.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"
#include "scenes/menu_scene.h"
#include "state/game_session.h"

namespace {

using namespace cf;

constexpr int kLevel = 30;

struct Fixture {
    HeadlessGame game;
    Fixture() {
        game.engine().log().setSink({});  // the run's lines would drown the report
        game::installGame(game.engine().runtime());
        game::prepareRun(game::session(game.engine().runtime()), {kLevel, 0, 0});
    }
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
        game::session(f.game.engine().runtime()).countdown = 0.0f;
    };
    restart();
    long runs = 1;
    for (auto _ : state) {
        f.game.step(1);
        const auto& ship = game::session(f.game.engine().runtime()).objplayer;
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

// The floor of liveRunFrame: the same game installed in the same loop, on a scene
// with no objects.
void emptySceneFrame(benchmark::State& state) {
    Fixture f;
    constexpr int kEmptyIndex = 7;
    f.game.engine().scenes().registerScene("empty", kEmptyIndex, [](Scene&) {});
    f.game.engine().scenes().loadScene(kEmptyIndex);
    f.game.step(2);
    for (auto _ : state) f.game.step(1);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(emptySceneFrame)->Unit(benchmark::kMicrosecond);

// Menu to run: the click on level 30 in the level grid (the menu's own handler),
// then every frame until the run has run its first frame: the loading screen, the
// background build of the Gameplay scene, its activation and first-frame hooks.
// The frames run back to back, so the figure is the work alone, with none of the
// real time a loading bar would show it for.
void menuToRunActivation(benchmark::State& state) {
    Fixture f;
    f.game.engine().store().setText("level29locked", "no");  // level 30 open
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::installGame(f.game.engine().runtime());  // a fresh start of the program
        f.game.engine().scenes().loadScene(game::kMainmenuBuildIndex);
        f.game.step(42);  // the menu settled: slide-ins and touch delays over
        state.ResumeTiming();
        game::session(f.game.engine().runtime()).script->levelclick(29);
        int n = 0;
        while (f.game.engine().scenes().activeSceneName() != game::kGameplayScene && n < 20) {
            f.game.step(1);
            ++n;
        }
        f.game.step(1);  // the run's first frame
        frames += n + 1;
        if (f.game.engine().scenes().activeSceneName() != game::kGameplayScene ||
            !game::session(f.game.engine().runtime()).objplayer) {
            state.SkipWithError("the level click did not start the run");
            break;
        }
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(std::max<long>(state.iterations(), 1));
}
BENCHMARK(menuToRunActivation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
