#pragma once
// The renderer's front end: turns the live scenes into the frame's list
// (frame_list.h) with no GL call. One frame, in this order:
//   1. the walk of the live objects active in the hierarchy: the first camera,
//      the visible mesh renderers (mesh_plan.h), the particle emitters
//   2. the interface's layout (interface_plan.h), which gives the cover and the
//      window of pixels its opaque shapes leave to the scene
//   3. the clear colour: the cover's, else the camera's, else black
//   4. the particles move with the frame's scaled time
//   5. with a camera, no cover and a window left: the view, then the mesh
//      batches culled against the view cut down to the window, and the particles
//   6. the comparison with the frame before (frame_compare.h): whether the whole
//      picture, or the sky alone, is as it was
// The world is seen as the game sees it: +x right, +y up, +z forward.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/particle_simulation.h"
#include "engine/render/frame_list.h"
#include "engine/render/interface_plan.h"
#include "engine/render/mesh_plan.h"

namespace cf {

class Camera;
class FontAtlas;
class GameObject;
class SceneManager;

class FramePlanner {
public:
    // `font` may be empty or not loaded: labels are then left out.
    explicit FramePlanner(std::shared_ptr<const FontAtlas> font);

    // The frame for a target of `targetPixels` (each at least 1), with the
    // player's colour assist on or off; `deltaSeconds` of scaled time move the
    // particles. The list is valid until the next plan().
    const FrameList& plan(const SceneManager& scenes, bool colourAssist, Vec2 targetPixels, float deltaSeconds);
    const FrameList& last() const { return frames_[current_]; }

private:
    // This frame's list and the one before, taking turns, so that comparing them
    // copies nothing.
    std::array<FrameList, 2> frames_;
    std::size_t current_ = 0;
    long framesPlanned_ = 0;
    int skyRepeats_ = 0;  // frames in a row whose sky was the one before's
    // Step 5: the view, the mesh batches and the particles of a frame with a scene.
    void planScene(FrameList& frame, const Camera& camera, Vec2 targetPixels);
    MeshPlanner meshes_;
    InterfacePlanner interface_;
    ParticleSimulation particles_;
    std::vector<GameObject*> objects_;  // scratch, reused every frame
    std::vector<std::shared_ptr<ParticleEmitter>> emitters_;
};

}  // namespace cf
