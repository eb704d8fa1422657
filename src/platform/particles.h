#pragma once
// A particle emitter: its look is data, its particles are simulated by the renderer.
// The game changes the start colour and start lifetime of newly emitted particles.
#include "platform/component.h"
#include "platform/math.h"

namespace cf {

class ParticleEmitter final : public Component {
public:
    Color startColor{1.0f};
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 5.0f;     // units per second, along the emitter's local direction
    Vec3 direction{0.0f, 0.0f, -1.0f};
    float spreadDegrees = 10.0f;
    float startSize = 0.3f;
    float ratePerSecond = 30.0f;  // continuous emission while playing
    int burstCount = 0;           // emitted at once when playing starts
    bool looping = true;
    bool playOnEnable = true;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Bumped at every play(): the renderer starts a new burst when it changes.
    unsigned playCount() const { return playCount_; }

protected:
    void onEnabled() override;

private:
    bool playing_ = false;
    unsigned playCount_ = 0;
};

}  // namespace cf
