// The sky's dome and stars: geometry made once, the dome's colours when the
// horizon colour changes.
#include "engine/gl/gl_sky.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/gl/gl_ui_shaders.h"

namespace cf {

namespace {

constexpr int kRings = GlSky::kRings;
constexpr int kSegments = GlSky::kSegments;

constexpr const char* kDomeVertex = R"(
layout(location = 0) in vec3 aDirection;
layout(location = 1) in vec3 aColour;
uniform mat4 uTurnProjection;
out vec3 vColour;
void main() {
    vColour = aColour;
    gl_Position = (uTurnProjection * vec4(aDirection, 1.0)).xyww;  // at the far plane
}
)";

constexpr const char* kDomeFragment = R"(
in vec3 vColour;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(vColour, 1.0);
}
)";

// A star is a square of a few pixels facing the screen, four corners each, lit
// from its middle outwards as a round spot. vLocal runs from -0.5 to 0.5 across
// the square, as a point's coordinate from its centre would. Where the driver's
// quirks share the interface's fragment inputs (GlQuirks::sharedFragmentInputs)
// the stars take them too, so they are set up with the interface's routine, made
// once for both (a point sprite's inputs would need one of their own at a cold
// start); the inputs they have no use for then carry the star's own values all
// the same: one the compiler sees to be constant it would take out, and the
// inputs would no longer be the interface's.
constexpr const char* kStarVertexInputs = R"(
layout(location = 0) in vec4 aStar;    // direction, brightness 0..1
layout(location = 1) in vec2 aCorner;  // -1 or 1 each way
uniform mat4 uTurnProjection;
uniform vec2 uPixel;  // one pixel in normalized coordinates, each way
out vec2 vLocal;
out vec4 vColor;
)";
constexpr const char* kStarVertexBody = R"(
void main() {
    float across = 2.0 + 3.0 * aStar.w;  // pixels
    vec4 centre = (uTurnProjection * vec4(aStar.xyz, 1.0)).xyww;
    vLocal = 0.5 * aCorner;
    vColor = vec4(vec3(0.85, 0.88, 1.0) * (0.35 + 0.75 * aStar.w), aStar.w);
    gl_Position = centre + vec4(vLocal * across * uPixel * centre.w, 0.0, 0.0);
)";
constexpr const char* kStarSharedOutputs = "flat out vec4 vShape;\nflat out vec2 vHalfSize;\n";
constexpr const char* kStarSharedValues = "    vShape = aStar;\n    vHalfSize = aCorner;\n";
constexpr const char* kStarOwnInputs = "in vec2 vLocal;\nin vec4 vColor;\nlayout(location = 0) out vec4 fragColor;\n";

constexpr const char* kStarFragmentBody = R"(
void main() {
    float falloff = 1.0 - smoothstep(0.0, 0.5, length(vLocal));
    fragColor = vec4(vColor.rgb * falloff, 1.0);  // added one + one
)";

const ShaderSource kDomeShader{"sky dome", kDomeVertex, kDomeFragment};

struct StarShader {
    explicit StarShader(const GlQuirks& quirks) {
        const bool shared = quirks.sharedFragmentInputs;
        vertex = std::string(kStarVertexInputs) + (shared ? kStarSharedOutputs : "") + kStarVertexBody +
                 (shared ? kStarSharedValues : "") + "}\n";
        fragment = shared ? uiInputsFragment(kStarFragmentBody, quirks)
                          : std::string(kStarOwnInputs) + kStarFragmentBody + "}\n";
        source = ShaderSource{"stars", vertex.c_str(), fragment.c_str()};
    }
    std::string vertex, fragment;
    ShaderSource source{};
};

Vec3 ringDirection(int ring, int segment) {
    const float pitch = -1.5707964f + 3.1415927f * static_cast<float>(ring) / kRings;
    const float yaw = 6.2831855f * static_cast<float>(segment) / kSegments;
    return {std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
}

float smoothStep(float edge0, float edge1, float x) {
    const float t = glm::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The gradient the sky always had: the horizon colour at eye level, darker above
// and a little darker below, with the faint clouds added.
Vec3 skyColour(Vec3 direction, Vec3 horizon, const SkyClouds& clouds) {
    const float up = direction.y;
    Vec3 colour = up > 0.0f ? glm::mix(horizon, horizon * 0.45f, smoothStep(0.0f, 0.9f, up))
                            : glm::mix(horizon, horizon * 0.7f, smoothStep(0.0f, 0.6f, -up));
    for (const SkyCloud& n : clouds) {
        const float t = smoothStep(n.edge, 1.0f, glm::dot(direction, n.direction));
        colour += n.tint * t * t;
    }
    return colour;
}

// The same stars every run: directions even over the sphere, brightness skewed dim.
std::vector<Vec4> starField() {
    std::vector<Vec4> stars;
    std::uint32_t state = 0x9E3779B9u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFFFFu) / static_cast<float>(0x1000000);
    };
    for (int i = 0; i < GlSky::kStars; ++i) {
        const float y = next() * 2.0f - 1.0f;
        const float yaw = next() * 6.2831855f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float brightness = next();
        stars.emplace_back(r * std::sin(yaw), y, r * std::cos(yaw), brightness * brightness);
    }
    return stars;
}

}  // namespace

