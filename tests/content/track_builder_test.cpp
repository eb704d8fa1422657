// buildTrack in a running headless engine: the objects a level becomes, and that
// their colliders stand where the level says (boxes dropped on them come to rest
// on the right tops).
#include "content/track_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "engine/headless/headless_game.h"
#include "level_text.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"

namespace cf::game {
namespace {

using namespace test;

// The values fill TrackLook by position, so the list has to follow the order of its fields. The
// null entries include the star's look, and without that buildTrack makes no stars. Each call
// makes new materials, so a test must compare with the very look it built with.
TrackLook testLook() {
    const auto material = [](std::string name) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        return m;
    };
    return {material("Track SpaceshipGreen"),
            material("Track SpaceshipBluea"),
            material("Obstacle SpaceshipGreen"),
            material("Obstacle SpaceshipBluea"),
            material("Finish"),
            Mesh::box(),
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr};
}

// Blocks z -5..15 (green, top 0), 19..49 (blue, top 1.5), 49..59 (green, top 1.5); a blue
// obstacle at z 29 (top 2.5), a green one at z 38..40, x 0..2 (top 2); the gate at z 44.
// The finish is listed first to show the build order does not follow the list.
LevelData smallLevel() {
    // levelOf also checks that the text parses, so a mistake in this track shows up as a failure.
    LevelData level =
        levelOf({surface(20, "green"), gap(4),
                 surface(30, "blue",
                         R"("height": 1.5, "obstacles": [{"at": 10, "height": 1}, )"
                         R"({"at": 20, "height": 0.5, "colour": "green", "x": 1, "width": 2, "length": 2}], )" +
                             finishAt(25)),
                 surface(10, "green")},
                R"("start": -5, )");
    // levelOf writes level number 1 into its text. The number is changed afterwards, and the
    // root's name, level3, comes from it.
    level.number = 3;
    // Brings the last piece, the finish, to the front and moves the others back by one. Their
    // order among themselves stays, so the numbers in the surface and obstacle names do too.
    std::rotate(level.pieces.begin(), level.pieces.end() - 1, level.pieces.end());
    return level;
}

struct Drop {
    const char* what;
    Vec3 from;
    float restsAt;  // centre height of a 0.5 m box at rest; below -1 when it falls through
};

const std::vector<Drop> kDrops = {
    {"first block", {0, 6, 5}, 0.25f},        {"into the gap", {0, 6, 17}, -1.0f},
    {"raised blue block", {0, 6, 34}, 1.75f}, {"blue obstacle", {0, 6, 29}, 2.75f},
    {"narrow obstacle", {1, 6, 39}, 2.25f},   {"beside the narrow obstacle", {-1, 6, 39}, 1.75f},
    {"last block", {0, 6, 54}, 1.75f},
};

class TrackBuilderTest : public ::testing::Test {
protected:
    // The scene's builder runs when the scene loads, not when it is registered, and it is what
    // sets `root`. It reads `level` and `look` through `this`, which is why they are members and
    // not locals of SetUp.
    void SetUp() override {
        game.engine().scenes().registerScene("track", 0, [this](Scene& scene) {
            GameObject& tracks = scene.createObject("tracks");
            root = &buildTrack(scene, &tracks, level, look);
            for (std::size_t i = 0; i < kDrops.size(); ++i) {
                GameObject& probe = scene.createObject("probe " + std::to_string(i));
                probe.transform().setPosition(kDrops[i].from);
                // The body makes the probe fall. Track pieces have none, so they stay where they
                // were built.
                probe.addComponent<RigidBody>();
                probe.addComponent<BoxCollider>()->size = Vec3(0.5f);
            }
        });
        game.engine().scenes().loadScene("track");
        game.step();
    }

    HeadlessGame game;
    LevelData level = smallLevel();
    TrackLook look = testLook();
    GameObject* root = nullptr;
};

// The level lists its finish first, yet the children must come as surfaces, obstacles and then the
// finish, with numbering from 1 for each kind.
TEST_F(TrackBuilderTest, MakesOneStaticDrawnBoxPerPieceSurfacesFirst) {
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "level3");
    EXPECT_EQ(root->parent()->name(), "tracks");
    EXPECT_TRUE(root->activeSelf());

