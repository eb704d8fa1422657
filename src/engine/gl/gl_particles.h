#pragma once
// Draws the frame's particles as additive camera-facing billboards, all of them in
// one instanced draw call.
#include <epoxy/gl.h>

#include <vector>

#include "engine/gl/gl_shaders.h"
#include "engine/render/frame_list.h"

namespace cf {

class GlParticles {
public:
    explicit GlParticles(const GlDriver& driver);  // with the context current until destruction
    ~GlParticles();
    GlParticles(const GlParticles&) = delete;
    GlParticles& operator=(const GlParticles&) = delete;

    // Draws `particles` seen by `view`; none: no draw call made.
    void draw(const std::vector<ParticleInstance>& particles, const SceneView& view);

private:
    GlProgram program_;
    GLint viewProjection_, cameraRight_, cameraUp_, eye_, fog_;
    GLuint vertexArray_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // bytes
};

}  // namespace cf
