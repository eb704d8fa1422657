// Every screen of both scenes on the screens players hold: phones upright and
// sideways (with a notch's safe-area insets, which the page keeps the canvas clear
// of), a small phone, a tablet and the desktop's window. On each, every target a
// finger can reach is at least 44 points both ways, every text at least 12 points,
// no two targets overlap, no text runs into another or into a target it is not
// on, a caption stays on its button, and everything drawn lies inside the canvas
// (a widget partly inside, like a level page peeking in, is a fault).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/local_services.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/ui_hit_test.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "scene_fixture.h"
#include "services/ScreenArrangement.h"
#include "services/screen_fit.h"
#include "state/build_indices.h"

namespace cf::game::test {
namespace {

struct Insets {
    float top = 0, bottom = 0, left = 0, right = 0;  // points
};

struct Screen {
    const char* name;
    Vec2 points;       // the whole screen
    float pixelRatio;  // the device's; the page draws at 2 at most
    Insets insets;
    ScreenShape shape;  // the arrangement it must get
};

const Screen kScreens[] = {
    {"phone upright 390x844", {390.0f, 844.0f}, 3.0f, {47.0f, 34.0f, 0.0f, 0.0f}, ScreenShape::Upright},
    {"phone sideways 844x390", {844.0f, 390.0f}, 3.0f, {0.0f, 21.0f, 47.0f, 47.0f}, ScreenShape::Sideways},
    {"phone upright 390x844 without insets", {390.0f, 844.0f}, 3.0f, {}, ScreenShape::Upright},
    {"phone sideways 844x390 without insets", {844.0f, 390.0f}, 3.0f, {}, ScreenShape::Sideways},
    {"small phone upright 360x640", {360.0f, 640.0f}, 2.0f, {24.0f, 0.0f, 0.0f, 0.0f}, ScreenShape::Upright},
    {"small phone sideways 640x360", {640.0f, 360.0f}, 2.0f, {}, ScreenShape::Sideways},
    {"tablet upright 768x1024", {768.0f, 1024.0f}, 2.0f, {}, ScreenShape::Upright},
    {"tablet sideways 1024x768", {1024.0f, 768.0f}, 2.0f, {}, ScreenShape::Sideways},
    {"desktop 1280x720", {1280.0f, 720.0f}, 1.0f, {}, ScreenShape::Wide},
};

// What the game is handed: the safe area, in pixels at the page's capped ratio.
struct Handed {
    Vec2 pixels;
    float pixelsPerPoint;
};
Handed handedTo(const Screen& s) {
    const float ratio = std::min(s.pixelRatio, 2.0f);
    const Vec2 safe{s.points.x - s.insets.left - s.insets.right, s.points.y - s.insets.top - s.insets.bottom};
    return {safe * ratio, ratio};
}

const FontAtlas& font() {
    static const FontAtlas atlas;
    return atlas;
}

bool overlap(const Rect& a, const Rect& b) {
    constexpr float e = 0.01f;
    return a.min.x < b.max.x - e && b.min.x < a.max.x - e && a.min.y < b.max.y - e && b.min.y < a.max.y - e;
}
bool inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 0.5f;
    return inner.min.x >= outer.min.x - e && inner.min.y >= outer.min.y - e && inner.max.x <= outer.max.x + e &&
           inner.max.y <= outer.max.y + e;
}
bool isUnder(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}
std::string describe(const Rect& r) {
    std::ostringstream out;
    out << "[" << r.min.x << "," << r.min.y << " .. " << r.max.x << "," << r.max.y << "]";
    return out.str();
}

// The drawn bounds of a label's text, canvas units; empty text: none.
bool textBounds(const Label& label, const Rect& box, Rect& bounds) {
    if (label.text.empty()) return false;
    const FontAtlas::Layout layout = font().layout(label.text, label.fontSize, box, label.align);
    if (layout.quads.empty()) return false;
    bounds = Rect{layout.quads.front().min, layout.quads.front().max};
    for (const FontAtlas::Quad& q : layout.quads) {
        bounds.min = glm::min(bounds.min, q.min);
        bounds.max = glm::max(bounds.max, q.max);
    }
    return true;
}

// A text drawn twice, a little apart, as its own shadow (the title).
bool isShadow(const GameObject* a, const GameObject* b) {
    return a->getComponent<Label>()->text == b->getComponent<Label>()->text;
}

// The panel card a widget stands on (the builders name it "<panel> card"), or nullptr.
const GameObject* cardAbove(const GameObject* object) {
    for (const GameObject* up = object->parent(); up; up = up->parent()) {
        const std::string& name = up->name();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, " card") == 0) return up;
    }
    return nullptr;
}

