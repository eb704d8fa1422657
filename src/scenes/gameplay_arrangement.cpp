// The run on a phone: sideways, the desktop's HUD and panels with targets and text
// a thumb and an eye can use; upright, COLOUR and JUMP side by side across the
// bottom for the two thumbs, the labels over the top, the panels taller.
#include "scenes/arrangement_kit.h"
#include "scenes/arrangements.h"

namespace cf::game {

namespace {

using namespace arrange;

constexpr const char* kPanels[] = {"panelinstruction", "paneltutorial",     "gopausemenu", "GAME",
                                   "FINISH",           "trialthankyoupanel"};

void arrangeRunSideways(ScreenArrangement& a, Scene& scene) {
    const Shape s = Shape::Sideways;
    const PanelShape card{
        {800.0f, 480.0f}, {kCentre, kCentre, {0.0f, 34.0f}, {740.0f, 190.0f}}, 26.0f, {220.0f, 92.0f}, 20.0f};
    for (const char* name : kPanels) panel(a, scene, s, name, card);
    put(a, scene, s, "btnPauseSettings", {kCentre, kCentre, {0.0f, 20.0f}, {280.0f, 92.0f}});
}

void arrangeRunUpright(ScreenArrangement& a, Scene& scene) {
    const Shape s = Shape::Upright;
    put(a, scene, s, "btncolor", {kBottomLeft, kBottomLeft, {28.0f, 48.0f}, {316.0f, 300.0f}});
    put(a, scene, s, "btnjump", {kBottomRight, kBottomRight, {-28.0f, 48.0f}, {316.0f, 300.0f}});
    put(a, scene, s, "btnpause", {kTopRight, kTopRight, {-24.0f, -24.0f}, {100.0f, 100.0f}});
    put(a, scene, s, "leveltext", {kTopLeft, kTopLeft, {24.0f, -34.0f}, {220.0f, 50.0f}});
    put(a, scene, s, "Scoretext", {kTop, kTop, {0.0f, -20.0f}, {240.0f, 80.0f}});
    put(a, scene, s, "progress", {kTop, kTop, {0.0f, -150.0f}, {560.0f, 12.0f}});
    put(a, scene, s, "leveltitle", {kCentre, kCentre, {0.0f, 330.0f}, {680.0f, 110.0f}});
    put(a, scene, s, "cdgo", {kCentre, kCentre, {0.0f, 200.0f}, {640.0f, 70.0f}});
    font(a, scene, s, "leveltitle", 40.0f);

    const PanelShape card{
        {680.0f, 700.0f}, {kCentre, kCentre, {0.0f, 60.0f}, {620.0f, 340.0f}}, 30.0f, {200.0f, 100.0f}, 20.0f};
    for (const char* name : kPanels) panel(a, scene, s, name, card);
    put(a, scene, s, "btnPauseSettings", {kCentre, kCentre, {0.0f, 40.0f}, {320.0f, 100.0f}});
    // The end cards' lines, spread over the taller card.
    put(a, scene, s, "gameovercause", {kCentre, kCentre, {0.0f, 170.0f}, {620.0f, 60.0f}});
    put(a, scene, s, "gameoverhint", {kCentre, kCentre, {0.0f, 100.0f}, {620.0f, 80.0f}});
    put(a, scene, s, "gameoverprogress", {kCentre, kCentre, {0.0f, -60.0f}, {620.0f, 48.0f}});
    put(a, scene, s, "clearedpoints", {kCentre, kCentre, {0.0f, 170.0f}, {620.0f, 60.0f}});
    put(a, scene, s, "clearedprogress", {kCentre, kCentre, {0.0f, -60.0f}, {620.0f, 48.0f}});
    put(a, scene, s, "FINISH caption", {kCentre, {1.0f, 0.5f}, {60.0f, 60.0f}, {320.0f, 60.0f}});
    put(a, scene, s, "nextevelnumber", {kCentre, {0.0f, 0.5f}, {70.0f, 60.0f}, {160.0f, 60.0f}});
}

}  // namespace

void arrangeGameplay(Scene& scene, GameObject& canvasObject) {
    auto a = arrange::addTo(canvasObject);
    arrangeRunSideways(*a, scene);
    arrangeRunUpright(*a, scene);
    arrangeSettings(*a, scene);
    a->keepFloors(canvasObject, kPhoneMinTarget, kPhoneMinFont);
}

}  // namespace cf::game
