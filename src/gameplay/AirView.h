#pragma once
// The view widens a little while the ship is in the air, so a jump feels like a
// lift off the track: once the ship is airborneHeight over the ground it left,
// the camera's field of view eases from groundDegrees to groundDegrees +
// widenDegrees over easeInSeconds, holds there while it flies, and eases back
// over easeOutSeconds once it is down. It sits on the camera's object. Only the
// drawing sees it: the game time stands still under a pause, and so does the
// view; and while it holds, the sky is seen as the frame before saw it.
#include "gameplay/FlightHeight.h"
#include "platform/component.h"

namespace cf::game {

class AirView : public Component {
public:
    float groundDegrees = 60.0f;  // vertical field of view on the ground
    float widenDegrees = 5.0f;    // added in the air
    float airborneHeight = 0.3f;  // metres over the ground left
    float easeInSeconds = 0.3f;   // game seconds
    float easeOutSeconds = 0.4f;  // game seconds

    float fieldOfView() const;

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    FlightHeight height_;
    float share_ = 0.0f;  // of the way from the ground's view to the air's, 0..1
};

}  // namespace cf::game
