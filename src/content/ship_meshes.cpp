// The showroom ships: fuselage, nose, canopy, wings, fins and engine pods, each a
// convex flat-shaded solid, sized from a row of proportions.
#include "content/ship_meshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>

namespace cf::game {

namespace {

// Below this (m^2, doubled) a triangle is taken for the collapsed side of a point.
constexpr float kMinDoubledArea = 1e-8f;

// Appends one flat triangle turned so its normal points away from `inside`, a
// point in the solid's interior (the solid is convex, so that decides the side).
void addFace(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
    // The length of this cross product is twice the triangle's area, so one call yields both the
    // direction and the size test.
    Vec3 normal = glm::cross(b - a, c - a);
    const float doubledArea = glm::length(normal);
    // Skipping here also keeps the division below from dividing by zero, which would put NaN
    // normals in the mesh. Solids may therefore repeat corners on purpose, as the nose does.
    if (doubledArea < kMinDoubledArea) return;
    normal /= doubledArea;
    // The vector from the interior point to the triangle's centroid points outward. If the normal
    // opposes it, swapping b and c reverses the winding too, so index order and normal keep
    // agreeing. Callers can thus list corners in either direction.
    if (glm::dot(normal, (a + b + c) / 3.0f - inside) < 0.0f) {
        std::swap(b, c);
        normal = -normal;
    }
    // Each triangle gets three vertices of its own, even where corners coincide, because a shared
    // vertex could hold only one normal and the shading would not be flat. The index is pushed
    // first, while the position count still equals the new vertex's number.
    for (const Vec3& p : {a, b, c}) {
        mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
}

// Corners must run around the outline, since the cut goes from a to c. The halves are oriented and
// tested separately, so a quad with one collapsed edge still leaves one good triangle, and a
// slightly twisted one gets two normals.
void addQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside) {
    addFace(mesh, a, b, c, inside);
    addFace(mesh, a, c, d, inside);
}

// Cross-section corners of a box end at depth z: bottom-left, bottom-right, top-right, top-left.
void sectionAt(std::array<Vec3, 8>& corners, int first, Vec3 center, float width, float height) {
    const float x = width * 0.5f;
    const float y = height * 0.5f;
    corners[first + 0] = center + Vec3(-x, -y, 0.0f);
    corners[first + 1] = center + Vec3(x, -y, 0.0f);
    corners[first + 2] = center + Vec3(x, y, 0.0f);
    corners[first + 3] = center + Vec3(-x, y, 0.0f);
}

void addFuselage(Mesh& mesh, const ShipShape& s) {
    // The ship runs from z = -1 at the tail to z = 1 at the tip, so a nose of 0.55 starts at 0.45.
    const float noseStart = 1.0f - s.noseLength;
    std::array<Vec3, 8> body{};
    sectionAt(body, 0, {0.0f, 0.0f, -1.0f}, s.bodyWidth, s.bodyHeight);
    sectionAt(body, 4, {0.0f, 0.0f, noseStart}, s.bodyWidth * s.bodyTaper, s.bodyHeight * s.bodyTaper);
    addHexahedron(mesh, body);

    // The nose closes on a point a little below the middle, like a beak.
    std::array<Vec3, 8> nose{};
    // The nose starts on the very corners where the body ends, so no gap can open between them.
    // Both solids also emit a face at this joint, with opposite normals.
    for (int i = 0; i < 4; ++i) nose[i] = body[i + 4];
    const Vec3 tip{0.0f, -0.25f * s.bodyHeight * s.bodyTaper, 1.0f};
    for (int i = 4; i < 8; ++i) nose[i] = tip;
    // With four equal front corners, that end vanishes in addFace and each side keeps one
    // triangle, which makes a pyramid.
    addHexahedron(mesh, nose);
}

// The fuselage's size along its length (it tapers linearly from back to nose).
float taperAt(const ShipShape& s, float z) {
    const float noseStart = 1.0f - s.noseLength;
    // For the first shape at z = 0.05, t is 1.05 / 1.45 = 0.72 and the size factor about 0.82. The
    // clamp holds the factor at bodyTaper beyond the start of the nose.
    const float t = std::clamp((z + 1.0f) / (noseStart + 1.0f), 0.0f, 1.0f);
    return 1.0f + (s.bodyTaper - 1.0f) * t;
}

void addCockpit(Mesh& mesh, const ShipShape& s) {
    if (s.cockpitLength <= 0.0f) return;
    // The fuselage size is taken once, at the canopy's middle, though the hull top keeps dropping
    // towards the front. On the first shape it drops about 0.006 over the front half of the
    // canopy, which the sink of 0.02 covers.
    const float scale = taperAt(s, s.cockpitZ);
    const float top = 0.5f * s.bodyHeight * scale;
    const float sink = 0.02f;  // m, so no seam shows where the canopy meets the fuselage
    const Vec3 center{0.0f, top - sink + s.cockpitHeight * 0.5f, s.cockpitZ};
    // The front is a quarter as high as the back, so the canopy slopes down towards the nose.
    addWedge(mesh, center, {s.bodyWidth * scale * 0.6f, s.cockpitHeight, s.cockpitLength}, s.cockpitHeight * 0.25f);
}

void addWings(Mesh& mesh, const ShipShape& s) {
    if (s.wingSpan <= 0.0f) return;
    constexpr float kRootThickness = 0.06f;
    constexpr float kTipThickness = 0.03f;
    const float rootX = s.bodyWidth * 0.4f;  // inside the fuselage
    const float tipX = s.wingSpan * 0.5f;
    const float rootY = -0.15f * s.bodyHeight;
    // Positive sweep moves the tip towards the tail. A negative one sweeps forward: wingZ -0.45
    // with sweep -0.35 puts the tip at -0.10.
    const float tipZ = s.wingZ - s.wingSweep;
    // Mirroring x reverses the corner order of one wing, which does no harm because addFace
    // settles the winding for each triangle.
    for (const float side : {-1.0f, 1.0f}) {
        // Root end, then tip end; corners go rear-bottom, front-bottom, front-top, rear-top.
        std::array<Vec3, 8> wing{};
        const auto end = [&](int first, float x, float y, float z, float chord, float thickness) {
            wing[first + 0] = {side * x, y - thickness * 0.5f, z - chord * 0.5f};
            wing[first + 1] = {side * x, y - thickness * 0.5f, z + chord * 0.5f};
            wing[first + 2] = {side * x, y + thickness * 0.5f, z + chord * 0.5f};
            wing[first + 3] = {side * x, y + thickness * 0.5f, z - chord * 0.5f};
        };
        end(0, rootX, rootY, s.wingZ, s.wingRootChord, kRootThickness);
        // Dihedral is a rise of the tip in metres, not an angle. Both ends list their corners in
        // the same order, as addHexahedron needs to join corner i with corner i + 4.
        end(4, tipX, rootY + s.wingDihedral, tipZ, s.wingTipChord, kTipThickness);
        addHexahedron(mesh, wing);
    }
}

void addFin(Mesh& mesh, float x, float baseY, float height) {
    constexpr float kThickness = 0.05f;
    constexpr float kRootChord = 0.55f;
    constexpr float kTopChord = 0.25f;
    // Raked back: the top chord ends at the tail like the root chord.
    std::array<Vec3, 8> fin{};
    const float t = kThickness * 0.5f;
    fin[0] = {x - t, baseY, -1.0f};
    fin[1] = {x + t, baseY, -1.0f};
    fin[2] = {x + t, baseY + height, -1.0f};
    fin[3] = {x - t, baseY + height, -1.0f};
    // The front edge leans back, from z = -0.45 at the base to -0.75 at the top, while the rear
    // edge stands upright at -1.
    fin[4] = {x - t, baseY, -1.0f + kRootChord};
    fin[5] = {x + t, baseY, -1.0f + kRootChord};
    fin[6] = {x + t, baseY + height, -1.0f + kTopChord};
    fin[7] = {x - t, baseY + height, -1.0f + kTopChord};
    addHexahedron(mesh, fin);
}

void addFins(Mesh& mesh, const ShipShape& s) {
    const float base = 0.5f * s.bodyHeight - 0.02f;  // sunk into the fuselage top
    // Any count other than 1 or 2 adds no fins; addPods treats its count the same way.
    if (s.fins == 1) {
        addFin(mesh, 0.0f, base, s.finHeight);
    } else if (s.fins == 2) {
        const float x = s.bodyWidth * 0.42f;
        addFin(mesh, -x, base, s.finHeight);
        addFin(mesh, x, base, s.finHeight);
    }
}

void addPods(Mesh& mesh, const ShipShape& s) {
    constexpr int kSides = 8;
    const float z = -1.0f + s.podLength * 0.5f;  // flush with the tail
    if (s.pods == 1) {
        // The centre hangs half a radius below the belly, so at the tail the upper part of the pod
        // is buried in the fuselage. With body height 0.3 and radius 0.14, the centre is at -0.22
        // and the pod's top at -0.08, above the belly at -0.15.
        addPrism(mesh, {0.0f, -0.5f * s.bodyHeight - s.podRadius * 0.5f, z}, s.podRadius, s.podLength, kSides);
    } else if (s.pods == 2) {
        // A factor below 1 makes the pods overlap the fuselage side at the tail by a tenth of
        // their radius.
        const float x = 0.5f * s.bodyWidth + s.podRadius * 0.9f;
        for (const float side : {-1.0f, 1.0f})
            addPrism(mesh, {side * x, -0.15f * s.bodyHeight, z}, s.podRadius, s.podLength, kSides);
    }
}

}  // namespace

// Corners 0-3 go around one end and 4-7 around the other in matching order, with an edge from each
// i to i + 4. The solid must be convex, so that the mean of the corners lies inside and can orient
// every face.
void addHexahedron(Mesh& mesh, const std::array<Vec3, 8>& c) {
    Vec3 inside{0.0f};
    for (const Vec3& p : c) inside += p;
    inside /= 8.0f;
    addQuad(mesh, c[0], c[1], c[2], c[3], inside);  // one end
    addQuad(mesh, c[4], c[5], c[6], c[7], inside);  // the other end
    addQuad(mesh, c[0], c[1], c[5], c[4], inside);
    addQuad(mesh, c[1], c[2], c[6], c[5], inside);
    addQuad(mesh, c[2], c[3], c[7], c[6], inside);
    addQuad(mesh, c[3], c[0], c[4], c[7], inside);
}

void addBox(Mesh& mesh, Vec3 center, Vec3 size) { addWedge(mesh, center, size, size.y); }

// The height in size belongs to the back, at lower z, and center.y is the middle of that height.
// The bottom stays level and only the front top edge moves, so frontHeight equal to size.y gives a
// box.
void addWedge(Mesh& mesh, Vec3 center, Vec3 size, float frontHeight) {
    const Vec3 h = size * 0.5f;
    const float bottom = center.y - h.y;
    std::array<Vec3, 8> c{};
    c[0] = {center.x - h.x, bottom, center.z - h.z};
    c[1] = {center.x + h.x, bottom, center.z - h.z};
    c[2] = {center.x + h.x, bottom + size.y, center.z - h.z};
    c[3] = {center.x - h.x, bottom + size.y, center.z - h.z};
    c[4] = {center.x - h.x, bottom, center.z + h.z};
    c[5] = {center.x + h.x, bottom, center.z + h.z};
    c[6] = {center.x + h.x, bottom + frontHeight, center.z + h.z};
    c[7] = {center.x - h.x, bottom + frontHeight, center.z + h.z};
    addHexahedron(mesh, c);
}

void addPrism(Mesh& mesh, Vec3 center, float radius, float length, int sides) {
    const float back = center.z - length * 0.5f;
    const float front = center.z + length * 0.5f;
    const auto ring = [&](int i, float z) {
        // Corner 0 is at the top, and with 8 sides the next ones follow every 45 degrees. The
        // radius reaches to the corners, so the flat sides lie slightly closer to the axis.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        return Vec3(center.x + radius * std::sin(angle), center.y + radius * std::cos(angle), z);
    };
    const Vec3 backCenter{center.x, center.y, back};
    const Vec3 frontCenter{center.x, center.y, front};
    for (int i = 0; i < sides; ++i) {
        // The last side wraps around to corner 0 and closes the ring.
        const int j = (i + 1) % sides;
        addQuad(mesh, ring(i, back), ring(j, back), ring(j, front), ring(i, front), center);
        addFace(mesh, backCenter, ring(i, back), ring(j, back), center);
        addFace(mesh, frontCenter, ring(i, front), ring(j, front), center);
    }
}

// A row's position is the ship's number, which the mesh builders below use as index and in names.
// Values must follow the field order of ShipShape. A zero span, fin count or pod count leaves that
// part out, and its other values are then not read.
const std::array<ShipShape, kShipCount>& shipShapes() {
    // clang-format off
    static const std::array<ShipShape, kShipCount> shapes{{
        // fuselage w, h, taper, nose | canopy length, height, z | wings span, root and tip chord, sweep, z,
        // dihedral | fins, height | pods, radius, length
        {0.5, 0.3, 0.75, 0.55, 0.5, 0.16, 0.05, 1.2, 0.9, 0.3, 0.45, -0.3, 0.05, 1, 0.35, 0, 0, 0},  // arrow
        {0.62, 0.34, 0.9, 0.35, 0.4, 0.18, -0.05, 1.22, 0.55, 0.45, 0.1, -0.35, 0, 2, 0.28, 2, 0.12, 0.8},  // hammer
        {0.44, 0.26, 0.6, 0.7, 0.45, 0.14, 0, 1.2, 1.3, 0.15, 0.75, -0.15, 0, 1, 0.42, 0, 0, 0},  // delta
        {0.48, 0.3, 0.7, 0.5, 0.55, 0.17, 0.05, 1.18, 0.6, 0.35, -0.35, -0.45, 0.08, 2, 0.25, 1, 0.14, 0.9},  // reverse
        {0.46, 0.28, 0.7, 0.5, 0.4, 0.15, 0.1, 1.24, 0.7, 0.3, 0.3, -0.2, 0.22, 1, 0.3, 2, 0.1, 0.7},  // gull
        {0.8, 0.42, 0.92, 0.25, 0.6, 0.18, 0, 0, 0, 0, 0, 0, 0, 2, 0.22, 2, 0.11, 1},  // hauler
        {0.34, 0.24, 0.7, 0.85, 0.35, 0.12, -0.15, 1.16, 0.5, 0.2, 0.2, -0.55, -0.04, 1, 0.45, 1, 0.12, 0.6},  // needle
        {0.36, 0.24, 0.8, 0.45, 0.45, 0.14, -0.1, 0.9, 0.4, 0.3, 0.05, -0.4, 0, 0, 0, 2, 0.2, 1.3},  // pod racer
        {0.5, 0.28, 0.65, 0.6, 0.5, 0.15, 0, 1.26, 0.95, 0.25, 0.55, -0.1, -0.06, 2, 0.3, 0, 0, 0},  // crescent
        {0.58, 0.36, 0.85, 0.4, 0.5, 0.2, -0.05, 1.2, 0.45, 0.45, 0, 0.2, 0, 1, 0.25, 1, 0.16, 1.1},  // cargo
        {0.52, 0.18, 0.55, 0.45, 0.4, 0.12, 0.1, 1.25, 1.4, 0.4, 0.5, -0.2, 0.03, 0, 0, 0, 0, 0},  // manta
        {0.44, 0.3, 0.7, 0.55, 0.55, 0.16, 0, 1.18, 0.65, 0.22, 0.35, -0.5, 0.1, 2, 0.35, 2, 0.09, 0.6},  // interceptor
        {0.6, 0.36, 0.75, 0.5, 0.7, 0.2, -0.1, 1.22, 0.85, 0.35, 0.35, -0.35, 0.06, 1, 0.45, 2, 0.13, 0.9},  // flagship
    }};
    // clang-format on
    return shapes;
}

// The parts are appended as separate closed solids that overlap; nothing is merged or cut where
// they meet.
std::shared_ptr<Mesh> buildShipMesh(const ShipShape& shape, std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    addFuselage(*mesh, shape);
    addCockpit(*mesh, shape);
    addWings(*mesh, shape);
    addFins(*mesh, shape);
    addPods(*mesh, shape);
    return mesh;
}

std::shared_ptr<Mesh> outlineShell(const Mesh& mesh, float thickness, std::string name) {
    // Positions a hair apart are the same corner: solids meet at shared corners.
    const auto key = [](Vec3 p) {
        // Rounding to steps of 0.0005 absorbs float noise: 0.4501 and 0.45 both give 900.
        const glm::ivec3 q = glm::ivec3(glm::round(p * 2000.0f));
        return std::to_string(q.x) + "," + std::to_string(q.y) + "," + std::to_string(q.z);
    };
    std::map<std::string, Vec3> normalAt;
    // A face counts once for each of its triangles at the corner. The two opposite faces at the
    // joint of body and nose cancel out here, so they don't pull the outline along the hull.
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) normalAt[key(mesh.positions[i])] += mesh.normals[i];
    auto shell = std::make_shared<Mesh>();
    shell->name = std::move(name);
    // The shell keeps the triangles and flat normals of the source, so positions must be pushed in
    // the same order. Vertices on one corner share one summed normal and move together; moved
    // along their own face normals they would tear the shell open at the edges.
    shell->indices = mesh.indices;
    shell->normals = mesh.normals;
    for (const Vec3& p : mesh.positions) {
        const Vec3 sum = normalAt[key(p)];
        const float length = glm::length(sum);
        // The corner moves by the full thickness along the averaged direction, so faces move out
        // by less: where three square faces weigh equally, 0.06 shifts each by about 0.035. If the
        // normals cancel there is no direction, and the point stays put.
        shell->positions.push_back(length > 1e-6f ? p + sum / length * thickness : p);
    }
    return shell;
}

