#pragma once
// The engine's hum follows the flight: on the ground it plays as made; in the air
// it rises with the height over the ground left (freed of the track's drag), a
// little more while the ship still climbs and a little less as it comes down;
// a landing bogs it down for a moment; dropping into a gap makes it sink. It
// sits beside the run's sounds and sets the pitch of the ship's engine source,
// gliding in game time (a pause holds it, and the source pauses anyway). Every
// end of the run pauses the engine, so the ends have no pitch of their own.
#include "gameplay/FlightHeight.h"
#include "platform/component.h"

namespace cf::game {

class FlightSensor;

class EnginePitch : public Component {
public:
    float airRise = 0.12f;         // added at fullHeight and above
    float fullHeight = 3.0f;       // metres over the ground left: a full jump's apex
    float climbRise = 0.04f;       // added while climbing
    float descentDrop = 0.03f;     // taken off while coming down
    float landingDip = 0.1f;       // taken off at a touchdown, gone over landingSeconds
    float landingSeconds = 0.25f;  // game seconds
    float gapDrop = 0.25f;         // taken off at gapDepth under the ground and deeper
    float gapDepth = 2.0f;         // metres
    float glideSeconds = 0.06f;    // game seconds for the pitch to go about two thirds of the way

    float pitch() const { return pitch_; }

    // The pitch aimed at `above` metres over the ground left (below 0 in a gap),
    // rising at `upSpeed` m/s, `sinceLanding` game seconds after a touchdown (a
    // large value when there was none).
    float target(float above, float upSpeed, float sinceLanding) const;

protected:
    void onFrame() override;

private:
    FlightHeight height_;
    int landings_ = 0;           // the sensor's count as last heard
    float sinceLanding_ = 1e9f;  // game seconds
    float pitch_ = 1.0f;
};

}  // namespace cf::game
