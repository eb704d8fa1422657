#pragma once
// The interface's programs, one per kind of shape, so that each pixel runs only
// the distance function of the shape it belongs to. All share one vertex layout
// (attribute::kUi*) and the uniform uScreen (window pixels); text also samples
// uAtlas. Kinds of shape as the vertex's shape.x carries them: 0 text,
// 1 rectangle, 2 rounded rectangle, 3 circle, 4 triangle, 5 star, 6 ship.
// Flat fills the inside of an opaque shape with its colour alone: no distance
// function. All take the same inputs, each read in full (see gl_ui_shaders.cpp).
#include <array>

#include "engine/gl/gl_shaders.h"

namespace cf {

enum class UiProgram { Text = 0, Box, Circle, Figure, Flat };  // Figure: triangle, star and ship
inline constexpr int kUiProgramCount = 5;

const ShaderSource& uiShader(UiProgram program);

// The inputs every interface fragment program takes, as GLSL: their declarations,
// fragColor's, and inputsOutOfRange(); and the line that ends a main() reading
// them all. Another program drawn in triangles that takes them shares llvmpipe's
// triangle-setup routine with the interface (the sky's stars do).
const char* uiFragmentInputs();
const char* uiEveryInputRead();

}  // namespace cf