    struct Expected {
        std::string name, tag;
        std::shared_ptr<Material> material;
        Vec3 position, scale;
    };
    const std::vector<Expected> expected = {
        {"surface 1", "surface", look.builtGreen, {0, -0.5f, 5}, {4, 1, 20}},
        {"surface 2", "surface", look.builtBlue, {0, 1, 34}, {4, 1, 30}},
        {"surface 3", "surface", look.builtGreen, {0, 1, 54}, {4, 1, 10}},
        {"obstacle 1", "destroysip", look.obstacleBlue, {0, 2, 29}, {4, 1, 1}},
        {"obstacle 2", "destroysip", look.obstacleGreen, {1, 1.75f, 39}, {2, 0.5f, 2}},
        {"finish", "Finish", look.finish, {0, 3.5f, 44}, {4, 4, 1}},
    };
    const auto& children = root->transform().children();
    // The loop indexes the children, so a wrong count has to stop the test here.
    ASSERT_EQ(children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        GameObject& piece = children[i]->gameObject();
        EXPECT_EQ(piece.name(), e.name);
        EXPECT_EQ(piece.tag(), e.tag);
        EXPECT_EQ(piece.transform().localPosition(), e.position);
        EXPECT_EQ(piece.transform().localScale(), e.scale);
        EXPECT_EQ(piece.getComponent<RigidBody>(), nullptr);
        const auto* collider = piece.getComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        // The collider stays a unit cube and the object's scale gives it its size. A collider
        // sized to the piece as well would be scaled twice: a 4 m width would become 16 m.
        EXPECT_EQ(collider->size, Vec3(1.0f));
        EXPECT_EQ(collider->center, Vec3(0.0f));
        const auto* renderer = piece.getComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->mesh, look.block);
        // Compares pointers, so the piece must use the look's own material and not an equal copy.
        EXPECT_EQ(renderer->sharedMaterial(), e.material);
    }

    // Checks that the scene's lookup by tag finds each piece, beyond the tag being set on the
    // object.
    const auto names = [&](std::string_view tag) {
        std::vector<std::string> found;
        for (GameObject* object : game.engine().scenes().findObjectsWithTag(tag)) found.push_back(object->name());
        return found;
    };
    EXPECT_EQ(names("surface"), (std::vector<std::string>{"surface 1", "surface 2", "surface 3"}));
    EXPECT_EQ(names("destroysip"), (std::vector<std::string>{"obstacle 1", "obstacle 2"}));
    EXPECT_EQ(names("Finish"), (std::vector<std::string>{"finish"}));
    // One collider for each of the 6 pieces and 7 probes, 13 in all; an extra one on the root or a
    // piece would show.
    EXPECT_EQ(game.engine().physics().colliderCount(), expected.size() + kDrops.size());
}

TEST_F(TrackBuilderTest, CollidersStandWhereThePiecesAre) {
    game.step(150);  // 2.5 s: every probe has landed or fallen through
    for (std::size_t i = 0; i < kDrops.size(); ++i) {
        SCOPED_TRACE(kDrops[i].what);
        GameObject* probe = game.engine().scenes().activeScene()->find("probe " + std::to_string(i));
        ASSERT_NE(probe, nullptr);
        const float y = probe->transform().position().y;
        // Heights below -0.5 in the table mark a fall, as the lowest resting height is 0.25. Such
        // a probe only has to be below -1, the underside of the first block, since it keeps
        // falling.
        if (kDrops[i].restsAt < -0.5f)
            EXPECT_LT(y, kDrops[i].restsAt);
        else
            EXPECT_NEAR(y, kDrops[i].restsAt, 0.03f);
    }
}

// Builds all levels side by side in one scene, as tracks that overlap in space, and leaves only
// the first active.
TEST(TrackBuilder, BuildsEveryBuiltInLevelAndOnlyTheActiveTrackCollides) {
    HeadlessGame game;
    const auto& levels = builtInLevels();
    ASSERT_FALSE(levels.empty());
    const TrackLook look = testLook();
    std::vector<GameObject*> roots;
    game.engine().scenes().registerScene("all", 0, [&](Scene& scene) {
        GameObject& tracks = scene.createObject("tracks");
        for (const LevelData& level : levels) roots.push_back(&buildTrack(scene, &tracks, level, look));
        for (std::size_t i = 1; i < roots.size(); ++i) roots[i]->setActive(false);
    });
    game.engine().scenes().loadScene("all");
    game.step();
    // Also fails when the builder did not run or ran twice, before the roots are indexed.
    ASSERT_EQ(roots.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(roots[i]->name(), "level" + std::to_string(levels[i].number));
        EXPECT_EQ(roots[i]->transform().children().size(), levels[i].pieces.size()) << "no star look, no stars";
    }
    // The other tracks still exist with all their children, but their colliders must not count
    // while their roots are inactive.
    EXPECT_EQ(game.engine().physics().colliderCount(), levels.front().pieces.size());
}

// With a star look the stars are there, after the finish: triggers at their places.
TEST(TrackBuilder, BuildsTheStarsAsTriggersWithTheirLook) {
    HeadlessGame game;
    // Index 2 is the third built-in level; at() throws if there are fewer.
    const LevelData& level = builtInLevels().at(2);
    TrackLook look = testLook();
    // Setting the star's material and mesh is what turns stars on; the other tests leave both null
    // and get none.
    look.star = std::make_shared<Material>();
    look.star->name = "Star";
    look.starMesh = Mesh::box();
    GameObject* root = nullptr;
    game.engine().scenes().registerScene("one", 0,
                                         [&](Scene& scene) { root = &buildTrack(scene, nullptr, level, look); });
    game.engine().scenes().loadScene("one");
    game.step();
    ASSERT_TRUE(root);
    // Stars are children of the same root as the pieces, one object each.
    ASSERT_EQ(root->transform().children().size(), level.pieces.size() + level.stars.size());
    for (std::size_t i = 0; i < level.stars.size(); ++i) {
        const GameObject* star = root->findChild("star " + std::to_string(i + 1));
        ASSERT_TRUE(star);
        EXPECT_TRUE(star->compareTag("star"));
        // The root has no parent here, so the world position can be compared directly with the
        // place in the level.
        EXPECT_EQ(star->transform().position(), level.stars[i]);
        ASSERT_TRUE(star->getComponent<BoxCollider>());
        EXPECT_TRUE(star->getComponent<BoxCollider>()->isTrigger);
        // The visible part is a child of its own, apart from the object that carries the tag and
        // the trigger.
        EXPECT_TRUE(star->findChild("star look"));
    }
}

}  // namespace
}  // namespace cf::game
