#pragma once
// A player who does anything at all: taps anywhere, presses whatever button is
// live, holds and taps the keys the game and a controller send, drags with mouse
// and fingers, several fingers at once. Seeded, so a failing seed replays.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/headless/headless_game.h"
#include "platform/input.h"
#include "support/driver.h"

namespace cf::test {

class RandomPlayer {
public:
    RandomPlayer(HeadlessGame& game, std::uint64_t seed) : game_(game), driver_(game), random_(seed) {}

    // Gives this frame's input (sometimes none), then runs the frame.
    void playFrame();

    std::uint64_t frames() const { return frames_; }
    std::uint64_t buttonPresses() const { return buttonPresses_; }

private:
    Vec2 anywhere();
    int below(int count) { return static_cast<int>(random_() % static_cast<std::uint64_t>(count)); }
    void startSomething();
    bool tapALiveButton();

    HeadlessGame& game_;
    Driver driver_;
    std::mt19937_64 random_;
    std::uint64_t frames_ = 0;
    std::uint64_t buttonPresses_ = 0;
    // What is still held: released when its frame count runs out.
    struct Held {
        enum class What { Key, Pointer, Finger } what;
        Key key = Key::Space;
        int finger = 0;
        Vec2 from{0.0f}, to{0.0f};
        int framesLeft = 0;
        int framesTotal = 1;
    };
    std::vector<Held> held_;
};

}  // namespace cf::test
