// The renderer's particle simulation, on the CPU alone: bursts, motion along the
// emitter's direction, the end of each particle's life, frozen time, and an
// emitter that goes inactive taking its particles with it.
#include "engine/core/particle_simulation.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "platform/game_object.h"
#include "platform/particles.h"

namespace cf::test {
namespace {

TEST_F(CoreTest, ParticlesBurstMoveDieAndFreezeWithTime) {
    std::shared_ptr<ParticleEmitter> emitter;
    start("A", 0, [&](Scene& s) {
        GameObject& o = s.createObject("burst");
        o.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
        emitter = o.addComponent<ParticleEmitter>();
        emitter->burstCount = 12;
        emitter->ratePerSecond = 0.0f;
        emitter->startLifetime = 0.5f;
        emitter->startSpeed = 4.0f;
        emitter->spreadDegrees = 0.0f;
        emitter->direction = {0.0f, 1.0f, 0.0f};
        emitter->looping = false;
    });
    ParticleSimulation simulation;
    simulation.step({emitter}, 0.0f);
    ASSERT_EQ(simulation.count(), 12u);
    simulation.step({emitter}, 0.25f);
    simulation.forEach([](const Particle& p) { EXPECT_NEAR(p.position.y, 3.0f, 1e-3f); });  // 4 m/s up for 0.25 s
    simulation.step({emitter}, 0.0f);  // time stopped: nothing moves, nothing ages
    simulation.forEach([](const Particle& p) {
        EXPECT_NEAR(p.position.y, 3.0f, 1e-3f);
        EXPECT_NEAR(p.age, 0.25f, 1e-6f);
    });
    simulation.step({emitter}, 0.3f);
    EXPECT_EQ(simulation.count(), 0u) << "past their lifetime";

    emitter->play();
    simulation.step({emitter}, 0.0f);
    EXPECT_EQ(simulation.count(), 12u) << "a new burst at every play";
    simulation.step({}, 0.0f);
    EXPECT_EQ(simulation.count(), 0u) << "an emitter seen inactive shows nothing";
}

}  // namespace
}  // namespace cf::test
