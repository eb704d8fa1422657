// The menu on a phone: sideways, the desktop's screens with targets and text a
// thumb and an eye can use; upright, each screen stacked down the tall canvas, the
// level grid in three columns, the panels taller and narrower.
#include <string>

#include "platform/camera.h"
#include "platform/transform.h"
#include "scenes/arrangement_kit.h"
#include "scenes/arrangements.h"
#include "scenes/menu_look.h"
#include "state/commonfunction.h"

namespace cf::game {

namespace {

using namespace arrange;

// A level grid's page: columns x rows of tiles, centred on the page.
struct Grid {
    int columns;
    Vec2 tile;
    Vec2 pitch;
};

void arrangeLevelGrid(ScreenArrangement& a, Scene& scene, Shape shape, const Grid& grid) {
    const int rows = (look::kLevelsPerPage + grid.columns - 1) / grid.columns;
    const Vec2 page{static_cast<float>(grid.columns - 1) * grid.pitch.x + grid.tile.x,
                    static_cast<float>(rows - 1) * grid.pitch.y + grid.tile.y};
    size(a, scene, shape, "levelpage 1", page);
    size(a, scene, shape, "levelpage 2", page);
    size(a, scene, shape, "levels board", page + Vec2{24.0f});
    for (int index = 0; index < commonfunction::totalLevels; ++index) {
        const int slot = index % look::kLevelsPerPage;
        const float column = static_cast<float>(slot % grid.columns) - 0.5f * static_cast<float>(grid.columns - 1);
        const float row = 0.5f * static_cast<float>(rows - 1) - static_cast<float>(slot / grid.columns);
        put(a, scene, shape, "level button " + std::to_string(index + 1),
            {kCentre, kCentre, {column * grid.pitch.x, row * grid.pitch.y}, grid.tile});
    }
}

void arrangeSideways(ScreenArrangement& a, Scene& scene) {
    const Shape s = Shape::Sideways;
    put(a, scene, s, "btnPlay", {kCentre, kCentre, {0.0f, -12.0f}, {360.0f, 100.0f}});
    put(a, scene, s, "btnLeaderboard", {kCentre, kCentre, {0.0f, -122.0f}, {360.0f, 92.0f}});
    put(a, scene, s, "btnSettings", {kCentre, kCentre, {0.0f, -226.0f}, {360.0f, 92.0f}});
    put(a, scene, s, "btnResetProgress", {kBottomLeft, kBottomLeft, {24.0f, 72.0f}, {280.0f, 92.0f}});
    put(a, scene, s, "starstotal", {kCentre, kCentre, {0.0f, 50.0f}, {600.0f, 36.0f}});
    put(a, scene, s, "totalscoremainpanel", {kCentre, kCentre, {0.0f, 90.0f}, {600.0f, 44.0f}});

    put(a, scene, s, "btnbackship", {kBottomLeft, kBottomLeft, {40.0f, 32.0f}, {220.0f, 92.0f}});
    put(a, scene, s, "btnnextship", {kBottomRight, kBottomRight, {-40.0f, 32.0f}, {220.0f, 92.0f}});
    put(a, scene, s, "btnbacklevels", {kBottomLeft, kBottomLeft, {40.0f, 24.0f}, {200.0f, 92.0f}});
    put(a, scene, s, "btnpractice", {kBottomRight, kBottomRight, {-40.0f, 24.0f}, {300.0f, 92.0f}});
    put(a, scene, s, "btnprevpage", {kBottom, kCentre, {0.0f, 70.0f}, {300.0f, 92.0f}});
    put(a, scene, s, "btnnextpage", {kBottom, kCentre, {0.0f, 70.0f}, {300.0f, 92.0f}});
    put(a, scene, s, "levels title", {kTop, kTop, {0.0f, -16.0f}, {800.0f, 64.0f}});
    // Narrower pages than the desktop's: the page waiting 1200 units to the right
    // stays out of view on a canvas up to 1616 units wide (a phone of 2.2 : 1).
    arrangeLevelGrid(a, scene, s, {5, {148.0f, 124.0f}, {160.0f, 134.0f}});
    for (const char* caption : {"levelpage 1 worlds", "levelpage 2 worlds"}) {
        put(a, scene, s, caption, {kTop, kBottom, {0.0f, 14.0f}, {788.0f, 32.0f}});
        font(a, scene, s, caption, 24.0f);
    }

    const PanelShape card{
        {760.0f, 470.0f}, {kCentre, kCentre, {0.0f, 30.0f}, {700.0f, 180.0f}}, 28.0f, {210.0f, 92.0f}, 20.0f};
    for (const char* name : {"sharingpanel", "rewardforunlockpanel", "rewardpanel", "rewardedscenestart",
                             "rewardesdscorepanel", "resetpanel", "gopauseMEnu"})
        panel(a, scene, s, name, card);
    put(a, scene, s, "btnPauseSettings", {kCentre, kCentre, {0.0f, 10.0f}, {280.0f, 92.0f}});
}

void arrangeUpright(ScreenArrangement& a, Scene& scene) {
    const Shape s = Shape::Upright;
    // The start screen: the title high, PLAY where a thumb rests, the rest under it.
    put(a, scene, s, "title text", {kCentre, kCentre, {0.0f, 390.0f}, {700.0f, 110.0f}});
    put(a, scene, s, "title shadow", {kCentre, kCentre, {5.0f, 385.0f}, {700.0f, 110.0f}});
    font(a, scene, s, "title text", 66.0f);
    font(a, scene, s, "title shadow", 66.0f);
    {
        GameObject& logo = named(scene, "title");
        int block = 0;
        for (const Transform* child : logo.transform().children()) {
            GameObject& object = child->gameObject();
            auto* rect = object.getComponent<RectTransform>();
            if (object.name() == "title stripe" && rect) {
                const float x = (static_cast<float>(block++) - 2.5f) * 100.0f;
                a.place(s, *rect, anchoring({kCentre, kCentre, {x, 326.0f}, {92.0f, 16.0f}}));
            } else if (object.name() == "title ship" && rect) {
                a.place(s, *rect, anchoring({kCentre, kCentre, {296.0f, 340.0f}, {48.0f, 48.0f}}));
            }
        }
    }
    put(a, scene, s, "totalscoremainpanel", {kCentre, kCentre, {0.0f, 250.0f}, {680.0f, 48.0f}});
    put(a, scene, s, "starstotal", {kCentre, kCentre, {0.0f, 204.0f}, {680.0f, 36.0f}});
    put(a, scene, s, "btnPlay", {kCentre, kCentre, {0.0f, 40.0f}, {480.0f, 130.0f}});
    put(a, scene, s, "btnLeaderboard", {kCentre, kCentre, {0.0f, -110.0f}, {480.0f, 100.0f}});
    put(a, scene, s, "btnSettings", {kCentre, kCentre, {0.0f, -236.0f}, {480.0f, 100.0f}});
    put(a, scene, s, "btnResetProgress", {kBottom, kBottom, {0.0f, 100.0f}, {320.0f, 92.0f}});
    put(a, scene, s, "planet", {kBottomRight, kCentre, {-100.0f, 250.0f}, {180.0f, 180.0f}});
    put(a, scene, s, "planet night", {kBottomRight, kCentre, {-117.0f, 262.0f}, {180.0f, 180.0f}});

    // The showroom: titles at the top, the ship in the middle, its buttons under it. The
    // camera sees wider upright, so the ship stands clear of the browsing buttons.
    a.fieldOfView(s, *named(scene, "Main Camera").getComponent<Camera>(), 80.0f);
    put(a, scene, s, "titleselectship", {kTop, kTop, {0.0f, -60.0f}, {680.0f, 70.0f}});
    put(a, scene, s, "titlechangecolor", {kTop, kTop, {0.0f, -60.0f}, {680.0f, 70.0f}});
    put(a, scene, s, "colour pair", {kTop, kTop, {0.0f, -76.0f}, {680.0f, 50.0f}});
    put(a, scene, s, "Totalscoreshipsel", {kTopRight, kTopRight, {-24.0f, -150.0f}, {400.0f, 48.0f}});
    put(a, scene, s, "starstotalshipsel", {kTopRight, kTopRight, {-24.0f, -198.0f}, {400.0f, 36.0f}});
    put(a, scene, s, "btnswipeleft", {{0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, -60.0f}, {120.0f, 120.0f}});
    put(a, scene, s, "btnswiperight", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, -60.0f}, {120.0f, 120.0f}});
    put(a, scene, s, "shiplock", {kCentre, kCentre, {0.0f, -300.0f}, {340.0f, 100.0f}});
    put(a, scene, s, "buttonchangecolor", {kCentre, kCentre, {0.0f, -300.0f}, {340.0f, 100.0f}});
    put(a, scene, s, "btncolorchangeship1", {kCentre, kCentre, {-150.0f, -300.0f}, {130.0f, 100.0f}});
    put(a, scene, s, "btncolorchangeship2", {kCentre, kCentre, {150.0f, -300.0f}, {130.0f, 100.0f}});
    put(a, scene, s, "btnbackship", {kBottomLeft, kBottomLeft, {32.0f, 40.0f}, {300.0f, 100.0f}});
    put(a, scene, s, "btnnextship", {kBottomRight, kBottomRight, {-32.0f, 40.0f}, {300.0f, 100.0f}});

