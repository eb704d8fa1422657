#pragma once
// Meshes on the GPU: each distinct Mesh is uploaded once, on its first draw, and
// freed once nothing holds the Mesh any more. Every mesh's vertex array also reads
// the per-instance attributes from the renderer's shared instance buffer.
#include <epoxy/gl.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/render/frame_list.h"
#include "platform/rendering.h"

namespace cf {

struct GlMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};
// Deletes what `gl` names and leaves it empty; with the context current.
void freeGlMesh(GlMesh& gl);

class GlMeshCache {
public:
    // `instanceBuffer` outlives the cache; it holds MeshInstance records.
    explicit GlMeshCache(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
    ~GlMeshCache();  // with the context current
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The uploaded mesh, uploading it on first use; nullptr for a mesh with no
    // triangles or with indices past its vertices. Valid until the next call of
    // releaseUnused().
    const GlMesh* get(const std::shared_ptr<Mesh>& mesh);
    // Points the instance attributes of `mesh`'s vertex array at the record
    // `firstInstance` of the instance buffer (GL 3.3 has no base instance).
    void bindInstances(const GlMesh& mesh, std::size_t firstInstance) const;
    // Frees the GPU copies of meshes nothing holds any more.
    void releaseUnused();
    std::size_t size() const { return entries_.size(); }
    long uploads() const { return uploads_; }  // meshes uploaded so far, re-uploads included

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;  // the address alone could be reused by a later mesh
        GlMesh gl;
        bool drawable = false;
    };
    void upload(const Mesh& mesh, Entry& entry);

    GLuint instanceBuffer_;
    std::unordered_map<const Mesh*, Entry> entries_;
    long uploads_ = 0;
};

}  // namespace cf
