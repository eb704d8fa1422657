// Primitives per frame over a whole level flown by the pilot: every frame in flight
// is planned by the renderer's front end (the same plan the GL backend draws) and
// counted, not one sampled. The sky is drawn again whenever its view changes (the
// wider view in the air eases in after each take-off and out after each landing), so
// one early frame does not say what flight costs.
//   flight_primitives [--level N] [--ship S] [--colour C]
// Headless at 1280 x 720 and 1/60 s a frame, so a build gives the same figures
// for a level every run. Prints one line:
//   flight primitives: F frames, mean P, sky drawn in K (S %), max M, mean without the sky's frames Q;
//   sky drawn while the view eases E, while it turns T; mean with the ease's sky from its copy R; <outcome>
// A sky frame "while the view eases" is one whose field of view differs from the
// frame before's (AirView on the run's camera); the others turned the view.
// Exit 0, or 1 when the pilot flew no frame.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/autoplay.h"
#include "app/pilot_feel.h"
#include "app/run_phase.h"
#include "engine/headless/headless_game.h"
#include "engine/render/frame_list.h"
#include "gameplay/AirView.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "state/game_session.h"

namespace {

// The run camera's field of view, in degrees; 0 without a run.
float airViewDegrees(cf::Engine& engine) {
    const cf::Scene* scene = engine.scenes().activeScene();
    const cf::GameObject* camera = scene ? scene->find("Main Camera") : nullptr;
    const auto* view = camera ? camera->getComponent<cf::game::AirView>() : nullptr;
    return view ? view->fieldOfView() : 0.0f;
}

}  // namespace

int main(int argc, char** argv) {
    cf::app::AutoplayRequest request;
    request.run.level = 30;
    request.unlockAll = true;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (std::strcmp(argv[i], "--level") == 0 && value) {
            request.run.level = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--ship") == 0 && value) {
            request.run.ship = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--colour") == 0 && value) {
            request.run.colour = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "flight_primitives: unknown argument %s (--level N, --ship S, --colour C)\n", argv[i]);
            return 2;
        }
    }

    cf::HeadlessOptions options;
    options.screenSize = cf::Vec2{1280.0f, 720.0f};
    cf::HeadlessGame game(std::move(options));
    cf::Engine& engine = game.engine();
    cf::game::installGame(engine.runtime());
    game.renderer().planFrames();
    cf::app::Autoplay autoplay(engine, request, cf::app::pilotFeel());
    autoplay.begin();

    long frames = 0, skyFrames = 0, easeSkyFrames = 0, most = 0;
    float lastDegrees = 0.0f;
    double total = 0.0, withoutSky = 0.0;
    // A frame counts when the frame before it was in flight too (as bench/run's trace
    // reckoning does), so a change of screen is never counted in.
    bool lastInFlight = false;
    while (autoplay.beforeFrame()) {
        game.step();
        const bool inFlight = std::strcmp(cf::app::framePhase(engine.runtime()), "flight") == 0;
        const cf::FrameList* plan = game.renderer().lastPlan();
        const float degrees = airViewDegrees(engine);
        if (inFlight && lastInFlight && plan) {
            const long primitives = plan->primitives();
            ++frames;
            total += static_cast<double>(primitives);
            most = std::max(most, primitives);
            if (plan->skyDrawn()) {
                ++skyFrames;
                easeSkyFrames += degrees != lastDegrees;
            } else {
                withoutSky += static_cast<double>(primitives);
            }
        }
        lastInFlight = inFlight;
        lastDegrees = degrees;
    }
    if (frames == 0) {
        std::fprintf(stderr, "flight_primitives: the pilot flew no frame of level %d\n", request.run.level);
        return 1;
    }
    const long copied = frames - skyFrames;
    std::printf(
        "flight primitives: %ld frames, mean %.0f, sky drawn in %ld (%.1f %%), max %ld, "
        "mean without the sky's frames %.0f; sky drawn while the view eases %ld, while it turns %ld; mean "
        "with the ease's sky from its copy %.0f; %s\n",
        frames, total / static_cast<double>(frames), skyFrames,
        100.0 * static_cast<double>(skyFrames) / static_cast<double>(frames), most,
        copied ? withoutSky / static_cast<double>(copied) : 0.0, easeSkyFrames, skyFrames - easeSkyFrames,
        (total - static_cast<double>(easeSkyFrames * cf::kSkyTriangles)) / static_cast<double>(frames),
        cf::app::runOutcome(cf::game::session(engine.runtime()).objplayer.get()));
    return 0;
}
