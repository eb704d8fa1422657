// The keep-alive object: nothing in "Mainmenu", the first copy elsewhere survives
// every later load, later copies destroy themselves before their first frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_game.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "services/DoNotDestroyOnLoad.h"
#include "state/game_session.h"

namespace cf::game::test {
namespace {

// Counts first frames of the object it sits on.
struct FirstFrames : Component {
    // Held through a shared pointer so the fixture can still read the count after the component
    // and its object are gone.
    std::shared_ptr<int> count = std::make_shared<int>(0);
    void onFirstFrame() override { ++*count; }
};

// Both scenes share one builder, so each load appends one entry to both vectors at the same index.
// The test loads 0, 1, 1, 0, which makes keeper 0 the first menu's, 1 and 2 the level's, and 3 the
// second menu's.
struct KeepAliveTest : ::testing::Test {
    HeadlessGame game;
    CapturedLog log{game.engine().log()};
    std::vector<std::shared_ptr<int>> firstFrames;  // one per keeper built, in build order
    // Weak, so that this record does not itself keep a keeper alive and hide its destruction.
    std::vector<std::weak_ptr<GameObject>> keepers;

    KeepAliveTest() {
        startGameSession(game.engine().runtime());
        auto builder = [this](Scene& scene) {
            GameObject& keeper = scene.createObject("keeper");
            keeper.addComponent<DoNotDestroyOnLoad>();
            firstFrames.push_back(keeper.addComponent<FirstFrames>()->count);
            keepers.push_back(keeper.shared());
            scene.createObject("scenery");
        };
        SceneManager& scenes = game.engine().scenes();
        scenes.registerScene("Mainmenu", 0, builder);
        scenes.registerScene("Gameplay", 1, builder);
    }

    void load(int index) {
        game.engine().scenes().loadScene(index);
        game.step(2);
    }
    GameSession& session() { return cf::game::session(game.engine().runtime()); }
    // Null once nothing owns that keeper any more; at() throws if fewer than i + 1 have been
    // built.
    std::shared_ptr<GameObject> keeper(std::size_t i) { return keepers.at(i).lock(); }
};

TEST_F(KeepAliveTest, OneCopyOutsideTheMenuSurvivesEveryLoad) {
    load(0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"return", ""}));
    EXPECT_FALSE(session().instanceRef);

    log.clear();
    load(1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"if null then :"}));
    ASSERT_TRUE(keeper(1));
    EXPECT_TRUE(game.engine().scenes().isKeptAlive(*keeper(1)));
    EXPECT_EQ(&session().instanceRef->gameObject(), keeper(1).get());
    EXPECT_FALSE(keeper(0)) << "the menu's copy died with the menu";

    log.clear();
    load(1);  // a restart of the level
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Destroy IT"}));
    // Accepts either outcome: the object already freed, or still owned somewhere but marked
    // destroyed.
    EXPECT_FALSE(keeper(2) && !keeper(2)->isDestroyed());
    EXPECT_EQ(*firstFrames[2], 0) << "destroyed before any first frame";
    // Still 1 after the second load: surviving a load does not give the keeper another first
    // frame.
    EXPECT_EQ(*firstFrames[1], 1);

    log.clear();
    load(0);
    // The second line follows the session's reference: empty on the first menu load, when none was
    // set, and naming the surviving keeper here.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"return", "keeper (DoNotDestroyOnLoad)"}));
    ASSERT_TRUE(keeper(1));
    EXPECT_FALSE(keeper(1)->isDestroyed());
    EXPECT_EQ(session().instanceRef->gameObject().name(), "keeper");
    // Every copy is named "keeper", so only the address proves that the reference did not move to
    // the menu's new copy.
    EXPECT_EQ(&session().instanceRef->gameObject(), keeper(1).get());
    EXPECT_TRUE(keeper(3)) << "the menu's copy lives with the menu";
    EXPECT_FALSE(game.engine().scenes().isKeptAlive(*keeper(3)));
}

}  // namespace
}  // namespace cf::game::test
