// The canvas's window scale.
#include <algorithm>

#include "platform/ui.h"

namespace cf {

// Window pixels per canvas unit: the smaller of the width and height ratios, so the
// whole reference rectangle fits in any window. A window of another shape gives the
// canvas more room along one axis (wider on a wide screen, taller on a phone held
// upright) and never cuts a layout made for the reference size.
float Canvas::scaleFactor(Vec2 screenSize) const {
    const Vec2 reference = referenceFor(screenSize);
    // A minimised window (or a canvas without a size) has no sensible scale; 1 keeps
    // every division by it finite.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

Vec2 Canvas::referenceFor(Vec2 screenSize) const {
    const bool upright = screenSize.y > screenSize.x;
    return upright && uprightReferenceSize.x > 0.0f && uprightReferenceSize.y > 0.0f ? uprightReferenceSize
                                                                                     : referenceSize;
}

}  // namespace cf
