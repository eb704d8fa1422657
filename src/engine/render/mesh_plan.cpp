/*
 * Collects mesh renderers into groups that can each share one instanced draw, or hands static
 * opaque ones to the static batcher, then culls and sorts what is left into the frame. Groups
 * outlive a frame: begin() empties their instance lists, add() refills them, and dropUnused()
 * removes those that stayed empty. groupIndex_ stores positions in groups_, so the two must change
 * together. Both paths read the same cached mesh bounds, and both add to the same frame counters
 * in plan().
 */
#include "engine/render/mesh_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/scene_view.h"
#include "platform/game_object.h"
#include "platform/rendering.h"

namespace cf {

namespace {

const Material kDefaultMaterial{"default", Color{0.7f, 0.7f, 0.7f, 1.0f}, 0.0f, SurfacePattern::None};

}  // namespace

int meshSurfaceKind(float pattern, float edgeWidth, float outline) {
    if (outline > 0.5f) return 0;
    const int patternKind = pattern < 0.5f ? 0 : pattern < 1.5f ? 1 : pattern < 2.5f ? 2 : 3;
    return 1 + 2 * patternKind + (edgeWidth > 0.0f ? 1 : 0);
}

std::size_t MeshPlanner::GroupKeyHash::operator()(const GroupKey& key) const {
    // The kind is shifted past the two flag bits, so kind 6 mirrored gives 25. Translucency is not
    // hashed: keys differing only in it share a hash, and operator== tells them apart.
    const auto low =
        static_cast<std::size_t>(key.surfaceKind) << 2 | (key.mirrored ? 1u : 0u) | (key.insideOut ? 2u : 0u);
    return std::hash<const Mesh*>{}(key.mesh) ^ (low * 0x9E3779B9u);
}

void MeshPlanner::begin() {
    for (Group& g : groups_) g.instances.clear();
    statics_.begin();
}

void MeshPlanner::add(const GameObject& object, const MeshRenderer& renderer, bool colourAssist) {
    const Material& material = renderer.sharedMaterial() ? *renderer.sharedMaterial() : kDefaultMaterial;
    MeshInstance instance;
    instance.model = object.transform().localToWorld();
    const bool assisted = colourAssist && material.assist;
    // The assist replaces colour and pattern only; emission, edge width and outline still come
    // from the material.
    instance.color = assisted ? material.assist->color : material.color;
    const SurfacePattern pattern = assisted ? material.assist->pattern : material.pattern;
    instance.surface =
        Vec4{material.emission, static_cast<float>(pattern), material.edgeWidth, material.outline ? 1.0f : 0.0f};
    // A negative determinant means the model flips handedness and so reverses the triangles'
    // winding. Scale (-1, 1, 1) is mirrored, while (-1, -1, 1) is a mere turn and is not.
    const bool mirrored = glm::determinant(glm::mat3(instance.model)) < 0.0f;
    const int kind = meshSurfaceKind(instance.surface.y, instance.surface.z, instance.surface.w);
    const bool translucent = instance.color.a < 1.0f && !material.outline;
    if (renderer.isStatic && !translucent) {  // see-through paints keep their order, nearest first
        const Bounds& bounds = boundsOf(renderer.mesh);
        // The batcher indexes vertices without checking, so a mesh that fails the bounds test must
        // stop here.
        if (bounds.drawable)
            statics_.add(renderer.mesh, StaticBatcher::MeshBounds{bounds.centre, bounds.radius}, instance, mirrored,
                         material.outline, kind);
        return;
    }
    const GroupKey key{renderer.mesh.get(), mirrored, material.outline, kind, translucent};
    // A new key gets the position that the push_back below is about to fill; a known key keeps its
    // old one.
    auto [it, inserted] = groupIndex_.try_emplace(key, groups_.size());
    if (inserted) groups_.push_back(Group{renderer.mesh, mirrored, material.outline, kind, translucent, {}});
    groups_[it->second].instances.push_back(instance);  // the group's mesh pins the address
}

void MeshPlanner::dropUnused() {
    // Groups left empty this frame would keep their meshes alive.
    if (std::any_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.instances.empty(); })) {
        std::erase_if(groups_, [](const Group& g) { return g.instances.empty(); });
        // Erasing shifts later groups down (with group 1 of three gone, group 2 becomes 1), so
        // every stored position is rebuilt.
        groupIndex_.clear();
        for (std::size_t i = 0; i < groups_.size(); ++i) groupIndex_.emplace(groups_[i].key(), i);
    }
    statics_.dropUnused();
    std::erase_if(bounds_, [](const auto& entry) { return entry.second.owner.expired(); });
}

