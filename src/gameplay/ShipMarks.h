#pragma once
// What keeps the ship readable over the track, worked out each frame from what
// the run already does (it changes nothing the run reads):
//   - the outline shell round the shown hull turns light while the hull is dark
//     (the black state) and dark otherwise, so it stands out from blocks of the
//     ship's own colour;
//   - a dark disc on the block straight below the ship, smaller the higher the
//     ship flies, gone over a gap;
//   - while the ship is in the air, a ring where it would come down on its
//     present course (its forward speed, its climb under gravity alone), gone
//     when that is a gap.
// The marks hide once the ship is hidden or inactive.
#include <memory>
#include <vector>

#include "gameplay/playerscript.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/rendering.h"

namespace cf::game {

class ShipMarks : public Component {
public:
    Ref<playerscript> ship;
    Ref<GameObject> visuals;              // the ship's shown part
    std::shared_ptr<Material> outline;    // shared by every hull's outline shell
    Ref<GameObject> shadow;               // a unit disc, scaled to the shadow's radius
    Ref<GameObject> landing;              // the ring, drawn at its size
    float gravity = 0.0f;                 // m/s^2 downward, as the physics has it
    float shipHalfHeight = 0.0f;          // from the body's centre to its underside
    Color outlineLight{};                 // the outline over a hull darker than outlineSwitchLuminance
    Color outlineDark{};                  // the outline over any other hull
    float outlineSwitchLuminance = 0.0f;  // of the hull's colour, 0..1

    // A block's footprint and top, world space; blocks are kept in order of zMin.
    struct Block {
        float zMin, zMax, xMin, xMax, top;
    };
    // The top of the highest block under (x, z) no higher than `below`, or false
    // over a gap. `blocks` in order of zMin; blocks of a track overlap in z only
    // where they meet, so the two nearest below z are all that can hold it.
    static bool blockTopUnder(const std::vector<Block>& blocks, float x, float z, float below, float& top);

protected:
    void onFrame() override;

private:
    void colourOutline();
    void placeShadow();
    std::vector<Block> blocks_;  // of the shown level, found once it is active
};

}  // namespace cf::game
