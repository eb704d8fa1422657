// The screen's shape and the canvas it is laid out on.
#include "services/screen_fit.h"

#include <algorithm>

namespace cf::game {

const char* screenShapeName(ScreenShape shape) {
    switch (shape) {
        case ScreenShape::Sideways:
            return "sideways";
        case ScreenShape::Upright:
            return "upright";
        case ScreenShape::Wide:
            break;
    }
    return "wide";
}

ScreenFit fitScreen(Vec2 sizeInPoints) {
    ScreenFit fit;
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(sizeInPoints.x > 0.0f) || !(sizeInPoints.y > 0.0f)) return fit;
    if (sizeInPoints.y > sizeInPoints.x) {
        fit.shape = ScreenShape::Upright;
        fit.referenceSize = kUprightCanvas;
    }
    // The smaller ratio keeps the whole reference visible. For 844 x 390 points the ratios are
    // 0.66 and 0.54; 0.54 is below 0.85, so the shape becomes Sideways.
    fit.pointsPerUnit = std::min(sizeInPoints.x / fit.referenceSize.x, sizeInPoints.y / fit.referenceSize.y);
    if (fit.shape == ScreenShape::Wide && fit.pointsPerUnit < kWideMinPointsPerUnit) fit.shape = ScreenShape::Sideways;
    return fit;
}

}  // namespace cf::game
