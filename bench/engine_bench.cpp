// Cost of one headless frame with many objects that each run a per-frame hook.
#include <benchmark/benchmark.h>

#include "engine/headless/headless_game.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/transform.h"

namespace {

// Moves its object a little each frame, as the game's components do.
struct Drifter : cf::Component {
    void onFrame() override { transform().translateLocal({0.0f, 0.0f, 0.001f}); }
};

void framesWithObjects(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    cf::HeadlessGame game;
    game.engine().scenes().registerScene("bench", 0, [objects](cf::Scene& scene) {
        for (int i = 0; i < objects; ++i) scene.createObject("o" + std::to_string(i)).addComponent<Drifter>();
    });
    game.engine().scenes().loadScene(0);
    game.step(2);
    for (auto _ : state) game.step(1);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(framesWithObjects)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
