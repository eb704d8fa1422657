/*
 * Puts up a single warning strip once the key-value store reports that it is not persistent.
 * StoreNotice::update polls the store and builds the root, the strip and its text in one go; from
 * then on the strip's own HideAfter component counts down and switches it off.
 */
#include "engine/device/store_notice.h"

#include "engine/device/overlay.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {
namespace {

// Real time: a paused run stops game time, and the strip must still go away.
class HideAfter final : public Component {
public:
    double secondsLeft = StoreNotice::kSeconds;

protected:
    void onFrame() override {
        secondsLeft -= runtime().time().unscaledDeltaTime();
        // Switches off the strip this component sits on, and its text with it; the root stays.
        if (secondsLeft <= 0.0) gameObject().setActive(false);
    }
};

}  // namespace

void StoreNotice::update(Runtime& runtime, const KeyValueStore& store) {
    if (shown_ || store.isPersistent()) return;
    GameObject* root = makeOverlayRoot(runtime, "Store notice", 1002);  // above the local services' screens
    // shown_ is still false here, so the next call tries again.
    if (!root) return;
    Scene& scene = *root->scene();
    GameObject& strip = scene.createObject(kObjectName, root);
    auto rect = strip.addComponent<RectTransform>();
    // Anchored along the root's top edge with the pivot on its own top: a width delta of 0 makes
    // the strip as wide as the root, and it hangs 70 units down.
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {0.0f, 70.0f};
    auto image = strip.addComponent<Image>();
    image->color = {0.55f, 0.08f, 0.08f, 0.92f};
    image->raycastTarget = false;
    strip.addComponent<HideAfter>();
    GameObject& words = scene.createObject("text", &strip);
    auto wordsRect = words.addComponent<RectTransform>();
    wordsRect->anchorMin = {0.0f, 0.0f};
    wordsRect->anchorMax = {1.0f, 1.0f};
    auto label = words.addComponent<Label>();
    label->text = kText;
    label->fontSize = 30.0f;
    runtime.scenes().keepAlive(*root);
    shown_ = true;
}

}  // namespace cf
