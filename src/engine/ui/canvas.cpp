// The canvas's window scale.
#include <cmath>

#include "platform/ui.h"

namespace cf {

// Window pixels per canvas unit. Blending the two ratios in log space keeps a
// wider or taller window from squeezing the layout along one axis only.
float Canvas::scaleFactor(Vec2 screenSize) const {
    // A minimised window (or a canvas without a size) has no sensible scale; 1 keeps
    // every division by it finite.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) return 1.0f;
    const float widthLog = std::log2(screenSize.x / referenceSize.x);
    const float heightLog = std::log2(screenSize.y / referenceSize.y);
    return std::exp2(0.5f * widthLog + 0.5f * heightLog);
}

}  // namespace cf
