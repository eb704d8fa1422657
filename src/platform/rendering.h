#pragma once
// Meshes, materials and the component that draws a mesh. Plain data: the render
// backend reads it every frame; nothing here draws.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace cf {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;           // each vertex its face's: meshes are drawn flat-shaded
    std::vector<std::uint32_t> indices;  // triangles
    static std::shared_ptr<Mesh> box(Vec3 size = Vec3{1.0f});
};

// A surface pattern drawn over the colour: a cue that does not depend on hue.
// Hazard paints its own glowing yellow and black bands in place of the colour.
enum class SurfacePattern { None, Stripes, Dots, Hazard };

struct Material {
    std::string name;
    Color color{1.0f};
    float emission = 0.0f;  // 0 = lit only; 1 = glows in its colour
    SurfacePattern pattern = SurfacePattern::None;
    // How the material is drawn while the player's colour assist is on; none: as always.
    struct AssistLook {
        Color color;
        SurfacePattern pattern;
    };
    std::optional<AssistLook> assist = std::nullopt;
    // Glowing lines, metres wide, along the edges of a mesh that fills the unit box
    // (a block scaled to its size), and across its top every few metres; 0: none.
    float edgeWidth = 0.0f;
    // Drawn from inside, unlit in its colour: only the faces turned away from the
    // eye show. A shell a little larger than a mesh draws that mesh's outline.
    bool outline = false;
};

class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    bool visible = true;
    // The object stays where it is, with its mesh and material as they are, while
    // it is shown (a track's blocks, scenery along it): the renderer may draw it
    // from a mesh merged with its static neighbours, made once. A static piece that
    // moves or changes its paint after all is still drawn right, at the cost of
    // merging its neighbourhood again.
    bool isStatic = false;

    // The renderer's own material. The first read after a material was set makes a
    // copy named "<name> (Instance)" that only this renderer uses; later reads give
    // the same copy. So material names read at run time carry that suffix.
    const std::shared_ptr<Material>& material();
    // The material as set, without copying.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material);

private:
    std::shared_ptr<Material> material_;
    bool ownsInstance_ = false;
};

}  // namespace cf
