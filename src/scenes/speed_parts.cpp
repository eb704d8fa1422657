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
// chase camera they frame the track and leave it clear. They are made far ahead
// and fade as they close (a speck's alpha falls to nothing over its life), gone
// a few metres ahead of the ship: closer to the camera a dash's specks would
// spread apart on the screen and show as rows of blurred dots.
constexpr std::array<Vec3, kSpeedDustSpouts> kSpouts{
    {{-2.7f, 0.2f, 24.0f}, {2.7f, 0.2f, 24.0f}, {-3.6f, 4.2f, 26.0f}, {3.6f, 4.2f, 26.0f}}};
constexpr float kDustGoneAhead = 1.5f;  // m ahead of the ship's centre where a speck's life ends
constexpr float kDashPeriod = 10.0f;    // m of track from one dash to the next
constexpr float kDashLength = 0.6f;     // m
constexpr float kSpeckSpacing = 0.12f;  // m between a dash's specks at the run's speed: less than their size, so a line
constexpr float kDustRate = tuning::kMoveSpeed / kSpeckSpacing;  // per second while over a dash
constexpr float kDustSize = 0.24f;                               // m across
constexpr float kDustDrift = 0.0f;                               // m/s: a dash keeps its shape
constexpr float kDustWhiteness = 0.5f;  // of the way from the world's trim colour to white: added to the sky, so pale

// Seconds from a spout to where its specks are gone, at the run's speed.
float dustLifetime(const Vec3& spout) { return (spout.z - kDustGoneAhead) / tuning::kMoveSpeed; }

}  // namespace

Color speedDustColour(const look::RunWorld& world) {
    const Color white{1.0f};
    Color light = world.trim.color + (white - world.trim.color) * kDustWhiteness;
    light.a = 1.0f;
    return light;
}

void addSpeedParts(Scene& scene, GameObject& ship, GameObject& camera, GameObject& sounds,
                   const look::RunWorld& world) {
    auto dust = ship.addComponent<SpeedDust>();
    dust->periodMetres = kDashPeriod;
    dust->dashMetres = kDashLength;
    for (std::size_t i = 0; i < kSpouts.size(); ++i) {
        GameObject& spout = scene.createObject("speed dust " + std::to_string(i), &ship);
        spout.transform().setLocalPosition(kSpouts[i]);
        auto emitter = spout.addComponent<ParticleEmitter>();
        emitter->startColor = speedDustColour(world);
        emitter->startLifetime = dustLifetime(kSpouts[i]);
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
