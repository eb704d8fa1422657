// Level pieces to scene objects.
#include "content/track_builder.h"

#include <string>

#include "platform/physics.h"

namespace cf::game {
namespace {

GameObject& addDecoration(Scene& scene, GameObject& parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                          const std::shared_ptr<Material>& material) {
    GameObject& object = scene.createObject(name, &parent);
    auto renderer = object.addComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->setMaterial(material);
    return object;
}

// Posts a little outside the obstacle's sides, standing on its foot, in metres
// whatever the obstacle's size: their scale undoes the obstacle's.
void addHazardLook(Scene& scene, GameObject& obstacle, Vec3 size, const TrackLook& look) {
    addDecoration(scene, obstacle, "hazard", look.hazardBody, look.hazard);
    if (!look.post) return;
    constexpr float kPostClearance = 0.45f;  // m outside the obstacle's side
    for (float side : {-1.0f, 1.0f}) {
        GameObject& post = addDecoration(scene, obstacle, "hazard post", look.post, look.hazard);
        post.transform().setLocalPosition({side * (0.5f + kPostClearance / size.x), -0.5f, 0.0f});
        post.transform().setLocalScale(1.0f / size);
        if (look.beaconMesh) addDecoration(scene, post, "beacon", look.beaconMesh, look.beacon);
    }
}

GameObject& addPiece(Scene& scene, GameObject& root, const TrackPiece& piece, std::string name, const char* tag,
                     const std::shared_ptr<Material>& material, const std::shared_ptr<Mesh>& mesh) {
    GameObject& object = scene.createObject(std::move(name), &root);
    object.setTag(tag);
    object.transform().setLocalPosition(piece.center);
    object.transform().setLocalScale(piece.size);
    auto renderer = object.addComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->setMaterial(material);
    object.addComponent<BoxCollider>();  // unit box times the object's scale: the piece's size
    return object;
}

}  // namespace

GameObject& buildTrack(Scene& scene, GameObject* parent, const LevelData& level, const TrackLook& look) {
    GameObject& root = scene.createObject("level" + std::to_string(level.number), parent);
    const auto built = [](const TrackPiece& piece, const std::shared_ptr<Material>& green,
                          const std::shared_ptr<Material>& blue) {
        return piece.built == TrackPiece::Built::Green ? green : blue;
    };
    int surfaces = 0;
    for (const TrackPiece& piece : level.pieces)
        if (piece.kind == TrackPiece::Kind::Surface)
            addPiece(scene, root, piece, "surface " + std::to_string(++surfaces), "surface",
                     built(piece, look.builtGreen, look.builtBlue), look.block);
    int obstacles = 0;
    for (const TrackPiece& piece : level.pieces)
        if (piece.kind == TrackPiece::Kind::Obstacle) {
            GameObject& obstacle =
                addPiece(scene, root, piece, "obstacle " + std::to_string(++obstacles), "destroysip",
                         built(piece, look.obstacleGreen, look.obstacleBlue), look.obstacle ? look.obstacle : look.block);
            if (look.hazard && look.hazardBody) addHazardLook(scene, obstacle, piece.size, look);
        }
    for (const TrackPiece& piece : level.pieces)
        if (piece.kind == TrackPiece::Kind::Finish)
            addPiece(scene, root, piece, "finish", "Finish", look.finish, look.gate ? look.gate : look.block);
    return root;
}

}  // namespace cf::game
