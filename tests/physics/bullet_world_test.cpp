// BulletWorld through the real engine: scenes built in code, one physics step per frame.
#include "engine/physics/bullet_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/headless/headless_audio.h"
#include "engine/loop/engine.h"
#include "engine/store/memory_store.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"

namespace cf {
namespace {

constexpr float kStep = GameTime::kPhysicsStep;
constexpr float kG = 9.81f;

EngineConfig bulletConfig() {
    EngineConfig config;
    config.store = std::make_unique<MemoryStore>();
    config.audio = std::make_unique<HeadlessAudio>();
    config.physics = std::make_unique<BulletWorld>();
    config.clock = std::make_unique<ManualClock>();
    return config;
}

// One contact event as a probe saw it. The normal is rounded to whole units: the
// cases here only have axis-aligned faces.
struct Seen {
    std::string self;
    ContactKind kind;
    std::string other;
    int step;
    Vec3 normal;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    const char* kinds[] = {"Enter", "Stay", "Exit"};
    return out << s.self << " " << kinds[static_cast<int>(s.kind)] << " " << s.other << " @" << s.step << " n("
               << s.normal.x << "," << s.normal.y << "," << s.normal.z << ")";
}

struct Journal {
    int step = 0;  // the physics step being run; the test loop sets it before each frame
    std::vector<Seen> seen;
    std::vector<Vec3> points;  // contact points, in the order seen
};

// Records every contact event of its object.
class ContactProbe final : public Component {
public:
    explicit ContactProbe(Journal* journal) : journal_(journal) {}
    std::function<void(const Contact&)> onEnter;  // runs after the record

protected:
    void onContactEnter(const Contact& c) override {
        note(ContactKind::Enter, c);
        if (onEnter) onEnter(c);
    }
    void onContactStay(const Contact& c) override { note(ContactKind::Stay, c); }
    void onContactExit(const Contact& c) override { note(ContactKind::Exit, c); }

private:
    void note(ContactKind kind, const Contact& c) {
        journal_->seen.push_back({gameObject().name(), kind, c.other->name(), journal_->step, glm::round(c.normal)});
        journal_->points.push_back(c.point);
    }
    Journal* journal_;
};

// Gives its object's body an impulse in the body's own axes in the physics-step hook of one step.
class Kick final : public Component {
public:
    Kick(const Journal* journal, int atStep, Vec3 localImpulse)
        : journal_(journal), atStep_(atStep), impulse_(localImpulse) {}

protected:
    void onPhysicsStep() override {
        if (journal_->step == atStep_) gameObject().getComponent<RigidBody>()->addRelativeImpulse(impulse_);
    }

private:
    const Journal* journal_;
    int atStep_;
    Vec3 impulse_;
};

// An engine with a BulletWorld running one scene built by the test.
struct Rig {
    using Builder = std::function<void(Scene&, Journal&)>;

    Engine engine{bulletConfig()};
    Journal journal;

    explicit Rig(Builder builder) {
        engine.scenes().registerScene("t", 0, [this, builder](Scene& s) { builder(s, journal); });
        engine.scenes().loadScene(0);
        engine.frame(0.0);  // the load takes effect at the end of this frame; no physics step
    }
    // Runs `count` frames of exactly one physics step each.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            ++journal.step;
            engine.frame(kStep);
        }
    }
    PhysicsWorld& world() { return engine.physics(); }
    GameObject& find(const char* name) { return *engine.scenes().activeScene()->find(name); }
    Transform& transform(const char* name) { return find(name).transform(); }
    RigidBody& body(const char* name) { return *find(name).getComponent<RigidBody>(); }
};

// A static 4 x 1 x 4 slab whose top face is at y = 0.5.
GameObject& ground(Scene& s, Journal* journal) {
    GameObject& g = s.createObject("ground");
    g.addComponent<BoxCollider>()->size = Vec3(4.0f, 1.0f, 4.0f);
    if (journal) g.addComponent<ContactProbe>(journal);
    return g;
}

