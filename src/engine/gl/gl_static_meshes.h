#pragma once
// Merged static meshes on the GPU (frame_list.h's StaticMesh): each uploaded once,
// on its first draw, and freed once nothing holds it. A vertex carries its piece's
// model matrix where an instance's would be; the paint, the same for the whole
// mesh, is set as the constant value of the colour and surface attributes, so the
// mesh programs draw a merged piece as they draw an instance.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/gl/gl_mesh_cache.h"
#include "engine/render/frame_list.h"

namespace cf {

class GlStaticMeshes {
public:
    GlStaticMeshes() = default;
    ~GlStaticMeshes();  // with the context current
    GlStaticMeshes(const GlStaticMeshes&) = delete;
    GlStaticMeshes& operator=(const GlStaticMeshes&) = delete;

    // Draws the batch's part of its mesh, uploading the mesh on first use, with the
    // mesh program and its state already set; leaves the mesh's vertex array bound.
    void draw(const StaticBatch& batch);
    // Frees the GPU copies of meshes nothing holds any more.
    void releaseUnused();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const StaticMesh> owner;  // the address alone could be reused by a later mesh
        GlMesh gl;                              // its index count unused: a batch draws a part of the mesh
    };
    static void upload(const StaticMesh& mesh, Entry& entry);

    std::unordered_map<const StaticMesh*, Entry> entries_;
};

}  // namespace cf