const std::vector<RunShipMeshes>& runShipMeshes() {
    // Built on the first call and kept until the program ends. Callers share the same Mesh
    // objects, so a change to one shows everywhere.
    static const std::vector<RunShipMeshes> meshes = [] {
        constexpr float kOutline = 0.06f;  // m: a few pixels at the chase camera's distance
        std::vector<RunShipMeshes> built;
        for (int i = 0; i < kShipCount; ++i) {
            const ShipShape& shape = shipShapes()[static_cast<std::size_t>(i)];
            const std::string n = std::to_string(i);
            RunShipMeshes ship;
            ship.hull = std::make_shared<Mesh>();
            ship.hull->name = "ship hull " + n;
            addFuselage(*ship.hull, shape);
            addWings(*ship.hull, shape);
            addPods(*ship.hull, shape);
            ship.trim = std::make_shared<Mesh>();
            ship.trim->name = "ship trim " + n;
            addCockpit(*ship.trim, shape);
            addFins(*ship.trim, shape);
            // Hull and trim together hold the same solids as the whole mesh from shipMeshes. The
            // outline is made from that whole, so corners where hull and trim touch move as one.
            // This call may trigger the building of shipMeshes, which must therefore never call
            // back into this function.
            ship.outline = outlineShell(*shipMeshes()[static_cast<std::size_t>(i)], kOutline, "ship outline " + n);
            built.push_back(std::move(ship));
        }
        return built;
    }();
    return meshes;
}

const std::vector<std::shared_ptr<Mesh>>& shipMeshes() {
    // The list is in the order of shipShapes, so index i is the same ship here, there and in
    // runShipMeshes.
    static const std::vector<std::shared_ptr<Mesh>> meshes = [] {
        std::vector<std::shared_ptr<Mesh>> built;
        for (int i = 0; i < kShipCount; ++i)
            built.push_back(buildShipMesh(shipShapes()[static_cast<std::size_t>(i)], "ship " + std::to_string(i)));
        return built;
    }();
    return meshes;
}

}  // namespace cf::game