    // The level grid: three columns of five rows a page, back and practice over it, the page button under it.
    put(a, scene, s, "btnbacklevels", {kTopLeft, kTopLeft, {24.0f, -24.0f}, {220.0f, 96.0f}});
    put(a, scene, s, "btnpractice", {kTopRight, kTopRight, {-24.0f, -24.0f}, {330.0f, 96.0f}});
    put(a, scene, s, "levels title", {kTop, kTop, {0.0f, -134.0f}, {680.0f, 64.0f}});
    arrangeLevelGrid(a, scene, s, {3, {196.0f, 136.0f}, {216.0f, 150.0f}});
    // The worlds of the page under it: over it the title leaves no room on a tablet.
    for (const char* caption : {"levelpage 1 worlds", "levelpage 2 worlds"}) {
        put(a, scene, s, caption, {kBottom, kTop, {0.0f, -20.0f}, {680.0f, 44.0f}});
        font(a, scene, s, caption, 28.0f);
    }
    put(a, scene, s, "btnprevpage", {kBottom, kCentre, {0.0f, 82.0f}, {400.0f, 100.0f}});
    put(a, scene, s, "btnnextpage", {kBottom, kCentre, {0.0f, 82.0f}, {400.0f, 100.0f}});

    const PanelShape card{
        {680.0f, 640.0f}, {kCentre, kCentre, {0.0f, 50.0f}, {620.0f, 300.0f}}, 30.0f, {200.0f, 100.0f}, 20.0f};
    for (const char* name : {"sharingpanel", "rewardforunlockpanel", "rewardpanel", "rewardedscenestart",
                             "rewardesdscorepanel", "resetpanel", "gopauseMEnu"})
        panel(a, scene, s, name, card);
    put(a, scene, s, "Rewrdedscore", {kCentre, kCentre, {0.0f, 50.0f}, {620.0f, 300.0f}});
    put(a, scene, s, "btnPauseSettings", {kCentre, kCentre, {0.0f, 20.0f}, {320.0f, 100.0f}});
}

}  // namespace

void arrangeMenu(Scene& scene, GameObject& canvasObject) {
    auto a = arrange::addTo(canvasObject);
    arrangeSideways(*a, scene);
    arrangeUpright(*a, scene);
    arrangeSettings(*a, scene);  // built under the same canvas
    a->keepFloors(canvasObject, kPhoneMinTarget, kPhoneMinFont);
}

}  // namespace cf::game
