// The procedural ships: well-formed flat-shaded closed solids of the right size,
// nose forward, and no two alike.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "content/ship_meshes.h"

namespace cf::game {
namespace {

struct Bounds {
    Vec3 min{1e9f};
    Vec3 max{-1e9f};
    Vec3 size() const { return max - min; }
};

Bounds boundsOf(const Mesh& mesh) {
    Bounds b;
    for (const Vec3& p : mesh.positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// Indices in range, one normal per vertex, and each triangle's three normals the
// unit face normal its counter-clockwise winding gives.
void expectFlatShadedTriangles(const Mesh& mesh) {
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_FALSE(mesh.indices.empty());
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        for (const std::uint32_t v : i) ASSERT_LT(v, mesh.positions.size());
        const Vec3 face = glm::normalize(
            glm::cross(mesh.positions[i[1]] - mesh.positions[i[0]], mesh.positions[i[2]] - mesh.positions[i[0]]));
        for (const std::uint32_t v : i) EXPECT_LT(glm::length(mesh.normals[v] - face), 1e-4f) << "triangle " << t / 3;
    }
}

// Every edge walked one way is walked back the other way by another triangle: the
// surface is closed and consistently wound (also for overlapping solids).
void expectClosedSurface(const Mesh& mesh) {
    using Key = std::tuple<long, long, long>;
    const auto key = [](Vec3 p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const Vec3 a = mesh.positions[mesh.indices[t + e]];
            const Vec3 b = mesh.positions[mesh.indices[t + (e + 1) % 3]];
            ++edges[{key(a), key(b)}];
        }
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) ++unmatched;
    }
    EXPECT_EQ(unmatched, 0);
}

// Positive when the faces point outwards (divergence theorem), in m^3.
float signedVolume(const Mesh& mesh) {
    float volume = 0.0f;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
        volume += glm::dot(mesh.positions[mesh.indices[t]],
                           glm::cross(mesh.positions[mesh.indices[t + 1]], mesh.positions[mesh.indices[t + 2]])) /
                  6.0f;
    return volume;
}

TEST(ShipMeshes, ThirteenClosedFlatShadedShipsOfTheSameFootprintNoseForward) {
    const auto& ships = shipMeshes();
    ASSERT_EQ(ships.size(), 13u);
    for (std::size_t i = 0; i < ships.size(); ++i) {
        SCOPED_TRACE("ship " + std::to_string(i));
        const Mesh& mesh = *ships[i];
        EXPECT_EQ(mesh.name, "ship " + std::to_string(i));
        expectFlatShadedTriangles(mesh);
        expectClosedSurface(mesh);
        EXPECT_GT(signedVolume(mesh), 0.02f);
        const Bounds b = boundsOf(mesh);
        EXPECT_NEAR(b.size().x, 1.2f, 0.1f);
        EXPECT_NEAR(b.size().z, 2.0f, 0.05f);
        EXPECT_LT(b.size().y, 1.0f);
        EXPECT_NEAR(b.min.x, -b.max.x, 1e-4f) << "mirror-symmetric";
        // The frontmost point is the nose tip on the centre line.
        for (const Vec3& p : mesh.positions) {
            if (p.z > b.max.z - 1e-4f) {
                EXPECT_LT(std::abs(p.x), 0.05f);
            }
        }
    }
}

TEST(ShipMeshes, NoTwoShipsShareAShape) {
    const auto& ships = shipMeshes();
    for (std::size_t a = 0; a < ships.size(); ++a)
        for (std::size_t b = a + 1; b < ships.size(); ++b) {
            const Bounds ba = boundsOf(*ships[a]);
            const Bounds bb = boundsOf(*ships[b]);
            const bool differentParts = ships[a]->indices.size() != ships[b]->indices.size();
            const float volumeGap = std::abs(signedVolume(*ships[a]) - signedVolume(*ships[b]));
            const float boundsGap = glm::length(ba.size() - bb.size());
            // Different parts, or at least 10 litres or 5 cm of outline apart.
            EXPECT_TRUE(differentParts || volumeGap > 0.01f || boundsGap > 0.05f) << a << " and " << b;
        }
}

TEST(ShipMeshSolids, BoxWedgeAndPrismAreClosedAndFaceOutwards) {
    const struct {
        const char* name;
        void (*build)(Mesh&);
        std::size_t triangles;
        float volume;  // m^3
    } cases[] = {
        {"box",
         [](Mesh& m) {
             addBox(m, {1.0f, 2.0f, 3.0f}, {2.0f, 1.0f, 0.5f});
         },
         12, 1.0f},
        // The front face and the halves of the sides at the sharp edge vanish.
        {"wedge to an edge",
         [](Mesh& m) {
             addWedge(m, {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, 0.0f);
         },
         8, 3.0f},
        {"sloped wedge",
         [](Mesh& m) {
             addWedge(m, {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 2.0f}, 1.0f);
         },
         12, 3.0f},
        {"octagonal prism",
         [](Mesh& m) {
             addPrism(m, {0.0f, 1.0f, 0.0f}, 1.0f, 2.0f, 8);
         },
         32, 2.0f * 2.0f * std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        c.build(mesh);
        EXPECT_EQ(mesh.indices.size(), c.triangles * 3);
        expectFlatShadedTriangles(mesh);
        expectClosedSurface(mesh);
        EXPECT_NEAR(signedVolume(mesh), c.volume, 1e-3f);
    }
}

}  // namespace
}  // namespace cf::game
