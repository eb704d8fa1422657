// Cost of drawing the level-30 run (or the main menu) at 1280 x 720 with the GL
// renderer, beside the floor of the same window: a bare clear and swap. Without
// $DISPLAY the window is SDL's offscreen one (Mesa llvmpipe). Each iteration ends
// with glFinish, so a frame's time is the whole of its drawing, not just the
// queueing of commands.
//   render_bench [--scene gameplay|mainmenu] [--level N] [--colour C] [--shot FILE.png]
//                [--reaction] [benchmark flags]
// --reaction skips the timings and finds the frame in which a press of the colour
// key is first drawn (see measureReaction).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/gl_renderer.h"
#include "engine/gl/png_writer.h"
#include "engine/headless/headless_game.h"
#include "engine/render/frame_list.h"
#include "engine/sdl/sdl_window.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "platform/game_object.h"
#include "platform/particles.h"
#include "platform/rendering.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "scenes/menu_scene.h"
#include "scenes/speed_parts.h"
#include "state/game_session.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Bench {
    std::unique_ptr<cf::SdlWindow> window;
    std::unique_ptr<cf::HeadlessGame> game;
    std::unique_ptr<cf::GlRenderer> renderer;
    int level = 30, colour = 0;  // of the run
};
Bench* bench = nullptr;

// The run as a player sees it a second after the countdown: flying, flame on.
bool openRun(Bench& b, int level, int colour) {
    cf::HeadlessOptions options;
    options.screenSize = cf::Vec2{kWidth, kHeight};
    b.game = std::make_unique<cf::HeadlessGame>(std::move(options));
    cf::game::installGame(b.game->engine().runtime());
    cf::game::launchRun(b.game->engine().runtime(), {level, 0, colour});
    b.game->step(2);
    for (int i = 0; i < 900 && cf::game::session(b.game->engine().runtime()).countdown != 0.0f; ++i) b.game->step(1);
    b.game->step(60);
    return cf::game::session(b.game->engine().runtime()).countdown == 0.0f ||
           level == 1;  // level 1 waits on its instruction panel
}

// The main menu's start screen, settled.
void openMenu(Bench& b) {
    cf::HeadlessOptions options;
    options.screenSize = cf::Vec2{kWidth, kHeight};
    b.game = std::make_unique<cf::HeadlessGame>(std::move(options));
    cf::game::installGame(b.game->engine().runtime());
    b.game->engine().scenes().loadScene(cf::game::kMainmenuBuildIndex);
    b.game->step(60);
}

std::vector<std::uint8_t> pixels() {
    int w = 0, h = 0;
    return bench->renderer->readPixels(w, h);
}

long differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

