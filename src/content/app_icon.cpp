#include "content/app_icon.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace cf::game {

namespace {

// Signed distances in units of the icon's size (0..1 across, y down); < 0 inside.
float roundedSquare(Vec2 p, float half, float radius) {
    const Vec2 q = glm::abs(p - Vec2{0.5f}) - Vec2{half - radius};
    return glm::length(glm::max(q, Vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Distance to the triangle a, b, c (any winding).
float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const auto edge = [p](Vec2 from, Vec2 to) {
        const Vec2 e = to - from, w = p - from;
        const Vec2 closest = from + e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        const float side = e.x * w.y - e.y * w.x;
        return std::pair{glm::length(p - closest), side};
    };
    const auto [d0, s0] = edge(a, b);
    const auto [d1, s1] = edge(b, c);
    const auto [d2, s2] = edge(c, a);
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    const float d = std::min({d0, d1, d2});
    return inside ? -d : d;
}

// The ship from above, nose up: a slim fuselage and swept wings cut back into an arrowhead.
float ship(Vec2 p) {
    const float body = std::max(triangle(p, {0.5f, 0.14f}, {0.42f, 0.84f}, {0.58f, 0.84f}), p.y - 0.80f);
    const float wings = triangle(p, {0.5f, 0.34f}, {0.15f, 0.76f}, {0.85f, 0.76f});
    const float notch = triangle(p, {0.5f, 0.58f}, {0.26f, 0.82f}, {0.74f, 0.82f});
    return std::min(body, std::max(wings, -notch));
}

Vec3 over(Vec3 below, Vec3 colour, float coverage) { return glm::mix(below, colour, coverage); }

}  // namespace

std::vector<std::uint8_t> drawAppIcon(int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u);
    const float pixel = 1.0f / static_cast<float>(size);
    const auto coverage = [pixel](float distance) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); };
    const Vec3 green{0.15f, 0.85f, 0.25f}, blue{0.12f, 0.40f, 1.00f}, white{1.0f}, night{0.03f, 0.04f, 0.10f};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel};
            const float tile = roundedSquare(p, 0.47f, 0.10f);
            const float inner = roundedSquare(p, 0.41f, 0.07f);
            // The pair's two colours meet on the diagonal, a thin band of night between them.
            const float diagonal = (p.x - p.y) * 0.7071f;
            Vec3 colour = diagonal > 0.0f ? blue : green;
            colour = over(colour, night, coverage(std::abs(diagonal) - 0.012f));
            colour = over(night, colour, coverage(inner));
            const float hull = ship(p);
            colour = over(colour, night, coverage(hull - 0.018f));  // an outline keeps it clear of both colours
            colour = over(colour, white, coverage(hull));
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + x) * 4u;
            rgba[i + 0] = static_cast<std::uint8_t>(std::lround(colour.r * 255.0f));
            rgba[i + 1] = static_cast<std::uint8_t>(std::lround(colour.g * 255.0f));
            rgba[i + 2] = static_cast<std::uint8_t>(std::lround(colour.b * 255.0f));
            rgba[i + 3] = static_cast<std::uint8_t>(std::lround(coverage(tile) * 255.0f));
        }
    }
    return rgba;
}

}  // namespace cf::game
