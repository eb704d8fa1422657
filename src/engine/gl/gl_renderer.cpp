// The GL backend: uploads and draws the frame list the front end planned.
#include "engine/gl/gl_renderer.h"

#include "platform/player_settings.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "engine/gl/gl_frame_copy.h"
#include "engine/gl/gl_mesh_cache.h"
#include "engine/gl/gl_particles.h"
#include "engine/gl/gl_shaders.h"
#include "engine/gl/gl_sky.h"
#include "engine/gl/gl_static_meshes.h"
#include "engine/gl/gl_ui.h"
#include "engine/render/frame_planner.h"
#include "engine/ui/font_atlas.h"
#include "platform/game_time.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace cf {

namespace {

// Towards the sun: high, a little to the left and behind the eye of a chase camera
// flying +z, so the tops and the near faces of the blocks are lit.
const Vec3 kLightDirection = glm::normalize(Vec3{-0.35f, 0.85f, -0.4f});

}  // namespace

struct GlRenderer::State {
    explicit State(const GlRendererOptions& options)
        : font(options.font ? options.font
                            : std::make_shared<const FontAtlas>(
                                  options.fontPaths.empty() ? FontAtlas::defaultFontPaths() : options.fontPaths)),
          planner(font),
          driver(currentGlDriver(options.quirks)),
          instanceBuffer(makeBuffer()),
          meshes(instanceBuffer),
          frameCopy(driver.dialect == GlslDialect::Desktop330),
          sky(driver, frameCopy),
          particles(driver),
          ui(driver, *font) {}
    ~State() { glDeleteBuffers(1, &instanceBuffer); }
    static GLuint makeBuffer() {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        return buffer;
    }

    // Uploads the frame's instances and draws its mesh batches.
    void drawMeshes(const FrameList& frame);
    // One kind of surface's program and where its uniforms are, looked up once.
    struct MeshProgram {
        MeshProgram(int surfaceKind, const GlDriver& driver)
            : program(meshShader(surfaceKind), driver),
              viewProjection(program.uniform("uViewProjection")),
              eye(program.uniform("uEye")),
              eyeForward(program.uniform("uEyeForward")),
              lightDirection(program.uniform("uLightDirection")),
              fogColor(program.uniform("uFogColor")),
              fog(program.uniform("uFog")) {}
        GlProgram program;
        GLint viewProjection, eye, eyeForward, lightDirection, fogColor, fog;
    };
    // Compiled on its first use: a scene needs a few of the kinds.
    MeshProgram& meshProgram(int surfaceKind);

    std::shared_ptr<const FontAtlas> font;
    FramePlanner planner;
    GlDriver driver;
    GLuint instanceBuffer;
    GlMeshCache meshes;
    GlStaticMeshes staticMeshes;
    std::array<std::unique_ptr<MeshProgram>, kMeshSurfaceKinds> meshPrograms;
    GlFrameCopy frameCopy;  // the still frame's, or the sky's while the frame changes
    GlSky sky;
    GlParticles particles;
    GlUi ui;
    bool copyHoldsLast = false;  // the frame copy holds the frame before
    long framesFromCopy = 0;
    std::size_t instanceCapacity = 0;  // bytes
    int width = 1, height = 1;
    bool fontErrorLogged = false;
    RenderStats stats;
};

