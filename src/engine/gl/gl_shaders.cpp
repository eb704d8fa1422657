// Shader bodies. Kept within GLSL ES 3.00: explicit attribute and output
// locations, texture(), no desktop-only built-ins, float literals everywhere.
#include "engine/gl/gl_shaders.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace cf {

namespace {

// The per-instance model matrix arrives as four columns, in locations 2 to 5. Dividing the normal
// by the squared axis lengths before rotating handles uneven scale: with x stretched by 2, the
// normal's x becomes x / 4 * 2 = x / 2, as the inverse transpose gives. The 1e-8 floor keeps a
// flattened axis from dividing by zero. In the rim, a black paint takes a factor of 0.8 and any
// luminance from 0.4 up takes 0.1; a face pointing straight up then keeps only 40% of it.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aSurface;
uniform mat4 uViewProjection;
uniform vec3 uEyeForward;      // the camera's viewing direction, unit length
uniform vec3 uLightDirection;  // towards the light, unit length
out vec3 vWorld;
out vec3 vLocal;  // mesh space: -0.5..0.5 across a unit box
// The rest is one value per face or per instance: the faces are flat (each vertex
// carries its face's normal), so flat outputs, which llvmpipe does not interpolate,
// give every pixel the value it would have had.
flat out vec3 vNormal;  // unit length
// What a face's normal alone decides: ambient and diffuse light (rgb), the rim before fog (a).
flat out vec4 vLight;
flat out vec4 vColor;
flat out vec4 vSurface;
flat out vec3 vScale;  // the model's length along each of its axes
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation times a scale, without inverting: divide
    // by each axis's squared length, then rotate and scale as the model does.
    vec3 axisLength2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(axisLength2, vec3(1e-8))));
    vNormal = n;
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vec3 ambient = mix(vec3(0.12, 0.13, 0.18), vec3(0.26, 0.27, 0.34), 0.5 + 0.5 * n.y);
    // Grazing light from behind the eye: strongest on dark paints, so a black hull
    // keeps its outline against the night sky. Sides take it more than floors,
    // which a chase camera sees at a grazing angle all the way to the horizon.
    float luminance = dot(aColor.rgb, vec3(0.299, 0.587, 0.114));
    // Measured against the eye's axis, not the ray to the pixel, so a flat face
    // takes one rim value all over rather than fading across it with perspective.
    float rim = pow(1.0 - max(dot(n, -uEyeForward), 0.0), 2.0) * mix(0.8, 0.1, clamp(luminance * 2.5, 0.0, 1.0));
    vLight = vec4(ambient + diffuse * vec3(0.72, 0.70, 0.66), rim * (1.0 - 0.6 * max(n.y, 0.0)));
    vWorld = world.xyz;
    vColor = aColor;
    vSurface = aSurface;
    vLocal = aPosition;
    vScale = sqrt(axisLength2);
    gl_Position = uViewProjection * world;
}
)";

// Each kind of surface is a program of its own, chosen by CF_OUTLINE, CF_PATTERN
// (0 none, 1 stripes, 2 dots, 3 hazard) and CF_EDGES defined before this text:
// llvmpipe shades a block of pixels through both sides of every branch, so one
// program with them all made each pixel pay for every kind.
constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vLocal;
flat in vec3 vNormal;
flat in vec4 vLight;
flat in vec4 vColor;
flat in vec4 vSurface;  // emission, pattern, edge width (m), outline (1) or lit (0)
flat in vec3 vScale;
uniform vec3 uEye;
uniform vec3 uLightDirection;  // towards the light, unit length
uniform vec3 uFogColor;
uniform vec2 uFog;             // start, end: metres from the eye
layout(location = 0) out vec4 fragColor;

// 1 on the colour, darker on the pattern's marks; the marks fade to their average
// where they get finer than a pixel.
float patternShade(vec3 p, vec3 n) {
#if CF_PATTERN == 1
    float s = (p.x + p.z + p.y) * 1.25;  // diagonal stripes, 0.8 m apart
    float w = fwidth(s);
    float band = smoothstep(0.5 - w, 0.5 + w, fract(s)) * (1.0 - smoothstep(1.0 - w, 1.0, fract(s)));
    return mix(1.0, mix(0.62, 0.81, clamp(w * 2.0, 0.0, 1.0)), band);
#elif CF_PATTERN == 2
    vec3 a = abs(n);
    vec2 q = a.x > a.y && a.x > a.z ? p.yz : (a.y > a.z ? p.xz : p.xy);
    vec2 cell = fract(q * 2.0) - 0.5;  // dots 0.5 m apart
    float d = length(cell) - 0.18;
    float w = fwidth(d) + 1e-4;
    float mark = 1.0 - smoothstep(-w, w, d);
    return mix(1.0, mix(0.6, 0.9, clamp(w * 4.0, 0.0, 1.0)), mark);
#else
    return 1.0;
#endif
}

