// Merged static meshes: positions, normals and model matrices interleaved as
// StaticVertex holds them, 32-bit indices.
#include "engine/gl/gl_static_meshes.h"

#include <cstddef>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "engine/gl/gl_shaders.h"

namespace cf {

// Keeps one set of GL objects per merged mesh in entries_, keyed by the mesh's address, and draws
// index ranges out of it. The weak_ptr beside them tells whether that address still means the same
// mesh: draw checks it before trusting an entry, and releaseUnused drops the entries whose owner
// has expired. An entry left in place by either goes in the destructor, which needs the context
// current like the rest.
GlStaticMeshes::~GlStaticMeshes() {
    for (auto& [key, entry] : entries_) freeGlMesh(entry.gl);
}

void GlStaticMeshes::draw(const StaticBatch& batch) {
    if (!batch.mesh || batch.indexCount == 0) return;
    auto [it, inserted] = entries_.try_emplace(batch.mesh.get());
    Entry& entry = it->second;
    // An expired owner locks to null, which cannot equal batch.mesh, found non-null above.
    if (!inserted && entry.owner.lock() != batch.mesh) {  // a new mesh where a freed one lived
        freeGlMesh(entry.gl);
        inserted = true;
    }
    if (inserted) {
        entry.owner = batch.mesh;
        upload(*batch.mesh, entry);
    }
    glBindVertexArray(entry.gl.vertexArray);
    // Not arrays in this vertex array: every vertex reads these values.
    glVertexAttrib4fv(attribute::kMeshColor, glm::value_ptr(batch.mesh->color));
    glVertexAttrib4fv(attribute::kMeshSurface, glm::value_ptr(batch.mesh->surface));
    // The offset is in bytes, four to an index: firstIndex 300 starts at byte 1200.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   bufferOffset(batch.firstIndex * sizeof(std::uint32_t)));
}

void GlStaticMeshes::upload(const StaticMesh& mesh, Entry& entry) {
    glGenVertexArrays(1, &entry.gl.vertexArray);
    glGenBuffers(1, &entry.gl.vertexBuffer);
    glGenBuffers(1, &entry.gl.indexBuffer);
    glBindVertexArray(entry.gl.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(StaticVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(StaticVertex));
    glEnableVertexAttribArray(attribute::kMeshPosition);
    glVertexAttribPointer(attribute::kMeshPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(offsetof(StaticVertex, position)));
    glEnableVertexAttribArray(attribute::kMeshNormal);
    glVertexAttribPointer(attribute::kMeshNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(offsetof(StaticVertex, normal)));
    // A matrix attribute takes one location per column, here 2 to 5, each 16 bytes after the last.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(attribute::kMeshModel + column);
        glVertexAttribPointer(attribute::kMeshModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                              bufferOffset(offsetof(StaticVertex, model) + column * sizeof(Vec4)));
    }
    // The vertex array records this binding, so draw has only the vertex array to bind.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
}

void GlStaticMeshes::releaseUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            freeGlMesh(it->second.gl);
            // erase returns the following entry, so only the other branch advances.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cf
