// The canvas's window scale.
#include <algorithm>

#include "platform/ui.h"

namespace cf {

// Window pixels per canvas unit: the smaller of the width and height ratios, so the
// whole reference rectangle fits in any window. A window of another shape gives the
// canvas more room along one axis (wider on a wide screen, taller on a phone held
// upright) and never cuts a layout made for the reference size.
float Canvas::scaleFactor(Vec2 screenSize) const {
    // A minimised window (or a canvas without a size) has no sensible scale; 1 keeps
    // every division by it finite.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) return 1.0f;
    return std::min(screenSize.x / referenceSize.x, screenSize.y / referenceSize.y);
}

}  // namespace cf
