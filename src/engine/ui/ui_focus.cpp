#include "engine/ui/ui_focus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/ui_hit_test.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {

std::shared_ptr<Button> UiFocus::current(const SceneManager& scenes, Vec2 screenSize) {
    std::shared_ptr<Button> focused = focus_.lock();
    if (!focused || !focused->focused) {
        // Another focus over these scenes may have moved it. The scenes keep their
        // buttons, so this looks at buttons only; two focused at once (two focuses
        // over one scene) take the first in build order, as a walk of the objects would.
        focused.reset();
        int focusedCount = 0;
        scenes.visitLiveButtons([&](const std::shared_ptr<Button>& button) {
            // An object's first button speaks for it, as in the walk below.
            if (!button->focused || button->gameObject().getComponent<Button>() != button.get()) return false;
            if (++focusedCount == 1) focused = button;
            return focusedCount > 1;
        });
        if (focusedCount > 1) {
            focused.reset();
            for (GameObject* object : scenes.liveObjectList()) {
                auto button = object->getComponentShared<Button>();
                if (button && button->focused) {
                    focused = std::move(button);
                    break;
                }
            }
        }
        focus_ = focused;
    }
    if (!focused) return nullptr;
    if (canBeReached(scenes, *focused, screenSize)) return focused;
    focused->focused = false;
    focus_.reset();
    return nullptr;
}

void UiFocus::set(const std::shared_ptr<Button>& button) {
    // Clears only the button this object knows of. move() calls current() first, which picks up a
    // focus set elsewhere; without that, two buttons could carry the flag.
    if (auto previous = focus_.lock()) previous->focused = false;
    button->focused = true;
    focus_ = button;
}

void UiFocus::move(const SceneManager& scenes, FocusDirection direction, Vec2 screenSize) {
    std::vector<std::shared_ptr<Button>> candidates;
    for (GameObject* object : scenes.liveObjectList()) {
        auto button = object->getComponentShared<Button>();
        if (button && canBeReached(scenes, *button, screenSize)) candidates.push_back(std::move(button));
    }
    if (candidates.empty()) return;
    auto centreOf = [&](const Button& button) { return widgetScreenCentre(button.gameObject(), screenSize); };

    const auto from = current(scenes, screenSize);
    if (!from) {
        // The first move picks the button nearest the middle of the screen.
        const Vec2 middle = screenSize * 0.5f;
        std::shared_ptr<Button> best;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const auto& button : candidates) {
            const float distance = glm::length(centreOf(*button) - middle);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = button;
            }
        }
        set(best);
        return;
    }

    const Vec2 axis = direction == FocusDirection::Left    ? Vec2{-1.0f, 0.0f}
                      : direction == FocusDirection::Right ? Vec2{1.0f, 0.0f}
                      : direction == FocusDirection::Up    ? Vec2{0.0f, 1.0f}
                                                           : Vec2{0.0f, -1.0f};
    const Vec2 start = centreOf(*from);
    std::shared_ptr<Button> best;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const auto& button : candidates) {
        if (button == from) continue;
        const Vec2 offset = centreOf(*button) - start;
        const float along = glm::dot(offset, axis);
        if (along <= 0.5f) continue;  // pixels: not in that direction at all
        // Distance along the direction, with sideways distance weighing double, so a
        // button straight ahead beats a nearer one far off to the side.
        const float sideways = std::abs(offset.x * axis.y - offset.y * axis.x);
        const float score = along + 2.0f * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    if (best) set(best);
}

}  // namespace cf
