// The three worlds in the run: each ten levels' sky, props, title and scenery, and
// scenery that only decorates: nothing touches it, nothing moves it, it stands
// clear of the track and lines the whole of it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/level_data.h"
#include "gameplay/rotationscript.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "scenes/gameplay_tuning.h"
#include "scenes/run_worlds.h"
#include "scenes/scene_fixture.h"
#include "scenes/world_scenery.h"

namespace cf::game::test::worlds {
namespace {

TEST(RunWorlds, TenLevelsEachInOrder) {
    const struct { int level, world; } cases[] = {{1, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {30, 2}, {0, 0}, {31, 2}};
    for (const auto& c : cases) EXPECT_EQ(look::worldIndex(c.level), c.world) << "level " << c.level;
    std::set<std::string> names;
    for (const look::RunWorld& w : look::kWorlds) names.insert(w.name);
    EXPECT_EQ(names.size(), look::kWorlds.size());
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct WorldSceneTest : SceneTest {
    // The flown track's first and last metre along z.
    std::pair<float, float> trackSpan(int level) {
        for (const LevelData& data : builtInLevels())
            if (data.number == level) {
                float start = 0.0f;
                for (const TrackPiece& p : data.pieces) start = std::min(start, p.center.z - 0.5f * p.size.z);
                return {start, data.finishZ};
            }
        ADD_FAILURE() << "no level " << level;
        return {0.0f, 0.0f};
    }
};

TEST_F(WorldSceneTest, EachWorldHasItsSkyPropsTitleAndScenery) {
    std::set<std::string> nearMeshes;
    for (const int level : {1, 10, 11, 20, 21, 30}) {
        SCOPED_TRACE("level " + std::to_string(level));
        installGame(engine().runtime());
        startRun(level);
        const look::RunWorld& world = look::runWorld(level);

        const Camera* camera = object("Main Camera").getComponent<Camera>();
        EXPECT_EQ(Vec3(camera->clearColor), Vec3(world.horizon));
        EXPECT_TRUE(camera->skyClouds == world.clouds);
        EXPECT_EQ(Vec3(object("planet 0").getComponent<MeshRenderer>()->sharedMaterial()->color),
                  Vec3(world.props.planet.color));
        GameObject& title = object("worldtitle");
        EXPECT_EQ(title.getComponent<Label>()->text, upper(world.name));
        EXPECT_EQ(title.transform().parent(), &object("leveltitle").transform()) << "shown and hidden with the level's";

        const auto [start, finish] = trackSpan(level);
        std::vector<float> nearZ;
        int overTrack = 0;  // edges of the pieces that span the track, where they cross x = 0
        for (const Transform* child : object("Scenery").transform().children()) {
            const GameObject& piece = child->gameObject();
            SCOPED_TRACE(piece.name());
            EXPECT_EQ(piece.getComponent<BoxCollider>(), nullptr);
            EXPECT_EQ(piece.getComponent<RigidBody>(), nullptr);
            EXPECT_EQ(piece.getComponent<rotationscript>(), nullptr) << "scenery stands still";
            for (const char* tag : {"surface", "destroysip", "Finish", "star"}) EXPECT_FALSE(piece.compareTag(tag));
            const MeshRenderer* renderer = piece.getComponent<MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->mesh && renderer->sharedMaterial());
            EXPECT_GT(renderer->sharedMaterial()->emission, 0.0f);  // seen against the dark sky
            const Vec3 at = piece.transform().position();
            if (piece.name().starts_with("trim rail")) {
                EXPECT_GT(std::abs(at.x), 0.5f * kTrackWidth);
                EXPECT_LT(at.y, kMinTrackHeight - kBlockThickness) << "under the lowest block";
            } else if (piece.name().starts_with("scenery far")) {
                // Over the track (arches, hoops) a piece clears the chase camera's
                // highest place: the ship pushed down from the ceiling, the camera
                // its offset above; under it, the lowest block's underside.
                // Checked where the piece's edges cross the camera's line, x = 0.
                const Mat4 toWorld = piece.transform().localToWorld();
                const Mesh& mesh = *renderer->mesh;
                const auto world = [&](std::uint32_t i) { return Vec3(toWorld * Vec4(mesh.positions[i], 1.0f)); };
                for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
                    for (int e = 0; e < 3; ++e) {
                        const Vec3 a = world(mesh.indices[t + static_cast<std::size_t>(e)]);
                        const Vec3 b = world(mesh.indices[t + static_cast<std::size_t>((e + 1) % 3)]);
                        if ((a.x > 0.0f) == (b.x > 0.0f)) continue;
                        const float y = a.y + (b.y - a.y) * (0.0f - a.x) / (b.x - a.x);
                        ++overTrack;
                        EXPECT_TRUE(y > tuning::kCeiling + tuning::kCameraOffset.y + 0.3f ||
                                    y < kMinTrackHeight - kBlockThickness)
                            << "an edge crosses the camera's line at " << y << " m";
                    }
            } else if (piece.name().starts_with("scenery near")) {
                EXPECT_GE(std::abs(at.x), 0.5f * kTrackWidth + 3.0f) << "clear of the track";
                nearMeshes.insert(renderer->mesh->name + " " + std::to_string(look::worldIndex(level)));
                nearZ.push_back(at.z);
            }
        }
        if (world.scenery != look::SceneryKind::Pylons) {
            EXPECT_GT(overTrack, 0) << "arches and hoops span the track";
        }
        // Pieces pass all along the track, one every kSceneryStep.
        ASSERT_FALSE(nearZ.empty());
        std::sort(nearZ.begin(), nearZ.end());
        EXPECT_LE(nearZ.front() - start, kSceneryStep);
        EXPECT_GE(nearZ.back(), finish);
        for (std::size_t i = 1; i < nearZ.size(); ++i) EXPECT_LE(nearZ[i] - nearZ[i - 1], kSceneryStep + 1e-3f);
    }
    // One kind of piece per world, each world its own.
    std::set<std::string> kinds;
    for (const std::string& m : nearMeshes) kinds.insert(m.substr(0, m.rfind(' ')));
    EXPECT_EQ(nearMeshes.size(), 3u);
    EXPECT_EQ(kinds.size(), 3u);
}

// The scenery is static: with the run live, no piece moves from one frame to the next.
TEST_F(WorldSceneTest, SceneryStandsStillWhileTheShipFlies) {
    startRun(22);
    untilLive();
    std::vector<Vec3> before;
    for (const Transform* child : object("Scenery").transform().children()) before.push_back(child->position());
    game.step(30);
    std::size_t i = 0;
    for (const Transform* child : object("Scenery").transform().children()) EXPECT_EQ(child->position(), before[i++]);
}

}  // namespace
}  // namespace cf::game::test::worlds
