// The sky's texture: the size of the frame, shaded again only when what the sky
// depends on changed, and fetched texel for pixel.
#include "engine/sdl/gl_sky.h"

#include <glm/gtc/type_ptr.hpp>

namespace cf {

namespace {

constexpr const char* kCopyVertex = R"(
out vec2 vUv;
void main() {
    // One triangle over the whole screen; texture coordinates 0..1 across it, so a
    // pixel centre samples its own texel's centre.
    vec2 p = vec2(float((gl_VertexID & 1) * 4) - 1.0, float((gl_VertexID & 2) * 2) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uSky;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uSky, vUv);
}
)";

const ShaderSource kSkyCopyShader{"sky copy", kCopyVertex, kCopyFragment};

}  // namespace

GlSky::GlSky(GlslDialect dialect)
    : program_(kSkyShader, dialect),
      copy_(kSkyCopyShader, dialect),
      inverseViewProjection_(program_.uniform("uInverseViewProjection")),
      horizon_(program_.uniform("uHorizon")),
      copySampler_(copy_.uniform("uSky")) {
    glGenVertexArrays(1, &vertexArray_);
}

GlSky::~GlSky() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlSky::shade(const Mat4& turnProjection, Vec3 horizon) {
    glDisable(GL_BLEND);
    glUseProgram(program_.id());
    glUniformMatrix4fv(inverseViewProjection_, 1, GL_FALSE, glm::value_ptr(glm::inverse(turnProjection)));
    glUniform3fv(horizon_, 1, glm::value_ptr(horizon));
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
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
    if (!ensureTarget(width, height)) return false;
    if (!valid_ || turnProjection != cachedTurnProjection_ || horizon != cachedHorizon_) {
        GLint drawTarget = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawTarget);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        shade(turnProjection, horizon);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawTarget));
        cachedTurnProjection_ = turnProjection;
        cachedHorizon_ = horizon;
        valid_ = true;
    }
    // A plain textured copy over the whole frame, no depth test and no blending. On
    // llvmpipe this measured faster than copying behind the meshes with a depth test,
    // and unlike glBlitFramebuffer it compiles no shaders of the driver's own at the
    // first frame.
    glUseProgram(copy_.id());
    glUniform1i(copySampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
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
