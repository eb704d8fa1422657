// Level pieces to scene objects.
#include "content/track_builder.h"

#include <array>
#include <cstdint>
#include <map>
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

// `mesh` (metres, standing on y = 0) appended to `into` (the unit box of an
// obstacle of `size`) at `offset` metres from the middle of the obstacle's foot:
// divided by the size, so the obstacle's scale brings it back to metres.
void appendInObstacle(Mesh& into, const Mesh& mesh, Vec3 size, Vec3 offset) {
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        into.positions.push_back((mesh.positions[i] + offset) / size + Vec3{0.0f, -0.5f, 0.0f});
        into.normals.push_back(glm::normalize(mesh.normals[i] * size));  // as the scale's inverse transpose undoes
    }
    for (const std::uint32_t index : mesh.indices) into.indices.push_back(base + index);
}

// The hazard look of an obstacle of one size: the striped body and its two posts
// a little outside its sides in one mesh, the posts' lamps in another.
struct HazardMeshes {
    std::shared_ptr<Mesh> body, lamps;
};
HazardMeshes hazardMeshes(const TrackLook& look, Vec3 size) {
    constexpr float kPostClearance = 0.45f;  // m outside the obstacle's side
    HazardMeshes made{std::make_shared<Mesh>(*look.hazardBody), std::make_shared<Mesh>()};
    made.body->name = "obstacle hazard";
    made.lamps->name = "beacons";
    if (!look.post) return made;
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 at{side * (0.5f * size.x + kPostClearance), 0.0f, 0.0f};
        appendInObstacle(*made.body, *look.post, size, at);
        if (look.beaconMesh) appendInObstacle(*made.lamps, *look.beaconMesh, size, at);
    }
    return made;
}

// Two decorations an obstacle: its hazard body with posts, and the lamps; meshes
// shared by the obstacles of one size.
void addHazardLook(Scene& scene, GameObject& obstacle, Vec3 size, const TrackLook& look,
                   std::map<std::array<float, 3>, HazardMeshes>& made) {
    auto [it, fresh] = made.try_emplace({size.x, size.y, size.z});
    if (fresh) it->second = hazardMeshes(look, size);
    addDecoration(scene, obstacle, "hazard", it->second.body, look.hazard);
    if (!it->second.lamps->indices.empty()) addDecoration(scene, obstacle, "beacons", it->second.lamps, look.beacon);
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
    std::map<std::array<float, 3>, HazardMeshes> hazards;
    for (const TrackPiece& piece : level.pieces)
        if (piece.kind == TrackPiece::Kind::Obstacle) {
            GameObject& obstacle =
                addPiece(scene, root, piece, "obstacle " + std::to_string(++obstacles), "destroysip",
                         built(piece, look.obstacleGreen, look.obstacleBlue), look.obstacle ? look.obstacle : look.block);
            if (look.hazard && look.hazardBody) addHazardLook(scene, obstacle, piece.size, look, hazards);
        }
    for (const TrackPiece& piece : level.pieces)
        if (piece.kind == TrackPiece::Kind::Finish)
            addPiece(scene, root, piece, "finish", "Finish", look.finish, look.gate ? look.gate : look.block);
    return root;
}

}  // namespace cf::game
