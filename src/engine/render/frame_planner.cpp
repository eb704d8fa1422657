/*
 * Fills one of two alternating frame lists and judges it against the other. A single walk of the
 * live objects feeds the mesh planner and the emitter list, then the interface is laid out first
 * because its cover and window decide whether planScene runs at all. The sky's repeat count
 * carries over from frame to frame, so every frame has to pass through plan() in order.
 */
#include "engine/render/frame_planner.h"

#include "engine/render/frame_compare.h"
#include "engine/render/scene_view.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/particles.h"
#include "platform/rendering.h"
#include "platform/scene_manager.h"

namespace cf {

FramePlanner::FramePlanner(std::shared_ptr<const FontAtlas> font) : interface_(std::move(font)) {}

const FrameList& FramePlanner::plan(const SceneManager& scenes, bool colourAssist, Vec2 targetPixels,
                                    float deltaSeconds) {
    FrameList& before = frames_[current_];
    // Flips between 0 and 1, so the list being refilled is the one from two frames ago and
    // whatever it still holds must be reset or overwritten below.
    current_ ^= 1u;
    FrameList& f = frames_[current_];
    f.target = targetPixels;
    f.instances.clear();
    f.meshBatches.clear();
    f.staticBatches.clear();
    f.particles.clear();
    f.uiVertices.clear();
    f.uiBatches.clear();
    f.meshInstances = f.outsideView = f.behindInterface = f.pastFog = 0;
    f.meshTriangles = 0;

    scenes.liveObjects(objects_);  // into the list kept from the last frame
    const Camera* camera = nullptr;
    meshes_.begin();
    emitters_.clear();
    for (GameObject* object : objects_) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        // The first active camera in the walk wins; later ones are ignored.
        if (!camera) camera = object->getComponent<Camera>();
        if (const auto* renderer = object->getComponent<MeshRenderer>();
            renderer && renderer->visible && renderer->mesh)
            meshes_.add(*object, *renderer, colourAssist);
        if (object->getComponent<ParticleEmitter>()) emitters_.push_back(object->getComponentShared<ParticleEmitter>());
    }
    meshes_.dropUnused();

    interface_.plan(objects_, targetPixels, f);
    f.clearColor = f.cover ? *f.cover : camera ? camera->clearColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
    const Rect& window = f.sceneWindow;
    f.sceneDrawn = camera && !f.cover && window.max.x > window.min.x && window.max.y > window.min.y;
    f.sceneCropped = window.min != Vec2{0.0f} || window.max != targetPixels;

    // Stepped even when no scene is drawn, so particles keep ageing behind a cover.
    particles_.step(emitters_, deltaSeconds);
    // Without this reset, a frame with no scene would keep the view of two frames ago.
    f.view = SceneView{};
    if (f.sceneDrawn) planScene(f, *camera, targetPixels);
    f.sameAsLast = framesPlanned_ > 0 && samePicture(f, before);
    f.skySameAsLast = framesPlanned_ > 0 && sameSky(f, before);
    skyRepeats_ = f.skySameAsLast ? skyRepeats_ + 1 : 0;
    // With an unchanged sky over a moving scene, the count runs 0, 1, 2: the third frame is the
    // first to use the copy.
    f.skyFromCopy = skyRepeats_ >= 2;
    // A still frame's copy takes the sky's place (the backend keeps one copy): the
    // sky is drawn and copied again when the picture moves.
    if (f.sameAsLast) skyRepeats_ = 0;
    // Compared: the frame before holds its meshes no longer, so that a mesh this
    // frame draws no more is freed now.
    before.meshBatches.clear();
    before.staticBatches.clear();
    ++framesPlanned_;
    return f;
}

void FramePlanner::planScene(FrameList& f, const Camera& camera, Vec2 targetPixels) {
    const Rect& window = f.sceneWindow;
    f.view = sceneViewOf(camera, targetPixels);
    // Cropping on the left of the product narrows the culled volume to the window, while f.view
    // keeps the full projection.
    const Mat4 seenPart = f.sceneCropped ? cropTo(window, targetPixels) * f.view.viewProjection : f.view.viewProjection;
    meshes_.plan(f.view, seenPart, f.sceneCropped, f);
    particles_.forEach([&](const Particle& p) {
        const float alpha = p.alpha();
        if (alpha <= 0.0f || p.size <= 0.0f) return;
        f.particles.push_back(ParticleInstance{Vec4{p.position, p.size}, Color{Vec3(p.color), alpha}});
    });
}

}  // namespace cf
