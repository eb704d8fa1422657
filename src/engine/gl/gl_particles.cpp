// The particle pass: depth-tested against the meshes, writing no depth, blended one + one.
#include "engine/gl/gl_particles.h"

#include <glm/gtc/type_ptr.hpp>

namespace cf {

namespace {

// The assert below pins this to 8, which gives a stride of 32 bytes with the colour at byte 16.
constexpr GLsizei kInstanceFloats = sizeof(ParticleInstance) / sizeof(float);
static_assert(sizeof(ParticleInstance) == 8 * sizeof(float), "centre and size, then colour");

}  // namespace

// Looks the uniform locations up once, so draw() does not search by name each frame. `program`
// must be declared before the locations, as members are initialised in order of declaration.
GlParticles::Program::Program(const GlDriver& driver)
    : program(kParticleShader, driver),
      viewProjection(program.uniform("uViewProjection")),
      cameraRight(program.uniform("uCameraRight")),
      cameraUp(program.uniform("uCameraUp")),
      eye(program.uniform("uEye")),
      fog(program.uniform("uFog")) {}

// Records two buffers in one vertex array: the fixed corners, read once a vertex, and the particle
// records, read once an instance. The shader program is left to the first draw that has particles.
GlParticles::GlParticles(const GlDriver& driver) : driver_(driver) {
    // The strip's triangles are corners 0, 1, 2 and 1, 2, 3, which together cover the square from
    // -1 to 1.
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};  // a triangle strip
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(attribute::kParticleCorner);
    // A stride of 0 means tightly packed, here 8 bytes a corner.
    glVertexAttribPointer(attribute::kParticleCorner, 2, GL_FLOAT, GL_FALSE, 0, bufferOffset(0));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    glEnableVertexAttribArray(attribute::kParticleCentreSize);
    glVertexAttribPointer(attribute::kParticleCentreSize, 4, GL_FLOAT, GL_FALSE, stride, bufferOffset(0));
    glVertexAttribDivisor(attribute::kParticleCentreSize, 1);
    glEnableVertexAttribArray(attribute::kParticleColor);
    glVertexAttribPointer(attribute::kParticleColor, 4, GL_FLOAT, GL_FALSE, stride, bufferOffset(4 * sizeof(float)));
    glVertexAttribDivisor(attribute::kParticleColor, 1);
    glBindVertexArray(0);
}

GlParticles::~GlParticles() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &cornerBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
}

void GlParticles::draw(const std::vector<ParticleInstance>& particles, const SceneView& view) {
    const auto count = static_cast<GLsizei>(particles.size());
    // With no particles, no GL state is touched and no program is built.
    if (count == 0) return;

    // Refills the buffer the vertex array already points at, so the attribute pointers set in the
    // constructor still hold.
    streamArrayBuffer(instanceBuffer_, instanceCapacity_, particles.data(),
                      particles.size() * sizeof(ParticleInstance));

    if (!program_) program_ = std::make_unique<Program>(driver_);
    Program& p = *program_;
    p.program.use();
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(p.cameraRight, 1, glm::value_ptr(view.right));
    glUniform3fv(p.cameraUp, 1, glm::value_ptr(view.up));
    glUniform3fv(p.eye, 1, glm::value_ptr(view.eye));
    glUniform2fv(p.fog, 1, glm::value_ptr(view.fog));
    glEnable(GL_BLEND);
    // Sums do not depend on order, so the particles need no sorting by distance.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);  // colour adds, the target's alpha stays
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Particles are hidden by nearer meshes but must not hide one another, so they test depth
    // without writing it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vertexArray_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    glBindVertexArray(0);
    // The mask also governs glClear: left off, a later depth clear would do nothing. Blending
    // stays on and culling off for whatever draws next.
    glDepthMask(GL_TRUE);
}

}  // namespace cf
