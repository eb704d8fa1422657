// Particle emission and motion.
#include "engine/core/particle_simulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/transform.h"

namespace cf {

// Every state is first marked unseen, then the active emitters are marked and advanced. What is
// still unmarked afterwards belongs to an emitter that is inactive or gone.
void ParticleSimulation::step(const std::vector<std::shared_ptr<ParticleEmitter>>& active, float deltaSeconds) {
    // A negative delta counts as zero, so ages and motion never run backwards.
    const float dt = std::max(deltaSeconds, 0.0f);
    for (auto& [key, state] : states_) state.seenThisFrame = false;
    for (const auto& emitter : active) {
        if (!emitter) continue;
        auto [it, inserted] = states_.try_emplace(emitter.get());
        State& state = it->second;
        if (!inserted && state.emitter.lock() != emitter) state = State{};  // a new emitter at a freed one's address
        state.emitter = emitter;
        state.seenThisFrame = true;
        advance(state, *emitter, dt);
    }
    // erase() returns the next iterator, so only the path that keeps the entry steps forward.
    for (auto it = states_.begin(); it != states_.end();) {
        State& state = it->second;
        if (state.emitter.expired()) {
            it = states_.erase(it);
            continue;
        }
        if (!state.seenThisFrame) {
            // Kept for its play count, so reactivation bursts only when it plays again.
            state.particles.clear();
            state.spawnDebt = 0.0f;
            // Without this, an emitter that moved while inactive would draw a trail from its old
            // place to its new one.
            state.hasLastPosition = false;
        }
        ++it;
    }
}

// Existing particles move and expire before any are spawned; new ones arrive already aged, so
// moving them here too would count their time twice.
void ParticleSimulation::advance(State& state, const ParticleEmitter& emitter, float dt) {
    auto& particles = state.particles;
    for (Particle& p : particles) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    const Vec3 position = emitter.transform().position();
    const Vec3 from = state.hasLastPosition ? state.lastPosition : position;
    // Only a difference matters: two plays between steps give one burst. A fresh state has seen 0
    // plays, so an emitter that played before its first step still bursts.
    if (emitter.playCount() != state.seenPlayCount) {
        state.seenPlayCount = emitter.playCount();
        state.emitTimeLeft = emitter.startLifetime;
        for (int i = 0; i < emitter.burstCount; ++i) spawn(state, emitter, position, 0.0f);
    }
    const bool emitting = emitter.isPlaying() && (emitter.looping || state.emitTimeLeft > 0.0f);
    if (emitting && emitter.ratePerSecond > 0.0f && dt > 0.0f) {
        // Whole particles are spawned and the fraction carries over: 40 per second over 0.0625 s
        // owes 2.5, so 2 now and 0.5 kept; the next equal step owes 3.
        state.spawnDebt += emitter.ratePerSecond * dt;
        const int due = static_cast<int>(state.spawnDebt);
        state.spawnDebt -= static_cast<float>(due);
        // Spread over the frame along the emitter's path, each aged by the time
        // since its moment, so a fast ship leaves a trail rather than clumps.
        for (int i = 0; i < due; ++i) {
            // With 4 due, t is 0.25, 0.5, 0.75 and 1: the first is born a quarter along the path
            // and aged 0.75 dt, the last at the current position with age 0.
            const float t = (static_cast<float>(i) + 1.0f) / static_cast<float>(due);
            spawn(state, emitter, glm::mix(from, position, t), (1.0f - t) * dt);
        }
    } else if (!emitter.isPlaying()) {
        state.spawnDebt = 0.0f;
    }
    if (!emitter.looping) state.emitTimeLeft -= dt;
    state.lastPosition = position;
    state.hasLastPosition = true;
}

void ParticleSimulation::spawn(State& state, const ParticleEmitter& emitter, Vec3 position, float age) {
    // A lifetime of zero would also make alpha() divide by zero.
    if (emitter.startLifetime <= 0.0f || age >= emitter.startLifetime) return;
    if (state.particles.size() >= kMaxPerEmitter) return;
    const float length = glm::length(emitter.direction);
    // A zero direction cannot be normalised, so kForward stands in for it.
    const Vec3 axis = emitter.transform().rotation() * (length > 0.0f ? emitter.direction / length : kForward);
    // A direction uniformly distributed over the cone's cap.
    const float halfAngle = glm::radians(std::clamp(emitter.spreadDegrees, 0.0f, 180.0f));
    // Drawing the cosine evenly, not the angle, keeps directions from crowding round the axis: a
    // 60 degree half-angle draws from 0.5 to 1.
    const float cosTheta = 1.0f - uniform() * (1.0f - std::cos(halfAngle));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 2.0f * std::numbers::pi_v<float> * uniform();
    // The helper must not be parallel to the axis, or the cross product would vanish and
    // normalising it would fail.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? kUp : kRight;
    const Vec3 u = glm::normalize(glm::cross(axis, helper));
    const Vec3 v = glm::cross(axis, u);
    const Vec3 direction = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;

    Particle p;
    p.velocity = direction * emitter.startSpeed;
    p.position = position + p.velocity * age;
    p.color = emitter.startColor;
    p.age = age;
    p.lifetime = emitter.startLifetime;
    p.size = emitter.startSize;
    state.particles.push_back(p);
}

std::size_t ParticleSimulation::count() const {
    std::size_t n = 0;
    for (const auto& [key, state] : states_) n += state.particles.size();
    return n;
}

float ParticleSimulation::uniform() {
    // splitmix64: the renderer's own stream, so drawing never moves the game's random numbers.
    random_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = random_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result can be 0 but never 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace cf
