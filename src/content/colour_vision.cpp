/*
 * Measures how well two sRGB colours can be told apart, with normal sight or with one of three
 * simulated colour vision deficiencies. `separation` ties the steps together: both colours are
 * made linear, passed through the simulation, and then compared by CIEDE2000 difference and by
 * contrast ratio. The order matters, because the matrices, the luminance and the Lab conversion
 * all expect linear values, not sRGB ones. The functions keep no state, so they can be called in
 * any order and from several threads.
 */
#include "content/colour_vision.h"

#include <algorithm>
#include <cmath>

namespace cf::game::vision {

namespace {

constexpr float kPi = 3.14159265358979f;

// Rows of the simulation matrices for linear RGB (Machado et al. 2009, severity 1.0).
constexpr float kProtanopia[3][3] = {
    {0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}};
// In all three matrices each row adds up to 1 within rounding, so greys, white and black come out
// unchanged.
constexpr float kDeuteranopia[3][3] = {
    {0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}};
constexpr float kTritanopia[3][3] = {
    {1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}};

// Undoes the sRGB curve for one channel in 0..1: a straight line near black, a power above it. For
// example 0.5 becomes about 0.214.
float linearChannel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float radians(float degrees) { return degrees * kPi / 180.0f; }
float degrees(float radians) { return radians * 180.0f / kPi; }

}  // namespace

const char* visionName(Vision vision) {
    switch (vision) {
        case Vision::Normal:
            return "normal";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    // Reached only by a value outside the enum.
    return "?";
}

Rgb toLinear(Rgb srgb) { return {linearChannel(srgb.r), linearChannel(srgb.g), linearChannel(srgb.b)}; }

// Normal sight returns the input as it is, without clamping. The others multiply by their matrix
// and clamp, since its negative and above-one factors can leave the range: full green under
// protanopia gives (1.053, 0.786, -0.048), kept as (1, 0.786, 0).
Rgb simulate(Vision vision, Rgb linear) {
    const float(*m)[3] = nullptr;
    switch (vision) {
        case Vision::Normal:
            return linear;
        case Vision::Protanopia:
            m = kProtanopia;
            break;
        case Vision::Deuteranopia:
            m = kDeuteranopia;
            break;
        case Vision::Tritanopia:
            m = kTritanopia;
            break;
    }
    Rgb out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * linear.r + m[i][1] * linear.g + m[i][2] * linear.b, 0.0f, 1.0f);
    return out;
}

float relativeLuminance(Rgb linear) { return 0.2126f * linear.r + 0.7152f * linear.g + 0.0722f * linear.b; }

// The order of the two colours does not matter. For channels in 0..1 the result runs from 1 for
// equal luminance to 21 for white on black (1.05 / 0.05), and the added 0.05 keeps the divisor
// above zero.
float contrastRatio(Rgb linearA, Rgb linearB) {
    const float a = relativeLuminance(linearA), b = relativeLuminance(linearB);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// The result holds L, a and b in x, y and z. Dividing by 0.95047 and 1.08883, the sums of their
// rows, brings white to 1 on all three axes, so it becomes L = 100 with a and b at about 0.
Vec3 toLab(Rgb l) {
    const float x = (0.4124564f * l.r + 0.3575761f * l.g + 0.1804375f * l.b) / 0.95047f;
    const float y = 0.2126729f * l.r + 0.7151522f * l.g + 0.0721750f * l.b;
    const float z = (0.0193339f * l.r + 0.1191920f * l.g + 0.9503041f * l.b) / 1.08883f;
    const auto f = [](float t) {
        // The cube root is replaced by a line near zero, where it would be too steep. The two meet
        // at 216/24389, where both give 6/29.
        return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f;
    };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

// Sharma, Wu and Dalal's formulation, with kL = kC = kH = 1.
float ciede2000(Vec3 lab1, Vec3 lab2) {
    const float c1 = std::hypot(lab1.y, lab1.z), c2 = std::hypot(lab2.y, lab2.z);
    const float cMean7 = std::pow(0.5f * (c1 + c2), 7.0f);
    // Stretches the a axis for dull colours: g is 0.5 for greys, about 0.146 at a mean chroma of
    // 25, and nearly 0 for vivid colours.
    const float g = 0.5f * (1.0f - std::sqrt(cMean7 / (cMean7 + std::pow(25.0f, 7.0f))));
    const float a1 = (1.0f + g) * lab1.y, a2 = (1.0f + g) * lab2.y;
    const float c1p = std::hypot(a1, lab1.z), c2p = std::hypot(a2, lab2.z);
    const auto hue = [](float b, float a) {
        // A grey has no hue; 0 is used so that it adds nothing to the hue sum below.
        if (a == 0.0f && b == 0.0f) return 0.0f;
        const float h = degrees(std::atan2(b, a));
        return h < 0.0f ? h + 360.0f : h;
    };
    const float h1 = hue(lab1.z, a1), h2 = hue(lab2.z, a2);
    const float dL = lab2.x - lab1.x, dC = c2p - c1p;
    float dh = 0.0f;
    // Takes the short way round the circle: from 350 to 10 degrees is -340, turned into +20. With
    // a grey on either side the hue difference stays 0.
    if (c1p * c2p != 0.0f) {
        dh = h2 - h1;
        if (dh > 180.0f) dh -= 360.0f;
        if (dh < -180.0f) dh += 360.0f;
    }
    const float dH = 2.0f * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2.0f));
    const float lMean = 0.5f * (lab1.x + lab2.x), cpMean = 0.5f * (c1p + c2p);
    // If one colour is grey its hue is 0, so the plain sum is already the other one's hue and must
    // not be halved.
    float hMean = h1 + h2;
    if (c1p * c2p != 0.0f) {
        if (std::abs(h1 - h2) <= 180.0f)
            hMean = 0.5f * (h1 + h2);
        else
            hMean = h1 + h2 < 360.0f ? 0.5f * (h1 + h2 + 360.0f) : 0.5f * (h1 + h2 - 360.0f);
    }
    const float t = 1.0f - 0.17f * std::cos(radians(hMean - 30.0f)) + 0.24f * std::cos(radians(2.0f * hMean)) +
                    0.32f * std::cos(radians(3.0f * hMean + 6.0f)) - 0.20f * std::cos(radians(4.0f * hMean - 63.0f));
    // A bell curve around hue 275, in the blues, with a peak of 30 degrees. Far from there it is
    // almost 0, and so is the rotation term `rT`.
    const float dTheta = 30.0f * std::exp(-std::pow((hMean - 275.0f) / 25.0f, 2.0f));
    const float cpMean7 = std::pow(cpMean, 7.0f);
    const float rC = 2.0f * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0f, 7.0f)));
    // Lightness differences count most around L = 50, where this is 1; at a mean of 0 or 100 it is
    // about 1.75.
    const float sL =
        1.0f + 0.015f * (lMean - 50.0f) * (lMean - 50.0f) / std::sqrt(20.0f + (lMean - 50.0f) * (lMean - 50.0f));
    const float sC = 1.0f + 0.045f * cpMean;
    const float sH = 1.0f + 0.015f * cpMean * t;
    const float rT = -std::sin(radians(2.0f * dTheta)) * rC;
    const float l = dL / sL, c = dC / sC, h = dH / sH;
    // The last term couples chroma and hue, and can be negative when their differences have
    // opposite or equal signs, so it is added inside the root, not as a square.
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

// Both results describe the simulated colours, not the ones passed in, and swapping the two
// arguments does not change them beyond rounding.
Separation separation(Vision vision, Rgb srgbA, Rgb srgbB) {
    const Rgb a = simulate(vision, toLinear(srgbA));
    const Rgb b = simulate(vision, toLinear(srgbB));
    return {ciede2000(toLab(a), toLab(b)), contrastRatio(a, b)};
}

}  // namespace cf::game::vision