// The game with the local leaderboard, share and rating services, whose screens
// (the leaderboard view, the rating dialog, the share notice) are drawn over it.
HeadlessOptions withLocalServices(const std::shared_ptr<LocalServices>& services) {
    HeadlessOptions options;
    options.native = {services, services, services};
    return options;
}

// Made before the game, which is handed them.
struct LocalServicesFirst {
    std::shared_ptr<LocalServices> services = std::make_shared<LocalServices>();
};

struct LayoutTest : LocalServicesFirst, SceneTest {
    std::vector<std::string> faults;
    const Screen* screen = nullptr;
    float smallestTarget = 0.0f, smallestText = 0.0f;  // points, on this screen so far

    LayoutTest() : SceneTest(withLocalServices(services)) { services->attach(engine().runtime()); }

    void use(const Screen& s) {
        screen = &s;
        smallestTarget = smallestText = 1.0e9f;
        const Handed handed = handedTo(s);
        game.setScreen(handed.pixels, handed.pixelsPerPoint);
    }

    // Checks what `root` shows now (with everything under it that is drawn).
    void check(const std::string& what, std::string_view rootName) {
        const Handed handed = handedTo(*screen);
        GameObject& root = object(rootName);
        const std::string where = std::string(screen->name) + ", " + what + ": ";
        if (!root.activeInHierarchy()) {
            faults.push_back(where + std::string(rootName) + " is not shown");
            return;
        }
        struct Target {
            GameObject* object;
            Rect rect;
        };
        struct Text {
            GameObject* object;
            Rect bounds;
        };
        std::vector<Target> targets;
        std::vector<Text> texts;
        const SceneManager& scenes = engine().scenes();
        for (GameObject* widget : widgetsInDrawOrder(scenes)) {
            if (!widget->activeInHierarchy() || !isUnder(widget, &root)) continue;
            auto* rectTransform = widget->getComponent<RectTransform>();
            Canvas* canvas = rectTransform ? rectTransform->canvas() : nullptr;
            if (!canvas) continue;
            if (auto* arrangement = canvas->gameObject().getComponent<ScreenArrangement>();
                arrangement && arrangement->shape() != screen->shape)
                faults.push_back(where + "arranged " + screenShapeName(arrangement->shape()) + ", not " +
                                 screenShapeName(screen->shape));
            const float pointsPerUnit = canvas->scaleFactor(handed.pixels) / handed.pixelsPerPoint;
            const Rect whole{Vec2{0.0f}, canvas->sizeInUnits(handed.pixels)};
            const Rect rect = rectTransform->rectInCanvas(handed.pixels);
            const std::string name = where + "'" + widget->name() + "' ";
            if (auto* button = widget->getComponent<Button>()) {
                const Vec2 centre = widgetScreenCentre(*widget, handed.pixels);
                if (nearestButton(hitTestUi(scenes, centre, handed.pixels)).get() != button) continue;  // covered
                if (!overlap(rect, whole)) continue;  // waiting out of view (the other level page)
                const Vec2 size = rect.size() * pointsPerUnit;
                smallestTarget = std::min({smallestTarget, size.x, size.y});
                if (size.x < kMinTargetPoints - 0.01f || size.y < kMinTargetPoints - 0.01f)
                    faults.push_back(name + "is " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                                     " points");
                if (!inside(rect, whole)) faults.push_back(name + "leaves the screen: " + describe(rect));
                targets.push_back({widget, rect});
            }
            if (auto* label = widget->getComponent<Label>()) {
                Rect bounds;
                if (!textBounds(*label, rect, bounds) || !overlap(bounds, whole)) continue;
                smallestText = std::min(smallestText, label->fontSize * pointsPerUnit);
                if (label->fontSize * pointsPerUnit < kMinTextPoints - 0.01f)
                    faults.push_back(name + "has text of " + std::to_string(label->fontSize * pointsPerUnit) +
                                     " points");
                if (!inside(bounds, whole)) faults.push_back(name + "has text off the screen: " + describe(bounds));
                if (const GameObject* card = cardAbove(widget))
                    if (const Rect cardRect = card->getComponent<RectTransform>()->rectInCanvas(handed.pixels);
                        !inside(bounds, cardRect))
                        faults.push_back(name + "has text off its card: " + describe(bounds) + " on " +
                                         describe(cardRect));
                texts.push_back({widget, bounds});
            }
            // Decorations (the cleared card's burst of stars) may fly past the edges; faces may not.
            if (auto* image = widget->getComponent<Image>();
                image && image->raycastTarget && overlap(rect, whole) && !inside(rect, whole))
                faults.push_back(name + "is drawn partly off the screen: " + describe(rect));
        }
        for (std::size_t i = 0; i < targets.size(); ++i)
            for (std::size_t j = i + 1; j < targets.size(); ++j)
                if (overlap(targets[i].rect, targets[j].rect) && !isUnder(targets[i].object, targets[j].object) &&
                    !isUnder(targets[j].object, targets[i].object))
                    faults.push_back(where + "'" + targets[i].object->name() + "' and '" + targets[j].object->name() +
                                     "' overlap");
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (overlap(texts[i].bounds, texts[j].bounds) && !isShadow(texts[i].object, texts[j].object))
                    faults.push_back(where + "the texts of '" + texts[i].object->name() + "' and '" +
                                     texts[j].object->name() + "' overlap");
            for (const Target& t : targets) {
                const bool own = isUnder(texts[i].object, t.object);
                if (own && !inside(texts[i].bounds, t.rect))
                    faults.push_back(where + "the caption '" + texts[i].object->name() + "' runs off its button " +
                                     describe(texts[i].bounds) + " in " + describe(t.rect));
                if (!own && overlap(texts[i].bounds, t.rect))
                    faults.push_back(where + "the text of '" + texts[i].object->name() + "' runs into '" +
                                     t.object->name() + "'");
            }
        }
    }

    // The local rating dialog may open over the first menu start.
    void answerTheRatingQuestion() {
        if (GameObject* notNow = driver.find("btnNotNow"); notNow && notNow->activeInHierarchy())
            driver.click("btnNotNow");
    }
    void showPanel(std::string_view name) {
        object(name).setActive(true);
        game.step(2);
    }
    void hidePanel(std::string_view name) {
        object(name).setActive(false);
        game.step(2);
    }
};

