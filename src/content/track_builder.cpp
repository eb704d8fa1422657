// Level pieces to scene objects.
#include "content/track_builder.h"

#include <cstdint>
#include <map>
#include <string>

#include "platform/physics.h"

namespace cf::game {
namespace {

constexpr float kStarLookScale = 1.5f;  // the star is drawn larger than it takes: it should be seen from afar

GameObject& addDecoration(Scene& scene, GameObject& parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                          const std::shared_ptr<Material>& material, bool isStatic) {
    GameObject& object = scene.createObject(name, &parent);
    auto renderer = object.addComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->setMaterial(material);
    renderer->isStatic = isStatic;
    return object;
}

// `mesh` appended to `into`, moved by `offset`.
void appendMoved(Mesh& into, const Mesh& mesh, Vec3 offset) {
    // Must be read before the positions are appended: with 24 vertices already in `into`, index 0
    // of `mesh` becomes 24.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    for (const Vec3& p : mesh.positions) into.positions.push_back(p + offset);
    // A pure translation leaves directions alone, so the normals are copied as they are.
    into.normals.insert(into.normals.end(), mesh.normals.begin(), mesh.normals.end());
    for (const std::uint32_t index : mesh.indices) into.indices.push_back(base + index);
}

// The posts beside an obstacle `width` metres wide, and their lamps: metres, from
// the middle of the obstacle's foot.
struct PostMeshes {
    std::shared_ptr<Mesh> posts, lamps;
};
// Merges the left and right post into one mesh and the two lamps into another, so an obstacle
// needs at most two extra objects, one for each material.
PostMeshes postMeshes(const TrackLook& look, float width) {
    constexpr float kPostClearance = 0.45f;  // m outside the obstacle's side
    PostMeshes made{std::make_shared<Mesh>(), std::make_shared<Mesh>()};
    made.posts->name = "hazard posts";
    made.lamps->name = "beacons";
    for (float side : {-1.0f, 1.0f}) {
        // An obstacle 4 m wide gets its posts at x = -2.45 and x = 2.45.
        const Vec3 at{side * (0.5f * width + kPostClearance), 0.0f, 0.0f};
        appendMoved(*made.posts, *look.post, at);
        // Without a beacon mesh `lamps` stays a valid but empty mesh, which addHazardLook
        // recognises by its missing indices.
        if (look.beaconMesh) appendMoved(*made.lamps, *look.beaconMesh, at);
    }
    return made;
}

// The striped body over the obstacle's own mesh, as its child; the posts and
// lamps beside it as children of the track, so they keep their size in metres.
// Meshes are shared by the obstacles of one width.
void addHazardLook(Scene& scene, GameObject& root, GameObject& obstacle, const TrackPiece& piece, const TrackLook& look,
                   std::map<float, PostMeshes>& made) {
    addDecoration(scene, obstacle, "hazard", look.hazardBody, look.hazard, true);
    if (!look.post) return;
    auto [it, fresh] = made.try_emplace(piece.size.x);
    if (fresh) it->second = postMeshes(look, piece.size.x);
    const Vec3 foot = piece.center - Vec3{0.0f, 0.5f * piece.size.y, 0.0f};
    addDecoration(scene, root, "hazard posts", it->second.posts, look.hazard, true).transform().setLocalPosition(foot);
    if (!it->second.lamps->indices.empty())
        addDecoration(scene, root, "beacons", it->second.lamps, look.beacon, true).transform().setLocalPosition(foot);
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
    renderer->isStatic = true;           // pieces stay where they are; only their paint is set, at the run's start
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
    std::map<float, PostMeshes> posts;
    for (const TrackPiece& piece : level.pieces)
        if (piece.kind == TrackPiece::Kind::Obstacle) {
            GameObject& obstacle = addPiece(scene, root, piece, "obstacle " + std::to_string(++obstacles), "destroysip",
                                            built(piece, look.obstacleGreen, look.obstacleBlue),
                                            look.obstacle ? look.obstacle : look.block);
            if (look.hazard && look.hazardBody) addHazardLook(scene, root, obstacle, piece, look, posts);
        }
    for (const TrackPiece& piece : level.pieces)
        if (piece.kind == TrackPiece::Kind::Finish)
            addPiece(scene, root, piece, "finish", "Finish", look.finish, look.gate ? look.gate : look.block);
    int stars = 0;
    for (const Vec3& at : look.star ? level.stars : std::vector<Vec3>{}) {
        GameObject& star = scene.createObject("star " + std::to_string(++stars), &root);
        star.setTag("star");
        star.transform().setLocalPosition(at);
        star.transform().setLocalScale(Vec3{kStarSize});
        star.addComponent<BoxCollider>()->isTrigger = true;
        if (look.star && look.starMesh)
            addDecoration(scene, star, "star look", look.starMesh, look.star, false)
                .transform()
                .setLocalScale(Vec3{kStarLookScale});
    }
    return root;
}

}  // namespace cf::game
