#pragma once
// How a button's state shows on the Image of the button's own object: darker and
// inset while pressed; greyed and faded while not interactable; lighter with a
// ring round it while focused.
#include <optional>

#include "platform/math.h"
#include "platform/ui.h"

namespace cf {

struct ImageLook {
    Rect rect;           // pixels
    Color color;         // the fill
    Color outlineColor;  // the outline's, when the image has one
    // The focus ring: its rectangle, how far it stands out of `rect` on every side
    // and its width (pixels), and its colour.
    struct Ring {
        Rect rect;
        float grow;
        float width;
        Color color;
    };
    std::optional<Ring> ring;
};

// The look of `image` laid out at `rect` (pixels), on an object with `button` (or
// none), with the canvas's `scale` (pixels per canvas unit).
ImageLook imageLook(const Image& image, const Button* button, Rect rect, float scale);

// A colour as a button that cannot be pressed shows it.
Color disabledLook(Color c);

}  // namespace cf
