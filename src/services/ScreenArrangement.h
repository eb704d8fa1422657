#pragma once
// The interface's arrangement for the screen's shape (screen_fit.h): for every
// widget that moves or grows, its rectangle and its text size in each shape (the
// canvas itself takes kUprightCanvas as its upright reference, Canvas in ui.h). The Wide arrangement is the scene as
// built; the scene builder registers what differs in the others. The shape is read from the input's screen (in points)
// on the first frame and every frame after, so a phone turned while a scene is open is arranged again in that frame;
// presses of that frame were already given to the widgets where they stood. Canvas units throughout.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "services/screen_fit.h"

namespace cf::game {

class ScreenArrangement final : public Component {
public:
    // A rectangle as its RectTransform holds it.
    struct Anchoring {
        Vec2 anchorMin{0.5f};
        Vec2 anchorMax{0.5f};
        Vec2 pivot{0.5f};
        Vec2 position{0.0f};
        Vec2 size{0.0f};
    };

    // In `shape`, `rect` takes `anchoring`; its other shapes keep theirs.
    void place(ScreenShape shape, RectTransform& rect, const Anchoring& anchoring);
    // In `shape`, `rect` keeps its anchoring in that shape but takes `size`.
    void resize(ScreenShape shape, RectTransform& rect, Vec2 size);
    void font(ScreenShape shape, Label& label, float size);
    // In `shape`, `camera` sees through `degrees` of vertical field of view.
    void fieldOfView(ScreenShape shape, Camera& camera, float degrees);
    // In the phone shapes (Sideways, Upright): every button at or under `root` at
    // least `minTarget` both ways (grown about its pivot) and every label's text at
    // least `minFont`, over what is registered so far. Call it last.
    void keepFloors(GameObject& root, float minTarget, float minFont);

    // The shape arranged now; Wide until the first frame.
    ScreenShape shape() const { return shape_.value_or(ScreenShape::Wide); }
    // Arranges the interface for `shape` at once.
    void arrange(ScreenShape shape);

    void onFirstFrame() override;
    void onFrame() override;

private:
    struct RectEntry {
        std::weak_ptr<RectTransform> rect;
        std::array<std::optional<Anchoring>, kScreenShapes> in;  // Wide always set: as built
    };
    struct FontEntry {
        std::weak_ptr<Label> label;
        std::array<std::optional<float>, kScreenShapes> in;
    };
    struct CameraEntry {
        std::weak_ptr<Camera> camera;
        std::array<float, kScreenShapes> degrees;
    };
    RectEntry& entryOf(RectTransform& rect);
    FontEntry& entryOf(Label& label);
    Anchoring anchoringIn(const RectEntry& entry, ScreenShape shape) const;
    float fontIn(const FontEntry& entry, ScreenShape shape) const;
    void follow();

    std::vector<RectEntry> rects_;
    std::vector<FontEntry> fonts_;
    std::vector<CameraEntry> cameras_;
    std::optional<ScreenShape> shape_;
};

}  // namespace cf::game
