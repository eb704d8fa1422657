#pragma once
// Draws the frame's particles as additive camera-facing billboards, all of them in
// one instanced draw call. Its program is built at the first draw with particles:
// the menu's first frame has none, and a first launch compiles every program it
// builds before that frame can show.
#include <epoxy/gl.h>

#include <memory>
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
    struct Program {
        explicit Program(const GlDriver& driver);
        GlProgram program;
        GLint viewProjection, cameraRight, cameraUp, eye, fog;
    };
    GlDriver driver_;
    std::unique_ptr<Program> program_;
    GLuint vertexArray_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // bytes
};

}  // namespace cf