GlSky::GlSky(const GlDriver& driver, GlFrameCopy& copy)
    : dome_(kDomeShader, driver),
      stars_(StarShader(driver.quirks).source, driver),
      domeTurnProjection_(dome_.uniform("uTurnProjection")),
      starTurnProjection_(stars_.uniform("uTurnProjection")),
      starPixel_(stars_.uniform("uPixel")),
      copy_(copy) {
    std::vector<Vec3> directions;
    for (int ring = 0; ring <= kRings; ++ring)
        for (int segment = 0; segment <= kSegments; ++segment) directions.push_back(ringDirection(ring, segment));
    std::vector<std::uint32_t> indices;
    for (int ring = 0; ring < kRings; ++ring)
        for (int segment = 0; segment < kSegments; ++segment) {
            const auto a = static_cast<std::uint32_t>(ring * (kSegments + 1) + segment);
            const auto b = a + static_cast<std::uint32_t>(kSegments + 1);
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    domeIndexCount_ = static_cast<GLsizei>(indices.size());

    glGenVertexArrays(1, &domeArray_);
    glBindVertexArray(domeArray_);
    glGenBuffers(1, &domeVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, domeVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(directions.size() * sizeof(Vec3)), directions.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), bufferOffset(0));
    glGenBuffers(1, &domeColours_);
    glBindBuffer(GL_ARRAY_BUFFER, domeColours_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(directions.size() * sizeof(Vec3)), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), bufferOffset(0));
    glGenBuffers(1, &domeIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);

    // Each star's four corners, its values repeated in each: instancing costs
    // some browsers' WebGL far more than 2400 vertices do.
    struct StarCorner {
        Vec4 star;
        Vec2 corner;
    };
    std::vector<StarCorner> corners;
    std::vector<std::uint32_t> starIndices;
    for (const Vec4& star : starField()) {
        const auto first = static_cast<std::uint32_t>(corners.size());
        for (const Vec2 corner : {Vec2{-1.0f, -1.0f}, Vec2{1.0f, -1.0f}, Vec2{-1.0f, 1.0f}, Vec2{1.0f, 1.0f}})
            corners.push_back({star, corner});
        starIndices.insert(starIndices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    }
    glGenVertexArrays(1, &starArray_);
    glBindVertexArray(starArray_);
    glGenBuffers(1, &starCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, starCorners_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(StarCorner)), corners.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(StarCorner), bufferOffset(offsetof(StarCorner, star)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(StarCorner), bufferOffset(offsetof(StarCorner, corner)));
    glGenBuffers(1, &starIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, starIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(starIndices.size() * sizeof(std::uint32_t)),
                 starIndices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GlSky::~GlSky() {
    const GLuint buffers[] = {domeVertices_, domeColours_, domeIndices_, starCorners_, starIndices_};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {domeArray_, starArray_};
    glDeleteVertexArrays(2, arrays);
}

void GlSky::colourDome(Vec3 horizon, const SkyClouds& clouds) {
    std::vector<Vec3> colours;
    for (int ring = 0; ring <= kRings; ++ring)
        for (int segment = 0; segment <= kSegments; ++segment)
            colours.push_back(skyColour(ringDirection(ring, segment), horizon, clouds));
    glBindBuffer(GL_ARRAY_BUFFER, domeColours_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(colours.size() * sizeof(Vec3)), colours.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    horizon_ = horizon;
    clouds_ = clouds;
    coloured_ = true;
    ++colourings_;
}

int GlSky::draw(const Mat4& turnProjection, Vec3 horizon, const SkyClouds& clouds, Vec2 targetPixels, bool sameAsLast) {
    if (sameAsLast && copyHoldsLast_) {
        copy_.show();
        ++shownFromCopy_;
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        return 0;
    }
    if (!coloured_ || horizon != horizon_ || clouds != clouds_) colourDome(horizon, clouds);
    glDisable(GL_DEPTH_TEST);  // first: the meshes draw over it
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    dome_.use();
    glUniformMatrix4fv(domeTurnProjection_, 1, GL_FALSE, glm::value_ptr(turnProjection));
    glBindVertexArray(domeArray_);
    glDrawElements(GL_TRIANGLES, domeIndexCount_, GL_UNSIGNED_INT, nullptr);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    stars_.use();
    glUniformMatrix4fv(starTurnProjection_, 1, GL_FALSE, glm::value_ptr(turnProjection));
    glUniform2f(starPixel_, 2.0f / targetPixels.x, 2.0f / targetPixels.y);
    glBindVertexArray(starArray_);
    glDrawElements(GL_TRIANGLES, 6 * kStars, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    copyHoldsLast_ = sameAsLast && copy_.take(targetPixels);
    return kDrawCalls;
}

}  // namespace cf
