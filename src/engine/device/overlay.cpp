/*
 * Builds service screens out of ordinary game objects: a root that carries the canvas, then
 * widgets, labels, full views and buttons parented under it. Labels, full views and buttons all
 * begin as the same centred widget and add their own components to it. The root has to come first,
 * because the other functions need a parent and a scene to create their objects in.
 */
#include "engine/device/overlay.h"

#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {

GameObject* makeOverlayRoot(Runtime& runtime, const char* name, int sortOrder) {
    Scene* scene = runtime.scenes().activeScene();
    // Leaves before anything is created, so a caller can simply ask again later without a
    // half-built root staying behind.
    if (!scene || !scene->isLive()) return nullptr;
    GameObject& root = scene->createObject(name);
    auto canvas = root.addComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    // Upright, the short side holds 720 units as it does sideways: the screens keep
    // their size on a phone held either way.
    canvas->uprightReferenceSize = {720.0f, 1200.0f};
    auto rect = root.addComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    return &root;
}

GameObject& overlayWidget(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& object = scene.createObject(name, &parent);
    auto rect = object.addComponent<RectTransform>();
    // With both anchors on one point the parent's size adds nothing: `size` is the widget's whole
    // size and `position` moves its centre from that point. A 240 by 90 button at anchor {1, 1}
    // and position {-150, -75} ends 30 units short of the parent's right and top edges.
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

std::shared_ptr<Label> overlayLabel(Scene& scene, GameObject& parent, const char* name, Vec2 position, Vec2 box,
                                    const std::string& words, float fontSize) {
    auto label = overlayWidget(scene, parent, name, {0.5f, 0.5f}, position, box).addComponent<Label>();
    label->text = words;
    label->fontSize = fontSize;
    return label;
}

GameObject& overlayFullView(Scene& scene, GameObject& parent, const char* name, Color colour) {
    GameObject& view = overlayWidget(scene, parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto rect = view.getComponent<RectTransform>();
    // Spreading the anchors to the parent's corners turns the zero size given above into "exactly
    // as large as the parent".
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    view.addComponent<Image>()->color = colour;
    return view;
}

GameObject& overlayButton(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                          const char* words, float fontSize, std::function<void()> clicked) {
    GameObject& object = overlayWidget(scene, parent, name, anchor, position, size);
    auto image = object.addComponent<Image>();
    image->color = {0.17f, 0.22f, 0.38f, 1.0f};
    image->shape = Image::Shape::RoundedRectangle;
    image->outlineColor = {0.42f, 0.52f, 0.80f, 1.0f};
    image->outlineWidth = 3.0f;
    // The button holds this callback, so whatever it captures must stay valid for as long as the
    // button can be pressed.
    object.addComponent<Button>()->onClick.add(std::move(clicked));
    overlayLabel(scene, object, "caption", {0, 0}, size, words, fontSize);
    return object;
}

}  // namespace cf
