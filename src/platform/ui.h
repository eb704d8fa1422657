#pragma once
// The user interface: widgets on canvases of a fixed reference size that is scaled
// to the window. A widget object carries a RectTransform and one of Image, Label,
// Button or Slider. Draw order is the hierarchy order under a canvas (later
// siblings on top), canvases by sortOrder. Pointer hits go to the topmost active
// widget that is a raycast target; the press climbs to the nearest Button above it.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/math.h"

namespace cf {

struct Rect {
    Vec2 min{0.0f};  // bottom-left, canvas units (y up)
    Vec2 max{0.0f};
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

class Canvas final : public Component {
public:
    Vec2 referenceSize{1280.0f, 720.0f};
    // On a screen taller than wide (a phone held upright), the reference instead,
    // when set: an interface laid out for it keeps its size by the screen's short side.
    Vec2 uprightReferenceSize{0.0f};
    int sortOrder = 0;
    // The reference rectangle for a screen of this size.
    Vec2 referenceFor(Vec2 screenSize) const;
    // Window pixels per canvas unit: the smaller of the width and height ratios, so
    // the whole reference rectangle shows in any window and the canvas grows along
    // the window's longer side.
    float scaleFactor(Vec2 screenSize) const;
    Vec2 sizeInUnits(Vec2 screenSize) const { return screenSize / scaleFactor(screenSize); }
};

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f};  // fractions of the parent's rectangle
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};  // fraction of this rectangle placed at the anchored position
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // This rectangle in its canvas's units, resolved through parent RectTransforms up
    // to the nearest Canvas (whose rectangle is the whole canvas).
    Rect rectInCanvas(Vec2 screenSize) const;
    Canvas* canvas() const;  // nearest Canvas on this object or above it
};

class Image final : public Component {
public:
    enum class Shape { Rectangle, RoundedRectangle, Circle, Triangle, Star, Ship };
    Color color{1.0f};
    Shape shape = Shape::Rectangle;
    bool raycastTarget = true;
    float fillAmount = 1.0f;    // horizontal fill, 0..1
    float outlineWidth = 0.0f;  // canvas units; an edge of outlineColor inside the shape, none at 0
    Color outlineColor{1.0f};

    // The fade multiplier on top of the colour's alpha, moved by cross-fades.
    float fadeAlpha() const { return fadeAlpha_; }
    void setFadeAlpha(float alpha) { fadeAlpha_ = alpha; }

private:
    float fadeAlpha_ = 1.0f;
};

class Label final : public Component {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 28.0f;  // canvas units
    Color color{1.0f};
    Align align = Align::Center;
    bool raycastTarget = false;
};

class Button final : public Component {
public:
    bool interactable = true;
    Event onClick;    // a press and a release on this button
    Event onPress;    // pointer went down on it (hold buttons)
    Event onRelease;  // the pointer that pressed it went up, wherever it is
    bool isPressed() const { return pressCount_ > 0; }
    bool focused = false;  // picked by the arrow keys or the d-pad; drawn with a ring, Enter or A clicks it
    // Keys that press it as the pointer would (down presses, up clicks) while a click
    // at its centre would reach it: a panel's default button takes Space and Enter.
    // Enter goes to the focused button first.
    std::vector<Key> keys;

private:
    friend class UiInput;
    int pressCount_ = 0;
};

class Slider final : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value() const { return value_; }
    void setValue(float v) { value_ = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
    Color fillColor{0.3f, 0.8f, 1.0f, 1.0f};
    Color backColor{0.1f, 0.1f, 0.15f, 1.0f};

private:
    float value_ = 0.0f;
};

}  // namespace cf
