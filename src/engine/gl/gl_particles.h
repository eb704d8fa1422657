#pragma once
// Draws every simulated particle as an additive camera-facing billboard, all of
// them in one instanced draw call.
#include <epoxy/gl.h>

#include <vector>

#include "engine/core/particle_simulation.h"
#include "engine/gl/gl_shaders.h"

namespace cf {

struct ParticleView {
    Mat4 viewProjection;
    Vec3 eye, right, up;  // world
    Vec2 fog;             // start, end: metres
};

class GlParticles {
public:
    explicit GlParticles(const GlDriver& driver);  // with the context current until destruction
    ~GlParticles();
    GlParticles(const GlParticles&) = delete;
    GlParticles& operator=(const GlParticles&) = delete;

    // Returns the number of particles drawn (0: no draw call made).
    int draw(const ParticleSimulation& simulation, const ParticleView& view);

private:
    GlProgram program_;
    GLint viewProjection_, cameraRight_, cameraUp_, eye_, fog_;
    GLuint vertexArray_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // bytes
    std::vector<float> instances_;      // centre and size, then colour, per particle
};

}  // namespace cf
