#pragma once
// An engine for core tests: real scenes, lifecycle, timers and tweens, with a
// physics world that only counts steps (Bullet has its own tests).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/headless/headless_audio.h"
#include "engine/loop/engine.h"
#include "engine/store/memory_store.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace cf::test {

class CountingPhysics final : public PhysicsWorld {
public:
    int steps = 0;
    void setGravity(Vec3 g) override { gravity_ = g; }
    Vec3 gravity() const override { return gravity_; }
    void step(float, ContactSink&) override { ++steps; }
    std::size_t bodyCount() const override { return 0; }
    std::size_t colliderCount() const override { return 0; }
    PhysicsHandle addBody(RigidBody&) override { return {}; }
    void removeBody(RigidBody&) override {}
    PhysicsHandle addCollider(BoxCollider&) override { return {}; }
    void removeCollider(BoxCollider&) override {}
    void applyImpulse(const RigidBody&, Vec3) override {}
    Vec3 velocity(const RigidBody&) const override { return Vec3{0.0f}; }
    void setVelocity(RigidBody&, Vec3) override {}

private:
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
};

inline EngineConfig coreConfig(CountingPhysics*& physicsOut) {
    EngineConfig config;
    config.store = std::make_unique<MemoryStore>();
    config.audio = std::make_unique<HeadlessAudio>();
    auto physics = std::make_unique<CountingPhysics>();
    physicsOut = physics.get();
    config.physics = std::move(physics);
    config.clock = std::make_unique<ManualClock>();
    return config;
}

// Records every hook as "object:hook" into a shared list.
class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
    int frames = 0;
    int physicsSteps = 0;

protected:
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override { ++frames; }
    void onPhysicsStep() override { ++physicsSteps; }
    void onDisabled() override { note("disabled"); }
    void onDestroyed() override { note("destroyed"); }

private:
    // The object may already be gone when a held component is destroyed late; the
    // name is captured while the object lives.
    void note(const char* hook) { journal_->push_back(gameObject().name() + ":" + hook); }
    std::vector<std::string>* journal_;
};

struct CoreTest : ::testing::Test {
    CountingPhysics* physics = nullptr;
    Engine engine{coreConfig(physics)};
    std::vector<std::string> journal;

    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Registers `builder` as scene `name` and loads it (takes effect at the end of a frame).
    void start(const std::string& name, int index, SceneBuilder builder) {
        engine.scenes().registerScene(name, index, std::move(builder));
        engine.scenes().loadScene(index);
        engine.frame(0.0);
    }
    Probe& probeOn(GameObject& object) { return *object.addComponent<Probe>(&journal); }
};

}  // namespace cf::test
