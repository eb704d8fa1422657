#pragma once
// What one driver needs done its own way, in one place: decided once from the
// renderer's strings (GL_RENDERER, GL_VERSION) when the renderer is made, and
// handed to the programs, the interface and the sky. Every field is a choice of
// cost only: the pixels drawn are the same either way, so the pixel tests run
// under each set and the path a GPU or a browser takes is tested here too.
//
// CF_GL_QUIRKS=none|llvmpipe in the environment forces a set whatever the driver.
#include <optional>
#include <string>
#include <string_view>

namespace cf {

enum class GlslDialect { Desktop330, Es300 };

struct GlQuirks {
    std::string name = "none";  // the set's name, as CF_GL_QUIRKS takes it
    // Mesa's llvmpipe builds a triangle-setup routine for each layout of the inputs
    // a fragment program reads, at its first draw and uncached: every interface
    // program (and the sky's stars) then takes the same inputs and reads each of
    // them in full, so that the first program's routine serves them all. Elsewhere
    // that reading is a cost for every pixel and no gain.
    bool sharedFragmentInputs = false;
    // llvmpipe builds code of its own for the first unblended draw: the
    // interface's flat pieces are drawn blended too (their alpha of one gives
    // their colour exactly). Elsewhere they are drawn unblended, which costs less.
    bool blendFlatPieces = false;
    // llvmpipe builds a program's code at its first draw: a flush just before it
    // sends what is already queued to its rasterizer threads, which draw it
    // meanwhile instead of after.
    bool flushBeforeFirstUse = false;
    bool operator==(const GlQuirks&) const = default;
};

// The sets by name: "none" (a GPU, a browser's WebGL) and "llvmpipe"; nothing for
// any other name.
std::optional<GlQuirks> quirksNamed(std::string_view name);
// The set for a driver that names itself so (GL_RENDERER, GL_VERSION).
GlQuirks quirksFor(std::string_view renderer, std::string_view version);

// The current context's dialect and quirks, as every program is built for them.
struct GlDriver {
    GlslDialect dialect = GlslDialect::Desktop330;
    GlQuirks quirks;
};
// Needs a current context. `forced` (when set) or else $CF_GL_QUIRKS names the set;
// otherwise it is the one for the context's strings. Throws std::runtime_error
// for a name that is no set.
GlDriver currentGlDriver(const std::optional<std::string>& forced = std::nullopt);

}  // namespace cf
