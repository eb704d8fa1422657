// Mesh upload: interleaved positions and normals, 32-bit indices.
#include "engine/gl/gl_mesh_cache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/gl/gl_shaders.h"

namespace cf {

GlMeshCache::~GlMeshCache() {
    for (auto& [key, entry] : entries_) freeGlMesh(entry.gl);
}

// Finds the entry by the mesh's address, then accepts it only if its weak owner still is this very
// mesh. A mesh that cannot be drawn keeps its entry too, so its indices are checked once and later
// calls go straight to nullptr.
const GlMesh* GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto [it, inserted] = entries_.try_emplace(mesh.get());
    Entry& entry = it->second;
    if (!inserted && entry.owner.lock() != mesh) {  // a new mesh where a freed one lived
        // The entry holds the only names of the old GPU objects, so they are freed before it is
        // reset; the reset also clears `drawable`, which the new mesh has to earn in upload().
        freeGlMesh(entry.gl);
        entry = Entry{};
        inserted = true;
    }
    if (inserted) {
        entry.owner = mesh;
        upload(*mesh, entry);
    }
    return entry.drawable ? &entry.gl : nullptr;
}

void GlMeshCache::upload(const Mesh& mesh, Entry& entry) {
    ++uploads_;
    const std::size_t vertices = mesh.positions.size();
    // Every early return comes before the first GL object is made and leaves `drawable` false,
    // which get() turns into nullptr.
    if (mesh.indices.size() < 3 || vertices == 0) return;
    // An index past the end would have the GPU read outside the vertex buffer: with 4 vertices, 3
    // is the last index accepted.
    for (std::uint32_t index : mesh.indices)
        if (index >= vertices) return;

    std::vector<float> interleaved;
    interleaved.reserve(vertices * 6);
    for (std::size_t i = 0; i < vertices; ++i) {
        const Vec3 p = mesh.positions[i];
        // A mesh without a normal per vertex is lit as if facing up.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0.0f, 1.0f, 0.0f};
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }

    GlMesh& gl = entry.gl;
    glGenVertexArrays(1, &gl.vertexArray);
    glGenBuffers(1, &gl.vertexBuffer);
    glGenBuffers(1, &gl.indexBuffer);
    glBindVertexArray(gl.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    // Six floats make 24 bytes a vertex, the position at byte 0 and the normal at byte 12.
    constexpr GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(attribute::kMeshPosition);
    glVertexAttribPointer(attribute::kMeshPosition, 3, GL_FLOAT, GL_FALSE, stride, bufferOffset(0));
    glEnableVertexAttribArray(attribute::kMeshNormal);
    glVertexAttribPointer(attribute::kMeshNormal, 3, GL_FLOAT, GL_FALSE, stride, bufferOffset(3 * sizeof(float)));
    // The vertex array records this binding, so it is made while that array is bound, and a draw
    // needs to bind only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // A matrix attribute takes four consecutive locations, one for each column.
    for (GLuint column = 0; column < 4; ++column) glEnableVertexAttribArray(attribute::kMeshModel + column);
    glEnableVertexAttribArray(attribute::kMeshColor);
    glEnableVertexAttribArray(attribute::kMeshSurface);
    // A divisor of 1 moves the attribute on once an instance instead of once a vertex.
    for (GLuint column = 0; column < 4; ++column) glVertexAttribDivisor(attribute::kMeshModel + column, 1);
    glVertexAttribDivisor(attribute::kMeshColor, 1);
    glVertexAttribDivisor(attribute::kMeshSurface, 1);
    bindInstances(gl, 0);
    glBindVertexArray(0);
    gl.indexCount = static_cast<GLsizei>(mesh.indices.size());
    entry.drawable = true;
}

// Shifts every instance attribute by `firstInstance` whole records, so a draw's instance 0 reads
// that record; with 3, the offsets start at 3 * sizeof(MeshInstance). The pointers stay in the
// vertex array until the next call, and the array is left bound.
void GlMeshCache::bindInstances(const GlMesh& mesh, std::size_t firstInstance) const {
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const std::size_t base = firstInstance * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(attribute::kMeshModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                              bufferOffset(base + offsetof(MeshInstance, model) + column * sizeof(Vec4)));
    glVertexAttribPointer(attribute::kMeshColor, 4, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(attribute::kMeshSurface, 4, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(base + offsetof(MeshInstance, surface)));
}

void GlMeshCache::releaseUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The key may be a dangling address by now; only the weak owner is asked, and the key is
        // not dereferenced.
        if (it->second.owner.expired()) {
            freeGlMesh(it->second.gl);
            // erase() hands back the following entry, so the iterator is advanced only in the
            // other branch.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void freeGlMesh(GlMesh& gl) {
    if (gl.vertexArray) glDeleteVertexArrays(1, &gl.vertexArray);
    if (gl.vertexBuffer) glDeleteBuffers(1, &gl.vertexBuffer);
    if (gl.indexBuffer) glDeleteBuffers(1, &gl.indexBuffer);
    // Zeroed names make a second call on the same mesh do nothing.
    gl = GlMesh{};
}

}  // namespace cf
