/*
 * Merges static pieces into a few long-lived meshes and, each frame, emits at most one run of
 * indices from each. plan() compares this frame's pieces_ with mergedPieces_, the snapshot behind
 * merged_, and calls merge() only when they differ. merge() welds each source mesh, groups the
 * pieces by paint and stretch, and lays every group out in order of z. That order is what lets
 * plan() trim a mesh from both ends and still draw the rest as a single index range.
 */
#include "engine/render/static_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/render/scene_view.h"
#include "platform/rendering.h"

namespace cf {

namespace {

// Exact comparison on purpose: the smallest change in a matrix or paint has to count as a change,
// or the merged copy would go stale.
bool sameFloats(const MeshInstance& a, const MeshInstance& b) {
    return a.model == b.model && a.color == b.color && a.surface == b.surface;
}

// The world sphere of a piece: its mesh's sphere moved and scaled by its model.
std::pair<Vec3, float> worldSphere(const Mat4& model, const StaticBatcher::MeshBounds& bounds) {
    const float scale =
        std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                            glm::dot(Vec3(model[2]), Vec3(model[2]))}));
    return {Vec3(model * Vec4(bounds.centre, 1.0f)), bounds.radius * scale};
}

// Why a sphere is left out, or nothing (drawn).
enum class Cull { None, OutsideView, BehindInterface, PastFog };
// Holds references to plan()'s arguments, so it must not outlive that call. The view is tested
// before the fog, so a sphere failing both is counted once, as a view cull.
struct Culling {
    const SceneView& view;
    const std::array<Vec4, 6>& seen;
    const std::array<Vec4, 6>& whole;
    bool cropped;
    bool fogged;
    Cull operator()(Vec3 centre, float radius) const {
        if (!sphereInView(seen, centre, radius))
            return cropped && sphereInView(whole, centre, radius) ? Cull::BehindInterface : Cull::OutsideView;
        if (fogged && glm::length(centre - view.eye) - radius > view.fog.y) return Cull::PastFog;
        return Cull::None;
    }
};

// A mesh with the vertices that repeat one another (the same position and normal,
// as flat faces sharing a corner often are) taken once: what a merge copies.
struct Welded {
    std::vector<std::pair<Vec3, Vec3>> vertices;  // position, normal
    std::vector<std::uint32_t> indices;
};
// Looks up each vertex by its six floats and points the indices at the first match. Two triangles
// forming a flat quad from six vertices come out with four, while corners whose normals differ
// stay apart.
Welded weld(const Mesh& mesh) {
    Welded welded;
    std::map<std::array<float, 6>, std::uint32_t> seen;
    std::vector<std::uint32_t> remap(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        // A mesh without a normal per vertex is lit as if facing up, as when drawn alone.
        const Vec3 p = mesh.positions[i];
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0.0f, 1.0f, 0.0f};
        // The size before insertion is the index the new vertex will get when it is appended
        // below.
        const auto [it, fresh] =
            seen.try_emplace({p.x, p.y, p.z, n.x, n.y, n.z}, static_cast<std::uint32_t>(welded.vertices.size()));
        if (fresh) welded.vertices.emplace_back(p, n);
        remap[i] = it->second;
    }
    welded.indices.reserve(mesh.indices.size());
    // Order and number of indices are kept, so the triangles are the same. The lookup is unchecked
    // and relies on add()'s precondition.
    for (const std::uint32_t index : mesh.indices) welded.indices.push_back(remap[index]);
    return welded;
}

void count(Cull why, int pieces, FrameList& frame) {
    switch (why) {
        case Cull::OutsideView:
            frame.outsideView += pieces;
            break;
        case Cull::BehindInterface:
            frame.behindInterface += pieces;
            break;
        case Cull::PastFog:
            frame.pastFog += pieces;
            break;
        case Cull::None:
            break;
    }
}

}  // namespace

// Arrival order matters: the comparison in plan() goes position by position, so the same pieces in
// another order cause a new merge.
void StaticBatcher::add(const std::shared_ptr<Mesh>& mesh, const MeshBounds& bounds, const MeshInstance& instance,
                        bool mirrored, bool insideOut, int surfaceKind) {
    pieces_.push_back(Piece{mesh, bounds, instance, mirrored, insideOut, surfaceKind});
}

// Meshes are compared by pointer, so geometry edited in place goes unnoticed. The snapshot owns
// its meshes, which keeps a freed address from passing for an old piece.
bool StaticBatcher::samePiece(const Piece& a, const Piece& b) {
    return a.mesh == b.mesh && a.mirrored == b.mirrored && a.insideOut == b.insideOut &&
           a.surfaceKind == b.surfaceKind && sameFloats(a.instance, b.instance);
}

