// The interface's programs, vertex layout and font texture, and its draws.
#include "engine/gl/gl_ui.h"

#include <cstddef>

#include "engine/ui/mip_chain.h"

namespace cf {

namespace {

// Immutable texture storage: core in GL ES 3.0 and GL 4.2, an extension before.
bool hasTextureStorage() {
    // epoxy_gl_version gives ten times the major version plus the minor, so GL 4.2 reads as 42.
    return !epoxy_is_desktop_gl() || epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
}

}  // namespace

// The programs are built first, so a GlProgram that throws leaves no buffer or texture behind. The
// vertex buffer gets its layout here but no store; draw fills it.
GlUi::GlUi(const GlDriver& driver, const FontAtlas& font) : blendFlatPieces_(driver.quirks.blendFlatPieces) {
    for (int i = 0; i < kUiProgramCount; ++i) {
        programs_[static_cast<std::size_t>(i)] =
            std::make_unique<GlProgram>(uiShader(static_cast<UiProgram>(i), driver.quirks), driver);
        // A uniform's location belongs to its own program, so uScreen is looked up in each.
        screenUniforms_[static_cast<std::size_t>(i)] = programs_[static_cast<std::size_t>(i)]->uniform("uScreen");
    }
    atlasSampler_ = programs_[static_cast<std::size_t>(UiProgram::Text)]->uniform("uAtlas");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the call, so
    // vertexBuffer_ has to be bound before this runs.
    const auto attributeAt = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, bufferOffset(offset));
    };
    attributeAt(attribute::kUiPosition, 2, offsetof(UiVertex, position));
    attributeAt(attribute::kUiLocal, 2, offsetof(UiVertex, local));
    attributeAt(attribute::kUiColor, 4, offsetof(UiVertex, color));
    attributeAt(attribute::kUiShape, 4, offsetof(UiVertex, shape));
    attributeAt(attribute::kUiHalfSize, 2, offsetof(UiVertex, halfSize));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The rows are one byte a pixel with no padding. Under the default alignment of 4, a row 5
    // pixels wide would be read as 8 bytes and the rows after it would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font.loaded()) {
        // Our own smaller levels: glGenerateMipmap is slow to start on llvmpipe.
        const std::vector<MipLevel>& levels = font.smallerLevels();
        // The full-size atlas is level 0 and is not in the list: three smaller levels make a count
        // of 4.
        const auto levelCount = static_cast<GLsizei>(levels.size() + 1);
        if (hasTextureStorage()) {
            // All levels allocated at once: level by level, llvmpipe remakes the
            // texture (and copies what it holds) as each new level arrives.
            glTexStorage2D(GL_TEXTURE_2D, levelCount, GL_R8, font.width(), font.height());
            // Storage from glTexStorage2D is fixed in size and format, so its levels can only be
            // filled in, not specified again with glTexImage2D.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, font.width(), font.height(), GL_RED, GL_UNSIGNED_BYTE,
                            font.pixels().data());
            for (std::size_t i = 0; i < levels.size(); ++i)
                glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), 0, 0, levels[i].width, levels[i].height,
                                GL_RED, GL_UNSIGNED_BYTE, levels[i].pixels.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         font.pixels().data());
            for (std::size_t i = 0; i < levels.size(); ++i)
                glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_R8, levels[i].width, levels[i].height, 0,
                             GL_RED, GL_UNSIGNED_BYTE, levels[i].pixels.data());
        }
        // The last level's index, not the count. On the glTexImage2D path, a chain that stops
        // short of 1x1 would otherwise be incomplete under the mipmap filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        const std::uint8_t white = 255;  // shapes never sample it; a complete texture all the same
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Pixel store state belongs to the context, so GL's default goes back for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlUi::~GlUi() {  // the programs go with their unique_ptrs
    glDeleteTextures(1, &atlas_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Streams the whole frame's vertices once, then draws the batches in list order, as blended pieces
// depend on what lies under them. With no vertices it touches no GL state and still returns the
// quad count. Otherwise it leaves the depth test and culling off, the atlas bound, and blending as
// the last batch needed it.
GlUi::Counts GlUi::draw(const FrameList& frame) {
    Counts counts;
    counts.quads = frame.uiQuads;
    const std::vector<UiVertex>& vertices = frame.uiVertices;
    if (vertices.empty()) return counts;

    streamArrayBuffer(vertexBuffer_, capacity_, vertices.data(), vertices.size() * sizeof(UiVertex));

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Straight alpha over the scene; the target's alpha stays opaque (flat pieces
    // are opaque).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Empty until the first batch, so it differs from both true and false and the first batch sets
    // GL_BLEND whatever state it was in.
    std::optional<bool> blending;
    glBindVertexArray(vertexArray_);
    std::array<bool, kUiProgramCount> prepared{};
    for (const UiBatch& b : frame.uiBatches) {
        const auto program = static_cast<std::size_t>(b.program);
        programs_[program]->use();
        const bool blend = b.program != UiProgram::Flat || blendFlatPieces_;
        if (blending != blend) {
            if (blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = blend;
        }
        // Uniform values stay with their program, so they are set once per program in each call:
        // for batches Text, Flat, Text the third sets none. It has to follow use(), since
        // glUniform writes to the current program.
        if (!prepared[program]) {
            glUniform2f(screenUniforms_[program], frame.target.x, frame.target.y);
            if (b.program == UiProgram::Text) glUniform1i(atlasSampler_, 0);
            prepared[program] = true;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
        ++counts.drawCalls;
    }
    glBindVertexArray(0);
    // The depth mask governs glClear too: left off, it would stop a later clear of the depth
    // buffer.
    glDepthMask(GL_TRUE);
    return counts;
}

}  // namespace cf
