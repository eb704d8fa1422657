// Reading the track and the ship off the scene.
#include "pilot/track_view.h"

#include <algorithm>

#include "pilot/scene_view.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/scene_manager.h"

namespace cf::pilot {

namespace {

// A piece's world box: its collider (size 1 by default) scaled by the object.
SeenBox boxOf(const GameObject& object) {
    const Transform& transform = object.transform();
    Vec3 size = transform.lossyScale();
    // Without a collider the scale alone is the size. A piece at z 30 with a z size of 20 reaches
    // from 20 to 40; rotation is not taken into account.
    if (const auto* collider = object.getComponent<BoxCollider>()) size *= collider->size;
    const Vec3 c = transform.position();
    SeenBox box;
    box.xMin = c.x - size.x / 2, box.xMax = c.x + size.x / 2;
    box.yMin = c.y - size.y / 2, box.yMax = c.y + size.y / 2;
    box.zMin = c.z - size.z / 2, box.zMax = c.z + size.z / 2;
    if (const auto* renderer = object.getComponent<MeshRenderer>()) {
        if (const auto& material = renderer->sharedMaterial()) box.material = material->name;
    }
    return box;
}

std::vector<SeenBox> boxesTagged(const SceneManager& scenes, std::string_view tag) {
    std::vector<SeenBox> boxes;
    for (const GameObject* object : scenes.findObjectsWithTag(tag)) boxes.push_back(boxOf(*object));
    // The order matters to the readers of the track: nextUntouched() returns the first block that
    // fits, and nextJump() stops at the first one past the ride.
    std::sort(boxes.begin(), boxes.end(), [](const SeenBox& a, const SeenBox& b) { return a.zMin < b.zMin; });
    return boxes;
}

}  // namespace

TrackView readTrack(const SceneManager& scenes) {
    TrackView view;
    view.surfaces = boxesTagged(scenes, "surface");
    view.obstacles = boxesTagged(scenes, "destroysip");
    view.stars = boxesTagged(scenes, "star");
    const std::vector<SeenBox> finish = boxesTagged(scenes, "Finish");
    // Sorted, so the front box is the nearest finish; without one, finishZ keeps its default.
    if (!finish.empty()) view.finishZ = finish.front().zMin;
    return view;
}

// The view stays not present until an active ship model with a renderer is found, even if the ship
// object itself is active.
ShipView readShip(const GameObject* ship) {
    ShipView view;
    if (!ship || !ship->activeInHierarchy()) return view;
    const GameObject* visuals = ship->findChild("ShipVisuals");
    const GameObject* model = nullptr;
    if (visuals) {
        for (const Transform* child : visuals->transform().children()) {
            const GameObject& candidate = child->gameObject();
            if (candidate.activeSelf() && candidate.getComponent<MeshRenderer>() &&
                candidate.name().starts_with("ship model")) {
                model = &candidate;
                break;
            }
        }
    }
    if (!model) return view;
    // The size comes from the ship object and its collider, not from the model, which supplies
    // only the colour.
    const SeenBox body = boxOf(*ship);
    view.present = true;
    view.centre = ship->transform().position();
    view.halfSize = {(body.xMax - body.xMin) / 2, (body.yMax - body.yMin) / 2, (body.zMax - body.zMin) / 2};
    if (const auto* rb = ship->getComponent<RigidBody>()) view.velocity = rb->velocity();
    const auto& material = model->getComponent<MeshRenderer>()->sharedMaterial();
    // The colour is the material's name up to its first space, or the whole name when it has none.
    if (material) view.colour = material->name.substr(0, material->name.find(' '));
    return view;
}

// A box matches when its material name contains the ship's colour anywhere, case included. The
// empty check is needed because an empty string is found in every name, so an unread colour would
// match all boxes.
bool sameColour(const std::string& shipColour, const std::string& boxMaterial) {
    return !shipColour.empty() && boxMaterial.find(shipColour) != std::string::npos;
}

}  // namespace cf::pilot