// A 1 kg unit cube with a body.
GameObject& cube(Scene& s, const char* name, Vec3 position, Journal* journal) {
    GameObject& c = s.createObject(name);
    c.transform().setPosition(position);
    c.addComponent<RigidBody>();
    c.addComponent<BoxCollider>();
    if (journal) c.addComponent<ContactProbe>(journal);
    return c;
}

using K = ContactKind;
const Vec3 kUpN{0.0f, 1.0f, 0.0f};
const Vec3 kDownN{0.0f, -1.0f, 0.0f};

// The events of both sides of ship-on-ground for steps [from, to], the older
// object's event first (the ground is built first; a reactivated object is newer).
void expectBoth(std::vector<Seen>& out, K kind, int from, int to, bool groundFirst = true) {
    for (int step = from; step <= to; ++step) {
        const Seen ground{"ground", kind, "ship", step, kDownN};
        const Seen ship{"ship", kind, "ground", step, kUpN};
        out.push_back(groundFirst ? ground : ship);
        out.push_back(groundFirst ? ship : ground);
    }
}

TEST(BulletWorld, DroppedBodyEntersOnceStaysWhileRestingAndExitsOnceWhenLifted) {
    constexpr float kGap = 0.5f;  // between the cube's bottom and the ground's top
    constexpr int kKickStep = 60;
    Rig rig([&](Scene& s, Journal& j) {
        ground(s, &j);
        GameObject& ship = cube(s, "ship", Vec3(0.0f, 1.0f + kGap, 0.0f), &j);
        ship.addComponent<Kick>(&j, kKickStep, Vec3(0.0f, 5.0f, 0.0f));
        // A static box on a child, overlapping the ship: never a contact of the ship's.
        GameObject& antenna = s.createObject("antenna", &ship);
        antenna.transform().setLocalPosition(Vec3(0.0f, 0.4f, 0.0f));
        antenna.addComponent<BoxCollider>()->size = Vec3(0.5f);
        antenna.addComponent<ContactProbe>(&j);
    });
    ASSERT_EQ(rig.world().bodyCount(), 1u);
    ASSERT_EQ(rig.world().colliderCount(), 3u);

    // Free fall from rest, one semi-implicit Euler step per frame: after n steps the
    // cube has fallen g dt² n(n+1)/2. Contacts are those after each step, so the
    // first one is reported by the step that closes the gap.
    int closing = 1;
    while (kG * kStep * kStep * closing * (closing + 1) / 2.0f < kGap) ++closing;
    const int enterStep = closing;
    ASSERT_LT(enterStep, kKickStep - 20);  // time to settle before the kick

    rig.steps(kKickStep + 20);

    // The kick of 5 N·s on 1 kg leaves at 5 m/s: 0.1 m up after the kicked step, so
    // that step already reports the exit.
    std::vector<Seen> expected;
    expectBoth(expected, K::Enter, enterStep, enterStep);
    expectBoth(expected, K::Stay, enterStep + 1, kKickStep - 1);
    expectBoth(expected, K::Exit, kKickStep, kKickStep);
    EXPECT_EQ(rig.journal.seen, expected);

    // The contacts lay on the ground's top face, inside the cube's footprint.
    for (const Vec3& p : rig.journal.points) {
        EXPECT_NEAR(p.y, 0.5f, 0.05f);
        EXPECT_LE(std::abs(p.x), 0.5f);
        EXPECT_LE(std::abs(p.z), 0.5f);
    }
}

