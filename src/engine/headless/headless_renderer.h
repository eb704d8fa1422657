#pragma once
// The renderer of headless runs: draws nothing, counts what the GL renderer would
// draw each frame and keeps the counts of the latest frame.
#include <functional>
#include <vector>

#include "engine/loop/render_backend.h"

namespace cf {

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

private:
    DrawCounts last_;
    long frames_ = 0;
    std::vector<GameObject*> objects_;  // scratch, reused every frame
};

}  // namespace cf
