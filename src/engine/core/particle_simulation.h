#pragma once
// The particles of every emitter, simulated on the CPU in world space with the
// frame's scaled time, so a frozen run freezes its flames too.
// - A change of playCount() emits burstCount at once.
// - While playing, ratePerSecond more per second: endlessly when looping, else for
//   one startLifetime after the play.
// - Each particle keeps the start values it was born with; it moves at startSpeed
//   along the emitter's world-rotated direction, spread in a cone of spreadDegrees
//   half-angle, and its alpha fades from startColor's to zero over its life.
// - An emitter not active in the hierarchy shows nothing: its particles go when it
//   is seen inactive; a destroyed emitter's state is dropped.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/particles.h"

namespace cf {

struct Particle {
    Vec3 position;  // world, metres
    Vec3 velocity;  // metres per second
    Color color;
    float age = 0.0f;  // seconds
    float lifetime = 1.0f;
    float size = 0.3f;  // metres across
    float alpha() const { return color.a * (1.0f - age / lifetime); }
};

class ParticleSimulation {
public:
    static constexpr std::size_t kMaxPerEmitter = 4096;

    explicit ParticleSimulation(std::uint64_t seed = 0x9E3779B97F4A7C15ull) : random_(seed) {}

    // One frame: `active` are the emitters active in the hierarchy this frame.
    void step(const std::vector<std::shared_ptr<ParticleEmitter>>& active, float deltaSeconds);

    std::size_t count() const;
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const auto& [key, state] : states_)
            for (const Particle& p : state.particles) visit(p);
    }
    std::size_t emitterCount() const { return states_.size(); }  // emitters with state kept

private:
    struct State {
        std::weak_ptr<ParticleEmitter> emitter;
        unsigned seenPlayCount = 0;
        float spawnDebt = 0.0f;     // fraction of a particle owed by the rate
        float emitTimeLeft = 0.0f;  // seconds of rate emission left, non-looping emitters
        Vec3 lastPosition{0.0f};
        bool hasLastPosition = false;
        bool seenThisFrame = false;
        std::vector<Particle> particles;
    };
    void advance(State& state, const ParticleEmitter& emitter, float dt);
    void spawn(State& state, const ParticleEmitter& emitter, Vec3 position, float age);
    float uniform();  // 0..1

    std::unordered_map<const ParticleEmitter*, State> states_;
    std::uint64_t random_;
};

}  // namespace cf