// Either side going inactive ends the pair with no exit; coming back makes a new pair.
// The rest is longer than Bullet's 2 s before a still body would fall asleep.
TEST(BulletWorld, ContactsStopWhileEitherObjectIsInactiveAndStartAnewAfter) {
    constexpr int kRest = 150;
    for (const char* leaving : {"ship", "ground"}) {
        SCOPED_TRACE(leaving);
        const bool shipLeaves = std::string(leaving) == "ship";
        Rig rig([](Scene& s, Journal& j) {
            ground(s, &j);
            cube(s, "ship", Vec3(0.0f, 0.999f, 0.0f), &j);  // already touching
        });
        RigidBody& rb = rig.body("ship");

        rig.steps(kRest);
        rig.find(leaving).setActive(false);
        EXPECT_EQ(rig.world().bodyCount(), shipLeaves ? 0u : 1u);
        EXPECT_EQ(rig.world().colliderCount(), 1u);
        if (shipLeaves) {
            EXPECT_EQ(rb.velocity(), Vec3(0.0f));     // not in the world: no body to read
            rb.addImpulse(Vec3(0.0f, 100.0f, 0.0f));  // ignored, not remembered
        }
        rig.steps(5);  // without the ground the ship falls 0.29 m meanwhile
        rig.find(leaving).setActive(true);
        rig.steps(30);

        std::vector<Seen> expected;
        expectBoth(expected, K::Enter, 1, 1);
        expectBoth(expected, K::Stay, 2, kRest);
        expectBoth(expected, K::Enter, kRest + 6, kRest + 6, shipLeaves);
        expectBoth(expected, K::Stay, kRest + 7, kRest + 35, shipLeaves);
        EXPECT_EQ(rig.journal.seen, expected);
        EXPECT_NEAR(rb.position().y, 1.0f, 0.02f);
    }
}

