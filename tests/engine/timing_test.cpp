// Frame clock, delayed calls, timed sequences and the time scale.
#include "core_fixture.h"
#include "platform/frame_clock.h"
#include "platform/tweens.h"
#include "platform/ui.h"

namespace cf::test {
namespace {

// Each case feeds its frames to advance() and compares the steps planned for every frame, but the
// frame time of the last one only.
TEST(FrameClock, PlansPhysicsStepsFromScaledClampedTime) {
    struct Case {
        const char* what;
        std::vector<double> frames;
        float timeScale;
        std::vector<int> steps;
        float lastFrameTime;
    };
    // With 0.02 s steps, the first 60 Hz frame brings 0.0167 s and no step. The second makes
    // 0.0333 s, so one step runs and 0.0133 s is carried on. The hitch is cut to 0.3333 s, which
    // holds 16 whole steps. At half speed a frame adds 0.01 s, so every second frame completes a
    // step.
    const std::vector<Case> cases = {
        {"one step per 20 ms frame", {0.02, 0.02, 0.02}, 1.0f, {1, 1, 1}, 0.02f},
        {"60 Hz frames carry the remainder",
         {1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60},
         1.0f,
         {0, 1, 1, 1, 1, 1},
         1.0f / 60},
        {"a 2 s hitch is clamped to a third of a second", {2.0}, 1.0f, {16}, 1.0f / 3},
        {"time scale 0 freezes game time", {0.02, 0.5}, 0.0f, {0, 0}, 0.0f},
        {"half speed steps every other frame", {0.02, 0.02, 0.02, 0.02}, 0.5f, {0, 1, 0, 1}, 0.01f},
    };
    for (const auto& c : cases) {
        // A new clock for each case, because the carried remainder would otherwise leak into the
        // next one.
        FrameClock clock(0.02f, 1.0f / 3);
        std::vector<int> steps;
        FramePlan plan{};
        for (double f : c.frames) {
            plan = clock.advance(f, c.timeScale);
            steps.push_back(plan.physicsSteps);
        }
        EXPECT_EQ(steps, c.steps) << c.what;
        EXPECT_NEAR(plan.frameTime, c.lastFrameTime, 1e-6) << c.what;
    }
}

struct Pinger : Component {
    int pings = 0;
    void ping() { ++pings; }
    // invoke() takes a method by name, and this table links the name to the method. Being static,
    // it is built once and shared by all instances.
    const OperationTable& operations() const override {
        static const auto table = OperationTable::of<Pinger>({{"ping", &Pinger::ping}});
        return table;
    }
};

TEST_F(CoreTest, DelayedCallRunsOnAnInactiveObjectAndWaitsWhileFrozen) {
    std::shared_ptr<Pinger> pinger;
    start("A", 0, [&](Scene& s) { pinger = s.createObject("p").addComponent<Pinger>(); });
    pinger->invoke("ping", 1.0f);
    pinger->gameObject().setActive(false);
    // 59 frames make 0.983 s of game time, just short of the 1 s delay.
    frames(59, 1.0 / 60);
    EXPECT_EQ(pinger->pings, 0);
    engine.time().setTimeScale(0.0f);
    frames(120, 1.0 / 60);  // two real seconds, no game time
    EXPECT_EQ(pinger->pings, 0);
    engine.time().setTimeScale(1.0f);
    // Game time goes on from 0.983 s and passes 1 s within these two frames. The call still runs
    // although the object is inactive.
    frames(2, 1.0 / 60);
    EXPECT_EQ(pinger->pings, 1);
}

TEST_F(CoreTest, DelayedCallIsDroppedWithItsComponentAndUnknownNamesThrow) {
    std::shared_ptr<Pinger> pinger;
    engine.scenes().registerScene("B", 1, [](Scene& s) { s.createObject("b"); });
    start("A", 0, [&](Scene& s) { pinger = s.createObject("p").addComponent<Pinger>(); });
    // A misspelled name fails at the call itself, not a second later when the operation would be
    // due.
    EXPECT_THROW(pinger->invoke("pnig", 1.0f), UnknownOperation);
    pinger->invoke("ping", 0.5f);
    engine.scenes().loadScene(1);
    // One second is well past the 0.5 s delay, so a call that had survived the scene change would
    // have run. The held pointer keeps the counter readable.
    frames(60);
    EXPECT_EQ(pinger->pings, 0);
}

struct Sequencer : Component {
    std::vector<std::string> steps;
    // Each entry marks how far the coroutine has come: before the timed wait, after it, and one
    // frame later.
    Sequence run() {
        steps.push_back("begin");
        co_await WaitSeconds{0.5f};
        steps.push_back("after wait");
        co_await NextFrame{};
        steps.push_back("next frame");
    }
};

TEST_F(CoreTest, SequenceRunsToItsFirstWaitAtOnceThenFollowsGameTime) {
    std::shared_ptr<Sequencer> seq;
    start("A", 0, [&](Scene& s) { seq = s.createObject("s").addComponent<Sequencer>(); });
    seq->startSequence(seq->run());
    // No frame has run since the start, so the part before the first wait runs within the call.
    EXPECT_EQ(seq->steps, (std::vector<std::string>{"begin"}));
    frames(29, 1.0 / 60);  // 0.483 s
    EXPECT_EQ(seq->steps.size(), 1u);
    engine.time().setTimeScale(0.0f);
    // One real second passes with game time frozen at 0.483 s, so the wait must not end.
    frames(60, 1.0 / 60);
    EXPECT_EQ(seq->steps.size(), 1u);
    engine.time().setTimeScale(1.0f);
    frames(1, 1.0 / 60);  // game time reaches 0.5 s in this frame
    EXPECT_EQ(seq->steps.size(), 2u);
    // NextFrame resumes in the frame after the one that ended the timed wait, not in the same
    // frame.
    frames(1);
    EXPECT_EQ(seq->steps.back(), "next frame");
}

TEST_F(CoreTest, SequenceEndsWhenItsObjectIsDeactivated) {
    std::shared_ptr<Sequencer> seq;
    start("A", 0, [&](Scene& s) { seq = s.createObject("s").addComponent<Sequencer>(); });
    seq->startSequence(seq->run());
    seq->gameObject().setActive(false);
    // Reactivating must not revive the sequence: 120 frames later the steps still stop at "begin".
    seq->gameObject().setActive(true);
    frames(120);
    EXPECT_EQ(seq->steps, (std::vector<std::string>{"begin"}));
    // Checks that the ended sequence was also removed, and is not just sitting idle in the runner.
    EXPECT_EQ(engine.runtime().engineParts().sequences.runningCount(), 0u);
}

TEST_F(CoreTest, TimeScaleZeroStopsGameTimeAndPhysicsButNotFades) {
    Probe* probe = nullptr;
    Image* fade = nullptr;
    start("A", 0, [&](Scene& s) {
        GameObject& o = s.createObject("o");
        probe = &probeOn(o);
        fade = o.addComponent<Image>().get();
    });
    frames(10, 0.02);
    const int stepsBefore = physics->steps;
    const double gameTimeBefore = engine.time().time();
    engine.time().setTimeScale(0.0f);
    engine.tweens().crossFadeAlpha(*fade, 0.0f, 0.5f);
    frames(15, 0.02);  // 0.3 s of real time
    EXPECT_EQ(physics->steps, stepsBefore);
    EXPECT_EQ(engine.time().deltaTime(), 0.0f);
    EXPECT_EQ(engine.time().time(), gameTimeBefore);
    // The component hook and the physics world are called equally often, so both counts stand at
    // the same value.
    EXPECT_EQ(probe->physicsSteps, stepsBefore);
    // The fade runs on real time: 0.3 s of 0.5 s is 60 percent of the way from 1 to 0, which
    // leaves 0.4.
    EXPECT_NEAR(fade->fadeAlpha(), 0.4f, 1e-4);
    frames(15, 0.02);
    // In all 0.6 s have passed, more than the fade lasts, so it must end on exactly 0 and not just
    // near it.
    EXPECT_EQ(fade->fadeAlpha(), 0.0f);
}

TEST_F(CoreTest, BackgroundLoadHoldsAtNineTenthsUntilAllowed) {
    Probe* outgoing = nullptr;
    engine.scenes().registerScene("Gameplay", 1, [this](Scene& s) { probeOn(s.createObject("run")); });
    start("Mainmenu", 0, [&](Scene& s) { outgoing = &probeOn(s.createObject("menu")); });
    frames(1);

    auto load = engine.scenes().loadSceneAsync(1);
    load->setAllowActivation(false);
    // The request alone does no work; the scene is built during the next frame.
    EXPECT_EQ(load->progress(), 0.0f);
    frames(1);
    EXPECT_EQ(load->progress(), 0.9f);
    // Counted after the frame that built the scene, so the five held frames can be compared
    // exactly.
    const int menuFrames = outgoing->frames;
    frames(5);
    EXPECT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(outgoing->frames, menuFrames + 5);  // the menu keeps running meanwhile
    EXPECT_EQ(engine.scenes().activeSceneName(), "Mainmenu");

    load->setAllowActivation(true);
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Gameplay");
}

}  // namespace
}  // namespace cf::test
