// Frames show the ship and the camera between their last two physics steps: over a
// jump, at 60 and at 144 frames a second, the drawn ship climbs and falls by steps
// that change as evenly as the jump's own speed does, while the rules still see
// the poses of the steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "run/run_fixture.h"
#include "scenes/gameplay_tuning.h"

namespace cf::game::test {
namespace {

struct Drawn {
    std::vector<float> shipY, shipZ, cameraZ, shipMinusCameraY;  // at each draw, from the run's going live
    std::vector<float> steppedY;                                 // the transform's own height after each frame
};

// Level 2 from going live: the jump key held for 30 frames' worth of time from
// 0.5 s on, then 1 s more.
Drawn flyAJump(double frameSeconds) {
    HeadlessOptions options;
    options.frameSeconds = frameSeconds;
    HeadlessGame game(std::move(options));
    CapturedLog log(game.engine().log());
    Driver driver(game);
    installGame(game.engine().runtime());
    launchRun(game.engine().runtime(), {2, 0, 0});
    GameSession& s = session(game.engine().runtime());
    Drawn d;
    bool recording = false;
    game.renderer().onDraw = [&](const SceneManager& scenes) {
        if (!recording) return;
        const GameObject& ship = s.objplayer->gameObject();
        const GameObject& camera = *scenes.activeScene()->find("Main Camera");
        d.shipY.push_back(ship.transform().position().y);
        d.shipZ.push_back(ship.transform().position().z);
        d.cameraZ.push_back(camera.transform().position().z);
        d.shipMinusCameraY.push_back(ship.transform().position().y - camera.transform().position().y);
    };
    for (int i = 0; i < 5000 && !(s.objplayer && s.countdown == 0.0f); ++i) game.step();
    recording = true;
    const int perSecond = static_cast<int>(std::lround(1.0 / frameSeconds));
    for (int i = 0; i < perSecond / 2; ++i) game.step();
    driver.keyDown(Key::Space);
    for (int i = 0; i < perSecond / 2; ++i) {
        game.step();
        d.steppedY.push_back(s.objplayer->transform().position().y);
    }
    driver.keyUp(Key::Space);
    for (int i = 0; i < perSecond; ++i) {
        game.step();
        d.steppedY.push_back(s.objplayer->transform().position().y);
    }
    return d;
}

// The largest change of the per-frame step from one frame to the next, beyond what
// gravity gives, against the mean step, over the frames `inFlight` allows (in the
// air, away from the kicks of the key's press and release, which really do change
// the speed at once): 0 for a path drawn at even times; about 1 where a frame shows
// no step and the next shows two.
double unevenness(const std::vector<float>& path, double frameSeconds, double gravity,
                  const std::function<bool(std::size_t frame)>& inFlight) {
    std::vector<double> steps(path.size(), 0.0);
    std::vector<double> sizes;
    for (std::size_t i = 1; i < path.size(); ++i) {
        steps[i] = path[i] - path[i - 1];
        if (inFlight(i) && inFlight(i - 1)) sizes.push_back(std::abs(steps[i]));
    }
    if (sizes.empty()) return 1.0;
    // The mean, not the median: at the steps' poses most frames at 144 Hz show no step at all.
    double mean = 0.0;
    for (double size : sizes) mean += size / static_cast<double>(sizes.size());
    const double fall = gravity * frameSeconds * frameSeconds;  // a step's change per frame, falling freely
    double worst = 0.0;
    for (std::size_t i = 2; i < path.size(); ++i)
        if (inFlight(i) && inFlight(i - 1) && inFlight(i - 2))
            worst = std::max(worst, std::abs(steps[i] - steps[i - 1] + fall) / mean);
    return worst;
}

TEST(DrawnMotion, AJumpIsDrawnEvenlyAt60And144Hz) {
    for (const double hz : {60.0, 144.0}) {
        SCOPED_TRACE(hz);
        const double dt = 1.0 / hz;
        const Drawn d = flyAJump(dt);
        ASSERT_GT(d.shipY.size(), 60u);
        // Only the rising and falling part, where the body moves on every step.
        const auto top = std::max_element(d.shipY.begin(), d.shipY.end());
        ASSERT_GT(*top, d.shipY.front() + 1.0f) << "the ship never jumped";
        // Drawn frames count from going live; the key went down half a second on and
        // came up half a second later. A kick shows over one step as drawn: leave
        // out the frames of a step and one more around each.
        const auto perSecond = static_cast<std::size_t>(hz);
        const std::size_t press = perSecond / 2, release = perSecond, margin = perSecond / 50 + 2;
        const float ground = d.shipY.front();
        const auto inFlight = [&](const std::vector<float>& path, std::size_t first) {
            return [&path, first, press, release, margin, ground](std::size_t i) {
                const std::size_t frame = i + first;
                const bool nearKick = (frame + 1 >= press && frame <= press + margin) ||
                                      (frame + 1 >= release && frame <= release + margin);
                return !nearKick && path[i] > ground + 0.05f;
            };
        };
        const double drawn = unevenness(d.shipY, dt, tuning::kGravity, inFlight(d.shipY, 0));
        // The same measure of the poses the rules see (sampled from the key's press on).
        const double stepped = unevenness(d.steppedY, dt, tuning::kGravity, inFlight(d.steppedY, press));
        // Forward, the camera and the ship go on by the same step every frame.
        std::vector<double> dz;
        for (std::size_t i = 1; i < d.cameraZ.size(); ++i) dz.push_back(d.cameraZ[i] - d.cameraZ[i - 1]);
        std::sort(dz.begin(), dz.end());
        const double medianZ = dz[dz.size() / 2];
        double worstZ = 0.0;
        for (double z : dz) worstZ = std::max(worstZ, std::abs(z - medianZ) / medianZ);
        std::printf(
            "%.0f Hz: height steps off by up to %.0f %% of the mean step as drawn (%.0f %% at the steps' poses); "
            "forward steps within %.1f %% of %.4f m\n",
            hz, 100.0 * drawn, 100.0 * stepped, 100.0 * worstZ, medianZ);
        EXPECT_LE(drawn, 0.10);
        EXPECT_LE(worstZ, 0.10);
        // The camera is drawn with the ship: the ship holds its place on the screen.
        for (std::size_t i = 1; i < d.shipMinusCameraY.size(); ++i)
            EXPECT_NEAR(d.shipMinusCameraY[i], d.shipMinusCameraY[0], 1e-3f) << "frame " << i;
    }
}

}  // namespace
}  // namespace cf::game::test
