#pragma once
// The run as the pilot sees it on screen: the blocks of the active track with
// their colours, and the ship's place, motion and colour. Built from the scene's
// objects (tags "surface", "destroysip", "Finish", "star"; the ship "Ship" and its shown
// model), read-only.
#include <string>
#include <vector>

#include "platform/math.h"

namespace cf {
class GameObject;
class SceneManager;
}  // namespace cf

namespace cf::pilot {

// An axis-aligned box in world metres, with the name of the material it is drawn in.
struct SeenBox {
    float zMin = 0, zMax = 0, yMin = 0, yMax = 0, xMin = 0, xMax = 0;
    std::string material;
};

struct TrackView {
    std::vector<SeenBox> surfaces;   // by zMin
    std::vector<SeenBox> obstacles;  // by zMin
    std::vector<SeenBox> stars;      // by zMin, those still to take when the track was read
    float finishZ = 0.0f;            // near face of the gate; 0 when none is shown
    bool empty() const { return surfaces.empty(); }
};

struct ShipView {
    bool present = false;  // the ship's body and a shown model
    Vec3 centre{0.0f};     // body centre, m
    Vec3 halfSize{0.0f};   // half the body's box, m
    Vec3 velocity{0.0f};   // m/s, the physics body's (forward motion is not in it)
    std::string colour;    // the first word of the shown model's material name
};

TrackView readTrack(const SceneManager& scenes);
// `ship`: the "Ship" object, or null.
ShipView readShip(const GameObject* ship);

// Whether a box drawn in `boxMaterial` looks like the ship's colour: the colour's
// word appears in the material's name.
bool sameColour(const std::string& shipColour, const std::string& boxMaterial);

}  // namespace cf::pilot
