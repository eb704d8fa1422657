#pragma once
// Draws what the live scenes hold at the end of a frame: the GL renderer, or the
// headless one that only counts.
namespace cf {

class SceneManager;
class Runtime;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void render(const SceneManager& scenes, const Runtime& runtime) = 0;
};

}  // namespace cf