// Yellow and near-black bands across the direction of flight and up the sides,
// as no track paint has them; they blur to their mean where finer than a pixel.
vec3 hazardColour(vec3 p) {
    float s = (p.y + p.x + p.z * 0.2) * 1.6;  // bands about 0.3 m wide
    float w = fwidth(s);
    float band = smoothstep(0.5 - w, 0.5 + w, fract(s)) * (1.0 - smoothstep(1.0 - w, 1.0, fract(s)));
    band = mix(band, 0.35, clamp(w * 1.5, 0.0, 1.0));  // far away: mostly yellow
    return mix(vec3(1.0, 0.78, 0.05), vec3(0.06, 0.05, 0.04), band);
}

// 1 on the lines along a unit box's edges (its scaled size in metres) and on the
// lines across its top every 4 m of the world's z, 0 elsewhere.
float edgeLines(float width, vec3 n) {
    vec3 d = (0.5 - abs(vLocal)) * vScale;  // metres to each pair of faces
    // On a face the nearest pair is the face itself: the next nearest is the edge.
    float second = d.x + d.y + d.z - min(d.x, min(d.y, d.z)) - max(d.x, max(d.y, d.z));
    float w = fwidth(second) + 1e-4;
    float edge = 1.0 - smoothstep(width - w, width + w, second);
    float across = abs(fract(vWorld.z * 0.25) - 0.5) * 4.0;  // metres from the nearest line
    float wz = fwidth(across) + 1e-4;
    float line = (1.0 - smoothstep(width * 0.5 - wz, width * 0.5 + wz, across)) * step(0.5, n.y);
    line *= 1.0 - clamp(wz * 3.0, 0.0, 1.0);  // gone where they crowd under a pixel
    return max(edge, line * 0.7);
}

void main() {
    vec3 toEye = uEye - vWorld;
    float eyeDistance = length(toEye);
    float fog = clamp((eyeDistance - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
#if CF_OUTLINE  // an outline shell: its colour as it stands
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), 1.0);
#else
    vec3 n = gl_FrontFacing ? vNormal : -vNormal;
    vec3 v = toEye / max(eyeDistance, 1e-4);
#if CF_PATTERN == 3
    vec3 base = hazardColour(vWorld);
    float emission = 0.55;
#else
    vec3 base = vColor.rgb * patternShade(vWorld, n);
    float emission = vSurface.x;
#endif
    vec3 lit = base * vLight.rgb + base * emission;
    // The highlight's power 40 by squaring (32 + 8): far cheaper per pixel than pow().
    float h = max(dot(n, normalize(uLightDirection + v)), 0.0);
    float h2 = h * h;
    float h8 = h2 * h2 * h2 * h2;
    float h32 = h8 * h8 * h8 * h8;
    float specular = h32 * h8 * 0.2;
    float rim = vLight.a * (1.0 - fog);
    lit += specular + rim * vec3(0.75, 0.82, 1.0);  // near white: a blue rim would sink into the blue night
#if CF_EDGES
    // The edges glow in a light tint of the paint, through the fog a little longer.
    vec3 glow = mix(vColor.rgb, vec3(1.0), 0.55) * 1.15 + 0.08;
    lit = mix(lit, glow, edgeLines(vSurface.z, n) * (1.0 - 0.5 * fog));
#endif
    fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);  // blended only for a translucent paint
#endif
}
)";

// Corners run from -1 to 1, so the half in the offset makes the size a full width: a size of 2 m
// puts each edge 1 m from the centre. Fog lowers the alpha instead of mixing in the fog colour,
// because additive drawing would add that colour as light. With fog from 100 to 300 m, a corner
// 200 m away keeps half its alpha. The 1e-3 floor avoids a division by zero when both ends are
// equal.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;       // -1..1
layout(location = 1) in vec4 aCentreSize;   // world centre, size in metres
layout(location = 2) in vec4 aColor;        // alpha already faded by age
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uEye;
uniform vec2 uFog;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * aCentreSize.w);
    float fog = clamp((length(world - uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    vCorner = aCorner;
    vColor = vec4(aColor.rgb, aColor.a * (1.0 - fog));
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The glow is full within 0.15 of the centre and zero from radius 1 outwards, so the quad's
// corners, at about 1.41, add nothing and its square shape stays hidden. Alpha has to be
// multiplied into the colour here, since one + one blending ignores the source alpha.
constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float falloff = 1.0 - smoothstep(0.15, 1.0, length(vCorner));
    fragColor = vec4(vColor.rgb * (vColor.a * falloff), 1.0);  // blended one + one
}
)";

// Returns a shader object that the caller must delete, or throws with the driver's log after
// deleting it, so a failure leaves no object behind. The name and stage go into the message to
// tell which of the many mesh variants failed.
GLuint compile(GLenum stage, const std::string& text, const char* name) {
    const GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    // A null length array means the source is read up to its terminating zero, which c_str()
    // supplies.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is kept, so that log.data() is still a terminated string when the
    // driver reports a length of 0.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             ": " + log.data());
}

}  // namespace

