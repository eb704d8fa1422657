#pragma once
// The renderer of headless runs: draws nothing, counts what the GL renderer would
// draw each frame and keeps the counts of the latest frame. Asked to, it also plans
// each frame as the GL backend does (the same front end, engine/render), for a
// target of the input's screen size, and keeps the frame list: the draws the GL
// backend would make of it, what was culled and why. Planning is off unless asked
// for: a headless run has no use for it and would pay for it every frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/render_backend.h"
#include "engine/render/frame_planner.h"

namespace cf {

class FontAtlas;
class GameObject;

struct DrawCounts {
    int meshes = 0;  // objects with a visible MeshRenderer
    int images = 0;  // widgets under an active Canvas
    int labels = 0;
    int sliders = 0;
    int widgets() const { return images + labels + sliders; }
};

class HeadlessRenderer final : public RenderBackend {
public:
    void render(const SceneManager& scenes, const Runtime& runtime) override;

    const DrawCounts& lastFrame() const { return last_; }
    // Told at every draw, with the scene posed as it is drawn (tests of what a frame shows).
    std::function<void(const SceneManager& scenes)> onDraw;
    long framesRendered() const { return frames_; }

    // Plans every frame from the next on; labels are laid out with `font` (none,
    // or not loaded: labels are left out, as the GL backend leaves them).
    void planFrames(std::shared_ptr<const FontAtlas> font = nullptr);
    // The last frame's list; nullptr before the first planned frame.
    const FrameList* lastPlan() const { return planned_ ? &planner_->last() : nullptr; }

private:
    DrawCounts last_;
    long frames_ = 0;
    std::unique_ptr<FramePlanner> planner_;
    bool planned_ = false;
    std::vector<GameObject*> objects_;  // scratch, reused every frame
};

}  // namespace cf
