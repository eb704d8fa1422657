/*
 * Sums frame times while shown and writes the average, the worst and the rate to a label whenever
 * half a second of them has gathered. frame() feeds the sums and toggle() clears them, so figures
 * from before a hiding never mix with later ones. Both reach the text through label(), which
 * builds the canvas and its text object on first use, and again if that object is gone.
 */
#include "engine/ui/frame_time_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {

namespace {

constexpr int kSortOrder = 1000;  // above every canvas of the game

}  // namespace

std::string FrameTimeOverlay::readout(double averageSeconds, double worstSeconds) {
    char text[96];
    // An average of zero reads as 0 fps instead of dividing by zero.
    const double fps = averageSeconds > 0.0 ? 1.0 / averageSeconds : 0.0;
    std::snprintf(text, sizeof text, "%.1f ms avg  %.1f ms max  %.0f fps", averageSeconds * 1000.0,
                  worstSeconds * 1000.0, fps);
    return text;
}

Label* FrameTimeOverlay::label() {
    if (auto object = object_.lock(); object && !object->isDestroyed())
        return object->findChild("frame times")->getComponent<Label>();
    Scene* scene = scenes_.activeScene();
    if (!scene) return nullptr;
    GameObject& root = scene->createObject("FrameTimeOverlay");
    auto canvas = root.addComponent<Canvas>();
    canvas->sortOrder = kSortOrder;
    root.addComponent<RectTransform>();
    GameObject& text = scene->createObject("frame times", &root);
    auto rect = text.addComponent<RectTransform>();
    // Both anchors sit on the parent's top-left corner, so sizeDelta is the label's whole size and
    // the offset below puts its corner 12 units in and 8 down.
    rect->anchorMin = rect->anchorMax = Vec2{0.0f, 1.0f};
    rect->pivot = Vec2{0.0f, 1.0f};
    rect->anchoredPosition = Vec2{12.0f, -8.0f};
    rect->sizeDelta = Vec2{520.0f, 30.0f};
    auto label = text.addComponent<Label>();
    label->fontSize = 20.0f;
    label->align = Label::Align::Left;
    label->color = Color{1.0f, 1.0f, 0.6f, 1.0f};
    scenes_.keepAlive(root);
    object_ = root.shared();
    return label.get();
}

void FrameTimeOverlay::toggle() {
    shown_ = !shown_;
    frames_ = 0;
    total_ = worst_ = 0.0;
    if (Label* text = label()) {
        text->text = shown_ ? "measuring..." : "";
        text->gameObject().setActive(shown_);
    }
}

void FrameTimeOverlay::frame(double realSeconds) {
    if (!shown_) return;
    ++frames_;
    total_ += realSeconds;
    worst_ = std::max(worst_, realSeconds);
    // The window closes on the frame that fills it, so a single 0.8 s frame is a readout of its
    // own: 800.0 ms for both times.
    if (total_ < kWindowSeconds) return;
    if (Label* text = label()) {
        text->gameObject().setActive(true);
        text->text = readout(total_ / frames_, worst_);
    }
    frames_ = 0;
    total_ = worst_ = 0.0;
}

}  // namespace cf