// Builds the sources of all mesh kinds on the first call and returns a reference into them that
// stays valid until the program exits. A kind outside the range, negative ones included, makes
// at() throw std::out_of_range.
const ShaderSource& meshShader(int surfaceKind) {
    struct Texts {
        std::array<std::string, kMeshSurfaceKinds> names, fragments;
        std::array<ShaderSource, kMeshSurfaceKinds> sources;
        Texts() {
            for (int kind = 0; kind < kMeshSurfaceKinds; ++kind) {
                const auto i = static_cast<std::size_t>(kind);
                // Kind 0 is the outline; the rest pair up as 1 + 2 * pattern + edges. Kind 1 is
                // plain, kind 2 plain with edges, and kind 6 gives (6 - 1) / 2 = 2 and (6 - 1) % 2
                // = 1, dots with edges. Code that picks a kind has to use the same numbering.
                const int pattern = kind == 0 ? 0 : (kind - 1) / 2;
                const int edges = kind == 0 ? 0 : (kind - 1) % 2;
                names[i] = kind == 0 ? std::string("mesh outline")
                                     : "mesh pattern " + std::to_string(pattern) + (edges ? " edges" : "");
                // The outline defines CF_PATTERN too: patternShade tests it outside the CF_OUTLINE
                // branch, and GLSL does not take an undefined name in #if as 0.
                fragments[i] = "#define CF_OUTLINE " + std::to_string(kind == 0 ? 1 : 0) + "\n#define CF_PATTERN " +
                               std::to_string(pattern) + "\n#define CF_EDGES " + std::to_string(edges) + "\n" +
                               kMeshFragment;
                // The source keeps pointers into names and fragments, so those strings must not
                // change afterwards, and a Texts must not be copied or moved: the copy's sources
                // would still point into the old object.
                sources[i] = ShaderSource{names[i].c_str(), kMeshVertex, fragments[i].c_str()};
            }
        }
    };
    // Being a local static, it is built in place exactly once, even if several threads make the
    // first call together.
    static const Texts texts;
    return texts.sources.at(static_cast<std::size_t>(surfaceKind));
}

const ShaderSource kParticleShader{"particles", kParticleVertex, kParticleFragment};

// Gathers the mesh kinds and the particle program for callers that go through them all. Each mesh
// kind sits at its own index and the particles come last, at kMeshSurfaceKinds. The pointers lead
// to static objects, so they stay valid after the call.
const std::array<const ShaderSource*, kMeshSurfaceKinds + 1>& allShaders() {
    static const std::array<const ShaderSource*, kMeshSurfaceKinds + 1> all = [] {
        std::array<const ShaderSource*, kMeshSurfaceKinds + 1> made{};
        for (int kind = 0; kind < kMeshSurfaceKinds; ++kind) made[static_cast<std::size_t>(kind)] = &meshShader(kind);
        made[kMeshSurfaceKinds] = &kParticleShader;
        return made;
    }();
    return all;
}

// The #version line has to come before everything but blanks and comments, so bodies carry none
// and meshShader's #define lines land after it. ES gives fragment shaders no default float
// precision, hence the two precision lines there.
std::string shaderText(const char* body, GlslDialect dialect) {
    const char* header = dialect == GlslDialect::Desktop330
                             ? "#version 330 core\n"
                             : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return std::string(header) + body;
}

// Overwrites the buffer from its start and leaves it bound to GL_ARRAY_BUFFER. The capacity
// belongs to the caller, is counted in bytes and must start at 0 for a new buffer, so that the
// first upload allocates storage.
void streamArrayBuffer(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // Doubling keeps a slowly growing frame from reallocating each time: 1000 bytes into an
        // empty buffer allocate 2000, a later 1500 fit as they are, and 2400 raise the capacity to
        // 4800. It never shrinks.
        capacity = bytes * 2;
        // This replaces the storage under the same buffer name, so vertex arrays that refer to the
        // buffer stay usable. The new contents are undefined until the upload below.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Compiles both stages and links them, with the context current. It either leaves a linked program
// or throws std::runtime_error; since a destructor does not run for an object whose constructor
// threw, each failure path deletes its own GL objects.
GlProgram::GlProgram(const ShaderSource& source, const GlDriver& driver)
    : flushBeforeFirstUse_(driver.quirks.flushBeforeFirstUse) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, shaderText(source.vertex, driver.dialect), source.name);
    GLuint fragment = 0;
    try {
        fragment = compile(GL_FRAGMENT_SHADER, shaderText(source.fragment, driver.dialect), source.name);
    } catch (...) {
        // The vertex shader is not yet attached to a program, so nothing else would free it when
        // the fragment stage fails.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    glDeleteShader(vertex);  // flagged; freed with the program
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // The log was copied out first, as the program's deletion takes it along. Both shaders,
    // already flagged, go with it.
    glDeleteProgram(program_);
    program_ = 0;
    throw std::runtime_error(std::string("shader ") + source.name + " (link): " + log.data());
}

// Binds the program, which has to happen before its uniforms are set, because glUniform calls act
// on the bound program. The flag makes the flush a one-time cost per program, placed ahead of the
// draw that follows the first bind.
void GlProgram::use() {
    if (!used_) {
        if (flushBeforeFirstUse_) glFlush();
        used_ = true;
    }
    glUseProgram(program_);
}

// Needs the context the program was made in to be current still.
GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

}  // namespace cf
