/*
 * Turns names of scene objects into arrangement entries for a phone held sideways or upright. A
 * caller first gets the arrangement from addTo, then passes it with the scene, a shape and a name
 * to the helpers, which look the object up through named and hand its component to the
 * arrangement. The objects must therefore exist before these calls. panel and arrangeSettings also
 * read which buttons are active, so that a row or column closes up over those left out.
 */
#include "scenes/arrangement_kit.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/transform.h"
#include "platform/ui.h"

namespace cf::game::arrange {

ScreenArrangement::Anchoring anchoring(const Placement& p) { return {p.anchor, p.anchor, p.pivot, p.position, p.size}; }

std::shared_ptr<ScreenArrangement> addTo(GameObject& canvasObject) {
    canvasObject.getComponent<Canvas>()->uprightReferenceSize = kUprightCanvas;
    return canvasObject.addComponent<ScreenArrangement>();
}

GameObject& named(Scene& scene, std::string_view name) {
    GameObject* object = scene.find(name);
    if (!object) {
        // A string_view need not end in a null character, so the length is passed along with the
        // data.
        std::fprintf(stderr, "arrangement: the scene has no object named '%.*s'\n", static_cast<int>(name.size()),
                     name.data());
        std::abort();
    }
    return *object;
}

void put(ScreenArrangement& a, Scene& scene, Shape shape, std::string_view name, const Placement& p) {
    a.place(shape, *named(scene, name).getComponent<RectTransform>(), anchoring(p));
}

// The named object must carry a RectTransform, as the pointer is used unchecked; font needs a
// Label in the same way.
void size(ScreenArrangement& a, Scene& scene, Shape shape, std::string_view name, Vec2 size) {
    a.resize(shape, *named(scene, name).getComponent<RectTransform>(), size);
}

void font(ScreenArrangement& a, Scene& scene, Shape shape, std::string_view name, float size) {
    a.font(shape, *named(scene, name).getComponent<Label>(), size);
}

void panel(ScreenArrangement& a, Scene& scene, Shape shape, std::string_view name, const PanelShape& p) {
    GameObject& card = named(scene, std::string(name) + " card");
    a.resize(shape, *card.getComponent<RectTransform>(), p.card);
    // The row: the card's direct children that are buttons anchored at its bottom edge,
    // those the scene shows (a profile may leave one out), packed in order.
    std::vector<RectTransform*> row;
    // Child order becomes the order from left to right. A button anchored elsewhere on the card,
    // such as one at its centre, stays out of the row and has to be placed by the caller.
    for (const Transform* child : card.transform().children()) {
        GameObject& object = child->gameObject();
        auto* rect = object.getComponent<RectTransform>();
        if (rect && object.activeSelf() && object.getComponent<Button>() && rect->anchorMin.y == 0.0f &&
            rect->anchorMax.y == 0.0f)
            row.push_back(rect);
        if (object.name() == std::string(name) + " body" && object.getComponent<Label>()) {
            a.place(shape, *rect, anchoring(p.body));
            a.font(shape, *object.getComponent<Label>(), p.bodyFont);
        }
    }
    const float step = p.button.x + p.buttonGap;
    // Centres the row on the card: three buttons 220 wide with a gap of 20 give a step of 240 and
    // centres at -240, 0 and 240. With no buttons the unsigned count wraps, but x is then never
    // used.
    float x = -0.5f * static_cast<float>(row.size() - 1) * step;
    for (RectTransform* rect : row) {
        ScreenArrangement::Anchoring at{
            rect->anchorMin, rect->anchorMax, rect->pivot, {x, rect->anchoredPosition.y}, p.button};
        // Raises the centre by half the extra height, so a taller button grows upwards only: at
        // height 92 the centre is 50 + 6 = 56, and the lower edge stays 10 above the card's
        // bottom, as at height 80.
        at.position.y = look::kPanelButtonY + 0.5f * (p.button.y - look::kPanelButtonSize.y);
        a.place(shape, *rect, at);
        x += step;
    }
}

void arrangeSettings(ScreenArrangement& a, Scene& scene) {
    constexpr Vec2 kCentre{0.5f, 0.5f};
    constexpr Vec2 kStep{96.0f, 92.0f};
    struct VolumeRow {
        const char *caption, *down, *value, *up;
    };
    const VolumeRow volumes[] = {{"musicvolume caption", "btnMusicDown", "musicvolume", "btnMusicUp"},
                                 {"effectsvolume caption", "btnEffectsDown", "effectsvolume", "btnEffectsUp"}};
    // The switches the panel shows, packed in order (a profile may leave one out).
    std::vector<const char*> switches;
    // Activity is read once, here; a switch shown or hidden later does not repack the column.
    // Unlike the volume rows, a missing switch is skipped instead of stopping the game.
    for (const char* name : {"btnFullscreen", "btnVsync", "btnColourAssist", "btnGhost"})
        if (const GameObject* object = scene.find(name); object && object->activeSelf()) switches.push_back(name);
    // x is a reference point within the row, not its middle: the four widgets reach from x - 300
    // to x + 228.
    const auto volumeRow = [&](Shape shape, const VolumeRow& row, float x, float y) {
        put(a, scene, shape, row.caption, {kCentre, kCentre, {x - 205.0f, y}, {190.0f, 60.0f}});
        put(a, scene, shape, row.down, {kCentre, kCentre, {x - 50.0f, y}, kStep});
        put(a, scene, shape, row.value, {kCentre, kCentre, {x + 65.0f, y}, {120.0f, 60.0f}});
        put(a, scene, shape, row.up, {kCentre, kCentre, {x + 180.0f, y}, kStep});
    };
    // Sideways: the volumes on the left, the switches on the right.
    size(a, scene, Shape::Sideways, "settingspanel card", {1180.0f, 640.0f});
    for (int i = 0; i < 2; ++i)
        volumeRow(Shape::Sideways, volumes[i], -260.0f, 150.0f - 104.0f * static_cast<float>(i));
    for (std::size_t i = 0; i < switches.size(); ++i)
        put(a, scene, Shape::Sideways, switches[i],
            {kCentre, kCentre, {280.0f, 150.0f - 104.0f * static_cast<float>(i)}, {500.0f, 92.0f}});
    // Upright: one column, the volumes first.
    size(a, scene, Shape::Upright, "settingspanel card", {680.0f, 1020.0f});
    for (int i = 0; i < 2; ++i) volumeRow(Shape::Upright, volumes[i], 30.0f, 320.0f - 112.0f * static_cast<float>(i));
    // Continues the volumes' column at the same pitch: those sit at 320 and 208, so the first
    // switch comes at 96, the next at -16.
    for (std::size_t i = 0; i < switches.size(); ++i)
        put(a, scene, Shape::Upright, switches[i],
            {kCentre, kCentre, {0.0f, 96.0f - 112.0f * static_cast<float>(i)}, {580.0f, 96.0f}});
    for (Shape shape : {Shape::Sideways, Shape::Upright})
        put(a, scene, shape, "btnSettingsBack", {{0.5f, 0.0f}, kCentre, {0.0f, 58.0f}, {240.0f, 92.0f}});
}

}  // namespace cf::game::arrange
