// Share to unlock: which shares earn the reward, what the reward unlocks, and how
// the share-time counter grows with game time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_game.h"
#include "menu/_MENU.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "rewards/sharemanager.h"
#include "services/scripted_native.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {
namespace {

using cf::test::ScriptedNative;

// The scripted native comes back through the reference while the options take what `parts` makes
// of the shared owner. The local owner ends with this call, so the raw pointer is good only while
// those parts live on in the game.
HeadlessOptions withNative(ScriptedNative*& native) {
    auto owned = std::make_shared<ScriptedNative>();
    native = owned.get();
    HeadlessOptions options;
    options.native = ScriptedNative::parts(owned);
    return options;
}

struct ShareTest : ::testing::Test {
    // Must stay declared before `game`: members are initialised in declaration order, and building
    // `game` writes this pointer. Declared later, its own nullptr initialiser would wipe it out
    // again.
    ScriptedNative* native = nullptr;
    HeadlessGame game{withNative(native)};
    CapturedLog log{game.engine().log()};

    ShareTest() {
        // The session has to be started before the next line puts a script into it.
        startGameSession(game.engine().runtime());
        session().script = std::make_shared<_MENU>();  // the menu whose shown ship a share unlocks
    }

    // A scene with `count` sharemanagers, loaded and past their first frame.
    std::vector<sharemanager*> openScene(int count) {
        // The count is part of the name, so scenes of one and two managers are registered apart,
        // while a second call with the same count reuses the registered scene and loads it afresh.
        const std::string name = "Sharing" + std::to_string(count);
        if (!game.engine().scenes().hasScene(name)) registerScene(name, count);
        game.engine().scenes().loadScene(name);
        game.step(1);
        std::vector<sharemanager*> managers;
        for (int i = 0; i < count; ++i) {
            // The lookup is not checked for null: the names share0, share1 and so on must match
            // those given in registerScene.
            managers.push_back(
                game.engine().scenes().activeScene()->find("share" + std::to_string(i))->getComponent<sharemanager>());
        }
        return managers;
    }
    void registerScene(const std::string& name, int count) {
        // `count` is captured by value because the builder can run after this call has returned,
        // when its parameters are gone.
        game.engine().scenes().registerScene(name, 4 + count, [count](Scene& scene) {
            for (int i = 0; i < count; ++i) {
                auto manager = scene.createObject("share" + std::to_string(i)).addComponent<sharemanager>();
                manager->_shareMessage = "Fly with me";
                manager->_URL = "https://example.org/colourflight";
            }
        });
    }
    KeyValueStore& store() { return game.engine().store(); }
    // The qualified name is needed: a plain `session(...)` would find this member, which takes no
    // argument, and not compile.
    GameSession& session() { return cf::game::session(game.engine().runtime()); }
};

// Each case sets up session and store, opens a share, closes it and compares log, reward flag,
// ship state and store. A counter of 0.3 is too early and 0.5 is late enough, so the limit lies
// between them.
TEST_F(ShareTest, TheCounterAtTheCloseDecidesAndTheShownLockedShipIsUnlocked) {
    const std::vector<std::string> counted = {"Finished Share Result = CLOSED"};
    struct Case {
        const char* name;
        float counter;
        // The early case starts with true and expects false, which shows that a close without
        // reward clears the flag instead of leaving it.
        bool rewardedBefore;
        const char* shownState;  // of ship 3, the one the menu shows
        bool rewarded;
        const char* stateAfter;
        std::vector<std::string> lines;
    };
    // All late cases earn the reward, but only a ship in state "yes" changes, to "no". Ships at
    // "no" or "clear" keep their state, and the log then stops after three lines.
    const std::vector<Case> cases = {
        {"early",
         0.3f,
         true,
         "yes",
         false,
         "yes",
         {"counterforb 0.3", "Finished Share Result = CLOSED", "your reward is failedFalse"}},
        {"late, locked",
         0.5f,
         false,
         "yes",
         true,
         "no",
         {"counterforb 0.5", "Finished Share Result = CLOSED", "your reward is trueTrue",
          "your reward is successfully doneTrue", "indexshipnumber : 3", "no"}},
        {"late, unlocked",
         0.5f,
         false,
         "no",
         true,
         "no",
         {"counterforb 0.5", "Finished Share Result = CLOSED", "your reward is trueTrue"}},
        {"late, cleared",
         0.5f,
         false,
         "clear",
         true,
         "clear",
         {"counterforb 0.5", "Finished Share Result = CLOSED", "your reward is trueTrue"}},
    };
    sharemanager* manager = openScene(1).front();
    // Makes "ship3locked" the key that the unlock works on.
    session().script->indexShips = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One game serves all cases, so keys saved by the case before would otherwise upset the
        // store checks below.
        store().deleteAll();
        session().common.shipDictionary = commonfunction::initialShipDictionary();
        // Ship 3 starts at "yes", so only other states need a change. That change is expected in
        // the store too, even when the close unlocks nothing.
        if (std::string(c.shownState) != "yes") session().common.changeShipDictionary("ship3locked", c.shownState);
        session().rewarded = c.rewardedBefore;
        // No frame is stepped between here and the close, so the counter is still exactly this
        // value when it is judged.
        session().counterforfb = c.counter;

        manager->mainShare();
        // Drops whatever opening the share logged; the expected lines cover the close alone.
        log.clear();
        ASSERT_TRUE(native->closeShare());

        EXPECT_EQ(log.lines(), c.lines);
        EXPECT_EQ(session().rewarded, c.rewarded);
        EXPECT_EQ(session().common.getShipDictionaryData("ship3locked"), c.stateAfter);
        // Only the "late, locked" case expects six lines; the others expect three.
        const bool unlockedNow = c.lines.size() == 6;
        // The unlock writes the key at once and the ship-state save seeds the keys the store lacked.
        EXPECT_EQ(store().getText("ship3locked"),
                  unlockedNow || std::string(c.shownState) != "yes" ? c.stateAfter : "");
        // No case touches ship 12, so its key can reach the store only through the save that
        // follows an unlock.
        EXPECT_EQ(store().getText("ship12locked"), unlockedNow ? "yes" : "");
    }
}

