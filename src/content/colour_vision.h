#pragma once
// How far apart two colours look, to a viewer with normal colour vision and to one
// with each of the three common dichromacies. Used to check that the two states of
// each colour pair stay apart without relying on hue.
//
// Simulation: Machado, Oliveira and Fernandes (2009), severity 1.0, applied to
// linear RGB. Distances: CIEDE2000 on CIELAB (D65), and the WCAG 2 contrast ratio
// of relative luminances (1 to 21).
#include <array>

#include "platform/math.h"

namespace cf::game::vision {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                   Vision::Tritanopia};
const char* visionName(Vision vision);

using Rgb = Vec3;  // 0..1

Rgb toLinear(Rgb srgb);                   // the sRGB transfer function undone
Rgb simulate(Vision vision, Rgb linear);  // linear in, linear out, clamped to 0..1
float relativeLuminance(Rgb linear);
float contrastRatio(Rgb linearA, Rgb linearB);  // WCAG 2: (L1 + 0.05) / (L2 + 0.05), lighter over darker
Vec3 toLab(Rgb linear);
float ciede2000(Vec3 labA, Vec3 labB);

struct Separation {
    float deltaE;    // CIEDE2000
    float contrast;  // WCAG ratio
};
// The two sRGB colours as `vision` sees them.
Separation separation(Vision vision, Rgb srgbA, Rgb srgbB);

}  // namespace cf::game::vision
