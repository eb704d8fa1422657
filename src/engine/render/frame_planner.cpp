#include "engine/render/frame_planner.h"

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
    FrameList& f = frame_;
    f.target = targetPixels;
    f.instances.clear();
    f.meshBatches.clear();
    f.particles.clear();
    f.uiVertices.clear();
    f.uiBatches.clear();
    f.meshInstances = f.outsideView = f.behindInterface = 0;

    scenes.liveObjects(objects_);  // into the list kept from the last frame
    const Camera* camera = nullptr;
    meshes_.begin();
    emitters_.clear();
    for (GameObject* object : objects_) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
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

    particles_.step(emitters_, deltaSeconds);
    if (!f.sceneDrawn) return f;
    f.view = sceneViewOf(*camera, targetPixels);
    const Mat4 seenPart = f.sceneCropped ? cropTo(window, targetPixels) * f.view.viewProjection : f.view.viewProjection;
    meshes_.plan(f.view, seenPart, f.sceneCropped, f);
    particles_.forEach([&](const Particle& p) {
        const float alpha = p.alpha();
        if (alpha <= 0.0f || p.size <= 0.0f) return;
        f.particles.push_back(ParticleInstance{Vec4{p.position, p.size}, Color{Vec3(p.color), alpha}});
    });
    return f;
}

}  // namespace cf