// Computes a mesh's bounds on first sight and caches them by address. Positions or indices edited
// in place later do not refresh the entry.
const MeshPlanner::Bounds& MeshPlanner::boundsOf(const std::shared_ptr<Mesh>& mesh) {
    auto [it, inserted] = bounds_.try_emplace(mesh.get());
    Bounds& bounds = it->second;
    if (!inserted && bounds.owner.lock() == mesh) return bounds;
    bounds = Bounds{};  // new, or a new mesh where a freed one lived
    bounds.owner = mesh;
    const std::size_t vertices = mesh->positions.size();
    if (mesh->indices.size() < 3 || vertices == 0) return bounds;
    // One index out of range rules out the whole mesh, leaving drawable false.
    for (std::uint32_t index : mesh->indices)
        if (index >= vertices) return bounds;
    Vec3 low = mesh->positions[0], high = mesh->positions[0];
    for (const Vec3& p : mesh->positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    bounds.centre = 0.5f * (low + high);
    // The sphere is centred on the bounding box: corners (0,0,0), (2,0,0) and (0,2,0) give centre
    // (1,1,0) and radius 1.41.
    for (const Vec3& p : mesh->positions) bounds.radius = std::max(bounds.radius, glm::length(p - bounds.centre));
    bounds.triangles = static_cast<long>(mesh->indices.size() / 3);
    bounds.drawable = true;
    return bounds;
}

void MeshPlanner::plan(const SceneView& view, const Mat4& seenPart, bool cropped, FrameList& frame) {
    const std::array<Vec4, 6> seen = frustumPlanes(seenPart);
    const std::array<Vec4, 6> whole = cropped ? frustumPlanes(view.viewProjection) : seen;
    // Past the fog's end a pixel is the fog's colour alone (fog.y <= fog.x: no fog).
    const bool fogged = view.fog.y > view.fog.x && view.fog.y > 0.0f;
    statics_.plan(view, seen, whole, cropped, frame);
    // Read after the static plan, which may itself have merged.
    frame.staticMerges = statics_.merges();
    for (const Group& g : groups_) {
        const Bounds& bounds = boundsOf(g.mesh);
        if (!bounds.drawable) continue;
        frame.meshInstances += static_cast<int>(g.instances.size());
        order_.clear();
        for (std::size_t i = 0; i < g.instances.size(); ++i) {
            const Mat4& model = g.instances[i].model;
            const Vec3 centre = Vec3(model * Vec4(bounds.centre, 1.0f));
            // The longest model axis scales the radius, so uneven scaling stays covered: scale (1,
            // 3, 2) turns radius 0.5 into 1.5.
            const float scale =
                std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                                    glm::dot(Vec3(model[2]), Vec3(model[2]))}));
            const float radius = bounds.radius * scale;
            if (!sphereInView(seen, centre, radius)) {
                // Why: out of the view itself, or only out of the window the interface leaves.
                ++(cropped && sphereInView(whole, centre, radius) ? frame.behindInterface : frame.outsideView);
                continue;
            }
            // Tests the sphere's nearest point: at distance 120 with the fog ending at 110, radius
            // 5 is dropped (115) and radius 12 is kept (108).
            if (fogged && glm::length(centre - view.eye) - radius > view.fog.y) {
                ++frame.pastFog;
                continue;
            }
            order_.emplace_back(glm::dot(centre - view.eye, view.forward), i);
        }
        if (order_.empty()) continue;
        std::sort(order_.begin(), order_.end());
        frame.meshTriangles += bounds.triangles * static_cast<long>(order_.size());
        // The batch records where its instances start, so it must be pushed before they are
        // appended.
        frame.meshBatches.push_back(MeshBatch{g.mesh, g.mirrored, g.insideOut, g.surfaceKind, frame.instances.size(),
                                              order_.size(), g.translucent});
        for (const auto& [depth, i] : order_) frame.instances.push_back(g.instances[i]);
    }
    // See-through paints over everything opaque.
    std::stable_partition(frame.meshBatches.begin(), frame.meshBatches.end(),
                          [](const MeshBatch& batch) { return !batch.translucent; });
}

}  // namespace cf
