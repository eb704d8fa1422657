#pragma once
// The renderer's GLSL programs. Each body is written once and compiles both as
// desktop GLSL 3.30 core and as GLSL ES 3.00: only the header line differs.
#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <string>

#include "engine/gl/gl_quirks.h"
#include "engine/render/frame_list.h"

namespace cf {

struct ShaderSource {
    const char* name;
    const char* vertex;  // body without the #version line
    const char* fragment;
};

// Vertex attribute locations shared by the C++ side and the shader bodies.
namespace attribute {
inline constexpr GLuint kMeshPosition = 0, kMeshNormal = 1, kMeshModel = 2;  // model: 2..5, one column each
inline constexpr GLuint kMeshColor = 6, kMeshSurface = 7;  // surface: emission, pattern, edges, outline
inline constexpr GLuint kParticleCorner = 0, kParticleCentreSize = 1, kParticleColor = 2;
inline constexpr GLuint kUiPosition = 0, kUiLocal = 1, kUiColor = 2, kUiShape = 3, kUiHalfSize = 4;
}  // namespace attribute

// Lit, fogged, instanced meshes: one program per kind of surface (frame_list.h's
// kinds), so that a pixel runs only the code of its own kind. All share one vertex
// layout (attribute::kMesh*).
const ShaderSource& meshShader(int surfaceKind);  // 0 .. kMeshSurfaceKinds - 1
// Additive round billboards, instanced.
extern const ShaderSource kParticleShader;
// (The interface's programs are in gl_ui_shaders.h, the sky's in gl_sky.cpp.)
const std::array<const ShaderSource*, kMeshSurfaceKinds + 1>& allShaders();

// Writes `bytes` of `data` at the start of the array buffer `buffer`, which stays
// bound; its store (`capacity` bytes, updated) grows to twice what is needed when short.
void streamArrayBuffer(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);

// A byte offset into the bound buffer, as the GL attribute calls take it.
inline const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's own convention
}

// The full text of one stage: the dialect's header, then the body.
std::string shaderText(const char* body, GlslDialect dialect);

// One linked program; needs its context current from construction to destruction.
class GlProgram {
public:
    // Throws std::runtime_error carrying the compiler's or linker's log.
    GlProgram(const ShaderSource& source, const GlDriver& driver);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    // glUseProgram; the first time, a flush before it where the driver's quirks
    // ask for one (GlQuirks::flushBeforeFirstUse).
    void use();
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
    bool used_ = false;
    bool flushBeforeFirstUse_ = false;
};

}  // namespace cf
