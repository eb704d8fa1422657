#pragma once
// A headless game with one small scene of our own, a frame of exactly 0.02 s, and
// the wall clock pinned by the test.
#include <cstdint>

#include "engine/headless/headless_game.h"
#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "support/driver.h"

namespace cf::game::test {

inline HeadlessOptions fixedFrames() {
    HeadlessOptions options;
    options.frameSeconds = 0.02;  // 200 000 ticks: no rounding between frames
    return options;
}

// The scene is switched in when this is made; the next frame is the first its
// components see.
struct OwnScene {
    static constexpr std::int64_t kFrameTicks = kTicksPerSecond / 50;
    HeadlessGame game{fixedFrames()};
    cf::test::Driver driver{game};
    GameObject* holder = nullptr;  // the scene's one object, at the origin

    OwnScene() {
        game.engine().scenes().registerScene("Props test", 0, [this](Scene& s) { holder = &s.createObject("holder"); });
        game.engine().scenes().loadScene(0);
        game.step();
    }
    // Runs one frame whose wall-clock time is `seconds` after the clock's start.
    void frameAt(double seconds) {
        game.clock().set(kUnixEpochTicks + static_cast<std::int64_t>(seconds * kTicksPerSecond + 0.5) - kFrameTicks);
        game.step();
    }
};

}  // namespace cf::game::test
