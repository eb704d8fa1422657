#pragma once
// The view widens a little while the ship is in the air, so a jump feels like a
// lift off the track: the camera's field of view eases from groundDegrees up to
// groundDegrees + widenDegrees as the ship climbs to fullHeight over the ground
// it left, and back after it lands. It sits on the camera's object. Only the
// drawing sees it: the game time stands still under a pause, and so does the view.
#include "gameplay/FlightHeight.h"
#include "platform/component.h"

namespace cf::game {

class AirView : public Component {
public:
    float groundDegrees = 60.0f;  // vertical field of view on the ground
    float widenDegrees = 5.0f;    // added at fullHeight and above
    float fullHeight = 1.5f;      // metres over the ground left
    float easeSeconds = 0.15f;    // game seconds for the view to go about two thirds of the way

    float fieldOfView() const { return groundDegrees + widenDegrees * share_; }

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    FlightHeight height_;
    float share_ = 0.0f;  // of widenDegrees, 0..1
};

}  // namespace cf::game
