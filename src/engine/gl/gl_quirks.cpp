/*
 * Works out a GLSL dialect and a quirk set from the current context, for programs to be built
 * with. The set comes from the first source that gives one: the caller's name, then the
 * environment, then the renderer string. A name must match exactly or the lookup ends in an
 * exception, while an unrecognised renderer string quietly gets the default set.
 */
#include "engine/gl/gl_quirks.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <stdexcept>

namespace cf {

namespace {

GlQuirks llvmpipeQuirks() {
    GlQuirks quirks;
    quirks.name = "llvmpipe";
    quirks.sharedFragmentInputs = true;
    quirks.blendFlatPieces = true;
    quirks.flushBeforeFirstUse = true;
    return quirks;
}

std::string_view glString(GLenum name) {
    // Null, as without a current context, becomes an empty view, since building a string_view from
    // null is undefined.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace

std::optional<GlQuirks> quirksNamed(std::string_view name) {
    if (name == "none") return GlQuirks{};
    if (name == "llvmpipe") return llvmpipeQuirks();
    return std::nullopt;
}

GlQuirks quirksFor(std::string_view renderer, std::string_view /*version*/) {
    // "llvmpipe (LLVM 15.0.6, 256 bits)"; a browser's WebGL and every GPU name
    // themselves otherwise. The version string names Mesa for its GPU drivers too,
    // so it alone tells nothing today.
    if (renderer.find("llvmpipe") != std::string_view::npos) return llvmpipeQuirks();
    return GlQuirks{};
}

GlDriver currentGlDriver(const std::optional<std::string>& forced) {
    GlDriver driver;
    driver.dialect = epoxy_is_desktop_gl() ? GlslDialect::Desktop330 : GlslDialect::Es300;
    std::optional<std::string> name = forced;
    if (!name) {
        const char* fromEnvironment = std::getenv("CF_GL_QUIRKS");
        // A variable set to nothing counts as unset, so detection still runs.
        if (fromEnvironment && *fromEnvironment) name = fromEnvironment;
    }
    if (!name) {
        driver.quirks = quirksFor(glString(GL_RENDERER), glString(GL_VERSION));
        return driver;
    }
    const std::optional<GlQuirks> named = quirksNamed(*name);
    if (!named) throw std::runtime_error("CF_GL_QUIRKS: '" + *name + "' is no quirk set (none or llvmpipe)");
    driver.quirks = *named;
    return driver;
}

}  // namespace cf
