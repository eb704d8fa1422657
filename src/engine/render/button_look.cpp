/*
 * Works out how an image is drawn from its own colours and fade and the state of its button, if
 * any. The fill colour takes one state only, tested in the order disabled, pressed, focused. The
 * ring is decided separately, so a button both pressed and focused gets the pressed fill and a
 * ring.
 */
#include "engine/render/button_look.h"

#include <algorithm>

namespace cf {

namespace {

// Canvas units: the focus ring and its gap.
constexpr float kFocusRingWidth = 4.0f;
constexpr float kFocusRingGap = 4.0f;
constexpr Color kFocusRingColor{1.0f, 0.95f, 0.55f, 0.95f};
// A pressed button sits this fraction of its size inwards on every side, and darker.
constexpr float kPressedInset = 0.04f;
constexpr float kPressedShade = 0.7f;

}  // namespace

Color disabledLook(Color c) {
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    // Opaque red (1, 0, 0) has grey 0.299 and ends near (0.36, 0.17, 0.17) with alpha 0.55.
    const Vec3 rgb = glm::mix(Vec3(c), Vec3(grey), 0.75f) * 0.75f;
    return Color{rgb, c.a * 0.55f};
}

ImageLook imageLook(const Image& image, const Button* button, Rect rect, float scale) {
    ImageLook look;
    Color color = image.color;
    color.a *= image.fadeAlpha();
    if (button) {
        if (!button->interactable) {
            color = disabledLook(color);
        } else if (button->isPressed()) {
            color = Color{Vec3(color) * kPressedShade, color.a};
            // A 100 by 50 rectangle loses 4 and 2 on each side, leaving 92 by 46.
            const Vec2 inset = rect.size() * kPressedInset;
            rect = Rect{rect.min + inset, rect.max - inset};
        } else if (button->focused) {
            color = Color{glm::mix(Vec3(color), Vec3(1.0f), 0.2f), color.a};
        }
    }
    look.rect = rect;
    look.color = color;
    Color edge = image.outlineColor;
    edge.a *= image.fadeAlpha();
    if (button && !button->interactable) edge = disabledLook(edge);
    look.outlineColor = edge;
    if (button && button->focused && button->interactable) {
        // The minimums are in pixels: scale 1 gives width 4 and grow 8, scale 0.25 gives width 2
        // and grow 3.
        const float width = std::max(kFocusRingWidth * scale, 2.0f);
        const float grow = width + std::max(kFocusRingGap * scale, 1.0f);
        look.ring = ImageLook::Ring{Rect{rect.min - Vec2(grow), rect.max + Vec2(grow)}, grow, width,
                                    Color{Vec3(kFocusRingColor), kFocusRingColor.a * image.fadeAlpha()}};
    }
    return look;
}

}  // namespace cf