// A handler that ends the other object: the other gets nothing more, not even the
// event of the same step that was already collected for it.
TEST(BulletWorld, ObjectEndedByTheOthersHandlerGetsNoEventsOfThatStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> end;
    };
    const Case cases[] = {
        {"deactivate", [](GameObject& o) { o.setActive(false); }},
        {"destroy", [](GameObject& o) { destroyObject(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig([&](Scene& s, Journal& j) {
            GameObject& g = ground(s, &j);
            g.getComponent<ContactProbe>()->onEnter = [&](const Contact& contact) { c.end(*contact.other); };
            cube(s, "ship", Vec3(0.0f, 0.999f, 0.0f), &j);
        });
        rig.steps(3);
        EXPECT_EQ(rig.journal.seen, (std::vector<Seen>{{"ground", K::Enter, "ship", 1, kDownN}}));
        EXPECT_EQ(rig.world().bodyCount(), 0u);
        EXPECT_EQ(rig.world().colliderCount(), 1u);
    }
}

TEST(BulletWorld, ImpulseInTheBodysOwnAxesChangesWorldVelocityAtOnce) {
    struct Case {
        float mass;
        Vec3 eulerDegrees;
        Vec3 localImpulse;
        Vec3 worldVelocity;  // impulse turned into world axes, over the mass
    };
    const Case cases[] = {
        // 90° about z turns local up (0, 1, 0) to world -x.
        {1.0f, {0.0f, 0.0f, 90.0f}, {0.0f, 5.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}},
        {2.5f, {0.0f, 0.0f, 90.0f}, {0.0f, 5.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}},
        // 90° about y turns local forward (0, 0, 1) to world +x.
        {1.0f, {0.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 0.0f}},
        // No turn: the impulse is already in world axes.
        {0.5f, {0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 2.0f}, {0.0f, -2.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mass " << c.mass << " euler y " << c.eulerDegrees.y << " z " << c.eulerDegrees.z);
        Rig rig([&](Scene& s, Journal&) {
            GameObject& o = s.createObject("ship");
            o.transform().setRotation(eulerDegreesToQuat(c.eulerDegrees));
            auto rb = o.addComponent<RigidBody>();
            rb->mass = c.mass;
            rb->useGravity = false;
            o.addComponent<BoxCollider>();
        });
        RigidBody& rb = rig.body("ship");

        rb.addRelativeImpulse(c.localImpulse);
        const Vec3 v = rb.velocity();
        EXPECT_NEAR(v.x, c.worldVelocity.x, 1e-4f);
        EXPECT_NEAR(v.y, c.worldVelocity.y, 1e-4f);
        EXPECT_NEAR(v.z, c.worldVelocity.z, 1e-4f);

        rig.steps(1);
        const Vec3 p = rb.position();
        EXPECT_NEAR(p.x, c.worldVelocity.x * kStep, 1e-5f);
        EXPECT_NEAR(p.y, c.worldVelocity.y * kStep, 1e-5f);
        EXPECT_NEAR(p.z, c.worldVelocity.z * kStep, 1e-5f);
    }
}

// Exactly one Bullet step per call and no interpolated pose: after n steps of free
// fall from rest, v = g dt n and the fall is g dt² n(n+1)/2 (semi-implicit Euler).
// The body has no collider, so nothing but its own settings decides its gravity.
TEST(BulletWorld, FreeFallFollowsOneStepPerCallWithTheBodysGravity) {
    struct Case {
        const char* name;
        bool gravityInScene;                                       // useGravity as the scene built it
        std::function<void(PhysicsWorld&, RigidBody&)> afterLoad;  // before the steps
        float g;                                                   // the fall's acceleration, m/s² down
    };
    const auto nothing = [](PhysicsWorld&, RigidBody&) {};
    const auto worldGravity20 = [](PhysicsWorld& w, RigidBody&) { w.setGravity(Vec3(0.0f, -20.0f, 0.0f)); };
    const Case cases[] = {
        {"default gravity", true, nothing, 9.81f},
        {"world gravity set", true, worldGravity20, 20.0f},
        {"body gravity off, then world gravity set", false, worldGravity20, 0.0f},
        {"body gravity switched off", true, [](PhysicsWorld&, RigidBody& rb) { rb.useGravity = false; }, 0.0f},
    };
    constexpr int kSteps = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig([&](Scene& s, Journal&) {
            GameObject& o = s.createObject("ship");
            o.transform().setPosition(Vec3(0.0f, 100.0f, 0.0f));
            o.addComponent<RigidBody>()->useGravity = c.gravityInScene;
        });
        EXPECT_EQ(rig.world().gravity(), Vec3(0.0f, -9.81f, 0.0f));
        RigidBody& rb = rig.body("ship");
        c.afterLoad(rig.world(), rb);
        rig.steps(kSteps);

        EXPECT_NEAR(rb.velocity().y, -c.g * kStep * kSteps, 1e-4f);
        EXPECT_NEAR(rb.position().y, 100.0f - c.g * kStep * kStep * kSteps * (kSteps + 1) / 2.0f, 1e-4f);
    }
}

TEST(BulletWorld, CodeThatMovesTheTransformOrItsParentTeleportsTheBodyKeepingItsVelocity) {
    for (const char* moved : {"ship", "carrier"}) {
        SCOPED_TRACE(moved);
        Rig rig([](Scene& s, Journal&) {
            GameObject& carrier = s.createObject("carrier");
            GameObject& o = s.createObject("ship", &carrier);
            o.addComponent<RigidBody>()->useGravity = false;
            o.addComponent<BoxCollider>();
        });
        RigidBody& rb = rig.body("ship");
        rb.setVelocity(Vec3(3.0f, 0.0f, 0.0f));
        rig.steps(1);
        ASSERT_NEAR(rb.position().x, 3.0f * kStep, 1e-5f);

        const Vec3 jump(10.0f, 2.0f, -4.0f);
        Transform& tf = rig.transform(moved);
        tf.setPosition(tf.position() + jump);
        rig.steps(1);

        const Vec3 expected = jump + Vec3(2.0f * 3.0f * kStep, 0.0f, 0.0f);
        EXPECT_NEAR(rb.position().x, expected.x, 1e-4f);
        EXPECT_NEAR(rb.position().y, expected.y, 1e-4f);
        EXPECT_NEAR(rb.position().z, expected.z, 1e-4f);
        EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-5f);
    }
}

// The ship controller moves its object by code every frame. Riding a row of blocks
// the ship crosses their seams without a bump, touches a block from the step its
// box first overlaps it to the step before it has left it, and is never without one.
TEST(BulletWorld, BodyMovedByCodeAlongBlocksTouchesEachWithoutFlicker) {
    constexpr int kBlocks = 4;
    constexpr float kBlockLength = 4.0f;  // m along z, blocks centred at z = 4 i
    constexpr float kHalfLength = 0.8f;   // the ship's half length along z
    constexpr float kPerStep = 0.25f;     // m moved by code before each step
    constexpr int kSteps = 45;
    Rig rig([&](Scene& s, Journal& j) {
        for (int i = 0; i < kBlocks; ++i) {
            GameObject& block = s.createObject("b" + std::to_string(i));
            block.transform().setPosition(Vec3(0.0f, 0.0f, kBlockLength * i));
            block.addComponent<BoxCollider>()->size = Vec3(1.0f, 1.0f, kBlockLength);
        }
        GameObject& ship = s.createObject("ship");
        ship.transform().setPosition(Vec3(0.0f, 0.999f, 0.0f));
        ship.addComponent<RigidBody>()->freezeRotation = glm::bvec3(true, false, true);
        ship.addComponent<BoxCollider>()->size = Vec3(0.8f, 1.0f, 2.0f * kHalfLength);
        ship.addComponent<ContactProbe>(&j);
    });
    Transform& ship = rig.transform("ship");

    // No overlap lies within 0.05 m of an edge, so touching is clear-cut.
    const auto touching = [&](int step, int block) {
        const float z = kPerStep * step;
        return z + kHalfLength > kBlockLength * block - 2.0f && z - kHalfLength < kBlockLength * block + 2.0f;
    };
    std::vector<Seen> expected;
    for (int step = 1; step <= kSteps; ++step) {
        for (int i = 0; i < kBlocks; ++i) {
            const bool now = touching(step, i);
            const bool before = step > 1 && touching(step - 1, i);
            if (!now && !before) continue;
            const K kind = now && before ? K::Stay : now ? K::Enter : K::Exit;
            expected.push_back({"ship", kind, "b" + std::to_string(i), step, kUpN});
        }
    }

    float lowest = 1.0f;
    float highest = 1.0f;
    for (int step = 1; step <= kSteps; ++step) {
        ship.translateLocal(Vec3(0.0f, 0.0f, kPerStep));
        rig.steps(1);
        if (step > 5) {  // settled
            lowest = std::min(lowest, ship.position().y);
            highest = std::max(highest, ship.position().y);
        }
    }
    EXPECT_EQ(rig.journal.seen, expected);
    EXPECT_GT(lowest, 0.995f);
    EXPECT_LT(highest, 1.005f);
}

// A prop moved by code (a tween) takes its static box along.
TEST(BulletWorld, StaticBoxMovedByCodeCatchesAFallingBody) {
    Rig rig([](Scene& s, Journal& j) {
        ground(s, &j).transform().setPosition(Vec3(50.0f, 0.0f, 0.0f));
        cube(s, "ship", Vec3(0.0f, 3.0f, 0.0f), &j);
    });
    rig.steps(2);
    rig.transform("ground").setPosition(Vec3(0.0f, 0.0f, 0.0f));
    rig.steps(60);
    ASSERT_FALSE(rig.journal.seen.empty());
    EXPECT_EQ(rig.journal.seen.front().kind, K::Enter);
    EXPECT_NEAR(rig.transform("ship").position().y, 1.0f, 0.02f);
    EXPECT_NEAR(rig.body("ship").velocity().y, 0.0f, 0.05f);
}

// A static box under a parent and a grandparent follows any change along that
// chain made after it settled: the cube resting on it settles anew, or falls once
// its ground is away.
TEST(BulletWorld, StaticBoxFollowsEveryChangeOfItsChainAfterSettling) {
    constexpr float kFalls = -1.0f;
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
        float restY;  // the cube's height at the end, or kFalls
    };
    const Case cases[] = {
        {"nothing changed", [](Rig&) {}, 0.75f},
        {"grandparent moved", [](Rig& r) { r.transform("grandparent").setPosition(Vec3(50.0f, 0.0f, 0.0f)); }, kFalls},
        {"parent moved", [](Rig& r) { r.transform("parent").setLocalPosition(Vec3(0.0f, 0.0f, 50.0f)); }, kFalls},
        // The ground sits 10 m out along the parent's x: a quarter turn takes it away.
        {"parent turned", [](Rig& r) { r.transform("parent").setLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f)); }, kFalls},
        // 0.5 m high becomes 5 mm: the cube sinks onto the thin slab.
        {"grandparent scaled", [](Rig& r) { r.transform("grandparent").setLocalScale(Vec3(1.0f, 0.01f, 1.0f)); },
         0.5025f},
        {"ground moved to a far parent", [](Rig& r) { r.transform("ground").setParent(&r.transform("far")); }, kFalls},
        {"collider centre changed",
         [](Rig& r) { r.find("ground").getComponent<BoxCollider>()->center = Vec3(50.0f, 0.0f, 0.0f); }, kFalls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig([](Scene& s, Journal&) {
            GameObject& grandparent = s.createObject("grandparent");
            GameObject& parent = s.createObject("parent", &grandparent);
            GameObject& g = s.createObject("ground", &parent);
            g.transform().setLocalPosition(Vec3(10.0f, 0.0f, 0.0f));
            g.addComponent<BoxCollider>()->size = Vec3(4.0f, 0.5f, 4.0f);
            s.createObject("far").transform().setPosition(Vec3(-50.0f, 0.0f, 0.0f));
            GameObject& ship = s.createObject("ship");
            ship.transform().setPosition(Vec3(10.0f, 0.8f, 0.0f));
            ship.addComponent<RigidBody>()->freezeRotation = glm::bvec3(true);
            ship.addComponent<BoxCollider>();
        });
        rig.steps(30);
        ASSERT_NEAR(rig.transform("ship").position().y, 0.75f, 0.02f) << "resting on the 0.5 m high ground";
        c.change(rig);
        rig.steps(60);
        if (c.restY == kFalls)
            EXPECT_LT(rig.transform("ship").position().y, 0.0f);
        else
            EXPECT_NEAR(rig.transform("ship").position().y, c.restY, 0.02f);
    }
}