// The colour key pressed in a live run: the engine draws with the GL renderer as
// the windowed game does. After each frame from the press on, the frame as drawn
// (A) is set beside the same state drawn again with the ship's previous material
// (B): the first frame where they differ is the first that shows the new colour.
// A third drawing with the current material must match A pixel for pixel, else
// the comparison means nothing (the flame is stopped and the streaks beside the
// track are put away beforehand, so that no particle moves between the drawings). Prints "reaction: frame K" (0: the
// frame of the press) or the reason it cannot tell, and returns 0 when it could tell.
int measureReaction(Bench& b) {
    using cf::game::playerscript;
    cf::Engine& engine = b.game->engine();
    playerscript& ship = *cf::game::session(engine.runtime()).objplayer;
    ship.flame->getComponent<cf::ParticleEmitter>()->stop();
    for (int i = 0; i < cf::game::kSpeedDustSpouts; ++i)
        if (cf::GameObject* streak = engine.scenes().activeScene()->find("speed dust " + std::to_string(i)))
            streak->setActive(false);
    b.game->step(20);  // the flame's last particles die
    cf::GlRenderer* gl = b.renderer.get();
    engine.setRenderer(std::move(b.renderer));  // the engine's own render stage draws now
    b.renderer.reset(gl);                       // non-owning from here: released below
    cf::MeshRenderer& hull =
        *ship.spaceship[static_cast<std::size_t>(ship.selectship)]->getComponent<cf::MeshRenderer>();
    const std::shared_ptr<cf::Material> before = hull.sharedMaterial();
    int result = 1;
    engine.input().keyPressed(cf::Key::C);
    for (int frame = 0; frame < 4; ++frame) {
        if (frame == 1) engine.input().keyReleased(cf::Key::C);
        b.game->step(1);
        if (!ship.shipselected->activeSelf() || engine.time().timeScale() == 0.0f) {
            std::printf("reaction: n/a (the run ended during the measurement)\n");
            break;
        }
        const std::vector<std::uint8_t> drawn = pixels();
        const std::shared_ptr<cf::Material> now = hull.sharedMaterial();
        gl->render(engine.scenes(), engine.runtime());
        const long noise = differingPixels(drawn, pixels());
        hull.setMaterial(before);
        gl->render(engine.scenes(), engine.runtime());
        const long changed = differingPixels(drawn, pixels());
        hull.setMaterial(now);
        if (noise != 0) {
            std::printf("reaction: n/a (the same state drew %ld different pixels)\n", noise);
            break;
        }
        if (now != before && changed > 0) {
            std::printf("reaction: frame %d (material %s -> %s, %ld pixels changed)\n", frame, before->name.c_str(),
                        now->name.c_str(), changed);
            result = 0;
            break;
        }
    }
    if (result != 0 && hull.sharedMaterial() == before) std::printf("reaction: n/a (the key changed no material)\n");
    (void)b.renderer.release();  // the engine owns it
    return result;
}

