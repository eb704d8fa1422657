// Hook order across a scene's life, activation of parents and children, keep-alive.
#include "core_fixture.h"
#include "platform/scene_manager.h"

namespace cf::test {
namespace {

using Journal = std::vector<std::string>;

// Follows the journal through two scene loads. The hooks wait until a builder has returned, which
// is why a2 can still be switched off after its probe was added and leave no entry.
TEST_F(CoreTest, HooksRunInOrderAcrossASceneLoad) {
    engine.scenes().registerScene("B", 1, [this](Scene& s) { probeOn(s.createObject("b1")); });
    start("A", 0, [this](Scene& s) {
        GameObject& a1 = s.createObject("a1");
        probeOn(a1);
        GameObject& a2 = s.createObject("a2");
        probeOn(a2);
        a2.setActive(false);  // never activated: never created, no hooks at all
        probeOn(s.createObject("a3", &a1));
    });
    // The frame inside start() builds the scene at its end, so created and enabled have run but
    // the first-frame hook has not. The two hooks run as a pair for one object before the next
    // object gets its turn.
    EXPECT_EQ(journal, (Journal{"a1:created", "a1:enabled", "a3:created", "a3:enabled"}));

    journal.clear();
    frames(1);
    // The first-frame hook belongs to the next frame that runs, not to the frame that loaded the
    // scene.
    EXPECT_EQ(journal, (Journal{"a1:first", "a3:first"}));

    journal.clear();
    engine.scenes().loadScene("B");
    EXPECT_EQ(engine.scenes().activeSceneName(), "A");  // the switch waits for the frame's end
    frames(1);
    // The whole outgoing scene is disabled before any of it is destroyed, and both passes end
    // before the new scene's objects are created. There is no b1:first yet, since that needs one
    // more frame.
    EXPECT_EQ(journal,
              (Journal{"a1:disabled", "a3:disabled", "a1:destroyed", "a3:destroyed", "b1:created", "b1:enabled"}));
    EXPECT_EQ(engine.scenes().activeSceneName(), "B");
}

TEST_F(CoreTest, FirstFrameHookPrecedesFirstPhysicsStepAndFrame) {
    // The hooks write to one list, so their order relative to each other can be compared. Probe
    // only counts frames and steps and could not show it.
    struct Order : Component {
        std::vector<std::string> seen;
        void onFirstFrame() override { seen.push_back("first"); }
        void onPhysicsStep() override { seen.push_back("step"); }
        void onFrame() override { seen.push_back("frame"); }
    };
    std::shared_ptr<Order> order;
    start("A", 0, [&](Scene& s) { order = s.createObject("o").addComponent<Order>(); });
    // A frame of 0.02 s makes exactly one physics step due, so each hook appears once. The
    // zero-length frame in start() left the list empty.
    frames(1, 0.02);
    EXPECT_EQ(order->seen, (std::vector<std::string>{"first", "step", "frame"}));
}

TEST_F(CoreTest, DeactivatingAParentStopsItsChildrenAndReactivatingResumesThem) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* hiddenChild = nullptr;
    Probe* childProbe = nullptr;
    start("A", 0, [&](Scene& s) {
        parent = &s.createObject("parent");
        child = &s.createObject("child", parent);
        childProbe = &probeOn(*child);
        hiddenChild = &s.createObject("hidden", parent);
        probeOn(*hiddenChild);
        // Switched off inside the builder, so this object stays uncreated until the last part of
        // the test activates it.
        hiddenChild->setActive(false);
    });
    // The first-frame hook fires here, before the journal is cleared, so a second one after
    // reactivation would show up below.
    frames(2);
    const int framesBefore = childProbe->frames;
    journal.clear();

    parent->setActive(false);
    // The child's own flag is untouched by its parent; only the state worked out through the
    // hierarchy changes.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    frames(3);
    EXPECT_EQ(childProbe->frames, framesBefore);
    // The hidden child adds no entry, because it was never enabled and so has nothing to disable.
    EXPECT_EQ(journal, (Journal{"child:disabled"}));

    journal.clear();
    parent->setActive(true);
    frames(1);
    EXPECT_EQ(childProbe->frames, framesBefore + 1);
    EXPECT_EQ(journal, (Journal{"child:enabled"}));  // created once, started once

