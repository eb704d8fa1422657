// Background loads asked for twice: a scene already loading is joined, not loaded
// again, so a doubled launch builds and enters its scene once.
#include <algorithm>

#include "core_fixture.h"
#include "platform/scene_manager.h"

namespace cf::test {
namespace {

TEST_F(CoreTest, AskingAgainForASceneStillLoadingJoinsThatLoad) {
    int builds = 0;
    engine.scenes().registerScene("Gameplay", 1, [&](Scene& s) {
        ++builds;
        probeOn(s.createObject("run"));
    });
    engine.scenes().registerScene("Shop", 2, [](Scene& s) { s.createObject("shop"); });
    start("Mainmenu", 0, [](Scene& s) { s.createObject("menu"); });

    auto first = engine.scenes().loadSceneAsync(1);
    first->setAllowActivation(false);
    frames(1);  // built and held at 0.9
    auto second = engine.scenes().loadSceneAsync(1);
    EXPECT_EQ(second, first);
    EXPECT_NE(engine.scenes().loadSceneAsync(2), first) << "another scene is a load of its own";
    second->setAllowActivation(true);
    frames(1);
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(engine.scenes().activeSceneName(), "Gameplay");
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "run:enabled"), 1);

    // Once entered, a new request is a new load: the restart of a run builds it again.
    frames(3);  // the Shop load queued behind runs through
    ASSERT_EQ(engine.scenes().activeSceneName(), "Shop");
    auto restart = engine.scenes().loadSceneAsync(1);
    EXPECT_NE(restart, first);
    frames(2);
    EXPECT_TRUE(restart->isDone());
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(engine.scenes().hasPendingLoad());
}

}  // namespace
}  // namespace cf::test