void clearAndSwap(benchmark::State& state) {
    for (auto _ : state) {
        glClearColor(0.02f, 0.02f, 0.06f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        bench->window->swap();
        glFinish();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void renderScene(benchmark::State& state) {
    cf::Engine& engine = bench->game->engine();
    for (auto _ : state) {
        bench->renderer->render(engine.scenes(), engine.runtime());
        bench->window->swap();
        glFinish();
    }
    const cf::RenderStats& stats = bench->renderer->stats();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = stats.plannedDrawCalls;
    state.counters["instances"] = stats.meshInstances;
    state.counters["culled"] = stats.culledInstances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["particles"] = stats.particles;
}

// Frames in flight, each drawn and finished: the run moves on a headless step
// between them (not timed), so every frame is one the chase camera flies on to.
// Each repetition opens the run anew: with no input the level-30 run crashes some
// 60 frames after the point openRun leaves it at, so a repetition is 45 frames.
void flightFrames(benchmark::State& state) {
    openRun(*bench, bench->level, bench->colour);
    cf::Engine& engine = bench->game->engine();
    for (auto _ : state) {
        state.PauseTiming();
        bench->game->step(1);
        state.ResumeTiming();
        bench->renderer->render(engine.scenes(), engine.runtime());
        bench->window->swap();
        glFinish();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // 1: the run still flew at the last frame, so every frame timed was one in flight.
    const auto& ship = cf::game::session(engine.runtime()).objplayer;
    state.counters["in_flight"] = ship && ship->shipselected->activeSelf() && engine.time().timeScale() > 0.0f;
}

// Prints the console table as usual, and keeps each benchmark's real time per iteration.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // One run, or the median of repetitions.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                realTime[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> realTime;  // per iteration, in the runs' time unit
};

}  // namespace

int main(int argc, char** argv) {
    int level = 30;
    int colour = 0;
    const char* shot = nullptr;
    std::string scene = "gameplay";
    bool reaction = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            level = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--colour") == 0 && i + 1 < argc) {
            colour = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc) {
            shot = argv[++i];
        } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            scene = argv[++i];
        } else if (std::strcmp(argv[i], "--reaction") == 0) {
            reaction = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    Bench b;
    b.level = level;
    b.colour = colour;
    cf::WindowOptions options;
    options.title = "render bench";
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    cf::WindowResult opened = cf::SdlWindow::create(options);
    if (!opened.window) {
        std::fprintf(stderr, "render_bench: %s\n", opened.error.c_str());
        return 2;
    }
    b.window = std::move(opened.window);
    b.window->setVsync(false);
    const cf::PixelSize size = b.window->drawableSize();
    if (scene == "mainmenu") {
        openMenu(b);
    } else if (scene != "gameplay") {
        std::fprintf(stderr, "render_bench: unknown scene %s (gameplay or mainmenu)\n", scene.c_str());
        return 2;
    } else if (!openRun(b, level, colour)) {
        std::fprintf(stderr, "render_bench: the level %d run never went live\n", level);
        return 1;
    }
    b.renderer = std::make_unique<cf::GlRenderer>();
    b.renderer->setViewport(size.width, size.height);
    bench = &b;
    std::printf("renderer: %s, %dx%d, %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), size.width,
                size.height, scene.c_str());
    if (scene == "gameplay") std::printf(", level %d", level);
    std::printf("\n");
    if (reaction) {
        if (scene != "gameplay") {
            std::fprintf(stderr, "render_bench: --reaction needs the gameplay scene\n");
            return 2;
        }
        const int code = measureReaction(b);
        b.game.reset();
        return code;
    }

    if (shot) {
        b.renderer->render(b.game->engine().scenes(), b.game->engine().runtime());
        int w = 0, h = 0;
        const std::vector<std::uint8_t> pixels = b.renderer->readPixels(w, h);
        std::string error;
        if (!cf::writePng(shot, w, h, pixels, &error)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return 1;
        }
    }

    // Rates per wall-clock second. CPU time: of every thread of the process (llvmpipe
    // rasterises on worker threads), and for the run also of the calling thread alone
    // (the renderer's own walk, batching and GL calls).
    benchmark::RegisterBenchmark("clear_and_swap", clearAndSwap)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
    const std::string name = scene == "gameplay" ? "render_run" : "render_menu";
    benchmark::RegisterBenchmark(name.c_str(), renderScene)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark((name + "_calling_thread").c_str(), renderScene)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime();
    if (scene == "gameplay")
        benchmark::RegisterBenchmark("flight_frames", flightFrames)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(45)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const auto floor = collector.realTime.find("clear_and_swap");
    const auto run = collector.realTime.find(name);
    if (floor != collector.realTime.end() && run != collector.realTime.end() && floor->second > 0.0)
        std::printf("%s / clear_and_swap (real time per frame): %.2f\n", name.c_str(), run->second / floor->second);
    // The draws the frame list asks for: a still menu is shown from its copy, which
    // issues none of the interface's, but a frame of it is drawn all the same.
    const cf::RenderStats& last = b.renderer->stats();
    const cf::FrameList& frame = b.renderer->lastFrame();
    std::printf("draw calls per frame: %d (meshes %d, interface %d); issued %d; sky colourings: %ld\n",
                last.plannedDrawCalls, frame.meshDrawCalls(), frame.uiDrawCalls(), last.drawCalls, last.skyColourings);
    if (scene == "gameplay") {
        // Frames in flight, the run moving on under a chase camera that does not turn:
        // what the driver is handed for each (the sky shown from its copy).
        openRun(b, level, colour);  // anew: a timed benchmark may have flown it to its end
        cf::Engine& engine = b.game->engine();
        for (int i = 0; i < 3; ++i) {
            b.game->step(1);
            b.renderer->render(engine.scenes(), engine.runtime());
            b.window->swap();
        }
        const cf::FrameList& flight = b.renderer->lastFrame();
        std::printf(
            "flight frame: %ld primitives (%ld with the sky drawn; meshes %ld), %d draw calls (%zu of merged "
            "static pieces); drawn %ld triangles in %d calls\n",
            flight.primitives(), flight.primitivesWithSky(), flight.meshTriangles, flight.drawCalls(),
            flight.staticBatches.size(), b.renderer->stats().triangles, b.renderer->stats().drawCalls);
    }
    benchmark::Shutdown();
    bench = nullptr;
    b.renderer.reset();
    b.game.reset();
    return 0;
}