    journal.clear();
    hiddenChild->setActive(true);  // first activation creates it
    // No frame runs between the call and this check: in a running scene setActive runs the hooks
    // before it returns.
    EXPECT_EQ(journal, (Journal{"hidden:created", "hidden:enabled"}));
}

TEST_F(CoreTest, FindsActiveObjectsByTagAndDirectChildrenByName) {
    start("A", 0, [&](Scene& s) {
        GameObject& track = s.createObject("track");
        for (const char* name : {"s1", "s2", "s3"}) s.createObject(name, &track).setTag("surface");
        s.find("s2")->setActive(false);
        // Placed below s1 so that it is two levels under track, which the direct-child lookup must
        // not reach.
        s.createObject("grandchild", s.find("s1"));
    });
    // s2 carries the tag too but is inactive, so two of the three tagged objects come back, in
    // creation order.
    auto tagged = engine.scenes().findObjectsWithTag("surface");
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[0]->name(), "s1");
    EXPECT_EQ(tagged[1]->name(), "s3");

    GameObject* track = engine.scenes().activeScene()->find("track");
    EXPECT_EQ(track->findChild("s2")->name(), "s2");  // inactive children are found too
    EXPECT_EQ(track->findChild("grandchild"), nullptr);

    tagged[0]->setTag("destroysip");  // tags change at run time
    // Only s3 is left: s1 has just changed its tag and s2 is still inactive.
    EXPECT_EQ(engine.scenes().findObjectsWithTag("surface").size(), 1u);
}

// The first copy keeps itself alive; every later copy destroys its own object.
struct KeepOrDestroy : Component {
    // Shared by all copies in the process, so a test must set it to 0 before its first load or the
    // first copy would destroy itself.
    static inline int copies = 0;
    // The post-increment lets the first copy see 0 and keep itself alive. Later copies see 1, 2
    // and so on and destroy their object while its remaining components are still waiting to be
    // created.
    void onCreated() override {
        if (copies++ == 0)
            runtime().scenes().keepAlive(gameObject());
        else
            destroyObject(gameObject());
    }
};

// One builder serves both scenes, so three copies are made: the first load of A keeps its copy,
// then the load of B and the second load of A each make one that destroys itself at once.
TEST_F(CoreTest, KeptObjectSurvivesLoadsAndAnEarlyDestroySkipsTheRest) {
    KeepOrDestroy::copies = 0;
    auto builder = [this](Scene& s) {
        GameObject& o = s.createObject("keeper");
        o.addComponent<KeepOrDestroy>();
        probeOn(o);  // after a destroy in onCreated this one never runs
        o.setTag("keeper");
    };
    start("A", 0, builder);
    engine.scenes().registerScene("B", 1, builder);
    engine.scenes().loadScene(1);
    frames(1);
    engine.scenes().loadScene(0);
    frames(1);

    auto keepers = engine.scenes().findObjectsWithTag("keeper");
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_TRUE(engine.scenes().isKeptAlive(*keepers[0]));
    // Only the first copy's probe ever ran; the later copies died before their probes were created.
    EXPECT_EQ(journal, (Journal{"keeper:created", "keeper:enabled", "keeper:first"}));
}

TEST_F(CoreTest, ClassWideReferenceKeepsAComponentReadableAfterItsSceneIsGone) {
    struct Menu : Component {
        int indexShips = 0;
    };
    // Shared ownership is what keeps the component's memory valid once its scene has dropped it; a
    // raw pointer would dangle here.
    std::shared_ptr<Menu> held;
    engine.scenes().registerScene("B", 1, [](Scene& s) { s.createObject("other"); });
    start("A", 0, [&](Scene& s) {
        held = s.createObject("menu").addComponent<Menu>();
        held->indexShips = 7;
    });
    engine.scenes().loadScene(1);
    frames(2);
    // Destroyed is a state of the component, separate from its memory: the flag is set, yet its
    // fields can still be read.
    EXPECT_TRUE(held->isDestroyed());
    EXPECT_EQ(held->indexShips, 7);
}

TEST_F(CoreTest, ImmediateLoadLetsTheCallingOperationFinishInTheOutgoingScene) {
    struct Leaver : Component {
        std::string sceneAfterRequest;
        void onFrame() override {
            // The string is empty only until the first request has been made, so the load is asked
            // for once even if more frames follow.
            if (sceneAfterRequest.empty()) {
                runtime().scenes().loadScene("B");
                // Read in the same hook straight after the request, this shows that the active
                // scene does not change under running code. The switch comes at the end of that
                // frame.
                sceneAfterRequest = runtime().scenes().activeSceneName();
            }
        }
    };
    std::shared_ptr<Leaver> leaver;
    engine.scenes().registerScene("B", 1, [](Scene& s) { s.createObject("b"); });
    start("A", 0, [&](Scene& s) { leaver = s.createObject("l").addComponent<Leaver>(); });
    frames(1);
    EXPECT_EQ(leaver->sceneAfterRequest, "A");
    EXPECT_EQ(engine.scenes().activeSceneName(), "B");
}

}  // namespace
}  // namespace cf::test
