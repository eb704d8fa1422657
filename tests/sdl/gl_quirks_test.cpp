// The driver's quirks: chosen from the renderer's strings, or forced by name.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/gl/gl_quirks.h"
#include "engine/gl/gl_renderer.h"
#include "sdl/gl_context.h"

namespace cf {
namespace {

TEST(GlQuirks, TheSetIsChosenFromTheRenderersName) {
    const struct {
        const char* renderer;
        const char* version;
        const char* set;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Core Profile) Mesa 22.3.6", "llvmpipe"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "OpenGL ES 3.2 Mesa 22.3.6", "llvmpipe"},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)",
         "4.6 (Core Profile) Mesa 22.3.6", "none"},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "3.3.0 NVIDIA 525.147.05", "none"},
        {"WebKit WebGL", "WebGL 2.0 (OpenGL ES 3.0 Chromium)", "none"},  // a browser names no driver
        {"", "", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(quirksFor(c.renderer, c.version).name, c.set);
        EXPECT_EQ(quirksFor(c.renderer, c.version), *quirksNamed(c.set));
    }
}

TEST(GlQuirks, NamedSetsAndNoOthers) {
    const std::optional<GlQuirks> none = quirksNamed("none");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->sharedFragmentInputs || none->blendFlatPieces || none->flushBeforeFirstUse);
    const std::optional<GlQuirks> llvmpipe = quirksNamed("llvmpipe");
    ASSERT_TRUE(llvmpipe);
    EXPECT_TRUE(llvmpipe->sharedFragmentInputs && llvmpipe->blendFlatPieces && llvmpipe->flushBeforeFirstUse);
    for (const char* name : {"", "None", "llvmpipe ", "gpu"}) EXPECT_FALSE(quirksNamed(name)) << name;
}

// The renderer takes the set it is given, builds every program for it, and
// refuses a name that is no set with the name in its message.
TEST(GlQuirks, TheRendererBuildsForTheSetItIsGiven) {
    test::GlContext context(64, 64);
    context.makeCurrent();
    for (const char* name : {"none", "llvmpipe"}) {
        GlRendererOptions options;
        options.quirks = name;
        const GlRenderer renderer(options);
        EXPECT_EQ(renderer.quirks().name, name);
    }
    GlRendererOptions bad;
    bad.quirks = "fast";
    try {
        const GlRenderer renderer(bad);
        ADD_FAILURE() << "a renderer for the set 'fast'";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'fast'"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace cf