void StaticBatcher::merge() {
    ++merges_;
    // Copied before grouping because the groups below point into this vector; it must not change
    // until the merge is done.
    mergedPieces_ = pieces_;
    merged_.clear();
    // Groups: one paint, kind, winding and stretch of z each; few, so found by a walk.
    struct Group {
        int stretch;
        const Piece* first;
        std::vector<std::pair<float, const Piece*>> pieces;  // world z of the centre, piece
    };
    std::vector<Group> groups;
    std::map<const Mesh*, Welded> welded;  // each mesh welded once
    for (const Piece& piece : mergedPieces_) {
        if (!welded.contains(piece.mesh.get())) welded.emplace(piece.mesh.get(), weld(*piece.mesh));
        const auto [centre, radius] = worldSphere(piece.instance.model, piece.bounds);
        // The centre alone decides the stretch, so a piece is never split. floor keeps negatives
        // apart: z 2500 falls in stretch 2 and z -1 in stretch -1, where truncation would put it
        // in 0.
        const int stretch = static_cast<int>(std::floor(centre.z / kStretchMetres));
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            const Piece& p = *g.first;
            return g.stretch == stretch && p.surfaceKind == piece.surfaceKind && p.mirrored == piece.mirrored &&
                   p.insideOut == piece.insideOut && p.instance.color == piece.instance.color &&
                   p.instance.surface == piece.instance.surface;
        });
        // Inserting can move the vector's storage, so the iterator is taken from the insert
        // itself.
        if (it == groups.end()) it = groups.insert(groups.end(), Group{stretch, &piece, {}});
        it->pieces.emplace_back(centre.z, &piece);
    }
    for (Group& g : groups) {
        // Neighbours in z become neighbours in the index buffer, which keeps the run drawn by
        // plan() short.
        std::stable_sort(g.pieces.begin(), g.pieces.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        auto made = std::make_shared<StaticMesh>();
        made->color = g.first->instance.color;
        made->surface = g.first->instance.surface;
        made->mirrored = g.first->mirrored;
        made->insideOut = g.first->insideOut;
        made->surfaceKind = g.first->surfaceKind;
        Vec3 low{0.0f}, high{0.0f};
        for (const auto& [z, piece] : g.pieces) {
            const Welded& mesh = welded.at(piece->mesh.get());
            // Shifts the piece's indices past the vertices already there: after 24 vertices, index
            // 5 becomes 29.
            const auto base = static_cast<std::uint32_t>(made->vertices.size());
            // Positions stay in mesh space, and each vertex carries its piece's model.
            for (const auto& [position, normal] : mesh.vertices)
                made->vertices.push_back(StaticVertex{position, normal, piece->instance.model});
            StaticMesh::Piece drawn;
            drawn.firstIndex = made->indices.size();
            for (const std::uint32_t index : mesh.indices) made->indices.push_back(base + index);
            drawn.indexCount = mesh.indices.size();
            std::tie(drawn.centre, drawn.radius) = worldSphere(piece->instance.model, piece->bounds);
            const Vec3 reach{drawn.radius};
            // The first piece sets the box; starting from the zero vectors would stretch it to the
            // world's origin. The push below must therefore come last.
            low = made->pieces.empty() ? drawn.centre - reach : glm::min(low, drawn.centre - reach);
            high = made->pieces.empty() ? drawn.centre + reach : glm::max(high, drawn.centre + reach);
            made->pieces.push_back(drawn);
        }
        made->centre = 0.5f * (low + high);
        // Grows the radius until it holds every piece's sphere: two of radius 10 at z 100 and 300
        // give centre 200 and radius 110.
        for (const StaticMesh::Piece& p : made->pieces)
            made->radius = std::max(made->radius, glm::length(p.centre - made->centre) + p.radius);
        made->vertices.shrink_to_fit();
        made->indices.shrink_to_fit();
        merged_.push_back(std::move(made));
    }
}

void StaticBatcher::plan(const SceneView& view, const std::array<Vec4, 6>& seen, const std::array<Vec4, 6>& whole,
                         bool cropped, FrameList& frame) {
    // With both ends given, lists of different length compare unequal, so a piece added or removed
    // also triggers a merge.
    if (!std::equal(pieces_.begin(), pieces_.end(), mergedPieces_.begin(), mergedPieces_.end(), samePiece)) merge();
    const Culling cull{view, seen, whole, cropped, view.fog.y > view.fog.x && view.fog.y > 0.0f};
    drawn_.clear();
    for (const auto& mesh : merged_) {
        const int pieces = static_cast<int>(mesh->pieces.size());
        frame.meshInstances += pieces;
        // A culled mesh charges all its pieces to one reason, sparing the tests piece by piece.
        if (const Cull why = cull(mesh->centre, mesh->radius); why != Cull::None) {
            count(why, pieces, frame);
            continue;
        }
        // The part drawn: from the first piece not culled to the last; only the
        // pieces outside it count as culled.
        const auto& all = mesh->pieces;
        const auto shown = [&](const StaticMesh::Piece& p) { return cull(p.centre, p.radius) == Cull::None; };
        const auto firstShown = std::find_if(all.begin(), all.end(), shown);
        // The mesh's sphere is looser than its pieces', so it can pass while every piece fails.
        if (firstShown == all.end()) {
            for (const StaticMesh::Piece& p : all) count(cull(p.centre, p.radius), 1, frame);
            continue;
        }
        const auto lastShown = std::find_if(all.rbegin(), all.rend(), shown);
        const auto first = static_cast<std::size_t>(firstShown - all.begin());
        // Turns the reverse position into a forward index: with 10 pieces and two skipped from the
        // end, 10 - 1 - 2 = 7.
        const auto last = all.size() - 1 - static_cast<std::size_t>(lastShown - all.rbegin());
        // Culled pieces between first and last are drawn with the run, so they are not counted as
        // culled.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (i < first || i > last) count(cull(all[i].centre, all[i].radius), 1, frame);
        const StaticMesh::Piece& from = mesh->pieces[first];
        const StaticMesh::Piece& to = mesh->pieces[last];
        // Pieces lie back to back, so one subtraction spans the run: from index 72 to a last piece
        // at 360 with 36 indices gives 324, or 108 triangles.
        StaticBatch batch{mesh, from.firstIndex, to.firstIndex + to.indexCount - from.firstIndex};
        frame.meshTriangles += static_cast<long>(batch.indexCount / 3);
        // The depth of the run's first piece, the lowest in z, stands for the whole batch in the
        // sort.
        drawn_.emplace_back(glm::dot(from.centre - view.eye, view.forward), std::move(batch));
    }
    std::stable_sort(drawn_.begin(), drawn_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, batch] : drawn_) frame.staticBatches.push_back(std::move(batch));
}

}  // namespace cf
