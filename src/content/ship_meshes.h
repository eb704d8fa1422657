#pragma once
// The 13 showroom ships as procedural meshes, and the flat-shaded solids they are
// made of. Units are metres; a ship is about 1.2 m wide and 2 m long, centred on
// its origin with the nose towards +z and the top towards +y.
#include <array>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/rendering.h"

namespace cf::game {

inline constexpr int kShipCount = 13;

// One ship's proportions. Lengths in metres along z (nose +z); a ship spans z -1..1.
struct ShipShape {
    float bodyWidth;  // fuselage at its back end
    float bodyHeight;
    float bodyTaper;      // front cross-section of the fuselage over its back one
    float noseLength;     // the pointed part ahead of the fuselage
    float cockpitLength;  // 0: no canopy
    float cockpitHeight;
    float cockpitZ;  // canopy centre
    float wingSpan;  // tip to tip; 0: no wings
    float wingRootChord;
    float wingTipChord;
    float wingSweep;     // how far the tip sits behind the root
    float wingZ;         // root chord centre
    float wingDihedral;  // tip height above the root
    int fins;            // 0, 1 (centre) or 2 (twin, at the fuselage sides)
    float finHeight;
    int pods;  // engine pods: 0, 1 (under the fuselage) or 2 (beside it)
    float podRadius;
    float podLength;
};

// The proportions of ship index 0..12, as the showroom orders them.
const std::array<ShipShape, kShipCount>& shipShapes();

// A ship mesh named `name`, from its proportions.
std::shared_ptr<Mesh> buildShipMesh(const ShipShape& shape, std::string name);

// The meshes of ship index 0..12 ("ship 0".."ship 12"), built on the first call and
// shared for the rest of the program: renderers only read them.
const std::vector<std::shared_ptr<Mesh>>& shipMeshes();

// A ship in the run, in three parts drawn together: the hull the run paints in the
// colour state (fuselage, wings, pods), the trim in the hull's own accent colour
// (canopy, fins), and an outline shell round the whole ship.
struct RunShipMeshes {
    std::shared_ptr<Mesh> hull;     // "ship hull N"
    std::shared_ptr<Mesh> trim;     // "ship trim N"; no triangles for a ship with neither canopy nor fins
    std::shared_ptr<Mesh> outline;  // "ship outline N"
};
// Of ship index 0..12, built on the first call and shared like shipMeshes().
const std::vector<RunShipMeshes>& runShipMeshes();

// A shell `thickness` metres outside `mesh`: every vertex pushed along the mean of
// the face normals met at its position, so faces that meet at an edge stay joined.
// Wound as `mesh`; drawn from inside (Material::outline) it is the mesh's outline.
std::shared_ptr<Mesh> outlineShell(const Mesh& mesh, float thickness, std::string name);

// Solids appended to a mesh. Every triangle gets its own three vertices carrying
// the face normal (flat shading), wound counter-clockwise seen from outside.
// Each solid must be convex; triangles of zero area (a pointed end) are left out.

// Eight corners: one end face's four in order round it, then the opposite end
// face's, corner i joined by an edge to corner i + 4 (a box: the back face
// bottom-left, bottom-right, top-right, top-left, then the front face the same).
void addHexahedron(Mesh& mesh, const std::array<Vec3, 8>& corners);
void addBox(Mesh& mesh, Vec3 center, Vec3 size);
// A box whose top slopes from full height at its back to `frontHeight` at its
// front; the bottom stays flat (a canopy or a ramp).
void addWedge(Mesh& mesh, Vec3 center, Vec3 size, float frontHeight);
// A regular prism along z with `sides` >= 3 faces round it, a corner at the top.
void addPrism(Mesh& mesh, Vec3 center, float radius, float length, int sides);

}  // namespace cf::game
