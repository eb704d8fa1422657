#pragma once
// The interface pass of the GL backend: draws the frame list's interface batches
// (interface_plan.h planned them), one program per kind of shape, over what the
// target holds. (A frame unchanged since the one before is shown from a copy by
// the renderer, gl_frame_copy.h, and never reaches this pass.)
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <optional>

#include "engine/gl/gl_shaders.h"
#include "engine/gl/gl_ui_shaders.h"
#include "engine/render/frame_list.h"
#include "engine/ui/font_atlas.h"

namespace cf {

class GlUi {
public:
    // `font` outlives this; when it is not loaded, its texture is a blank one.
    GlUi(const GlDriver& driver, const FontAtlas& font);  // with the context current until destruction
    ~GlUi();
    GlUi(const GlUi&) = delete;
    GlUi& operator=(const GlUi&) = delete;

    struct Counts {
        int drawCalls = 0;
        int quads = 0;  // shapes and glyphs drawn (a cut shape counts once)
    };
    Counts draw(const FrameList& frame);

private:
    std::array<std::unique_ptr<GlProgram>, kUiProgramCount> programs_;
    std::array<GLint, kUiProgramCount> screenUniforms_{};
    GLint atlasSampler_ = -1;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, atlas_ = 0;
    std::size_t capacity_ = 0;  // bytes
    bool blendFlatPieces_;      // GlQuirks::blendFlatPieces
};

}  // namespace cf
