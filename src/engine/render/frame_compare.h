#pragma once
// Whether two planned frames would draw the same pixels: the front end compares
// each frame with the one before, so that a backend can show a still frame (a
// panel over a stopped run, a menu standing still) or a sky seen the same way from
// a copy instead of drawing it again. Values compare exactly (a NaN never equals
// itself, so such a frame is always drawn); meshes compare by identity, as the
// backends upload a mesh once.
#include "engine/render/frame_list.h"

namespace cf {

// Every field that decides the frame's pixels is equal.
bool samePicture(const FrameList& frame, const FrameList& before);
// Both draw the scene, and the sky's inputs are equal: the view's turn and
// projection, the horizon colour, the target and the scene's window.
bool sameSky(const FrameList& frame, const FrameList& before);

}  // namespace cf
