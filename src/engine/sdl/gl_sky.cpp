// The sky's cache: one colour texture the size of the frame, shaded again only
// when what the sky depends on changed.
#include "engine/sdl/gl_sky.h"

#include <glm/gtc/type_ptr.hpp>

namespace cf {

GlSky::GlSky(GlslDialect dialect)
    : program_(kSkyShader, dialect),
      inverseViewProjection_(program_.uniform("uInverseViewProjection")),
      horizon_(program_.uniform("uHorizon")) {
    glGenVertexArrays(1, &vertexArray_);
}

GlSky::~GlSky() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlSky::shade(const Mat4& turnProjection, Vec3 horizon) {
    glUseProgram(program_.id());
    glUniformMatrix4fv(inverseViewProjection_, 1, GL_FALSE, glm::value_ptr(glm::inverse(turnProjection)));
    glUniform3fv(horizon_, 1, glm::value_ptr(horizon));
    glDisable(GL_BLEND);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++shaded_;
}

bool GlSky::ensureTarget(int width, int height) {
    if (unusable_) return false;
    if (framebuffer_ && width == width_ && height == height_) return true;
    if (!texture_) glGenTextures(1, &texture_);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint drawTarget = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawTarget);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawTarget));
    width_ = width;
    height_ = height;
    valid_ = false;
    unusable_ = !complete;
    return complete;
}

bool GlSky::copyInto(const Mat4& turnProjection, Vec3 horizon, int width, int height) {
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);  // of the bound draw framebuffer
    if (sampleBuffers > 0 || !ensureTarget(width, height)) return false;
    GLint drawTarget = 0, readTarget = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawTarget);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readTarget);
    if (!valid_ || turnProjection != cachedTurnProjection_ || horizon != cachedHorizon_) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        glDisable(GL_DEPTH_TEST);
        shade(turnProjection, horizon);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawTarget));
        cachedTurnProjection_ = turnProjection;
        cachedHorizon_ = horizon;
        valid_ = true;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readTarget));
    return true;
}

void GlSky::drawBehind(const Mat4& turnProjection, Vec3 horizon) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // the far plane passes only where nothing was drawn
    glDepthMask(GL_FALSE);
    shade(turnProjection, horizon);
    glDepthMask(GL_TRUE);
}

}  // namespace cf
