/*
 * Builds box meshes and gives a renderer its own copy of a material the first time material() is
 * called, so edits do not reach others sharing it; setMaterial() starts that over.
 */
#include "platform/rendering.h"

namespace cf {

std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "box";
    const Vec3 h = size * 0.5f;
    // Six faces, four corners each, so every face has its own flat normal.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // The helper axis must not be parallel to the normal, or the cross product would be zero.
        const Vec3 a = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 b = glm::cross(n, a);
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        // For n = (0,0,1), a is (0,1,0) and b is (-1,0,0); the corners wind so that each
        // triangle's edge cross product points along n.
        const Vec3 corners[4] = {n + a + b, n - a + b, n - a - b, n + a - b};
        for (const Vec3& c : corners) {
            mesh->positions.push_back(c * h);
            mesh->normals.push_back(n);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }
    return mesh;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (material_ && !ownsInstance_) {
        auto copy = std::make_shared<Material>(*material_);
        copy->name = material_->name + " (Instance)";
        material_ = std::move(copy);
        ownsInstance_ = true;
    }
    return material_;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsInstance_ = false;
}

}  // namespace cf
