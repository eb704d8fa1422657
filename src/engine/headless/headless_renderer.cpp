// Counts the draws of a frame: every live object active in the hierarchy with a
// visible MeshRenderer, and the widgets under an active Canvas. The walk goes down
// from the roots, so an inactive object's subtree is passed over at once and no
// object looks up its ancestors again.
#include "engine/headless/headless_renderer.h"

#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/player_settings.h"
#include "platform/rendering.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace cf {

namespace {

bool live(const GameObject& object) { return !object.isDestroyed() && object.scene() && object.scene()->isLive(); }

bool underCanvas(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->getComponent<Canvas>()) return true;
    return false;
}

// `object` is live and its ancestors are active; `canvasAbove`: one of them has a Canvas.
void countTree(const GameObject& object, bool canvasAbove, DrawCounts& counts) {
    if (!object.activeSelf()) return;
    if (const auto* mesh = object.getComponent<MeshRenderer>(); mesh && mesh->visible) ++counts.meshes;
    const bool canvas = canvasAbove || object.getComponent<Canvas>();
    if (canvas) {
        if (object.getComponent<Image>()) ++counts.images;
        if (object.getComponent<Label>()) ++counts.labels;
        if (object.getComponent<Slider>()) ++counts.sliders;
    }
    for (const Transform* child : object.transform().children())
        if (live(child->gameObject())) countTree(child->gameObject(), canvas, counts);
}

}  // namespace

void HeadlessRenderer::planFrames(std::shared_ptr<const FontAtlas> font) {
    planner_ = std::make_unique<FramePlanner>(std::move(font));
    planned_ = false;
}

void HeadlessRenderer::render(const SceneManager& scenes, const Runtime& runtime) {
    if (onDraw) onDraw(scenes);
    DrawCounts counts;
    scenes.liveObjects(objects_);
    for (const GameObject* object : objects_) {
        // Live objects under a live parent are counted from their parent's walk.
        const GameObject* parent = object->parent();
        if (parent && live(*parent)) continue;
        if (parent && !parent->activeInHierarchy()) continue;
        countTree(*object, parent && underCanvas(*parent), counts);
    }
    last_ = counts;
    ++frames_;
    if (!planner_) return;
    const Vec2 target = glm::max(runtime.input().screenSize(), Vec2{1.0f});
    planner_->plan(scenes, runtime.settings().current().colourAssist, target, runtime.time().deltaTime());
    planned_ = true;
}

}  // namespace cf
