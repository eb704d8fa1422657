#pragma once
// The interface's programs, one per kind of shape, so that each pixel runs only
// the distance function of the shape it belongs to. All share one vertex layout
// (attribute::kUi*) and the uniform uScreen (window pixels); text also samples
// uAtlas. Kinds of shape as the vertex's shape.x carries them: 0 text,
// 1 rectangle, 2 rounded rectangle, 3 circle, 4 triangle, 5 star, 6 ship.
// Flat fills the inside of an opaque shape with its colour alone: no distance
// function. All take the same inputs, each read in full where the driver's quirks
// ask for it (GlQuirks::sharedFragmentInputs).
#include <array>
#include <string>

#include "engine/gl/gl_shaders.h"

namespace cf {

// Built once for each setting of the quirks; lives as long as the process.
const ShaderSource& uiShader(UiProgram program, const GlQuirks& quirks);

// A fragment program of another pass on the interface's inputs: their
// declarations and fragColor's, then `body`, a text of GLSL that ends inside an
// open main(), closed as the interface's are. Where the inputs are shared, such a
// program drawn in triangles shares the interface's triangle-setup routine (the
// sky's stars do).
std::string uiInputsFragment(const char* body, const GlQuirks& quirks);

}  // namespace cf
