// Level pieces to scene objects.
#include "content/track_builder.h"

#include <string>

#include "platform/physics.h"

namespace cf::game {
namespace {

void addPiece(Scene& scene, GameObject& root, const TrackPiece& piece, std::string name, const char* tag,
              const std::shared_ptr<Material>& material, const std::shared_ptr<Mesh>& mesh) {
    GameObject& object = scene.createObject(std::move(name), &root);
    object.setTag(tag);
    object.transform().setLocalPosition(piece.center);
    object.transform().setLocalScale(piece.size);
    auto renderer = object.addComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->setMaterial(material);
    object.addComponent<BoxCollider>();  // unit box times the object's scale: the piece's size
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
        if (piece.kind == TrackPiece::Kind::Obstacle)
            addPiece(scene, root, piece, "obstacle " + std::to_string(++obstacles), "destroysip",
                     built(piece, look.obstacleGreen, look.obstacleBlue), look.obstacle ? look.obstacle : look.block);
    for (const TrackPiece& piece : level.pieces)
        if (piece.kind == TrackPiece::Kind::Finish)
            addPiece(scene, root, piece, "finish", "Finish", look.finish, look.gate ? look.gate : look.block);
    return root;
}

}  // namespace cf::game