TEST_F(ShareTest, TheTwoShareViewsCarryTheirContentAndTheComposerNeedsItsService) {
    sharemanager* manager = openScene(1).front();
    manager->mainShare();
    native->closeShare();
    native->facebookAvailable = false;
    manager->shareforunlock();
    // With the service unavailable no view was opened, so there is nothing to close.
    EXPECT_FALSE(native->closeShare());
    native->facebookAvailable = true;
    manager->shareforunlock();
    EXPECT_TRUE(native->closeShare());

    // Three attempts leave two records, as the refused one is not counted.
    ASSERT_EQ(native->shares.size(), 2u);
    EXPECT_EQ(native->shares[0].kind, ShareRequest::Kind::ShareSheet);
    EXPECT_EQ(native->shares[0].text, "Fly with me");
    EXPECT_EQ(native->shares[0].link, "https://example.org/colourflight");
    EXPECT_EQ(native->shares[1].kind, ShareRequest::Kind::Facebook);
    // The composer gets the link alone, although the manager has a message set.
    EXPECT_EQ(native->shares[1].text, "");
    EXPECT_EQ(native->shares[1].link, "https://example.org/colourflight");
    EXPECT_EQ(native->anchors, 2);  // every view shown is anchored first
}

TEST_F(ShareTest, TheCounterGrowsPerManagerWithGameTimeAndStandsStillAtTimeScaleZero) {
    struct Case {
        int managers;
        float timeScale;
        float grownAfterTenSeconds;
    };
    // The counter grows by 0.1 per manager and game second: two managers over ten seconds give
    // 2.0, and one at half speed gives 0.5.
    for (const Case& c : {Case{1, 1.0f, 1.0f}, Case{2, 1.0f, 2.0f}, Case{1, 0.0f, 0.0f}, Case{1, 0.5f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.managers << " managers at time scale " << c.timeScale);
        startGameSession(game.engine().runtime());  // the share values of a fresh start
        openScene(c.managers);
        game.engine().time().setTimeScale(c.timeScale);
        game.step(1);  // the time scale takes effect from the next frame
        // Read after the opening frames, so that their growth, partly at the previous case's time
        // scale, stays out of the difference.
        const float before = session().counterforfb;
        // 600 frames are the ten seconds of the expected growth, at 60 frames a second.
        game.step(600);
        EXPECT_NEAR(session().counterforfb - before, c.grownAfterTenSeconds, 1e-3f);
    }
}

}  // namespace
}  // namespace cf::game
