#include "engine/device/overlay.h"

#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {

GameObject* makeOverlayRoot(Runtime& runtime, const char* name, int sortOrder) {
    Scene* scene = runtime.scenes().activeScene();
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

}  // namespace cf