TEST_F(LayoutTest, EveryScreenFitsEveryShapeOfScreen) {
    ASSERT_TRUE(font().loaded()) << font().error();
    for (const Screen& s : kScreens) {
        installGame(engine().runtime());
        engine().time().setTimeScale(1.0f);
        use(s);
        engine().scenes().loadScene(kMainmenuBuildIndex);
        game.step(40);
        answerTheRatingQuestion();
        check("start screen", "goShipMenu");
        driver.click("btnLeaderboard");
        game.step(2);
        check("leaderboard", "leaderboard view");
        services->dismiss();
        game.step(2);
        services->askForReviewNow();
        game.step(2);
        check("rating question", "rating dialog");
        driver.click("btnNotNow");
        game.step(2);
        for (const char* panel : {"sharingpanel", "rewardforunlockpanel", "rewardpanel", "rewardedscenestart",
                                  "rewardesdscorepanel", "resetpanel", "gopauseMEnu"}) {
            showPanel(panel);
            check(panel, panel);
            hidePanel(panel);
        }
        driver.click("btnSettings");
        game.step(5);
        check("settings", "settingspanel");
        driver.click("btnSettingsBack");
        game.step(5);
        driver.click("btnPlay");
        game.step(40);
        check("showroom", "goShipSelUI");
        driver.click("buttonchangecolor");
        game.step(40);
        check("colours", "goShipSelUI");
        driver.click("btnnextship");
        game.step(40);
        check("level grid", "goLevelSelUI");
        driver.click("btnnextpage");
        game.step(40);
        check("level grid's second page", "goLevelSelUI");

        startRun(5);
        untilLive();
        game.step(2);
        check("run", "Canvas");
        driver.click("btnpause");
        game.step(2);
        check("pause", "gopausemenu");
        driver.click("btnPauseSettings");
        game.step(2);
        check("settings in a run", "settingspanel");
        driver.click("btnSettingsBack");
        game.step(2);
        hidePanel("gopausemenu");
        for (const char* panel : {"GAME", "FINISH", "trialthankyoupanel", "paneltutorial", "panelinstruction"}) {
            showPanel(panel);
            check(panel, panel);
            hidePanel(panel);
        }
        // The figures the floors are kept with, for the record (ctest --verbose shows them).
        std::printf("%-42s %-8s smallest target %5.1f points, smallest text %4.1f points\n", s.name,
                    screenShapeName(s.shape), static_cast<double>(smallestTarget), static_cast<double>(smallestText));
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

// A phone turned while a screen is open: the next frame arranges it for the new
// shape, in the menu and in a run, and back again.
TEST_F(LayoutTest, TurningThePhoneArrangesTheOpenScreenAgain) {
    const Screen& sideways = kScreens[1];
    const Screen& upright = kScreens[0];
    use(sideways);
    engine().scenes().loadScene(kMainmenuBuildIndex);
    game.step(40);
    answerTheRatingQuestion();
    const Vec2 sidewaysPlay = driver.centreOf("btnPlay");
    for (const Screen* s : {&upright, &sideways, &upright}) {
        use(*s);
        game.step(1);
        check(std::string("start screen turned ") + screenShapeName(s->shape), "goShipMenu");
    }
    EXPECT_NE(driver.centreOf("btnPlay"), sidewaysPlay);
    driver.click("btnPlay");  // pressed where the upright arrangement put it
    game.step(40);
    EXPECT_TRUE(object("goShipSelUI").activeInHierarchy());
    startRun(3);
    untilLive();
    for (const Screen* s : {&sideways, &upright}) {
        use(*s);
        game.step(1);
        check(std::string("run turned ") + screenShapeName(s->shape), "Canvas");
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// The shapes' rule, by the screen's size in points: upright when taller than wide,
// the desktop's arrangement only where its smallest targets keep 44 points.
TEST(ScreenFit, ShapeFollowsTheScreenInPoints) {
    struct Case {
        Vec2 points;
        ScreenShape shape;
        Vec2 reference;
    };
    const Case cases[] = {
        {{1280.0f, 720.0f}, ScreenShape::Wide, kWideCanvas},
        {{1920.0f, 1080.0f}, ScreenShape::Wide, kWideCanvas},
        {{1088.0f, 612.0f}, ScreenShape::Wide, kWideCanvas},
        {{1087.0f, 611.0f}, ScreenShape::Sideways, kWideCanvas},
        {{844.0f, 390.0f}, ScreenShape::Sideways, kWideCanvas},
        {{390.0f, 844.0f}, ScreenShape::Upright, kUprightCanvas},
        {{720.0f, 721.0f}, ScreenShape::Upright, kUprightCanvas},
        {{0.0f, 0.0f}, ScreenShape::Wide, kWideCanvas},
    };
    for (const Case& c : cases) {
        const ScreenFit fit = fitScreen(c.points);
        EXPECT_EQ(fit.shape, c.shape) << c.points.x << " x " << c.points.y;
        EXPECT_EQ(fit.referenceSize, c.reference) << c.points.x << " x " << c.points.y;
    }
    // The phone's pixel ratio changes the pixels, not the arrangement.
    EXPECT_EQ(fitScreen(Vec2{1688.0f, 780.0f} / 2.0f).shape, ScreenShape::Sideways);
}

}  // namespace
}  // namespace cf::game::test
