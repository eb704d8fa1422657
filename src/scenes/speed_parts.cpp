// The dust, the view and the engine pitch of a fast run.
#include "scenes/speed_parts.h"

#include <array>
#include <string>

#include "gameplay/AirView.h"
#include "gameplay/EnginePitch.h"
#include "gameplay/SpeedDust.h"
#include "platform/camera.h"
#include "platform/particles.h"
#include "scenes/gameplay_tuning.h"

namespace cf::game {

namespace {

// Where the streaks are laid down, in metres from the ship's centre: ahead, two
// low beside the track's edges (x -2..2), two high over them. Seen from the
// chase camera they frame the track and leave it clear.
constexpr std::array<Vec3, kSpeedDustSpouts> kSpouts{
    {{-2.7f, 0.2f, 16.0f}, {2.7f, 0.2f, 16.0f}, {-3.6f, 4.2f, 18.0f}, {3.6f, 4.2f, 18.0f}}};
constexpr float kDashPeriod = 10.0f;    // m of track from one dash to the next
constexpr float kDashLength = 0.6f;     // m
constexpr float kDustLifetime = 1.7f;   // s: past the camera at the run's speed (15 m/s) from the spouts
constexpr float kSpeckSpacing = 0.12f;  // m between a dash's specks at the run's speed: less than their size, so a line
constexpr float kDustRate = tuning::kMoveSpeed / kSpeckSpacing;  // per second while over a dash
constexpr Color kDustColour{0.75f, 0.85f, 1.0f, 1.0f};           // added to what is behind it, so pale
constexpr float kDustSize = 0.18f;                               // m across
constexpr float kDustDrift = 0.0f;                               // m/s: a dash keeps its shape

}  // namespace

void addSpeedParts(Scene& scene, GameObject& ship, GameObject& camera, GameObject& sounds) {
    auto dust = ship.addComponent<SpeedDust>();
    dust->periodMetres = kDashPeriod;
    dust->dashMetres = kDashLength;
    for (std::size_t i = 0; i < kSpouts.size(); ++i) {
        GameObject& spout = scene.createObject("speed dust " + std::to_string(i), &ship);
        spout.transform().setLocalPosition(kSpouts[i]);
        auto emitter = spout.addComponent<ParticleEmitter>();
        emitter->startColor = kDustColour;
        emitter->startLifetime = kDustLifetime;
        emitter->startSpeed = kDustDrift;
        emitter->spreadDegrees = 0.0f;
        emitter->startSize = kDustSize;
        emitter->ratePerSecond = kDustRate;
        emitter->looping = true;
        emitter->playOnEnable = false;
        dust->emitters.push_back(emitter);
    }
    auto view = camera.addComponent<AirView>();
    if (const Camera* lens = camera.getComponent<Camera>()) view->groundDegrees = lens->fieldOfViewDegrees;
    sounds.addComponent<EnginePitch>();
}

}  // namespace cf::game
