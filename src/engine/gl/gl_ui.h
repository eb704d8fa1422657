#pragma once
// The interface pass of the GL backend: draws the frame list's interface batches
// (interface_plan.h planned them), one program per kind of shape, over what the
// target holds. A frame over a cover laid out exactly like the one before is shown
// from a copy of it (GlUiScreenCopy): one copy instead of the clear and the widgets.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <optional>

#include "engine/gl/gl_shaders.h"
#include "engine/gl/gl_ui_screen_copy.h"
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

    enum class Mode {
        Draw,         // drawn into the target
        DrawAndCopy,  // drawn into the target, then copied into the screen copy
        ShowCopy,     // the screen copy shown as it stands: it fills the whole target
    };
    // How this frame's interface is drawn; call once a frame, before draw().
    Mode modeFor(const FrameList& frame);

    struct Counts {
        int drawCalls = 0;
        int quads = 0;  // shapes and glyphs drawn (a cut shape counts once); none when shown from the copy
    };
    Counts draw(const FrameList& frame, Mode mode);

private:
    std::array<std::unique_ptr<GlProgram>, kUiProgramCount> programs_;
    std::array<GLint, kUiProgramCount> screenUniforms_{};
    GLint atlasSampler_ = -1;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, atlas_ = 0;
    std::size_t capacity_ = 0;  // bytes
    bool blendFlatPieces_;      // GlQuirks::blendFlatPieces
    GlUiScreenCopy screenCopy_;
    bool copyHoldsLast_ = false;  // the screen copy holds the frame before, laid out as this one
};

}  // namespace cf
