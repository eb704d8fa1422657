#pragma once
// Which arrangement of the interface a screen gets and the canvas it is laid out
// on. Sizes are in points (platform/input.h: CSS pixels in a browser), so a phone's
// pixel ratio changes nothing but sharpness.
//
// - Taller than wide: Upright, on a 720 x 1200 unit canvas, its own arrangement
//   (1200 keeps a 360 x 616 point safe area, a small phone under a status bar, at
//   0.5 points per unit).
// - Otherwise Wide (the desktop's arrangement, 1280 x 720 units) when a canvas unit
//   is at least kWideMinPointsPerUnit points, else Sideways: the same canvas with a
//   phone's arrangement, whose targets and text keep the floors below.
// The canvas shows the whole reference rectangle and grows along the longer side
// (Canvas::scaleFactor), so on a phone it scales by the short side.
#include "platform/math.h"

namespace cf::game {

enum class ScreenShape { Wide, Sideways, Upright };
inline constexpr int kScreenShapes = 3;
const char* screenShapeName(ScreenShape shape);  // "wide", "sideways", "upright"

// A finger needs 44 points for a target, an eye 12 points of text.
inline constexpr float kMinTargetPoints = 44.0f;
inline constexpr float kMinTextPoints = 12.0f;
// Below this many points per unit the desktop's smallest targets (54 units) and
// text (20 units) fall under the floors: the screen gets the phone's arrangement.
inline constexpr float kWideMinPointsPerUnit = 0.85f;
// The phone arrangements are made for screens whose short side has at least 360
// points (0.5 points per unit), so their targets are 88 units and their text 24.
inline constexpr float kPhoneMinPointsPerUnit = 0.5f;
inline constexpr float kPhoneMinTarget = kMinTargetPoints / kPhoneMinPointsPerUnit;
inline constexpr float kPhoneMinFont = kMinTextPoints / kPhoneMinPointsPerUnit;

inline constexpr Vec2 kWideCanvas{1280.0f, 720.0f};
inline constexpr Vec2 kUprightCanvas{720.0f, 1200.0f};

struct ScreenFit {
    ScreenShape shape = ScreenShape::Wide;
    Vec2 referenceSize = kWideCanvas;  // canvas units the arrangement is made for
    float pointsPerUnit = 1.0f;        // on this screen
};
// A screen of `sizeInPoints`; an empty one (a minimised window) keeps the desktop's.
ScreenFit fitScreen(Vec2 sizeInPoints);

}  // namespace cf::game
