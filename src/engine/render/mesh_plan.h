#pragma once
// The mesh half of the front end: the frame's visible mesh renderers as
// instances grouped by mesh, winding, culled side and kind of surface (one draw
// each), then culled by their bounding spheres and ordered nearest first within
// each group, so that hidden surfaces behind them fail the depth test before they
// are shaded. Static renderers of opaque paint go to the static batches instead
// (static_batch.h).
#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/frame_list.h"
#include "engine/render/static_batch.h"

namespace cf {

class GameObject;
class MeshRenderer;

class MeshPlanner {
public:
    // Each frame: begin(), add() for every visible renderer with a mesh, then plan().
    void begin();
    void add(const GameObject& object, const MeshRenderer& renderer, bool colourAssist);
    // Leaves out the instances wholly outside the view, or outside `seenPart` (the
    // part of the view the scene window leaves, when `cropped`), or wholly past the
    // fog's end, and fills the
    // frame's instances, batches and counts. Meshes with no triangles, or with
    // indices past their vertices, are not drawn.
    void plan(const SceneView& view, const Mat4& seenPart, bool cropped, FrameList& frame);
    // Lets go of what this frame drew no more: groups left empty, and the bounds
    // of meshes nothing holds. Call after add() and before plan().
    void dropUnused();
    const StaticBatcher& statics() const { return statics_; }

private:
    struct Bounds {
        std::weak_ptr<Mesh> owner;  // the address alone could be reused by a later mesh
        Vec3 centre{0.0f};          // mesh space: a sphere holding every vertex
        float radius = 0.0f;
        long triangles = 0;
        bool drawable = false;
    };
    struct GroupKey {
        const Mesh* mesh;
        bool mirrored;
        bool insideOut;
        int surfaceKind;
        bool translucent;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupKeyHash {
        std::size_t operator()(const GroupKey& key) const;
    };
    struct Group {
        std::shared_ptr<Mesh> mesh;
        bool mirrored = false;
        bool insideOut = false;
        int surfaceKind = 0;
        bool translucent = false;
        std::vector<MeshInstance> instances;
        GroupKey key() const { return GroupKey{mesh.get(), mirrored, insideOut, surfaceKind, translucent}; }
    };
    const Bounds& boundsOf(const std::shared_ptr<Mesh>& mesh);

    std::vector<Group> groups_;
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> groupIndex_;
    std::unordered_map<const Mesh*, Bounds> bounds_;
    StaticBatcher statics_;
    std::vector<std::pair<float, std::size_t>> order_;  // scratch: view depth, instance in its group
};

}  // namespace cf
