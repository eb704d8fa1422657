#pragma once
// The ghost of the level's best run. GhostRecorder keeps the ship's height, place
// and colour at every physics step of a normal run from the moment it goes live, and
// hands the track to the platform's run records when the run ends (they keep the
// furthest). GhostFlyer flies the kept track as a translucent ship beside the live
// one, placed between the steps by the run's own time. The ghost has no body and no
// collider, and nothing of the run reads it; a trial or a practice records and shows
// none, and the player's settings can turn it off.
#include <memory>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ghost_track.h"
#include "platform/ref.h"
#include "platform/rendering.h"

namespace cf::game {

class playerscript;
class RunProgress;

class GhostRecorder : public Component {
public:
    Ref<playerscript> ship;
    Ref<RunProgress> progress;
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> clearedPanel;

    const GhostTrack& track() const { return track_; }

protected:
    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onFrame() override;

private:
    GhostTrack track_;
    int level_ = 0;
    bool recording_ = false;
    bool kept_ = false;
};

class GhostFlyer : public Component {
public:
    Ref<playerscript> ship;
    Ref<MeshRenderer> look;    // on this object: the ship's hull, painted translucent
    float sideOffset = -1.3f;  // m across the track from the live ship's line
    float opacity = 0.5f;

    bool flying() const { return flying_; }
    double seconds() const { return seconds_; }  // of the track flown so far

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void dress();

    GhostTrack track_;
    bool wanted_ = false;
    bool dressed_ = false;
    bool flying_ = false;
    double seconds_ = 0.0;
    std::shared_ptr<Material> green_, blue_;
};

}  // namespace cf::game
