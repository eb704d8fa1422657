// The frame's passes, the walk of the live objects and the mesh instance batches.
#include "engine/gl/gl_renderer.h"

#include "platform/player_settings.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/particle_simulation.h"
#include "engine/gl/gl_mesh_cache.h"
#include "engine/gl/gl_particles.h"
#include "engine/gl/gl_shaders.h"
#include "engine/gl/gl_sky.h"
#include "engine/gl/gl_ui.h"
#include "engine/ui/font_atlas.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/rendering.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"

namespace cf {

namespace {

// Towards the sun: high, a little to the left and behind the eye of a chase camera
// flying +z, so the tops and the near faces of the blocks are lit.
const Vec3 kLightDirection = glm::normalize(Vec3{-0.35f, 0.85f, -0.4f});
const Material kDefaultMaterial{"default", Color{0.7f, 0.7f, 0.7f, 1.0f}, 0.0f, SurfacePattern::None};

// World to GL eye space. GL's eye looks down -z with +x right; the game's camera
// looks down its +z with +x right, so the eye's z axis is mirrored: a right-handed
// look-at would put the world's +x on the left of the screen.
Mat4 viewMatrix(const Transform& eye) {
    const Mat4 eyeToWorld = glm::translate(Mat4{1.0f}, eye.position()) * glm::mat4_cast(eye.rotation());
    return glm::scale(Mat4{1.0f}, Vec3{1.0f, 1.0f, -1.0f}) * glm::inverse(eyeToWorld);
}

// The six planes of the view volume, world space, normals inwards and of unit
// length: a point p is inside when dot(plane.xyz, p) + plane.w >= 0 for all six.
std::array<Vec4, 6> frustumPlanes(const Mat4& viewProjection) {
    const Mat4 m = glm::transpose(viewProjection);  // rows of viewProjection as columns
    std::array<Vec4, 6> planes{m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (Vec4& plane : planes) plane /= glm::length(Vec3(plane));
    return planes;
}

// Clip space to the clip space of the pixels `window` alone (y up) of a target
// of `size` pixels: what lands in the window lands inside the view volume of
// the result, so its planes cut the view down to what the window shows.
Mat4 cropTo(const Rect& window, Vec2 size) {
    const Vec2 low = window.min / size * 2.0f - 1.0f;  // the window's corners in normalized coordinates
    const Vec2 high = window.max / size * 2.0f - 1.0f;
    const Vec2 scale = 2.0f / (high - low);
    Mat4 crop{1.0f};
    crop[0][0] = scale.x;
    crop[1][1] = scale.y;
    crop[3][0] = -(high.x + low.x) / (high.x - low.x);  // times w: normalized x' = scale x + offset
    crop[3][1] = -(high.y + low.y) / (high.y - low.y);
    return crop;
}

// The instances drawn in one call: one mesh, one winding, one culled side and one
// kind of surface (one program).
struct GroupKey {
    const Mesh* mesh;
    bool mirrored;
    bool insideOut;
    int surfaceKind;
    bool operator==(const GroupKey&) const = default;
};
struct GroupKeyHash {
    std::size_t operator()(const GroupKey& key) const {
        const auto low =
            static_cast<std::size_t>(key.surfaceKind) << 2 | (key.mirrored ? 1u : 0u) | (key.insideOut ? 2u : 0u);
        return std::hash<const Mesh*>{}(key.mesh) ^ (low * 0x9E3779B9u);
    }
};

// False only when the sphere lies wholly outside one of the planes.
bool sphereInView(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
    for (const Vec4& plane : planes)
        if (glm::dot(Vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

}  // namespace

struct GlRenderer::State {
    explicit State(const GlRendererOptions& options)
        : font(options.font ? options.font
                            : std::make_shared<const FontAtlas>(
                                  options.fontPaths.empty() ? FontAtlas::defaultFontPaths() : options.fontPaths)),
          driver(currentGlDriver(options.quirks)),
          instanceBuffer(makeBuffer()),
          meshes(instanceBuffer),
          sky(driver),
          particleDraw(driver),
          ui(driver, *font) {}
    ~State() { glDeleteBuffers(1, &instanceBuffer); }
    static GLuint makeBuffer() {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        return buffer;
    }

    struct Group {
        std::shared_ptr<Mesh> mesh;
        bool mirrored = false;   // its model matrices turn the winding over
        bool insideOut = false;  // outline shells: only the faces turned away are drawn
        int surfaceKind = 0;     // meshShader's
        std::vector<MeshInstance> instances;
        GroupKey key() const { return GroupKey{mesh.get(), mirrored, insideOut, surfaceKind}; }
    };

    void collect(const SceneManager& scenes, bool colourAssist);
    // Instances outside the view `seenPart` (viewProjection, or the part of it left
    // to the scene) are left out.
    void drawMeshes(const Mat4& viewProjection, const Mat4& seenPart, Vec3 eye, Vec3 eyeForward, const Camera& camera);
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
    GlDriver driver;
    GLuint instanceBuffer;
    GlMeshCache meshes;
    std::array<std::unique_ptr<MeshProgram>, kMeshSurfaceKinds> meshPrograms;
    GlSky sky;
    ParticleSimulation particles;
    GlParticles particleDraw;
    GlUi ui;
    std::size_t instanceCapacity = 0;  // bytes
    int width = 1, height = 1;
    bool fontErrorLogged = false;
    RenderStats stats;

    // Filled by collect() each frame.
    std::vector<GameObject*> objects;
    const Camera* camera = nullptr;
    std::vector<Group> groups;
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> groupIndex;
    std::vector<std::shared_ptr<ParticleEmitter>> emitters;
    std::vector<MeshInstance> packed;
    struct Draw {
        const GlMesh* mesh;
        bool mirrored;
        bool insideOut;
        int surfaceKind;
        std::size_t first, count;  // instance records in `packed`
    };
    std::vector<Draw> draws;
    std::vector<std::pair<float, std::size_t>> order;  // view depth, instance in its group
};

GlRenderer::GlRenderer(const GlRendererOptions& options) : state_(std::make_unique<State>(options)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::setViewport(int widthPixels, int heightPixels) {
    state_->width = std::max(widthPixels, 1);
    state_->height = std::max(heightPixels, 1);
}

const RenderStats& GlRenderer::stats() const { return state_->stats; }
bool GlRenderer::fontLoaded() const { return state_->font->loaded(); }
const std::string& GlRenderer::fontError() const { return state_->font->error(); }
const GlQuirks& GlRenderer::quirks() const { return state_->driver.quirks; }

void GlRenderer::State::collect(const SceneManager& scenes, bool colourAssist) {
    scenes.liveObjects(objects);  // into the list kept from the last frame
    camera = nullptr;
    for (Group& g : groups) g.instances.clear();
    emitters.clear();
    for (GameObject* object : objects) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        if (!camera) camera = object->getComponent<Camera>();
        if (const auto* renderer = object->getComponent<MeshRenderer>();
            renderer && renderer->visible && renderer->mesh) {
            const Material& material = renderer->sharedMaterial() ? *renderer->sharedMaterial() : kDefaultMaterial;
            MeshInstance instance;
            instance.model = object->transform().localToWorld();
            const bool assisted = colourAssist && material.assist;
            instance.color = assisted ? material.assist->color : material.color;
            const SurfacePattern pattern = assisted ? material.assist->pattern : material.pattern;
            instance.surface = Vec4{material.emission, static_cast<float>(pattern), material.edgeWidth,
                                    material.outline ? 1.0f : 0.0f};
            const bool mirrored = glm::determinant(glm::mat3(instance.model)) < 0.0f;
            const int kind = meshSurfaceKind(instance.surface.y, instance.surface.z, instance.surface.w);
            const GroupKey key{renderer->mesh.get(), mirrored, material.outline, kind};
            auto [it, inserted] = groupIndex.try_emplace(key, groups.size());
            if (inserted) groups.push_back(Group{renderer->mesh, mirrored, material.outline, kind, {}});
            groups[it->second].instances.push_back(instance);  // the group's mesh pins the address
        }
        if (object->getComponent<ParticleEmitter>()) emitters.push_back(object->getComponentShared<ParticleEmitter>());
    }
    // Groups left empty this frame would keep their meshes alive: drop them.
    if (std::any_of(groups.begin(), groups.end(), [](const Group& g) { return g.instances.empty(); })) {
        std::erase_if(groups, [](const Group& g) { return g.instances.empty(); });
        groupIndex.clear();
        for (std::size_t i = 0; i < groups.size(); ++i) groupIndex.emplace(groups[i].key(), i);
    }
}

void GlRenderer::State::drawMeshes(const Mat4& viewProjection, const Mat4& seenPart, Vec3 eye, Vec3 eyeForward,
                                   const Camera& cam) {
    packed.clear();
    draws.clear();
    const std::array<Vec4, 6> planes = frustumPlanes(seenPart);
    for (const Group& g : groups) {
        const GlMesh* mesh = meshes.get(g.mesh);
        if (!mesh) continue;
        stats.meshInstances += static_cast<int>(g.instances.size());
        order.clear();
        for (std::size_t i = 0; i < g.instances.size(); ++i) {
            const Mat4& model = g.instances[i].model;
            const Vec3 centre = Vec3(model * Vec4(mesh->boundsCentre, 1.0f));
            const float scale =
                std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                                    glm::dot(Vec3(model[2]), Vec3(model[2]))}));
            if (!sphereInView(planes, centre, mesh->boundsRadius * scale)) {
                ++stats.culledInstances;
                continue;
            }
            order.emplace_back(glm::dot(centre - eye, eyeForward), i);
        }
        if (order.empty()) continue;
        std::sort(order.begin(), order.end());
        draws.push_back(Draw{mesh, g.mirrored, g.insideOut, g.surfaceKind, packed.size(), order.size()});
        for (const auto& [depth, i] : order) packed.push_back(g.instances[i]);
    }
    if (packed.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = packed.size() * sizeof(MeshInstance);
    if (bytes > instanceCapacity) {
        instanceCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), packed.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    int kindInUse = -1;
    for (const Draw& d : draws) {
        if (d.surfaceKind != kindInUse) {
            kindInUse = d.surfaceKind;
            MeshProgram& kind = meshProgram(d.surfaceKind);
            kind.program.use();
            glUniformMatrix4fv(kind.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(kind.eye, 1, glm::value_ptr(eye));
            glUniform3fv(kind.eyeForward, 1, glm::value_ptr(eyeForward));
            glUniform3fv(kind.lightDirection, 1, glm::value_ptr(kLightDirection));
            glUniform3fv(kind.fogColor, 1, glm::value_ptr(Vec3(cam.clearColor)));
            glUniform2f(kind.fog, cam.fogStart, cam.fogEnd);
        }
        // Seen through the mirrored eye, outward faces (counter-clockwise about
        // their normals) turn clockwise on screen; a mirrored model turns them back.
        glFrontFace(d.mirrored ? GL_CCW : GL_CW);
        glCullFace(d.insideOut ? GL_FRONT : GL_BACK);
        meshes.bindInstances(*d.mesh, d.first);
        glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(d.count));
        ++stats.drawCalls;
        ++stats.meshDrawCalls;
        stats.triangles += static_cast<long>(d.mesh->indexCount / 3) * static_cast<long>(d.count);
    }
    glBindVertexArray(0);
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
    s.collect(scenes, runtime.settings().current().colourAssist);
    s.meshes.releaseUnused();  // after collect, which lets go of meshes drawn no more

    glViewport(0, 0, s.width, s.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const Vec2 target{static_cast<float>(s.width), static_cast<float>(s.height)};
    // An opaque screen over everything is the clear colour, and hides the 3D scene.
    const std::optional<Color> cover = s.ui.prepare(s.objects, target);
    const Color clear = cover ? *cover : s.camera ? s.camera->clearColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // Each frame clears only what it uses. A camera's view needs no colour clear:
    // the sky's dome covers every pixel before the meshes. Without it nothing reads
    // depth (the interface draws without the depth test), so only the colour is
    // cleared, and nothing when the interface fills the screen itself. The stencil
    // is cleared with the depth though nothing uses it: llvmpipe clears a packed
    // depth-stencil buffer in one fill, but depth alone pixel by pixel, keeping the
    // stencil bits.
    // Where opaque shapes leave only part of the screen to the scene (a screen
    // sliding in over it), the scene is drawn in that part alone, and what lies
    // wholly behind the shapes is left out like what lies outside the view.
    const Rect window = s.ui.sceneWindow();
    const bool sceneDrawn = s.camera && !cover && window.max.x > window.min.x && window.max.y > window.min.y;
    const bool cropped = window.min != Vec2{0.0f} || window.max != target;
    glClearStencil(0);
    if (sceneDrawn) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // After the clear: a scissored clear is a draw of its own on Mesa, with
        // programs of its own to build.
        if (cropped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(window.min.x), static_cast<GLint>(window.min.y),
                      static_cast<GLsizei>(window.max.x - window.min.x),
                      static_cast<GLsizei>(window.max.y - window.min.y));
        }
    } else if (!s.ui.fillsTheScreen()) {
        glClear(GL_COLOR_BUFFER_BIT);
    }

    s.particles.step(s.emitters, runtime.time().deltaTime());
    if (sceneDrawn) {
        const Camera& cam = *s.camera;
        const Transform& eye = cam.transform();
        const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
        const float nearPlane = std::max(cam.nearPlane, 1e-4f);
        const float farPlane = std::max(cam.farPlane, nearPlane * 1.001f);
        const Mat4 projection = glm::perspective(glm::radians(std::clamp(cam.fieldOfViewDegrees, 1.0f, 179.0f)), aspect,
                                                 nearPlane, farPlane);
        const Mat4 viewProjection = projection * viewMatrix(eye);
        const Vec3 eyePosition = eye.position();
        const Quat turn = eye.rotation();
        // The sky from the view's turn alone: where the eye stands does not change it.
        const Mat4 turnProjection =
            projection * glm::scale(Mat4{1.0f}, Vec3{1.0f, 1.0f, -1.0f}) * glm::mat4_cast(glm::inverse(turn));
        const Vec3 horizon{cam.clearColor};
        s.stats.drawCalls += s.sky.draw(turnProjection, horizon, target);
        const Mat4 seenPart = cropped ? cropTo(window, target) * viewProjection : viewProjection;
        s.drawMeshes(viewProjection, seenPart, eyePosition, turn * kForward, cam);
        s.stats.triangles += GlSky::kTriangles;
        const int drawn = s.particleDraw.draw(
            s.particles,
            ParticleView{viewProjection, eyePosition, turn * kRight, turn * kUp, {cam.fogStart, cam.fogEnd}});
        if (drawn > 0) {
            s.stats.particles = drawn;
            ++s.stats.drawCalls;
            s.stats.triangles += 2L * drawn;
        }
        glDisable(GL_SCISSOR_TEST);
    }
    const GlUi::Counts ui = s.ui.draw();
    s.stats.drawCalls += ui.drawCalls;
    s.stats.uiDrawCalls = ui.drawCalls;
    s.stats.uiQuads = ui.quads;
    s.stats.triangles += 2L * ui.quads;
    s.stats.residentMeshes = static_cast<int>(s.meshes.size());
    s.stats.skyColourings = s.sky.colourings();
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