// Where a cube comes to rest tells where both boxes are: half extents are size / 2
// times the scale, the centre lies in the object's scaled axes, boxes turn with
// their objects.
TEST(BulletWorld, BoxesTakeSizeCentreScaleAndRotationFromTheirObjects) {
    struct Case {
        const char* name;
        Vec3 groundSize;
        Vec3 groundCentre;
        Vec3 groundScale;
        Vec3 groundEuler;
        Vec3 shipCentre;
        Vec3 shipScale;
        float restY;  // the cube's height at rest: ground top + distance from the cube's origin to its bottom
    };
    const Vec3 one{1.0f};
    const Vec3 none{0.0f};
    const Case cases[] = {
        {"plain", {4, 1, 4}, none, one, none, none, one, 0.5f + 0.5f},
        {"ground centre", {4, 1, 4}, {0, 1, 0}, one, none, none, one, 1.5f + 0.5f},
        {"ground scale", {4, 1, 4}, none, {1, 2, 1}, none, none, one, 1.0f + 0.5f},
        {"ground centre, scaled", {4, 1, 4}, {0, 0.5f, 0}, {1, 2, 1}, none, none, one, 2.0f + 0.5f},
        {"ground turned 90 about z", {1, 4, 4}, none, one, {0, 0, 90}, none, one, 0.5f + 0.5f},
        {"ship centre", {4, 1, 4}, none, one, none, {0, -0.5f, 0}, one, 0.5f + 1.0f},
        {"ship scale", {4, 1, 4}, none, one, none, none, {2, 2, 2}, 0.5f + 1.0f},
        {"ship centre, scaled", {4, 1, 4}, none, one, none, {0, -0.25f, 0}, {2, 2, 2}, 0.5f + 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig([&](Scene& s, Journal&) {
            GameObject& g = s.createObject("ground");
            g.transform().setLocalScale(c.groundScale);
            g.transform().setLocalEulerAngles(c.groundEuler);
            auto box = g.addComponent<BoxCollider>();
            box->size = c.groundSize;
            box->center = c.groundCentre;
            GameObject& o = s.createObject("ship");
            o.transform().setPosition(Vec3(0.0f, c.restY + 0.05f, 0.0f));
            o.transform().setLocalScale(c.shipScale);
            o.addComponent<RigidBody>()->freezeRotation = glm::bvec3(true);
            o.addComponent<BoxCollider>()->center = c.shipCentre;
        });
        rig.steps(60);
        EXPECT_NEAR(rig.transform("ship").position().y, c.restY, 0.02f);
    }
}

// A cube whose centre of mass is 0.3 m past the ground's edge tips over: about z
// when it hangs over along x, about x when it hangs over along z, unless turning
// about that axis is frozen; freezing another axis does not help.
TEST(BulletWorld, FrozenAxisKeepsABodyOverAnEdgeFromTipping) {
    struct Case {
        Vec3 overhang;  // direction of the edge from the ground's centre
        glm::bvec3 freeze;
        bool tips;
    };
    const Vec3 alongX{1.0f, 0.0f, 0.0f};
    const Vec3 alongZ{0.0f, 0.0f, 1.0f};
    const Case cases[] = {
        {alongX, {false, false, false}, true}, {alongX, {true, false, false}, true},
        {alongX, {false, false, true}, false}, {alongZ, {false, false, true}, true},
        {alongZ, {true, false, false}, false}, {alongZ, {true, true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "overhang x " << c.overhang.x << " freeze " << c.freeze.x << c.freeze.y << c.freeze.z);
        Rig rig([&](Scene& s, Journal&) {
            GameObject& g = s.createObject("ground");  // 4 x 1 x 4, top at y = 0.5, edge at the origin
            g.transform().setPosition(-2.0f * c.overhang);
            g.addComponent<BoxCollider>()->size = Vec3(4.0f, 1.0f, 4.0f);
            GameObject& o = s.createObject("ship");
            o.transform().setPosition(0.3f * c.overhang + Vec3(0.0f, 0.999f, 0.0f));
            o.addComponent<BoxCollider>();  // enabled before the body, which then takes it over
            o.addComponent<RigidBody>()->freezeRotation = c.freeze;
        });
        ASSERT_EQ(rig.world().colliderCount(), 2u);
        const Transform& tf = rig.transform("ship");

        // Tipping over the edge leans the cube's up axis towards the overhang; turns
        // about the other axes (a slow yaw from friction) do not.
        float largestLean = 0.0f;  // degrees
        for (int i = 0; i < 50; ++i) {
            rig.steps(1);
            const float lean = std::asin(glm::clamp(glm::dot(tf.up(), c.overhang), -1.0f, 1.0f));
            largestLean = std::max(largestLean, glm::degrees(lean));
        }
        if (c.tips) {
            EXPECT_GT(largestLean, 10.0f);
        } else {
            EXPECT_LT(largestLean, 1e-3f);
            EXPECT_NEAR(tf.position().y, 1.0f, 0.02f);  // held up by the edge
        }
    }
}

// Kinematic: gravity and contacts do not move it, code does, and it carries what
// rests on it. Switched to dynamic at run time, it falls.
TEST(BulletWorld, KinematicBodyMovesOnlyByCodeAndCarriesABodyOnIt) {
    Rig rig([](Scene& s, Journal&) {
        GameObject& lift = s.createObject("lift");
        lift.addComponent<RigidBody>()->isKinematic = true;
        lift.addComponent<BoxCollider>()->size = Vec3(4.0f, 1.0f, 4.0f);
        cube(s, "ship", Vec3(0.0f, 0.999f, 0.0f), nullptr);
    });
    Transform& lift = rig.transform("lift");
    rig.steps(20);
    EXPECT_EQ(lift.position(), Vec3(0.0f));
    EXPECT_NEAR(rig.transform("ship").position().y, 1.0f, 0.02f);

    for (int i = 0; i < 25; ++i) {
        lift.setPosition(lift.position() + Vec3(0.0f, 0.02f, 0.0f));  // 1 m/s up
        rig.steps(1);
    }
    EXPECT_NEAR(lift.position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(rig.transform("ship").position().y, 1.5f, 0.03f);
    EXPECT_NEAR(rig.body("ship").velocity().y, 1.0f, 0.1f);

    rig.body("lift").isKinematic = false;  // keeps the 1 m/s of its last move, then falls
    rig.steps(20);
    EXPECT_LT(lift.position().y, 0.4f);
    EXPECT_LT(rig.body("lift").velocity().y, -2.0f);
}

}  // namespace
}  // namespace cf
