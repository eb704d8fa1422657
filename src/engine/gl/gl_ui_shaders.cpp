#include "engine/gl/gl_ui_shaders.h"

#include <string>

namespace cf {

namespace {

// The shape's kind, outline, corner radius and half size are the same at every
// corner of its quad, so they are not interpolated.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // window pixels, y up
layout(location = 1) in vec2 aLocal;     // shapes: pixels from the rectangle's centre; text: atlas coordinates
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // kind, outline width (px, 0: filled), corner radius (px), unused
layout(location = 4) in vec2 aHalfSize;  // pixels
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
flat out vec2 vHalfSize;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vHalfSize = aHalfSize;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Every fragment program takes the same inputs. Where the driver's quirks ask for
// it (GlQuirks::sharedFragmentInputs) each also reads every component of each, so
// that one triangle-setup routine serves them all: the test on their sum is never
// true for an interface's values; it only keeps the compiler from dropping what a
// program does not otherwise use. Each body below leaves its main() open: the
// line reading them all, where asked for, and the closing brace follow, and the
// inputs' declarations come before it (fragmentText).
constexpr const char* kUiFragmentInputs =
    "in vec2 vLocal;\nin vec4 vColor;\nflat in vec4 vShape;\nflat in vec2 vHalfSize;\n"
    "layout(location = 0) out vec4 fragColor;\n";
constexpr const char* kInputsOutOfRange =
    "bool inputsOutOfRange() {\n"
    "    return vLocal.x + vLocal.y + vColor.r + vColor.g + vColor.b + vColor.a + vShape.x\n"
    "        + vShape.y + vShape.z + vShape.w + vHalfSize.x + vHalfSize.y < -1e30;\n"
    "}\n";
constexpr const char* kEveryInputRead = "    if (inputsOutOfRange()) fragColor = vec4(0.0);\n";

constexpr const char* kFlatFragment = R"(
void main() {
    fragColor = vColor;
)";

constexpr const char* kTextFragment = R"(
uniform sampler2D uAtlas;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vLocal).r);
)";

// Edge coverage of a signed distance in pixels; with an outline width, a ring of
// that width inside the edge.
#define CF_UI_COVERAGE                                                        \
    "float coverage(float d) {\n"                                             \
    "    if (vShape.y > 0.0) d = abs(d + 0.5 * vShape.y) - 0.5 * vShape.y;\n" \
    "    return clamp(0.5 - d, 0.0, 1.0);\n"                                  \
    "}\n"

#define CF_UI_BOX                                                 \
    "float box(vec2 p, vec2 h) {\n"                               \
    "    vec2 q = abs(p) - h;\n"                                  \
    "    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);\n" \
    "}\n"

// Rectangles, rounded or not (radius 0).
constexpr const char* kBoxFragment = CF_UI_COVERAGE CF_UI_BOX R"(
void main() {
    float r = vShape.z;
    fragColor = vec4(vColor.rgb, vColor.a * coverage(box(vLocal, vHalfSize - vec2(r)) - r));
)";

constexpr const char* kCircleFragment = CF_UI_COVERAGE R"(
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * coverage(length(vLocal) - min(vHalfSize.x, vHalfSize.y)));
)";

constexpr const char* kFigureFragment = CF_UI_COVERAGE CF_UI_BOX R"(
float triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}

// A five-pointed star of outer radius r, a point upwards; rf: inner over outer radius.
float star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-0.809016994375, -0.587785252292);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

// A ship seen from above, nose up: fuselage, swept wings and an engine block.
float ship(vec2 p, float s) {
    vec2 u = p / s;
    float body = triangle(u, vec2(0.0, 1.0), vec2(-0.3, -0.72), vec2(0.3, -0.72));
    float wings = triangle(u, vec2(0.0, 0.3), vec2(-0.95, -0.68), vec2(0.95, -0.68));
    float engine = box(u - vec2(0.0, -0.8), vec2(0.22, 0.14));
    return min(min(body, wings), engine) * s;
}

void main() {
    int kind = int(vShape.x + 0.5);
    vec2 p = vLocal, h = vHalfSize;
    float d;
    if (kind == 4) d = triangle(p, vec2(-h.x, -h.y), vec2(h.x, -h.y), vec2(0.0, h.y));
    else if (kind == 5) d = star(p, min(h.x, h.y), 0.45);
    else d = ship(p, min(h.x, h.y));
    fragColor = vec4(vColor.rgb, vColor.a * coverage(d));
)";

#undef CF_UI_COVERAGE
#undef CF_UI_BOX

// The inputs, then a body whose main() is left open, closed as the quirks ask.
std::string fragmentText(const char* body, bool sharedInputs) {
    if (!sharedInputs) return std::string(kUiFragmentInputs) + body + "}\n";
    return std::string(kUiFragmentInputs) + kInputsOutOfRange + body + kEveryInputRead + "}\n";
}

struct UiShaders {
    explicit UiShaders(bool sharedInputs) {
        const char* const bodies[kUiProgramCount] = {kTextFragment, kBoxFragment, kCircleFragment, kFigureFragment,
                                                     kFlatFragment};
        const char* const names[kUiProgramCount] = {"ui text", "ui box", "ui circle", "ui figure", "ui flat"};
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            fragments[i] = fragmentText(bodies[i], sharedInputs);
            sources[i] = ShaderSource{names[i], kUiVertex, fragments[i].c_str()};
        }
    }
    std::array<std::string, kUiProgramCount> fragments;
    std::array<ShaderSource, kUiProgramCount> sources;
};

}  // namespace

const ShaderSource& uiShader(UiProgram program, const GlQuirks& quirks) {
    static const UiShaders plain(false), shared(true);
    return (quirks.sharedFragmentInputs ? shared : plain).sources[static_cast<std::size_t>(program)];
}

std::string uiInputsFragment(const char* body, const GlQuirks& quirks) {
    return fragmentText(body, quirks.sharedFragmentInputs);
}

}  // namespace cf
