#pragma once
// Static batching, the front end's half: the static pieces of the live scenes
// (MeshRenderer::isStatic: a level's blocks, the scenery along it) merged into a
// few meshes, one per kind of surface, winding, paint and stretch of the world
// along z (frame_list.h's StaticMesh), so that the driver takes a stretch of track
// in one call instead of one instance at a time. They are merged once, when the
// pieces first show, and again only when one of them changed (it moved, took
// another paint, was hidden or shown, or the colour assist was switched): every
// frame the pieces handed in are compared with those merged. Each frame a mesh
// is left out whole when its sphere is culled, else drawn from its first to its
// last piece not culled, so the fog still leaves out what lies past its end.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/frame_list.h"

namespace cf {

class StaticBatcher {
public:
    // The length of the world's z that one merged mesh holds, metres: a level's
    // track in one or two, so that a frame draws few meshes; the part of one that
    // is drawn is cut piece by piece, and a stretch wholly past the fog's end is
    // left out whole.
    static constexpr float kStretchMetres = 1000.0f;

    // A piece's mesh in mesh space: a sphere holding its vertices, its triangles.
    struct MeshBounds {
        Vec3 centre{0.0f};
        float radius = 0.0f;
    };

    // Each frame: begin(), add() for every static piece in the walk's order, then plan().
    void begin() { pieces_.clear(); }
    // `mesh` must be drawable (triangles, indices within its vertices).
    void add(const std::shared_ptr<Mesh>& mesh, const MeshBounds& bounds, const MeshInstance& instance, bool mirrored,
             bool insideOut, int surfaceKind);
    // Merges again if the pieces differ from those merged, then culls each mesh
    // against `seen` (and `whole`, the view uncut, when `cropped`) and the fog's
    // end, and appends the parts drawn to frame.staticBatches, nearest first, with
    // their counts.
    void plan(const SceneView& view, const std::array<Vec4, 6>& seen, const std::array<Vec4, 6>& whole, bool cropped,
              FrameList& frame);

    // Lets go of the merged meshes when no static piece was handed in this frame
    // (the level's scene is gone). Call after add() and before plan().
    void dropUnused() {
        if (!pieces_.empty() || mergedPieces_.empty()) return;
        mergedPieces_.clear();
        merged_.clear();
    }

    long merges() const { return merges_; }  // times the pieces were merged, since construction
    std::size_t meshes() const { return merged_.size(); }

private:
    struct Piece {
        std::shared_ptr<Mesh> mesh;
        MeshBounds bounds;
        MeshInstance instance;
        bool mirrored = false, insideOut = false;
        int surfaceKind = 0;
    };
    static bool samePiece(const Piece& a, const Piece& b);
    void merge();

    std::vector<Piece> pieces_;  // this frame's
    std::vector<Piece> mergedPieces_;
    std::vector<std::shared_ptr<const StaticMesh>> merged_;
    std::vector<std::pair<float, StaticBatch>> drawn_;  // scratch: distance, part drawn
    long merges_ = 0;
};

}  // namespace cf
