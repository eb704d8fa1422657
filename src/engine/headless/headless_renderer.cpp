// Counts the draws of a frame, the way the GL renderer walks the live objects.
#include "engine/headless/headless_renderer.h"

#include "platform/game_object.h"
#include "platform/rendering.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {

namespace {

bool underCanvas(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->getComponent<Canvas>()) return true;
    return false;
}

}  // namespace

void HeadlessRenderer::render(const SceneManager& scenes, const Runtime&) {
    DrawCounts counts;
    for (const GameObject* object : scenes.liveObjects()) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        if (const auto* mesh = object->getComponent<MeshRenderer>(); mesh && mesh->visible) ++counts.meshes;
        if (!underCanvas(*object)) continue;
        if (object->getComponent<Image>()) ++counts.images;
        if (object->getComponent<Label>()) ++counts.labels;
        if (object->getComponent<Slider>()) ++counts.sliders;
    }
    last_ = counts;
    ++frames_;
}

}  // namespace cf
