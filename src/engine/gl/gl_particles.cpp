// The particle pass: depth-tested against the meshes, writing no depth, blended one + one.
#include "engine/gl/gl_particles.h"

#include <glm/gtc/type_ptr.hpp>

namespace cf {

namespace {

constexpr GLsizei kInstanceFloats = sizeof(ParticleInstance) / sizeof(float);
static_assert(sizeof(ParticleInstance) == 8 * sizeof(float), "centre and size, then colour");

}  // namespace

GlParticles::GlParticles(const GlDriver& driver)
    : program_(kParticleShader, driver),
      viewProjection_(program_.uniform("uViewProjection")),
      cameraRight_(program_.uniform("uCameraRight")),
      cameraUp_(program_.uniform("uCameraUp")),
      eye_(program_.uniform("uEye")),
      fog_(program_.uniform("uFog")) {
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};  // a triangle strip
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(attribute::kParticleCorner);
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
    if (count == 0) return;

    streamArrayBuffer(instanceBuffer_, instanceCapacity_, particles.data(),
                      particles.size() * sizeof(ParticleInstance));

    program_.use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(cameraRight_, 1, glm::value_ptr(view.right));
    glUniform3fv(cameraUp_, 1, glm::value_ptr(view.up));
    glUniform3fv(eye_, 1, glm::value_ptr(view.eye));
    glUniform2fv(fog_, 1, glm::value_ptr(view.fog));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);  // colour adds, the target's alpha stays
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vertexArray_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace cf
