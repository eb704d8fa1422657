#pragma once
// F3 in the window: a small readout in the top-left corner of the last half
// second's frames: average and worst frame time in milliseconds, and frames per
// second. It is an interface object of its own, kept alive across scene loads and
// drawn over every canvas; hidden, it costs one branch a frame.
#include <memory>
#include <string>

namespace cf {

class GameObject;
class Label;
class SceneManager;

class FrameTimeOverlay {
public:
    static constexpr double kWindowSeconds = 0.5;  // how often the readout changes

    explicit FrameTimeOverlay(SceneManager& scenes) : scenes_(scenes) {}
    void toggle();
    bool shown() const { return shown_; }
    // Once per frame with the real time since the previous one.
    void frame(double realSeconds);
    // What the readout says for these figures, e.g. "16.7 ms avg  18.2 ms max  60 fps".
    static std::string readout(double averageSeconds, double worstSeconds);

private:
    Label* label();  // made in the active scene on first use; null before the first scene

    SceneManager& scenes_;
    std::weak_ptr<GameObject> object_;
    bool shown_ = false;
    int frames_ = 0;
    double total_ = 0.0, worst_ = 0.0;
};

}  // namespace cf