GlRenderer::GlRenderer(const GlRendererOptions& options) : state_(std::make_unique<State>(options)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::setViewport(int widthPixels, int heightPixels) {
    state_->width = std::max(widthPixels, 1);
    state_->height = std::max(heightPixels, 1);
}

const RenderStats& GlRenderer::stats() const { return state_->stats; }
const FrameList& GlRenderer::lastFrame() const { return state_->planner.last(); }
bool GlRenderer::fontLoaded() const { return state_->font->loaded(); }
const std::string& GlRenderer::fontError() const { return state_->font->error(); }
const GlQuirks& GlRenderer::quirks() const { return state_->driver.quirks; }

void GlRenderer::State::drawMeshes(const FrameList& frame) {
    if (frame.instances.empty() && frame.staticBatches.empty()) return;
    if (!frame.instances.empty())
        streamArrayBuffer(instanceBuffer, instanceCapacity, frame.instances.data(),
                          frame.instances.size() * sizeof(MeshInstance));

    const SceneView& view = frame.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    int kindInUse = -1;
    const auto use = [&](int surfaceKind, bool mirrored, bool insideOut) {
        if (surfaceKind != kindInUse) {
            kindInUse = surfaceKind;
            MeshProgram& kind = meshProgram(surfaceKind);
            kind.program.use();
            glUniformMatrix4fv(kind.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
            glUniform3fv(kind.eye, 1, glm::value_ptr(view.eye));
            glUniform3fv(kind.eyeForward, 1, glm::value_ptr(view.forward));
            glUniform3fv(kind.lightDirection, 1, glm::value_ptr(kLightDirection));
            glUniform3fv(kind.fogColor, 1, glm::value_ptr(view.horizon));
            glUniform2f(kind.fog, view.fog.x, view.fog.y);
        }
        // Seen through the mirrored eye, outward faces (counter-clockwise about
        // their normals) turn clockwise on screen; a mirrored model turns them back.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        glCullFace(insideOut ? GL_FRONT : GL_BACK);
    };
    // The static pieces first: opaque, nearest first, and most of the track.
    for (const StaticBatch& batch : frame.staticBatches) {
        use(batch.mesh->surfaceKind, batch.mesh->mirrored, batch.mesh->insideOut);
        staticMeshes.draw(batch);
        ++stats.drawCalls;
        ++stats.meshDrawCalls;
        stats.triangles += static_cast<long>(batch.indexCount / 3);
    }
    bool blending = false;
    for (const MeshBatch& batch : frame.meshBatches) {
        const GlMesh* mesh = meshes.get(batch.mesh);
        if (!mesh) continue;                   // the front end plans drawable meshes only
        if (batch.translucent && !blending) {  // the planner lists them after every opaque one
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        use(batch.surfaceKind, batch.mirrored, batch.insideOut);
        meshes.bindInstances(*mesh, batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        ++stats.meshDrawCalls;
        stats.triangles += static_cast<long>(mesh->indexCount / 3) * static_cast<long>(batch.count);
    }
    glBindVertexArray(0);
    if (blending) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

GlRenderer::State::MeshProgram& GlRenderer::State::meshProgram(int surfaceKind) {
    std::unique_ptr<MeshProgram>& kind = meshPrograms.at(static_cast<std::size_t>(surfaceKind));
    if (!kind) kind = std::make_unique<MeshProgram>(surfaceKind, driver);
    return *kind;
}

void GlRenderer::render(const SceneManager& scenes, const Runtime& runtime) {
    State& s = *state_;
    s.stats = RenderStats{};
    if (!s.font->loaded() && !s.fontErrorLogged) {
        runtime.log().write(s.font->error());
        s.fontErrorLogged = true;
    }
    const Vec2 target{static_cast<float>(s.width), static_cast<float>(s.height)};
    const FrameList& frame =
        s.planner.plan(scenes, runtime.settings().current().colourAssist, target, runtime.time().deltaTime());
    s.meshes.releaseUnused();  // after planning, which lets go of meshes drawn no more
    s.staticMeshes.releaseUnused();
    // A frame unchanged since the one before is shown from the copy the second
    // such frame took: one copy into the target instead of every draw.
    const bool showCopy = frame.sameAsLast && s.copyHoldsLast;
    if (!frame.sameAsLast) s.copyHoldsLast = false;

    glViewport(0, 0, s.width, s.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    // Each frame clears only what it uses. A camera's view needs no colour clear:
    // the sky's dome covers every pixel before the meshes. Without it nothing reads
    // depth (the interface draws without the depth test), so only the colour is
    // cleared.
    // The stencil is cleared with the depth though nothing uses it: a packed
    // depth-stencil buffer is then cleared in one fill (llvmpipe clears depth alone
    // pixel by pixel, keeping the stencil bits).
    glClearStencil(0);
    const Rect& window = frame.sceneWindow;
    if (showCopy) {
        s.frameCopy.show();
        ++s.framesFromCopy;
    } else if (frame.sceneDrawn) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // After the clear: a scissored clear is a draw of its own on Mesa, with
        // programs of its own to build.
        if (frame.sceneCropped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(window.min.x), static_cast<GLint>(window.min.y),
                      static_cast<GLsizei>(window.max.x - window.min.x),
                      static_cast<GLsizei>(window.max.y - window.min.y));
        }
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
    }

    if (frame.sceneDrawn && !showCopy) {
        const int skyDraws =
            s.sky.draw(frame.view.turnProjection, frame.view.horizon, frame.view.clouds, target, frame.skySameAsLast);
        s.stats.drawCalls += skyDraws;
        if (skyDraws > 0) s.stats.triangles += GlSky::kTriangles;  // none when shown from its copy
        s.drawMeshes(frame);
        s.particles.draw(frame.particles, frame.view);
        if (!frame.particles.empty()) {
            s.stats.particles = static_cast<int>(frame.particles.size());
            ++s.stats.drawCalls;
            s.stats.triangles += 2L * s.stats.particles;
        }
        glDisable(GL_SCISSOR_TEST);
    }
    const GlUi::Counts ui = showCopy ? GlUi::Counts{} : s.ui.draw(frame);
    if (frame.sameAsLast && !showCopy) {
        s.copyHoldsLast = s.frameCopy.take(target);
        s.sky.copyTakenOver();  // the sky's copy and the still frame's are one
    }
    s.stats.drawCalls += ui.drawCalls;
    s.stats.uiDrawCalls = ui.drawCalls;
    s.stats.uiQuads = ui.quads;
    s.stats.triangles += 2L * ui.quads;
    s.stats.meshInstances = frame.meshInstances;
    s.stats.culledInstances = frame.culledInstances();
    s.stats.plannedDrawCalls = frame.drawCalls();
    s.stats.residentMeshes = static_cast<int>(s.meshes.size() + s.staticMeshes.size());
    s.stats.skyColourings = s.sky.colourings();
    s.stats.framesFromCopy = s.framesFromCopy;
    s.stats.skiesFromCopy = s.sky.shownFromCopy();
    glDisable(GL_BLEND);
    glUseProgram(0);
}

std::vector<std::uint8_t> GlRenderer::readPixels(int& width, int& height) const {
    width = state_->width;
    height = state_->height;
    const auto rowBytes = static_cast<std::size_t>(width) * 4u;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * rowBytes),
                    rowBytes, topDown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
    for (std::size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
    return topDown;
}

}  // namespace cf
