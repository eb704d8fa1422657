// The sky props: closed, outward-facing meshes, and in the run, turning props
// that nothing collides with and the run never reacts to, well clear of the track.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/rotationscript.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "scenes/props.h"
#include "scenes/scene_fixture.h"

namespace cf::game::test {
namespace {

struct MeshCase {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    // A point inside the solid nearest to `p`: each face must look away from it.
    Vec3 (*insideNear)(Vec3 p);
};

const MeshCase kMeshes[] = {
    {"planet", makePlanetMesh(9.0f), [](Vec3) { return Vec3{0.0f}; }},
    {"asteroid", makeAsteroidMesh(1.6f, 17u), [](Vec3) { return Vec3{0.0f}; }},
    // The ring's inside is its centre circle of radius 15 in the x-z plane.
    {"ring", makeRingMesh(15.0f, 0.8f),
     [](Vec3 p) {
         return 15.0f * glm::normalize(Vec3{p.x, 0.0f, p.z});
     }},
};

TEST(PropMeshTest, TrianglesAreWholeFlatAndFaceOutwards) {
    for (const MeshCase& c : kMeshes) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        ASSERT_EQ(m.positions.size(), m.normals.size());
        ASSERT_GT(m.indices.size(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_LT(*std::max_element(m.indices.begin(), m.indices.end()), m.positions.size());
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                       c2 = m.positions[m.indices[i + 2]];
            const Vec3 n = m.normals[m.indices[i]];
            const Vec3 centre = (a + b + c2) / 3.0f;
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            // Counter-clockwise seen from outside, as the renderer culls.
            EXPECT_GT(glm::dot(glm::cross(b - a, c2 - a), n), 0.0f) << "triangle " << i / 3;
            EXPECT_GT(glm::dot(n, centre - c.insideNear(centre)), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(PropMeshTest, PlanetIsRoundAndRocksAreLumpyButRepeatable) {
    const auto planet = makePlanetMesh(9.0f);  // held: a range over a temporary's member would dangle
    for (const Vec3& p : planet->positions) EXPECT_NEAR(glm::length(p), 9.0f, 1e-4f);
    const auto rock = makeAsteroidMesh(1.6f, 17u);
    EXPECT_EQ(makeAsteroidMesh(1.6f, 17u)->positions, rock->positions);
    EXPECT_NE(makeAsteroidMesh(1.6f, 18u)->positions, rock->positions);
    const auto [shortest, longest] = std::minmax_element(
        rock->positions.begin(), rock->positions.end(), [](Vec3 a, Vec3 b) { return glm::length(a) < glm::length(b); });
    EXPECT_GT(glm::length(*longest) - glm::length(*shortest), 0.3f);
}

void collect(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const Transform* child : object.transform().children()) collect(child->gameObject(), out);
}

TEST_F(SceneTest, RunHasTurningPropsThatTheShipCannotTouch) {
    startRun(2);
    std::vector<GameObject*> props;
    collect(object("Props"), props);

    int turning = 0, drawn = 0;
    for (GameObject* p : props) {
        SCOPED_TRACE(p->name());
        EXPECT_EQ(p->getComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(p->getComponent<RigidBody>(), nullptr);
        for (const char* tag : {"surface", "destroysip", "Finish"}) EXPECT_FALSE(p->compareTag(tag));
        if (auto* motion = p->getComponent<rotationscript>(); motion && motion->isRotate) ++turning;
        if (auto* renderer = p->getComponent<MeshRenderer>()) {
            ++drawn;
            EXPECT_GT(renderer->sharedMaterial()->emission, 0.0f);  // visible against the dark sky
            const Vec3 at = p->transform().position();
            EXPECT_GE(std::abs(at.x), 40.0f) << "too near the track";
            EXPECT_GE(at.y, 10.0f);
        }
    }
    // A cluster every 150 m past the longest track (about 1300 m).
    EXPECT_GE(turning, 9 * 5);
    EXPECT_GE(drawn, 9 * 5);

    GameObject& planet = object("planet 0");
    const Quat before = planet.transform().localRotation();
    game.step(60);
    EXPECT_FALSE(sameRotation(planet.transform().localRotation(), before)) << "the props do not turn";
}

TEST_F(SceneTest, SwipeInTheRunIsLoggedOnly) {
    startRun(2);
    log.clear();
    driver.drag({300, 400}, {700, 400}, 5);  // 0.1 s of wall clock
    EXPECT_TRUE(log.contains("right"));
    EXPECT_FALSE(log.contains("left"));
}

}  // namespace
}  // namespace cf::game::test
