// The GL renderer on llvmpipe: small scenes built here and the real run, checked
// by their pixels. Set CF_SHOT_DIR to keep every checked frame as a PNG.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gl/gl_renderer.h"
#include "engine/gl/gl_sky.h"
#include "engine/gl/png_writer.h"
#include "engine/headless/headless_game.h"
#include "engine/render/frame_list.h"
#include "engine/ui/font_atlas.h"
#include "gameplay/followplayer.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/player_settings.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_look.h"
#include "sdl/gl_context.h"
#include "state/game_session.h"
#include "support/driver.h"

namespace cf::test {
namespace {

// Draws scenes with the GL renderer and judges the pixels read back, by loose colour tests or by
// comparing two frames, beside the renderer's own counts. A test fills a scene through load(),
// which registers it and runs a frame; render() then draws the engine's present state without
// advancing it and returns a Shot. Most particle tests hand the renderer to the engine instead, so
// that stepping draws, and fetch the frame with read(). The fixtures derived from RenderTest share
// one GL context, so a test that resizes it or makes another current has to put it back before it
// ends.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr Color kSky{0.02f, 0.02f, 0.06f, 1.0f};

// A frame read back: colours 0..1, y from the top.
struct Shot {
    // Both are filled in by readPixels() together with `rgba`, which holds four bytes a pixel, row
    // after row from the top. Loops over a frame of doubled size have to use these and not kWidth
    // and kHeight.
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // The coordinates are not checked: x has to lie in 0..width - 1 and y in 0..height - 1. Alpha
    // is dropped, so two frames that differ in alpha alone look equal through here, though not
    // when their `rgba` vectors are compared.
    Vec3 at(int x, int y) const {
        // In a frame 320 wide, pixel (2, 1) starts at byte (1 * 320 + 2) * 4 = 1288.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return Vec3{rgba[i], rgba[i + 1], rgba[i + 2]} / 255.0f;
    }
    // Pixels of the box [x0, x1) x [y0, y1) for which `test` holds.
    int count(const std::function<bool(Vec3)>& test, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
        // A negative end stands for the frame's own edge. So count(isRed, half, 0) covers the
        // right half, while count(isRed, 0, 0, half) covers the left one from top to bottom.
        if (x1 < 0) x1 = width;
        if (y1 < 0) y1 = height;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
    // The average of the stored channel values over [x0, x1) x [y0, y1). The box must hold at
    // least one pixel, since the sum is divided by its area, and it must lie inside the frame.
    Vec3 mean(int x0, int y0, int x1, int y1) const {
        Vec3 sum{0.0f};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += at(x, y);
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
};

// The largest change in a single channel, not the sum or the average, so a shift in one channel is
// not thinned out by two that stay. For example {0.9, 0.1, 0.1} against {0.1, 0.1, 0.1} gives 0.8.
float channelDifference(Vec3 a, Vec3 b) {
    const Vec3 d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b});
}

// Ratios between channels, so a face passes whether it is lit or shaded: {0.45, 0.05, 0.05} counts
// as well as {0.9, 0.1, 0.1}. The floor of 0.35 keeps out near-black pixels, whose ratios mean
// little. Yellow {1, 1, 0} passes neither this test nor isGreen, as neither channel is twice the
// other.
bool isRed(Vec3 c) { return c.r > 0.35f && c.r > 2.0f * c.g && c.r > 2.0f * c.b; }
bool isGreen(Vec3 c) { return c.g > 0.35f && c.g > 2.0f * c.r && c.g > 1.5f * c.b; }
// All three channels must be high, so a saturated paint never passes however bright it is. It
// finds white text and images as well as glowing edges.
bool isLight(Vec3 c) { return c.r > 0.6f && c.g > 0.6f && c.b > 0.6f; }

// Hue in degrees, or -1 for a pixel too grey or too dark to have one worth naming.
float hueOf(Vec3 c) {
    const float high = std::max({c.r, c.g, c.b});
    const float low = std::min({c.r, c.g, c.b});
    const float chroma = high - low;
    // The brightness test comes first and ends the expression for black, so the division by `high`
    // never sees zero. White has chroma 0 and is turned away by the second test, which also
    // guarantees a chroma above zero for the divisions below.
    if (high < 0.18f || chroma / high < 0.45f) return -1.0f;
    float h = 0.0f;
    // fmod keeps the sign of its first argument, so a red that leans to blue comes out negative
    // here and is lifted by a full turn at the end. {1, 0, 0.5} gives -0.5, then -30, then 330
    // degrees; {1, 0.5, 0.1} gives 0.4 / 0.9, about 27 degrees.
    if (high == c.r)
        h = std::fmod((c.g - c.b) / chroma, 6.0f);
    else if (high == c.g)
        h = (c.b - c.r) / chroma + 2.0f;
    else
        h = (c.r - c.g) / chroma + 4.0f;
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}

// Puts a paint through the same thresholds as a pixel, with its alpha dropped. It can return -1 as
// well, so a caller that uses a paint as a target has to know that the paint has a hue.
float hueOf(Color paint) { return hueOf(Vec3(paint)); }

// Measures the shorter way round the colour circle: 355 against 5 is 350 one way and 10 the other,
// which is within 12. Only `hue` is tested for the "no hue" value; a `target` of -1 would be taken
// as an angle next to red, so callers must pass a real one.
bool nearHue(float hue, float target, float tolerance = 12.0f) {
    if (hue < 0.0f) return false;
    const float d = std::abs(hue - target);
    return std::min(d, 360.0f - d) <= tolerance;
}

// Does nothing when the variable is unset or empty. A picture that cannot be written fails the
// test without stopping it, so the pixel checks after it still run.
void keep(const Shot& shot, const std::string& name) {
    const char* dir = std::getenv("CF_SHOT_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    std::string error;
    if (!writePng(std::filesystem::path(dir) / (name + ".png"), shot.width, shot.height, shot.rgba, &error))
        ADD_FAILURE() << error;
}

// Parameterised tests carry slashes in their suite and test names, which would be read as
// directories in a file path. "Axes/PlacementTest" with "BoxAppearsWhereTheCameraAxesPutIt/right"
// becomes "Axes_PlacementTest.BoxAppearsWhereTheCameraAxesPutIt_right". It has to be called while
// a test is running, as googletest has no current test at other times.
std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// One GL context for the whole binary; each test gets a fresh renderer and game.
class RenderTest : public ::testing::Test {
protected:
    // googletest calls this once for each suite built on this fixture. `context_` is a static of
    // the base class, so the null check lets the first suite make the context and the later ones
    // find it.
    static void SetUpTestSuite() {
        if (!context_) context_ = new GlContext(kWidth, kHeight);
    }
    void SetUp() override {
        // The renderer is built right below, and GL calls go to whichever context is current, so
        // the shared one is made current first.
        context_->makeCurrent();
        // Built from `options_` each time, so a test can change the options and call SetUp() again
        // to get a renderer that follows them.
        gl_ = std::make_unique<GlRenderer>(options_);
        gl_->setViewport(kWidth, kHeight);
        // A plain pointer beside the owning one: renderEveryFrame() moves `gl_` into the engine
        // and leaves it empty, and renderer() has to go on reaching the same object afterwards.
        renderer_ = gl_.get();
    }
    // A GL error left behind by any call of the test shows up here. This runs before the fixture's
    // members are destroyed, so the renderer is still alive, and it asks whichever context is
    // current at that moment.
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    Engine& engine() { return game_.engine(); }
    GlRenderer& renderer() { return *renderer_; }

    // Loads a scene filled by `build`, and runs its first frame.
    void load(const std::function<void(Scene&)>& build) {
        // The counter goes up once a load, so a test that loads several scenes gives each its own
        // name and number: "render scene 1" with 101, then "render scene 2" with 102. By the time
        // load() returns `build` has run, and pointers it stored through its captures can be used.
        const std::string name = "render scene " + std::to_string(++scenes_);
        engine().scenes().registerScene(name, 100 + scenes_, build);
        engine().scenes().loadScene(name);
        game_.step(1);
    }
    // Hands the renderer to the engine, so every step draws (and moves particles).
    void renderEveryFrame() { engine().setRenderer(std::move(gl_)); }

    // Reads what was drawn last and draws nothing itself. Tests whose engine steps already draw
    // use it directly, because a call to render() would draw the frame once more.
    Shot read() {
        Shot shot;
        shot.rgba = renderer().readPixels(shot.width, shot.height);
        // Numbered within the test, in the order the frames were read, so several frames of one
        // test do not overwrite each other.
        keep(shot, testName() + "." + std::to_string(++shots_));
        return shot;
    }
    // Draws the engine's state as it stands, with no step in between. Objects switched off,
    // recoloured or moved since the last call show at once, while the game's time stays put, so
    // two frames taken this way differ only by what the test changed.
    Shot render() {
        renderer().render(engine().scenes(), engine().runtime());
        return read();
    }

    // The object's name is part of the contract: the sky test finds its camera again as "camera".
    // The clear colour is fixed to kSky, which the fog test expects distant things to fade to.
    GameObject& addCamera(Scene& scene, Vec3 position, Vec3 eulerDegrees = Vec3{0.0f}) {
        GameObject& object = scene.createObject("camera");
        object.transform().setLocalPosition(position);
        object.transform().setLocalEulerAngles(eulerDegrees);
        auto camera = object.addComponent<Camera>();
        camera->clearColor = kSky;
        return object;
    }
    // Without a `mesh` of its own, a box takes the fixture's shared one, which is what lets many
    // boxes go out in one instanced draw. `size` is the local scale, and a negative component
    // mirrors the box.
    GameObject& addBox(Scene& scene, Vec3 position, Color color, float emission = 0.0f, Vec3 size = Vec3{1.0f},
                       GameObject* parent = nullptr, const std::shared_ptr<Mesh>& mesh = nullptr) {
        GameObject& object = scene.createObject("box", parent);
        object.transform().setLocalPosition(position);
        object.transform().setLocalScale(size);
        auto renderer = object.addComponent<MeshRenderer>();
        renderer->mesh = mesh ? mesh : box_;
        // A new material for each box, so a test can change or replace one without touching its
        // neighbours. Boxes with different paints still share a draw, as the draw counts in the
        // tests show.
        renderer->setMaterial(std::make_shared<Material>(Material{"paint", color, emission, SurfacePattern::None}));
        return object;
    }
    GameObject& addCanvas(Scene& scene) {
        GameObject& object = scene.createObject("canvas");
        // 1280 x 720 has the same 16:9 shape as the 320 x 180 frame, so one canvas unit is a
        // quarter of a pixel both ways. pixelsOf() depends on this.
        object.addComponent<Canvas>()->referenceSize = Vec2{1280.0f, 720.0f};
        object.addComponent<RectTransform>();
        return object;
    }
    // A widget of `size` canvas units centred at `centre` units from the canvas centre.
    GameObject& addWidget(Scene& scene, GameObject& parent, const char* name, Vec2 centre, Vec2 size) {
        GameObject& object = scene.createObject(name, &parent);
        auto rect = object.addComponent<RectTransform>();
        // Canvas y grows upwards while rows of a Shot grow downwards. pixelsOf() turns one into
        // the other, so tests give it the same centre and size they gave here.
        rect->anchoredPosition = centre;
        rect->sizeDelta = size;
        return object;
    }
    // A plain image over the whole of `parent`.
    GameObject& addFullScreen(Scene& scene, GameObject& parent, const char* name, Color color) {
        GameObject& object = scene.createObject(name, &parent);
        auto rect = object.addComponent<RectTransform>();
        // Anchors at the parent's two opposite corners with no extra size make the rectangle
        // exactly the parent's, whatever that is.
        rect->anchorMin = Vec2{0.0f};
        rect->anchorMax = Vec2{1.0f};
        rect->sizeDelta = Vec2{0.0f};
        object.addComponent<Image>()->color = color;
        return object;
    }
    // The pixel box (x0, y0 from the top, x1, y1 exclusive) of a widget, at 320 x 180 (a quarter of 1280 x 720).
    struct PixelBox {
        int x0, y0, x1, y1;
        int area() const { return (x1 - x0) * (y1 - y0); }
    };
    // Right only for a widget placed about the canvas centre, at the fixture's usual frame size.
    // For centre {0, 250} and size {600, 150} the canvas rows are 535..685, a quarter of which is
    // 133.75..171.25; flipped from 180 and rounded, the box is rows 9 to 46 and columns 85 to 235.
    // A widget above the centre thus lands in the small row numbers.
    static PixelBox pixelsOf(Vec2 centre, Vec2 size) {
        const float s = 0.25f;
        const Vec2 min = (Vec2{640.0f, 360.0f} + centre - size * 0.5f) * s;
        const Vec2 max = (Vec2{640.0f, 360.0f} + centre + size * 0.5f) * s;
        return {static_cast<int>(std::lround(min.x)), static_cast<int>(std::lround(kHeight - max.y)),
                static_cast<int>(std::lround(max.x)), static_cast<int>(std::lround(kHeight - min.y))};
    }

    static inline GlContext* context_ = nullptr;  // lives as long as the process
    GlRendererOptions options_;
    // Static because it runs while the fixture is still being built, to initialise `game_`. The
    // engine's screen gets the size of the GL viewport, so layout and pixels agree.
    static HeadlessOptions smallScreen() {
        HeadlessOptions options;
        options.screenSize = Vec2{kWidth, kHeight};
        return options;
    }
    // The order of these members matters: `driver_` is built from `game_`, so the game comes
    // first. Destruction runs the other way, so a renderer still held in `gl_` goes before the
    // game does.
    HeadlessGame game_{smallScreen()};
    Driver driver_{game_};
    std::unique_ptr<GlRenderer> gl_;
    GlRenderer* renderer_ = nullptr;
    // Kept for the whole test, so this mesh stays in memory even when no object uses it.
    std::shared_ptr<Mesh> box_ = Mesh::box();
    int scenes_ = 0;
    int shots_ = 0;
};

// Pins down the handedness of the view: a camera at z = -10 with no rotation looks along +z with
// +x to its right. A mirrored projection would swap the colours, which the two zero counts catch.
TEST_F(RenderTest, RedBoxLeftGreenBoxRightAsTheCameraSeesThem) {
    load([&](Scene& scene) {
        addCamera(scene, {0.0f, 0.0f, -10.0f});
        addBox(scene, {-2.5f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f});
        addBox(scene, {2.5f, 0.0f, 0.0f}, {0.1f, 0.9f, 0.1f, 1.0f});
    });
    const Shot shot = render();
    const int half = kWidth / 2;
    EXPECT_GT(shot.count(isRed, 0, 0, half), 200);
    EXPECT_EQ(shot.count(isRed, half, 0), 0);
    EXPECT_GT(shot.count(isGreen, half, 0), 200);
    EXPECT_EQ(shot.count(isGreen, 0, 0, half), 0);
    EXPECT_EQ(renderer().stats().meshDrawCalls, 1);  // both share the box mesh
    EXPECT_EQ(renderer().stats().meshInstances, 2);
}

// With the player's colour assist on, a material with an assist look is drawn in
// that look (its colour and pattern) and one without is drawn as always.
TEST_F(RenderTest, ColourAssistDrawsTheAssistLookOnlyWhileItIsOn) {
    GameObject* assisted = nullptr;
    load([&](Scene& scene) {
        addCamera(scene, {0.0f, 0.0f, -6.0f});
        // From 5.9 m a face 2.6 m wide is about 69 pixels across at 60 degrees, some 4700 pixels
        // in all, so the limits of 1000 below leave room for the marks and for shading.
        assisted = &addBox(scene, {-1.6f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f}, 0.3f, Vec3{2.6f, 2.6f, 0.2f});
        addBox(scene, {1.6f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f}, 0.3f, Vec3{2.6f, 2.6f, 0.2f});
    });
    // A copy of the box's material with the look added, put in place of the first. Both boxes
    // start with the same paint, so the second shows what happens without an assist look.
    auto material = std::make_shared<Material>(*assisted->getComponent<MeshRenderer>()->sharedMaterial());
    material->assist = Material::AssistLook{{0.1f, 0.9f, 0.1f, 1.0f}, SurfacePattern::Dots};
    assisted->getComponent<MeshRenderer>()->setMaterial(material);
    const int half = kWidth / 2;

    const Shot off = render();
    EXPECT_GT(off.count(isRed, 0, 0, half), 1000);
    EXPECT_EQ(off.count(isGreen), 0);

    PlayerSettings settings;
    settings.colourAssist = true;
    // The setting is changed between two renders with no step between them, so the renderer has to
    // take it up when it draws.
    engine().settings().change(settings);
    const Shot on = render();
    EXPECT_GT(on.count(isGreen, 0, 0, half), 1000);
    EXPECT_EQ(on.count(isRed, 0, 0, half), 0);
    EXPECT_GT(on.count(isRed, half, 0), 1000) << "a material without an assist look changed";
    // The dots: darker marks among the green.
    const auto darkGreen = [](Vec3 c) { return isGreen(c) && c.g < 0.75f * 0.9f; };
    // Both groups split the green at 0.75 * 0.9 = 0.675. A face of one flat green would fall into
    // one group and leave the other empty, so asking for 100 pixels of each proves there are
    // marks.
    const auto brightGreen = [](Vec3 c) { return isGreen(c) && c.g >= 0.75f * 0.9f; };
    EXPECT_GT(on.count(darkGreen, 0, 0, half), 100);
    EXPECT_GT(on.count(brightGreen, 0, 0, half), 100);
}

// One placement: where the camera is turned, where the box stands and where its middle should
// appear.
struct PlacementCase {
    const char* name;
    Vec3 cameraEuler;
    Vec3 box;
    Vec2 expectedCentre;  // fractions of the frame, y from the top
};

// googletest finds this by the argument's type, so it has to live in the namespace of
// PlacementCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

// RenderTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second copy of that base.
class PlacementTest : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, BoxAppearsWhereTheCameraAxesPutIt) {
    const PlacementCase& c = GetParam();
    load([&](Scene& scene) {
        // Positive yaw turns the view to the right: after 90 degrees it looks along +x and its
        // right is -z, so a box at {10, 0, -2.5} appears right of the middle. Positive pitch looks
        // down: 30 degrees over 10 m leads to {0, -5, 8.66}, which is dead centre.
        addCamera(scene, {0.0f, 0.0f, 0.0f}, c.cameraEuler);
        addBox(scene, c.box, {0.9f, 0.1f, 0.1f, 1.0f});
    });
    const Shot shot = render();
    // The place of the box is the average position of its red pixels.
    Vec2 sum{0.0f};
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (isRed(shot.at(x, y))) {
                sum += Vec2{static_cast<float>(x), static_cast<float>(y)};
                ++n;
            }
    // Fatal, because the sum is divided by `n` next; a frame with no red would divide by zero.
    ASSERT_GT(n, 50);
    const Vec2 centre = sum / static_cast<float>(n) / Vec2{kWidth, kHeight};
    // The tolerance is a share of the frame, so it is about 25 pixels across and 14 down. It is
    // less than the offsets under test (0.135 and 0.217), so a box on the wrong side or in the
    // middle fails.
    EXPECT_NEAR(centre.x, c.expectedCentre.x, 0.08f);
    EXPECT_NEAR(centre.y, c.expectedCentre.y, 0.08f);
}

// At 10 m with a 60 degree vertical field of view, 2.5 m is 0.24 of the frame
// height from the centre: 0.5 +- 0.24 * 180 / 320 across, 0.5 +- 0.24 down.
INSTANTIATE_TEST_SUITE_P(Axes, PlacementTest,
                         ::testing::Values(PlacementCase{"right", {0, 0, 0}, {2.5f, 0, 10}, {0.635f, 0.5f}},
                                           PlacementCase{"up", {0, 0, 0}, {0, 2.5f, 10}, {0.5f, 0.283f}},
                                           PlacementCase{"yawed_right", {0, 90, 0}, {10, 0, -2.5f}, {0.635f, 0.5f}},
                                           PlacementCase{"pitched_down", {30, 0, 0}, {0, -5.0f, 8.66f}, {0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Instances wholly outside the view are left out of the draw; one that reaches
// into the view by a sliver is still drawn.
TEST_F(RenderTest, OnlyInstancesWhollyOutsideTheViewAreLeftOut) {
    load([&](Scene& scene) {
        addCamera(scene, {0.0f, 0.0f, 0.0f});
        addBox(scene, {0.0f, 0.0f, -5.0f}, {0.9f, 0.1f, 0.1f, 1.0f});   // behind the eye
        addBox(scene, {40.0f, 0.0f, 10.0f}, {0.9f, 0.1f, 0.1f, 1.0f});  // far off to the right
        // The right edge of the view is 10.26 m out at 10 m ahead (60 degrees
        // vertical, 16:9): this box's left quarter is inside it.
        addBox(scene, {10.5f, 0.0f, 10.0f}, {0.1f, 0.9f, 0.1f, 1.0f});
    });
    const Shot shot = render();
    // The instance count includes those left out of the draw: 3 in the scene, of which 2 are
    // culled.
    EXPECT_EQ(renderer().stats().meshInstances, 3);
    EXPECT_EQ(renderer().stats().culledInstances, 2);
    // What shows is the box's left side. Its far edge, at x = 10 and z = 10.5, falls at 10 / 10.78
    // of the half width, near column 308, so the last 8 columns lie on it.
    EXPECT_GT(shot.count(isGreen, kWidth - 8, 0), 10) << "the sliver at the right edge";
    EXPECT_EQ(shot.count(isRed), 0);
}

// An opaque panel spanning the screen from top to bottom along an edge (a screen
// sliding in) leaves the scene only the rest: what lies wholly behind it is left
// out, and the part still seen looks as it does with no panel at all. A panel
// that spans neither way crops nothing.
TEST_F(RenderTest, AnOpaquePanelAlongAnEdgeLeavesTheSceneOnlyThePartStillSeen) {
    const struct {
        const char* name;
        Vec2 anchorMin, anchorMax;
        int culled;
    } cases[] = {
        {"right half, top to bottom", {0.5f, 0.0f}, {1.0f, 1.0f}, 1},
        {"right half, all but a strip at the top", {0.5f, 0.0f}, {1.0f, 0.9f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* panel = nullptr;
        load([&](Scene& scene) {
            addCamera(scene, {0.0f, 0.0f, -10.0f});
            addBox(scene, {-2.5f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f});  // in the left half
            addBox(scene, {2.5f, 0.0f, 0.0f}, {0.1f, 0.9f, 0.1f, 1.0f});   // in the right half
            GameObject& canvas = addCanvas(scene);
            panel = &scene.createObject("panel", &canvas);
            auto rect = panel->addComponent<RectTransform>();
            rect->anchorMin = c.anchorMin;
            rect->anchorMax = c.anchorMax;
            rect->sizeDelta = Vec2{0.0f};
            panel->addComponent<Image>()->color = {0.1f, 0.1f, 0.5f, 1.0f};
        });
        // The panel is hidden afterwards and the same scene drawn again as the reference, so the
        // two frames differ by the panel alone.
        const Shot covered = render();
        EXPECT_EQ(renderer().stats().meshInstances, 2);
        EXPECT_EQ(renderer().stats().culledInstances, c.culled);
        EXPECT_EQ(covered.count(isGreen), 0) << "the box behind the panel shows";
        panel->setActive(false);
        const Shot open = render();
        // Both boxes must be plainly there without the panel. Otherwise the missing green and the
        // equal left halves could come from a scene that was never drawn.
        ASSERT_GT(open.count(isRed, 0, 0, kWidth / 2), 100);
        ASSERT_GT(open.count(isGreen, kWidth / 2, 0), 100);
        int differing = 0;
        // An exact comparison, with no tolerance: cropping the scene to the part still seen may
        // not shift or shade one pixel of it.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth / 2; ++x) differing += covered.at(x, y) != open.at(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "the part left to the scene looks other than with no panel";
    }
}

struct HiddenCase {
    const char* name;
    // Called while the scene is being built, with the box and the object it hangs from, so the box
    // is hidden before the first frame.
    std::function<void(GameObject& box, GameObject& parent)> hide;
};

void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class HiddenTest : public RenderTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenTest, HiddenObjectIsNotDrawn) {
    load([&](Scene& scene) {
        addCamera(scene, {0.0f, 0.0f, -10.0f});
        GameObject& parent = scene.createObject("parent");
        // The red box is the one hidden; the green one stays as proof that the frame was drawn at
        // all.
        GetParam().hide(addBox(scene, {-2.5f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f}, 0.0f, Vec3{1.0f}, &parent),
                        parent);
        addBox(scene, {2.5f, 0.0f, 0.0f}, {0.1f, 0.9f, 0.1f, 1.0f});
    });
    const Shot shot = render();
    EXPECT_EQ(shot.count(isRed), 0);
    EXPECT_GT(shot.count(isGreen), 200);
    // A hidden object does not reach the instance count, unlike one outside the view, which is
    // counted and then reported as culled.
    EXPECT_EQ(renderer().stats().meshInstances, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenTest,
    ::testing::Values(HiddenCase{"inactive", [](GameObject& box, GameObject&) { box.setActive(false); }},
                      HiddenCase{"inactive_parent", [](GameObject&, GameObject& parent) { parent.setActive(false); }},
                      HiddenCase{
                          "invisible_renderer",
                          [](GameObject& box, GameObject&) { box.getComponent<MeshRenderer>()->visible = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, FogFadesLinearlyToTheClearColour) {
    // The same face seen at three distances, scaled to fill the same part of the frame.
    const float distances[] = {5.0f, 25.0f, 45.0f};  // fog from 10 m to 40 m: 0, 1/2, all
    Vec3 centre[3];
    for (int i = 0; i < 3; ++i) {
        const float d = distances[i];
        load([&](Scene& scene) {
            Camera& camera = *addCamera(scene, Vec3{0.0f}).getComponent<Camera>();
            camera.fogStart = 10.0f;
            camera.fogEnd = 40.0f;
            // The size grows with the distance, so the near face covers the same part of the frame
            // each time, and the centre is pushed back by half of it to keep that face at `d`. For
            // d = 25 the box is 10 m wide, stands at z = 30, and its face is at 25, where the fog
            // is (25 - 10) / 30 = 1/2.
            const float size = d * 0.4f;
            addBox(scene, {0.0f, 0.0f, d + size * 0.5f}, {0.8f, 0.8f, 0.8f, 1.0f}, 0.0f, Vec3{size});
        });
        // The middle 4 x 4 pixels, where the depth along the view and the distance from the eye
        // are almost the same.
        centre[i] = render().mean(kWidth / 2 - 2, kHeight / 2 - 2, kWidth / 2 + 2, kHeight / 2 + 2);
    }
    const Vec3 sky{kSky};
    // The unfogged face has to be much brighter than the sky, or the half-way mix checked below
    // would hold for almost anything.
    EXPECT_GT(centre[0].r, 0.3f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(centre[1][k], 0.5f * (centre[0][k] + sky[k]), 2.5f / 255.0f);
        EXPECT_NEAR(centre[2][k], sky[k], 1.5f / 255.0f);
    }
}

// A paint, its own glow and the turn of the box; the turn decides whether the camera sees one face
// or two.
struct DarkCase {
    const char* name;
    Color color;
    float emission;
    Vec3 eulerDegrees;
};

void PrintTo(const DarkCase& c, std::ostream* os) { *os << c.name; }

class DarkTest : public RenderTest, public ::testing::WithParamInterface<DarkCase> {};

// Every pixel of the silhouette (taken from a white box in the same place) differs
// from the sky behind it by at least 10/255 in some channel.
TEST_P(DarkTest, NearBlackBoxStandsOutFromTheSky) {
    const DarkCase& c = GetParam();
    const auto scene = [&](Color color, float emission) {
        // The returned function outlives this call, so the two parameters are captured by value;
        // captured by reference they would be gone by the time load() runs it. `c` belongs to the
        // test and may stay a reference.
        return [&, color, emission](Scene& s) {
            addCamera(s, {0.0f, 0.0f, -6.0f});
            GameObject& box = addBox(s, Vec3{0.0f}, color, emission, Vec3{2.0f});
            box.transform().setLocalEulerAngles(c.eulerDegrees);
        };
    };
    // Three frames from one camera: the empty sky, a white box that marks out the silhouette, and
    // the dark box under test.
    load([&](Scene& s) { addCamera(s, {0.0f, 0.0f, -6.0f}); });
    const Shot sky = render();
    load(scene({1.0f, 1.0f, 1.0f, 1.0f}, 0.0f));
    const Shot white = render();
    load(scene(c.color, c.emission));
    const Shot dark = render();

    int silhouette = 0, standing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // White against the near-black sky differs by far more than 0.3, so what remains is
            // the box's outline area, found without looking at the dark frame.
            if (channelDifference(white.at(x, y), sky.at(x, y)) < 0.3f) continue;
            ++silhouette;
            standing += channelDifference(dark.at(x, y), sky.at(x, y)) >= 10.0f / 255.0f ? 1 : 0;
        }
    ASSERT_GT(silhouette, 2000);
    // Two pixels in a hundred may fail. The limit is an integer division: a silhouette of 2500
    // needs more than 2450.
    EXPECT_GT(standing, silhouette * 98 / 100) << standing << " of " << silhouette;
}

// Unlit black seen on two faces at 45 degrees stands out by its rim alone; the
// game's black paint also face on, by its emission.
INSTANTIATE_TEST_SUITE_P(
    Paints, DarkTest,
    ::testing::Values(
        DarkCase{"unlit_black_turned", {0.03f, 0.03f, 0.035f, 1.0f}, 0.0f, {0, 45, 0}},
        DarkCase{"game_black_face_on", game::look::kPaints[4].color, game::look::kPaints[4].emission, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, SkyHasStarsAndDarkensUpwards) {
    load([&](Scene& scene) { addCamera(scene, Vec3{0.0f}, {-40.0f, 0.0f, 0.0f}); });  // looking 40 degrees up
    renderer().setViewport(kWidth, kHeight);
    const Shot shot = render();
    // Ten whole rows at the top against ten at the bottom. Averaging over the width keeps single
    // stars from deciding the comparison.
    const Vec3 top = shot.mean(0, 0, kWidth, 10);
    const Vec3 bottom = shot.mean(0, kHeight - 10, kWidth, kHeight);
    EXPECT_LT(top.b, bottom.b);
    // The horizon colour has only 0.02 of red, so a pixel above 0.25 is a star. The upper limit of
    // 320 * 180 / 50 = 1152 pixels catches a sky that has turned bright as a whole.
    EXPECT_GT(shot.count([](Vec3 c) { return c.r > 0.25f; }), 3);  // a few stars
    EXPECT_LT(shot.count([](Vec3 c) { return c.r > 0.25f; }), kWidth * kHeight / 50);
}

// The sky depends on the view's turn and the horizon colour alone: a camera that
// only moves sees the same sky, drawn where no mesh is, and the frame is what a
// fresh renderer draws. Its colours are worked out again only for a new horizon.
TEST_F(RenderTest, SkyFollowsTheTurnAndIsColouredAgainOnlyForANewHorizon) {
    load([&](Scene& scene) {
        addCamera(scene, Vec3{0.0f}, {-20.0f, 0.0f, 0.0f});
        addBox(scene, {0.0f, 0.0f, 8.0f}, {0.9f, 0.1f, 0.1f, 1.0f});
    });
    Transform& eye = engine().scenes().activeScene()->find("camera")->transform();
    const Shot first = render();
    EXPECT_EQ(renderer().stats().skyColourings, 1);
    EXPECT_GT(first.count(isRed), 300) << "the box covers the sky";

    eye.setPosition({0.5f, 0.2f, 1.5f});
    const Shot moved = render();
    const auto skyPixels = [](const Shot& a, const Shot& b) {  // equal where neither shows the box
        int same = 0, all = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (isRed(a.at(x, y)) || isRed(b.at(x, y))) continue;
                ++all;
                same += channelDifference(a.at(x, y), b.at(x, y)) < 1.5f / 255.0f ? 1 : 0;
            }
        return std::pair{same, all};
    };
    const auto [same, all] = skyPixels(first, moved);
    EXPECT_GT(same, all * 99 / 100) << "moving alone keeps the sky";
    GlRenderer fresh(options_);
    fresh.setViewport(kWidth, kHeight);
    fresh.render(engine().scenes(), engine().runtime());
    Shot direct;
    direct.rgba = fresh.readPixels(direct.width, direct.height);
    EXPECT_EQ(moved.rgba, direct.rgba) << "as a first frame draws it";

    eye.setLocalEulerAngles({-25.0f, 0.0f, 0.0f});
    const Shot turned = render();
    EXPECT_EQ(renderer().stats().skyColourings, 1) << "turning keeps the colours";
    EXPECT_LT(skyPixels(moved, turned).first, all * 9 / 10) << "and moves the sky";
    engine().scenes().activeScene()->find("camera")->getComponent<Camera>()->clearColor = {0.1f, 0.0f, 0.0f, 1.0f};
    render();
    EXPECT_EQ(renderer().stats().skyColourings, 2) << "a new horizon colour";
    const Shot before = render();
    SkyClouds clouds = kDefaultSkyClouds;
    clouds[0] = {glm::normalize(Vec3{0.0f, 0.4f, 1.0f}), 0.5f, {0.0f, 0.3f, 0.0f}};  // green, straight ahead
    engine().scenes().activeScene()->find("camera")->getComponent<Camera>()->skyClouds = clouds;
    const Shot clouded = render();
    EXPECT_EQ(renderer().stats().skyColourings, 3) << "new clouds";
    EXPECT_GT(clouded.mean(0, 0, kWidth, kHeight).g, before.mean(0, 0, kWidth, kHeight).g + 0.05f);
}

// Adds one emitter in front of a blue box, with its rate, burst, looping and lifetime left to the
// test. The pointers are set while the scene is built, so they are usable once build() returns.
struct ParticleFixture : RenderTest {
    ParticleEmitter* emitter = nullptr;
    GameObject* emitterObject = nullptr;
    void build(float rate, int burst, bool looping, float lifetime) {
        load([&](Scene& scene) {
            addCamera(scene, {0.0f, 0.0f, -10.0f});
            // The box's near face is at z = 1, just behind the emitter at the origin, so particles
            // are drawn over a known, darker blue.
            addBox(scene, {0.0f, 0.0f, 3.0f}, {0.1f, 0.2f, 0.6f, 1.0f}, 0.0f, Vec3{4.0f});
            GameObject& object = scene.createObject("emitter");
            auto e = object.addComponent<ParticleEmitter>();
            e->startColor = {1.0f, 0.5f, 0.1f, 1.0f};
            e->startLifetime = lifetime;
            e->startSpeed = 0.3f;
            e->direction = {0.0f, 1.0f, 0.0f};
            e->spreadDegrees = 30.0f;
            e->startSize = 0.8f;
            e->ratePerSecond = rate;
            e->burstCount = burst;
            e->looping = looping;
            emitter = e.get();
            emitterObject = &object;
        });
    }
};

TEST_F(ParticleFixture, AdditiveParticlesBrightenWhereTheEmitterIs) {
    build(120.0f, 0, true, 2.0f);
    renderEveryFrame();
    game_.step(30);
    const Shot with = read();
    EXPECT_GT(renderer().stats().particles, 40);
    emitterObject->setActive(false);
    game_.step(1);
    const Shot without = read();
    EXPECT_EQ(renderer().stats().particles, 0);

    const Vec3 lit = with.mean(kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3);
    const Vec3 plain = without.mean(kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3);
    EXPECT_GT(lit.r, plain.r + 0.3f);
    for (int k = 0; k < 3; ++k) EXPECT_GE(lit[k], plain[k] - 1.0f / 255.0f) << "additive never darkens";
    EXPECT_LT(channelDifference(with.mean(0, 0, 30, 30), without.mean(0, 0, 30, 30)), 1.0f / 255.0f);
    // The box, no particle draw; the sky, seen as the frames before, is its copy,
    // as the plan knows.
    EXPECT_EQ(renderer().stats().plannedDrawCalls, 1);
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_GT(renderer().stats().skiesFromCopy, 0);
}

TEST_F(ParticleFixture, FrozenTimeFreezesParticles) {
    build(120.0f, 0, true, 2.0f);
    renderEveryFrame();
    game_.step(20);
    engine().time().setTimeScale(0.0f);
    game_.step(2);  // the scale takes effect on the next frame
    // Taken after the two steps in which the scale takes hold, so count and picture already belong
    // to stopped time.
    const int count = renderer().stats().particles;
    const Shot first = read();
    game_.step(10);
    EXPECT_EQ(renderer().stats().particles, count);
    // The whole frame must match byte for byte: a particle that drifted, aged or faded while time
    // stood still would show here even with an unchanged count.
    EXPECT_EQ(read().rgba, first.rgba);
    engine().time().setTimeScale(1.0f);
    // One step for the scale to take effect and one in which particles are born again, about 2 a
    // frame at this rate. At a third of a second old none is due to die, so births and deaths
    // cannot cancel out.
    game_.step(2);
    EXPECT_NE(renderer().stats().particles, count);
}

TEST_F(ParticleFixture, BurstOnEveryPlayAndGoneAfterItsLifetime) {
    // With a rate of zero and no looping, the burst is the one source of particles, so the counts
    // are exact: 40 or none.
    build(0.0f, 40, false, 0.5f);
    renderEveryFrame();
    game_.step(1);
    EXPECT_EQ(renderer().stats().particles, 40);
    // Frame 30 in all, which is 0.5 s and still within the lifetime; the two steps after it go
    // past the end.
    game_.step(29);
    EXPECT_EQ(renderer().stats().particles, 40);
    game_.step(2);  // past 0.5 s at 60 frames per second
    EXPECT_EQ(renderer().stats().particles, 0);
    // The emitter does not loop, so nothing would come back by itself. Playing it again has to
    // bring the full burst.
    emitter->play();
    game_.step(1);
    EXPECT_EQ(renderer().stats().particles, 40);
}

TEST_F(RenderTest, LabelDrawsItsTextInsideItsRectangle) {
    const Vec2 size{600.0f, 150.0f};
    load([&](Scene& scene) {
        GameObject& canvas = addCanvas(scene);
        auto label = addWidget(scene, canvas, "label", Vec2{0.0f}, size).addComponent<Label>();
        label->text = "LEVEL 2";
        label->fontSize = 100.0f;
    });
    // Fatal, since without a font the pixel counts below would fail without telling why.
    ASSERT_TRUE(renderer().fontLoaded()) << renderer().fontError();
    const Shot shot = render();
    const PixelBox box = pixelsOf(Vec2{0.0f}, size);
    const int inside = shot.count(isLight, box.x0, box.y0, box.x1, box.y1);
    EXPECT_GT(inside, 150);
    // The rectangle is 150 x 38 pixels, 5700 in all. Text fills well under half of it, while a
    // solid block drawn in place of the glyphs would fill it.
    EXPECT_LT(inside, box.area() / 2);
    // The same count over the whole frame and inside the box means no ink falls outside the
    // label's rectangle.
    EXPECT_EQ(shot.count(isLight), inside);
    EXPECT_EQ(renderer().stats().uiDrawCalls, 1);
    EXPECT_EQ(renderer().stats().uiQuads, 6);  // L E V E L 2: the space has no ink
}

TEST_F(RenderTest, MissingFontLogsOnceAndSkipsOnlyLabels) {
    options_.fontPaths = {"/nonexistent/DejaVuSans.ttf"};
    // Run a second time by hand: the renderer made before the test body has the default fonts, and
    // this one is built from the changed options.
    SetUp();
    CapturedLog log(engine().log());
    load([&](Scene& scene) {
        GameObject& canvas = addCanvas(scene);
        addWidget(scene, canvas, "label", {-300.0f, 0.0f}, {400.0f, 150.0f}).addComponent<Label>()->text = "LEVEL 2";
        addWidget(scene, canvas, "image", {300.0f, 0.0f}, {200.0f, 200.0f}).addComponent<Image>();
    });
    EXPECT_FALSE(renderer().fontLoaded());
    // The frame is thrown away. Drawing twice is the point, as the single log line expected below
    // shows that the failure is not reported again each frame.
    render();
    const Shot shot = render();
    const PixelBox label = pixelsOf({-300.0f, 0.0f}, {400.0f, 150.0f});
    const PixelBox image = pixelsOf({300.0f, 0.0f}, {200.0f, 200.0f});
    EXPECT_EQ(shot.count(isLight, label.x0, label.y0, label.x1, label.y1), 0);
    // An image without a colour of its own has to fill its 50 x 50 pixels with light ones, so the
    // lost font takes nothing but the text.
    EXPECT_EQ(shot.count(isLight, image.x0, image.y0, image.x1, image.y1), image.area());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << log.lines()[0];
}

struct ShapeCase {
    const char* name;
    Image::Shape shape;
    // The share of the width that is drawn, from the left: 0.5 leaves the right half empty.
    float fill;
    float minCoverage, maxCoverage;  // of the widget's rectangle
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeTest : public RenderTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ImageCoversItsShapeOfTheRectangle) {
    const ShapeCase& c = GetParam();
    const Vec2 size{400.0f, 400.0f};
    load([&](Scene& scene) {
        auto image = addWidget(scene, addCanvas(scene), "image", Vec2{0.0f}, size).addComponent<Image>();
        image->shape = c.shape;
        image->fillAmount = c.fill;
    });
    const Shot shot = render();
    const PixelBox box = pixelsOf(Vec2{0.0f}, size);
    const auto covered = [](Vec3 p) { return p.r > 0.5f; };
    // The widget is 100 x 100 pixels, so coverage is the count over 10000. A circle should cover
    // pi / 4, about 0.785; the rounded corners take away about 21.5 pixels and leave 0.998.
    const float coverage = static_cast<float>(shot.count(covered, box.x0, box.y0, box.x1, box.y1)) / box.area();
    EXPECT_GE(coverage, c.minCoverage);
    EXPECT_LE(coverage, c.maxCoverage);
    // Starts one column right of the middle, at 161 of 110..210, so a smoothed edge on the middle
    // line does not count as a spill.
    const int right = shot.count(covered, (box.x0 + box.x1) / 2 + 1, box.y0, box.x1, box.y1);
    if (c.fill <= 0.5f) {
        EXPECT_EQ(right, 0);
    }
    EXPECT_EQ(shot.count(covered), shot.count(covered, box.x0, box.y0, box.x1, box.y1)) << "nothing outside";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{"rectangle", Image::Shape::Rectangle, 1.0f, 0.97f, 1.0f},
                                           // corners of 5 px radius cut 4 (1 - pi/4) 25 px^2 of 100 x 100 px
                                           ShapeCase{"rounded", Image::Shape::RoundedRectangle, 1.0f, 0.995f, 0.9995f},
                                           ShapeCase{"circle", Image::Shape::Circle, 1.0f, 0.74f, 0.83f},
                                           ShapeCase{"triangle", Image::Shape::Triangle, 1.0f, 0.45f, 0.55f},
                                           ShapeCase{"star", Image::Shape::Star, 1.0f, 0.2f, 0.45f},
                                           ShapeCase{"ship", Image::Shape::Ship, 1.0f, 0.2f, 0.6f},
                                           ShapeCase{"half_filled", Image::Shape::Rectangle, 0.5f, 0.47f, 0.53f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, CanvasesBySortOrderAndLaterSiblingsOnTop) {
    load([&](Scene& scene) {
        GameObject& front = addCanvas(scene);
        // The front canvas is made first, so order of creation alone would put the blue square on
        // top. Only the sort order can make the red one win.
        front.getComponent<Canvas>()->sortOrder = 1;
        auto red = addWidget(scene, front, "red", {-200.0f, 0.0f}, {300.0f, 300.0f}).addComponent<Image>();
        red->color = {1.0f, 0.0f, 0.0f, 1.0f};
        GameObject& back = addCanvas(scene);
        auto blue = addWidget(scene, back, "blue", {-200.0f, 0.0f}, {300.0f, 300.0f}).addComponent<Image>();
        blue->color = {0.0f, 0.0f, 1.0f, 1.0f};
        // Two widgets in the same place on one canvas: here the later sibling has to cover the
        // earlier.
        auto first = addWidget(scene, back, "first", {200.0f, 0.0f}, {300.0f, 300.0f}).addComponent<Image>();
        first->color = {0.0f, 0.0f, 1.0f, 1.0f};
        auto second = addWidget(scene, back, "second", {200.0f, 0.0f}, {300.0f, 300.0f}).addComponent<Image>();
        second->color = {0.0f, 1.0f, 0.0f, 1.0f};
    });
    const Shot shot = render();
    // 200 canvas units are 50 pixels, so these two points are the middles of the overlapping
    // pairs.
    EXPECT_TRUE(isRed(shot.at(kWidth / 2 - 50, kHeight / 2)));
    EXPECT_TRUE(isGreen(shot.at(kWidth / 2 + 50, kHeight / 2)));
    // The insides of all three in one flat draw, their edges in one more: the front
    // canvas's shapes still share the back one's draws.
    EXPECT_EQ(renderer().stats().uiDrawCalls, 2);
}

// Only an opaque plain rectangle over the whole screen hides the 3D scene, which is
// then not drawn at all; what lies over it still shows.
TEST_F(RenderTest, AnOpaqueScreenHidesTheSceneAndOnlyThen) {
    // `seen` checks the pixel that tells: the box through the dimmer, the sky in a rounded corner.
    const struct {
        const char* name;
        Image::Shape shape;
        float alpha;
        bool sceneDrawn;
        std::function<bool(const Shot&)> seen;
    } cases[] = {
        {"opaque", Image::Shape::Rectangle, 1.0f, false, nullptr},
        {"dimmer", Image::Shape::Rectangle, 0.8f, true,
         [](const Shot& s) { return s.at(kWidth / 2, kHeight / 2).r > 0.1f; }},
        {"rounded", Image::Shape::RoundedRectangle, 1.0f, true,
         [](const Shot& s) {
             return channelDifference(s.at(0, 0), Vec3{0.0f, 0.0f, 0.8f}) > 0.1f;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load([&](Scene& scene) {
            addCamera(scene, {0.0f, 0.0f, -5.0f});
            addBox(scene, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, 1.0f, Vec3{3.0f});
            GameObject& canvas = addCanvas(scene);
            GameObject& screen = scene.createObject("screen", &canvas);
            auto rect = screen.addComponent<RectTransform>();
            rect->anchorMin = Vec2{0.0f};
            rect->anchorMax = Vec2{1.0f};
            rect->sizeDelta = Vec2{0.0f};
            auto image = screen.addComponent<Image>();
            image->shape = c.shape;
            image->color = {0.0f, 0.0f, 0.8f, c.alpha};
            addWidget(scene, screen, "green", {400.0f, 0.0f}, {200.0f, 200.0f}).addComponent<Image>()->color = {
                0.0f, 1.0f, 0.0f, 1.0f};
        });
        const Shot shot = render();
        EXPECT_EQ(renderer().stats().meshDrawCalls > 0, c.sceneDrawn);
        EXPECT_TRUE(isGreen(shot.at(kWidth / 2 + 100, kHeight / 2))) << "what lies over the screen shows";
        if (c.sceneDrawn) {
            EXPECT_TRUE(c.seen(shot));
        } else {
            const Vec3 centre = shot.at(kWidth / 2, kHeight / 2);
            EXPECT_NEAR(centre.b, 0.8f, 0.01f);
            EXPECT_EQ(centre.r, 0.0f) << "nothing of the box under the opaque screen";
        }
    }
}

// A dimmer over the opaque screen is not drawn: its colour is mixed into what lies
// under it, which then shows as it would through the dimmer; what lies over it is untouched.
TEST_F(RenderTest, ADimmerOverTheOpaqueScreenIsMixedIntoWhatItDims) {
    int quadsWithoutDimmer = 0;
    // The plain frame has to come first, as its quad count is what the dimmed one is measured
    // against.
    for (const bool dimmed : {false, true}) {
        SCOPED_TRACE(dimmed ? "dimmed" : "plain");
        load([&](Scene& scene) {
            GameObject& canvas = addCanvas(scene);
            addFullScreen(scene, canvas, "screen", {0.0f, 0.0f, 0.8f, 1.0f});
            addWidget(scene, canvas, "red", {-300.0f, 0.0f}, {200.0f, 200.0f}).addComponent<Image>()->color = {
                1.0f, 0.0f, 0.0f, 1.0f};
            if (dimmed) {
                GameObject& dimmer = addFullScreen(scene, canvas, "dimmer", {0.2f, 0.2f, 0.2f, 0.75f});
                // A child of the dimmer, so it is drawn after it and keeps its full colour.
                addWidget(scene, dimmer, "green", {300.0f, 0.0f}, {200.0f, 200.0f}).addComponent<Image>()->color = {
                    0.0f, 1.0f, 0.0f, 1.0f};
            }
        });
        const Shot shot = render();
        if (!dimmed) {
            quadsWithoutDimmer = renderer().stats().uiQuads;
            continue;
        }
        EXPECT_EQ(renderer().stats().uiQuads, quadsWithoutDimmer + 1) << "the green box only: the dimmer is no quad";
        const float tolerance = 1.5f / 255.0f;
        const PixelBox redBox = pixelsOf({-300.0f, 0.0f}, {200.0f, 200.0f});
        const PixelBox greenBox = pixelsOf({300.0f, 0.0f}, {200.0f, 200.0f});
        const Vec3 red = shot.at((redBox.x0 + redBox.x1) / 2, (redBox.y0 + redBox.y1) / 2);
        // A dimmer of alpha 0.75 leaves a quarter of what lies under it and adds three quarters of
        // its own 0.2. Red becomes 0.25 + 0.15 = 0.4 with 0.15 in green, and the screen's blue 0.2
        // + 0.15 = 0.35. The tolerance allows for rounding to 1/255.
        EXPECT_NEAR(red.r, 1.0f * 0.25f + 0.2f * 0.75f, tolerance);
        EXPECT_NEAR(red.g, 0.2f * 0.75f, tolerance);
        // A corner of the frame clear of both boxes, where only the screen and the dimmer count.
        const Vec3 screen = shot.at(20, 20);
        EXPECT_NEAR(screen.b, 0.8f * 0.25f + 0.2f * 0.75f, tolerance);
        EXPECT_NEAR(screen.r, 0.2f * 0.75f, tolerance);
        EXPECT_TRUE(isGreen(shot.at((greenBox.x0 + greenBox.x1) / 2, (greenBox.y0 + greenBox.y1) / 2)))
            << "what lies over the dimmer is not dimmed";
    }
}

// A frame over an opaque screen laid out like the one before is shown from a copy of
// it, with no draw; a change is drawn on the very next frame, and copied in its turn.
TEST_F(RenderTest, AScreenStandingStillIsShownFromItsCopyUntilItChanges) {
    std::shared_ptr<Image> box;
    load([&](Scene& scene) {
        GameObject& screen = addFullScreen(scene, addCanvas(scene), "screen", {0.0f, 0.0f, 0.8f, 1.0f});
        box = addWidget(scene, screen, "box", {-300.0f, 0.0f}, {300.0f, 300.0f}).addComponent<Image>();
        box->shape = Image::Shape::RoundedRectangle;
        box->color = {0.0f, 1.0f, 0.0f, 1.0f};
        // Half transparent over the screen, so that the copy is tested on blended pixels too.
        addWidget(scene, screen, "glass", {0.0f, 0.0f}, {400.0f, 200.0f}).addComponent<Image>()->color = {1.0f, 0.0f,
                                                                                                          0.0f, 0.5f};
        auto label = addWidget(scene, screen, "label", {300.0f, 0.0f}, {400.0f, 120.0f}).addComponent<Label>();
        label->text = "STILL";
        label->fontSize = 60.0f;
    });
    // Software rasterizers may round a channel of a blended pixel differently in the
    // copy's pixel format: at most one step of 255.
    const auto differingPixels = [](const Shot& a, const Shot& b) {
        // Goes through the bytes, so one pixel may be counted up to four times; with a wanted
        // result of zero that makes no difference. Both frames must be of the same size.
        int n = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) n += std::abs(a.rgba[i] - b.rgba[i]) > 1 ? 1 : 0;
        return n;
    };
    const Shot first = render();
    EXPECT_GT(renderer().stats().uiDrawCalls, 0);
    const Shot second = render();  // drawn into the copy, then copied
    const Shot third = render();
    EXPECT_EQ(renderer().stats().uiDrawCalls, 0) << "the copy alone";
    EXPECT_EQ(differingPixels(first, second), 0);
    EXPECT_EQ(differingPixels(first, third), 0);

    // Changed with no step after it, so the renderer itself has to notice that the frame no longer
    // matches its copy.
    box->color = {1.0f, 1.0f, 0.0f, 1.0f};
    const PixelBox at = pixelsOf({-300.0f, 0.0f}, {300.0f, 300.0f});
    const int x = (at.x0 + at.x1) / 2, y = (at.y0 + at.y1) / 2;
    const Shot changed = render();
    EXPECT_GT(renderer().stats().uiDrawCalls, 0);
    EXPECT_GT(changed.at(x, y).r, 0.95f) << "the change shows at once";
    // Drawn for its effect: it is the second frame of the new look, the one that fills the copy.
    // The next can then come from the copy alone.
    render();
    const Shot fromCopy = render();
    EXPECT_EQ(renderer().stats().uiDrawCalls, 0);
    EXPECT_EQ(differingPixels(changed, fromCopy), 0) << "the copy was taken again";
    // Guards against showing the old copy, which would also need no draws.
    EXPECT_GT(differingPixels(first, fromCopy), 0);
}

TEST_F(RenderTest, SliderFillsBackByItsValue) {
    const Vec2 size{800.0f, 80.0f};
    load([&](Scene& scene) {
        auto slider = addWidget(scene, addCanvas(scene), "slider", Vec2{0.0f}, size).addComponent<Slider>();
        slider->minValue = 10.0f;
        slider->maxValue = 20.0f;
        // (12.5 - 10) / (20 - 10) = 0.25, so a quarter of the 200 pixels should be filled. A range
        // that does not start at zero catches a fill worked out as value over maximum, which would
        // be 0.625.
        slider->setValue(12.5f);
        slider->fillColor = {0.0f, 1.0f, 0.0f, 1.0f};
        slider->backColor = {0.0f, 0.0f, 1.0f, 1.0f};
    });
    const Shot shot = render();
    const PixelBox box = pixelsOf(Vec2{0.0f}, size);
    const int row = (box.y0 + box.y1) / 2;
    int green = 0, blue = 0;
    // Walks the middle row and counts whatever is not green as blue, so the two always add up to
    // the width of the box. The 0.02 allowed below is 4 pixels.
    for (int x = box.x0; x < box.x1; ++x) (isGreen(shot.at(x, row)) ? green : blue) += 1;
    EXPECT_NEAR(static_cast<float>(green) / static_cast<float>(box.x1 - box.x0), 0.25f, 0.02f);
    EXPECT_GT(blue, green);
}

TEST_F(RenderTest, ButtonShowsPressedDisabledAndFocusedLooks) {
    const Vec2 size{400.0f, 240.0f};
    Button* button = nullptr;
    load([&](Scene& scene) {
        GameObject& object = addWidget(scene, addCanvas(scene), "button", Vec2{0.0f}, size);
        object.addComponent<Image>()->color = {0.2f, 0.4f, 0.8f, 1.0f};
        button = object.addComponent<Button>().get();
    });
    const PixelBox box = pixelsOf(Vec2{0.0f}, size);
    // Set in by 8 pixels on each side, so neither the edge nor the focus ring takes part in the
    // average.
    const auto inner = [&](const Shot& s) { return s.mean(box.x0 + 8, box.y0 + 8, box.x1 - 8, box.y1 - 8); };
    const auto ring = [&](const Shot& s) {  // the band just outside the rectangle
        // Counts bright pixels in the box grown by 4 and takes away those inside the box, which
        // leaves the band round it.
        return s.count([](Vec3 c) { return c.r > 0.5f && c.g > 0.5f; }, box.x0 - 4, box.y0 - 4, box.x1 + 4,
                       box.y1 + 4) -
               s.count([](Vec3 c) { return c.r > 0.5f && c.g > 0.5f; }, box.x0, box.y0, box.x1, box.y1);
    };

    const Shot normal = render();
    driver_.pressButton("button");
    // The press reaches the button in the engine's step, not at once, so a frame runs before the
    // look is checked.
    game_.step(1);
    ASSERT_TRUE(button->isPressed());
    const Shot pressed = render();
    // Let go before the next look is drawn, so each frame shows one state and not two at once.
    driver_.releaseButton("button");
    game_.step(1);
    button->interactable = false;
    const Shot disabled = render();
    button->interactable = true;
    button->focused = true;
    const Shot focused = render();

    const Vec3 n = inner(normal), p = inner(pressed), d = inner(disabled), f = inner(focused);
    EXPECT_LT(p.b, n.b - 0.1f) << "pressed is darker";
    // Grey has equal channels, so the gap between blue and red measures the colour left. The
    // button's paint has 0.8 against 0.2, and at most half of the drawn gap may remain.
    EXPECT_LT(d.b - d.r, 0.5f * (n.b - n.r)) << "disabled is greyer";
    EXPECT_GT(f.r, n.r + 0.05f) << "focused is lighter";
    EXPECT_EQ(ring(normal), 0);
    EXPECT_EQ(ring(pressed), 0);
    // More pixels than the button is wide, which a stray mark or one thin edge would not reach.
    EXPECT_GT(ring(focused), box.x1 - box.x0) << "a ring round the focused button";
}

TEST_F(RenderTest, BlocksSharingAMeshTakeOneDrawCallAndMeshesAreFreedWithTheirObjects) {
    auto other = Mesh::box(Vec3{0.5f, 2.0f, 0.5f});
    std::vector<GameObject*> others;
    load([&](Scene& scene) {
        addCamera(scene, {0.0f, 4.0f, -10.0f}, {15.0f, 0.0f, 0.0f});
        // 100 rows of three, each block in a slightly different green, so they can share a draw
        // only if the colour is carried by each instance.
        for (int i = 0; i < 300; ++i) {
            const int row = i / 3;  // rows of three blocks
            addBox(scene, {static_cast<float>(i % 3) - 1.0f, 0.0f, static_cast<float>(row) * 1.5f},
                   {0.2f, 0.3f + 0.002f * static_cast<float>(i), 0.9f, 1.0f});
        }
        for (int i = 0; i < 10; ++i)
            others.push_back(&addBox(scene, {3.0f, 1.0f, static_cast<float>(i) * 4.0f}, {0.9f, 0.1f, 0.1f, 1.0f}, 0.0f,
                                     Vec3{1.0f}, nullptr, other));
        // A negative scale turns the triangles' winding round, so this box needs the opposite
        // culling and cannot go in the same draw as the others, though its mesh is the same.
        addBox(scene, {-3.0f, 1.0f, 5.0f}, {0.1f, 0.9f, 0.1f, 1.0f}, 0.0f, {-1.0f, 1.0f, 1.0f});  // mirrored
    });
    render();
    EXPECT_EQ(renderer().stats().meshDrawCalls, 3);  // the box, the other mesh, the mirrored box
    // 300 blocks, 10 boxes of the other mesh and the mirrored one. A box has 12 triangles, hence
    // the product below.
    EXPECT_EQ(renderer().stats().meshInstances, 311);
    EXPECT_EQ(renderer().stats().triangles, 311L * 12L + GlSky::kTriangles);  // and the sky's
    EXPECT_EQ(renderer().stats().residentMeshes, 2);
    EXPECT_EQ(renderer().stats().drawCalls, 3 + GlSky::kDrawCalls);  // and the sky

    for (GameObject* o : others) destroyObject(*o);
    // The test's own reference would keep the mesh alive after its objects are gone, so it has to
    // be dropped as well.
    other.reset();
    game_.step(1);  // destroyed objects leave memory at the next frame
    // The count of meshes held is looked at after another frame has been drawn. One is left, since
    // the fixture and the remaining blocks still use the shared box.
    render();
    EXPECT_EQ(renderer().stats().residentMeshes, 1);
}

// Each kind of surface has a program of its own: boxes of one mesh in six kinds,
// side by side in one frame, each show their own kind's look.
TEST_F(RenderTest, BoxesOfOneMeshInEveryKindOfSurfaceEachShowTheirOwnLook) {
    struct Kind {
        const char* name;
        SurfacePattern pattern;
        float edgeWidth;
        bool outline;
        Color color;
    };
    const Kind kinds[] = {
        {"plain", SurfacePattern::None, 0.0f, false, {0.8f, 0.8f, 0.8f, 1.0f}},
        {"stripes", SurfacePattern::Stripes, 0.0f, false, {0.8f, 0.8f, 0.8f, 1.0f}},
        {"dots", SurfacePattern::Dots, 0.0f, false, {0.8f, 0.8f, 0.8f, 1.0f}},
        {"hazard", SurfacePattern::Hazard, 0.0f, false, {0.8f, 0.8f, 0.8f, 1.0f}},
        {"edges", SurfacePattern::None, 0.1f, false, {0.5f, 0.5f, 0.5f, 1.0f}},
        {"outline", SurfacePattern::None, 0.0f, true, {0.1f, 0.9f, 0.1f, 1.0f}},
    };
    constexpr int kColumns = 6;
    // Column centres across a 60-degree (vertical) view of 16:9 at 8 m: tan(30) * 16 / 9 * 8 m.
    const float halfWidth = std::tan(glm::radians(30.0f)) * 16.0f / 9.0f * 8.0f;
    load([&](Scene& scene) {
        addCamera(scene, {0.0f, 0.0f, -8.0f});
        for (int i = 0; i < kColumns; ++i) {
            const Kind& k = kinds[i];
            const float u = (static_cast<float>(i) + 0.5f) / kColumns * 2.0f - 1.0f;
            GameObject& box = addBox(scene, {u * halfWidth, 0.0f, 0.0f}, k.color, 0.0f, Vec3{1.8f, 1.8f, 0.2f});
            Material material{k.name, k.color, 0.0f, k.pattern};
            material.edgeWidth = k.edgeWidth;
            material.outline = k.outline;
            box.getComponent<MeshRenderer>()->setMaterial(std::make_shared<Material>(material));
        }
    });
    const Shot shot = render();
    EXPECT_EQ(renderer().stats().meshDrawCalls, kColumns);  // a kind a call

    const auto luminance = [](Vec3 c) { return glm::dot(c, Vec3{0.299f, 0.587f, 0.114f}); };
    const auto yellow = [](Vec3 c) { return c.r > 0.5f && c.g > 0.35f && c.b < 0.2f; };
    const auto dark = [](Vec3 c) { return c.r < 0.15f && c.g < 0.15f && c.b < 0.15f; };
    for (int i = 0; i < kColumns; ++i) {
        SCOPED_TRACE(kinds[i].name);
        const int x0 = kWidth * i / kColumns, x1 = kWidth * (i + 1) / kColumns;
        const int cx = (x0 + x1) / 2, cy = kHeight / 2;
        float low = 1.0f, high = 0.0f;  // over the face's middle, clear of its edges
        for (int y = cy - 8; y < cy + 8; ++y)
            for (int x = cx - 8; x < cx + 8; ++x) {
                low = std::min(low, luminance(shot.at(x, y)));
                high = std::max(high, luminance(shot.at(x, y)));
            }
        const std::string kind = kinds[i].name;
        const bool marked = kind == "stripes" || kind == "dots" || kind == "hazard";
        if (marked)
            EXPECT_GT(high - low, 0.08f) << "no marks";
        else
            EXPECT_LT(high - low, 0.03f) << "marks on a plain face";
        EXPECT_EQ(shot.count(yellow, x0, 0, x1) > 40 && shot.count(dark, x0, 0, x1) > 40, kind == "hazard");
        EXPECT_EQ(shot.count(isLight, x0, 0, x1) > 40, kind == "edges") << "glowing edges";
        EXPECT_EQ(shot.count(isGreen, x0, 0, x1) > 400, kind == "outline") << "the shell's own colour";
    }
}

// Static pieces come merged (a vertex carries its piece's model matrix, the paint
// is the mesh's), and are drawn to the very pixels they had as instances: every
// kind of surface, turned, mirrored and scaled, the fog over the far ones.
TEST_F(RenderTest, MergedStaticPiecesDrawTheSamePixelsAsInstances) {
    struct Piece {
        SurfacePattern pattern;
        float edgeWidth;
        bool outline;
        Vec3 at, size, turn;  // m, m, degrees
    };
    const Piece pieces[] = {
        {SurfacePattern::None, 0.0f, false, {-3.0f, -1.0f, 4.0f}, {1.5f, 0.5f, 3.0f}, {0.0f, 20.0f, 0.0f}},
        {SurfacePattern::Stripes, 0.0f, false, {-1.0f, -1.0f, 6.0f}, {1.0f, 1.0f, 1.0f}, {10.0f, 0.0f, 5.0f}},
        {SurfacePattern::Dots, 0.0f, false, {1.0f, -1.0f, 8.0f}, {2.0f, 0.4f, 2.0f}, {0.0f, -30.0f, 0.0f}},
        {SurfacePattern::Hazard, 0.0f, false, {3.0f, 0.0f, 10.0f}, {1.0f, 2.0f, 0.5f}, {0.0f, 0.0f, 0.0f}},
        {SurfacePattern::None, 0.1f, false, {0.0f, -1.5f, 12.0f}, {3.0f, 0.3f, 6.0f}, {0.0f, 0.0f, 0.0f}},
        {SurfacePattern::None, 0.1f, false, {-2.0f, 1.0f, 9.0f}, {-1.0f, 1.0f, 1.0f}, {0.0f, 45.0f, 0.0f}},
        {SurfacePattern::None, 0.0f, true, {2.0f, 1.5f, 7.0f}, {1.2f, 1.2f, 1.2f}, {0.0f, 30.0f, 0.0f}},
        {SurfacePattern::None, 0.1f, false, {0.0f, 0.0f, 70.0f}, {8.0f, 4.0f, 8.0f}, {0.0f, 0.0f, 0.0f}},  // in fog
    };
    std::vector<MeshRenderer*> renderers;
    load([&](Scene& scene) {
        addCamera(scene, {0.0f, 1.0f, -2.0f}, {10.0f, 0.0f, 0.0f}).getComponent<Camera>()->fogStart = 20.0f;
        for (std::size_t i = 0; i < std::size(pieces); ++i) {
            const Piece& p = pieces[i];
            GameObject& box = addBox(scene, p.at, Color{0.9f, 0.1f, 0.1f, 1.0f}, 0.0f, p.size);
            box.transform().setLocalEulerAngles(p.turn);
            Material material{
                "paint " + std::to_string(i % 3),
                Color{0.3f + 0.2f * static_cast<float>(i % 3), 0.5f, 0.8f - 0.2f * static_cast<float>(i % 3), 1.0f},
                0.1f * static_cast<float>(i % 2), p.pattern};
            material.edgeWidth = p.edgeWidth;
            material.outline = p.outline;
            auto renderer = box.getComponent<MeshRenderer>();
            renderer->setMaterial(std::make_shared<Material>(material));
            renderers.push_back(renderer);
        }
    });
    const Shot instanced = render();
    ASSERT_TRUE(renderer().lastFrame().staticBatches.empty());
    for (MeshRenderer* r : renderers) r->isStatic = true;
    const Shot merged = render();
    ASSERT_FALSE(renderer().lastFrame().staticBatches.empty());
    EXPECT_TRUE(renderer().lastFrame().meshBatches.empty());
    EXPECT_EQ(renderer().stats().meshInstances, static_cast<int>(std::size(pieces)));
    const auto differing = [](const Shot& a, const Shot& b) {
        long n = 0;
        for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
            n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
        return n;
    };
    EXPECT_EQ(differing(instanced, merged), 0);
    for (MeshRenderer* r : renderers) r->visible = false;
    EXPECT_GT(differing(merged, render()), 3000) << "the pieces were on screen";
}

TEST_F(RenderTest, MirroredBoxLooksLikeTheBoxItMirrors) {
    Shot shots[2];
    for (int i = 0; i < 2; ++i) {
        load([&](Scene& scene) {
            addCamera(scene, {0.0f, 3.0f, -6.0f}, {20.0f, 0.0f, 0.0f});
            GameObject& box =
                addBox(scene, Vec3{0.0f}, {0.1f, 0.9f, 0.1f, 1.0f}, 0.0f, {i == 0 ? 2.0f : -2.0f, 2.0f, 2.0f});
            box.transform().setLocalEulerAngles({0.0f, 30.0f, 0.0f});
        });
        shots[i] = render();
    }
    // A box mirrored in its own x is the same box: only wrong culling (its inside
    // showing) would change the picture.
    ASSERT_GT(shots[0].count(isGreen), 1000);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += channelDifference(shots[1].at(x, y), shots[0].at(x, y)) > 0.05f ? 1 : 0;
    // A few pixels may differ along the edges, where the mirrored triangles can be rasterised a
    // little differently.
    EXPECT_LT(differing, 20);
}

TEST_F(RenderTest, RendersTheSameThroughAnOpenGlEsContext) {
    load([&](Scene& scene) {
        addCamera(scene, {0.0f, 0.0f, -10.0f});
        addBox(scene, {-2.5f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f});
        addBox(scene, {2.5f, 0.0f, 0.0f}, {0.1f, 0.9f, 0.1f, 1.0f});
        GameObject& emitter = scene.createObject("emitter");
        emitter.addComponent<ParticleEmitter>()->burstCount = 10;
        auto label =
            addWidget(scene, addCanvas(scene), "label", {0.0f, 250.0f}, {600.0f, 150.0f}).addComponent<Label>();
        label->text = "GL ES";
        label->fontSize = 100.0f;
    });
    const Shot desktop = render();
    {
        // Making this context also makes it current, as the next check relies on. The renderer
        // inside the block is declared after it and so is destroyed first, while its context still
        // exists.
        GlContext es(kWidth, kHeight, GlApi::Es30);
        ASSERT_FALSE(epoxy_is_desktop_gl());
        GlRenderer gles;
        gles.setViewport(kWidth, kHeight);
        gles.render(engine().scenes(), engine().runtime());
        Shot shot;
        shot.rgba = gles.readPixels(shot.width, shot.height);
        keep(shot, testName() + ".es");
        // Asked here because TearDown() looks at the shared context, where errors of this one
        // would not appear.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_GT(shot.count(isRed, 0, 0, kWidth / 2), 200);
        EXPECT_GT(shot.count(isGreen, kWidth / 2, 0), 200);
        // The label stands 250 units over the centre, rows 9 to 46, so its ink lies in the top
        // quarter of the frame.
        EXPECT_GT(shot.count(isLight, 0, 0, kWidth, kHeight / 4), 20);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += channelDifference(shot.at(x, y), desktop.at(x, y)) > 0.1f;
        // One pixel in a hundred, 576 in all, may differ by more than 0.1 between the two APIs.
        EXPECT_LT(differing, kWidth * kHeight / 100);
    }
    // Without this the teardown check and the release of the fixture's renderer would run with no
    // proper context current, and so would whatever uses it next.
    context_->makeCurrent();
}

TEST(PngWriter, WritesAnImageThatReadsBackTheSame) {
    // The process id keeps two runs of the tests at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("cf_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // 3 x 2 pixels of four bytes, 24 in all. Some have an alpha of 0, 4 or 40 with colour left in
    // them, so a writer that multiplied by alpha or dropped clear pixels would not read back the
    // same.
    const std::vector<std::uint8_t> rgba = {255, 0,  0,  255, 0,   255, 0,  255, 0, 0, 255, 255,
                                            10,  20, 30, 40,  200, 100, 50, 0,   1, 2, 3,   4};
    std::string error;
    ASSERT_TRUE(writePng(dir / "small.png", 3, 2, rgba, &error)) << error;
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load((dir / "small.png").string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + rgba.size()), rgba);
    stbi_image_free(data);

    // 3 x 3 pixels need 36 bytes and only 24 are given: the size is checked against the data, and
    // the message names the file.
    EXPECT_FALSE(writePng(dir / "short.png", 3, 3, rgba, &error));
    EXPECT_NE(error.find("short.png"), std::string::npos) << error;
    // Missing directories are not created by the writer, which is why keep() makes them first.
    EXPECT_FALSE(writePng(dir / "missing" / "x.png", 3, 2, rgba, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // A device (one that takes no bytes, or a FIFO that would wait for a reader) is
    // refused: only regular files are written, and nothing is taken for success.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(writePng("/dev/full", 3, 2, rgba, &error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

// The real scenes, launched as the menu launches a run.
class GameRenderTest : public RenderTest {
protected:
    GameRenderTest() { game::installGame(engine().runtime()); }

    // Level 1 opens on its instruction panel, so only other levels go live by themselves.
    void startRun(int level, int colour, bool live) {
        game::installGame(engine().runtime());
        game::launchRun(engine().runtime(), {level, 0, colour});
        game_.step(2);
        if (live) {
            ASSERT_TRUE(driver_.runUntil([this] { return game::session(engine().runtime()).countdown == 0.0f; }, 600));
        }
        game_.step(live ? 90 : 120);  // live: 1.5 s of flight, short of level 2's first gap
    }
};

struct RunCase {
    const char* name;
    int colour;
    Color ship;  // the paint the ship starts in: the pair's first ("green") state
    // Each entry is looked for by its hue, so only paints that have one belong here.
    std::vector<Color> track;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Two tests use these cases: one for the colours of ship and track, one for the ship's outline.
class RunColoursTest : public GameRenderTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunColoursTest, RunShowsTheShipAndTheTrackColoursOfThePair) {
    const RunCase& c = GetParam();
    startRun(2, c.colour, true);
    // The flames would add hues of their own to the ship's pixels, so they are switched off before
    // the first frame.
    for (const char* flame : {"flame", "bigflame", "whiteflame"}) driver_.get(flame).setActive(false);
    const Shot shot = render();
    GameObject& ship = driver_.get("ShipVisuals");
    ship.setActive(false);
    const Shot noShip = render();
    ship.setActive(true);

    int shipPixels = 0, shipHue = 0;
    std::vector<int> trackHue(c.track.size(), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float hue = hueOf(shot.at(x, y));
            // A pixel that changes when the ship is hidden belongs to the ship. It is kept out of
            // the track's counts, so a ship in a track colour cannot stand in for missing track.
            if (channelDifference(shot.at(x, y), noShip.at(x, y)) > 0.08f) {
                ++shipPixels;
                shipHue += nearHue(hue, hueOf(c.ship)) ? 1 : 0;
                continue;
            }
            for (std::size_t k = 0; k < c.track.size(); ++k) trackHue[k] += nearHue(hue, hueOf(c.track[k])) ? 1 : 0;
        }
    EXPECT_GT(shipPixels, 40);
    // A paint too dark or too grey gives -1 and cannot be searched for by hue; the ship's size in
    // pixels is then the only check on it.
    if (hueOf(c.ship) >= 0.0f) {
        EXPECT_GT(shipHue, shipPixels / 2) << shipHue << " of " << shipPixels;
    }
    for (std::size_t k = 0; k < c.track.size(); ++k) EXPECT_GT(trackHue[k], 40) << "track colour " << k;
    EXPECT_LT(renderer().stats().drawCalls, 60);
    RecordProperty("draw_calls", renderer().stats().drawCalls);
}

const auto& paints = game::look::kPaints;
INSTANTIATE_TEST_SUITE_P(
    Pairs, RunColoursTest,
    ::testing::Values(RunCase{"red_orange", 0, paints[0].color, {paints[0].color, paints[1].color}},
                      RunCase{"blue_green", 2, paints[3].color, {paints[3].color, paints[2].color}},
                      RunCase{"black_purple", 5, paints[4].color, {paints[5].color}}),
    [](const auto& info) { return std::string(info.param.name); });

// The weights add up to 1, so white gives 1 and a grey its own value. They are applied to the
// pixel values as read.
float luminance(Vec3 c) { return glm::dot(c, Vec3{0.2126f, 0.7152f, 0.0722f}); }
// The order of the two does not matter, and the 0.05 keeps the divisor above zero for black.
// Luminances of 0.25 and 0.05 give 0.30 / 0.10 = 3; white on black gives the most, 21.
float contrastRatio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// The ship over blocks of its own colour, in the first state of each pair: its
// outline shell draws a ring of pixels round the hull that stand at least 3:1
// apart in luminance from the blocks right beside the ship.
TEST_P(RunColoursTest, OutlineStandsOutFromBlocksOfTheShipsOwnColour) {
    const RunCase& c = GetParam();
    startRun(2, c.colour, true);
    for (const char* flame : {"flame", "bigflame", "whiteflame"}) driver_.get(flame).setActive(false);
    // The shadow would darken the track beside the hull, which is the very thing the outline is
    // measured against.
    driver_.get("ship shadow").setActive(false);
    const Shot shot = render();
    std::vector<GameObject*> shells;
    // The shells are fetched by name, "ship outline 0" to "ship outline 12", so this number has to
    // follow the parts the ship is built from.
    for (int i = 0; i < 13; ++i) shells.push_back(&driver_.get("ship outline " + std::to_string(i)));
    for (GameObject* shell : shells) shell->setActive(false);
    const Shot bare = render();
    for (GameObject* shell : shells) shell->setActive(true);
    GameObject& ship = driver_.get("ShipVisuals");
    ship.setActive(false);
    // The third frame, without the ship. With the full frame and the one without shells it tells
    // outline, hull and track apart pixel by pixel.
    const Shot track = render();
    ship.setActive(true);

    int ring = 0, standing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Keeps the pixels that the shells change, then drops those where the hull itself
            // already covers the track. What is left is the ring outside the hull.
            if (channelDifference(shot.at(x, y), bare.at(x, y)) < 0.05f) continue;
            if (channelDifference(bare.at(x, y), track.at(x, y)) > 0.02f) continue;  // over the hull, not the track
            ++ring;
            // Each ring pixel is compared with the track that lies behind that same pixel, not
            // with an average of the surroundings.
            standing += contrastRatio(luminance(shot.at(x, y)), luminance(track.at(x, y))) >= 3.0f ? 1 : 0;
        }
    EXPECT_GT(ring, 40) << "outline pixels over the track";
    EXPECT_GT(standing, ring * 3 / 4) << standing << " of " << ring;
}

// An obstacle 30 m ahead of the ship (2 s of flight): its footprint on screen is
// some hundreds of pixels at 640 x 360, and most of it is hazard yellow, a hue no
// track paint has, far from the track's own luminance.
TEST_F(GameRenderTest, ObstacleReadsAsAHazardFromThirtyMetres) {
    context_->resize(2 * kWidth, 2 * kHeight);
    renderer().setViewport(2 * kWidth, 2 * kHeight);
    startRun(3, 0, true);
    std::vector<GameObject*> obstacles = engine().scenes().findObjectsWithTag("destroysip");
    ASSERT_FALSE(obstacles.empty());
    GameObject& obstacle = *obstacles.front();
    const Vec3 at = obstacle.transform().position();
    Transform& body = driver_.get("Ship").transform();
    body.setPosition({0.0f, body.position().y, at.z - 30.0f});
    game_.step(1);  // the camera follows
    const Shot shot = render();
    // The obstacle, and the posts and lamps that stand beside it.
    std::vector<GameObject*> parts{&obstacle};
    for (GameObject* o : engine().scenes().liveObjects())
        if ((o->name() == "hazard posts" || o->name() == "beacons") && o->activeInHierarchy() &&
            std::abs(o->transform().position().z - at.z) < 0.01f)
            parts.push_back(o);
    for (GameObject* o : parts) o->setActive(false);
    const Shot without = render();
    for (GameObject* o : parts) o->setActive(true);
    context_->resize(kWidth, kHeight);
    renderer().setViewport(kWidth, kHeight);

    int footprint = 0, hazard = 0;
    float trackLuminance = 0.0f, obstacleLuminance = 0.0f;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (channelDifference(shot.at(x, y), without.at(x, y)) < 0.08f) continue;
            ++footprint;
            const float hue = hueOf(shot.at(x, y));
            hazard += hue >= 38.0f && hue <= 62.0f ? 1 : 0;  // yellow: orange paint is near 30
            obstacleLuminance += luminance(shot.at(x, y));
            trackLuminance += luminance(without.at(x, y));
        }
    ASSERT_GT(footprint, 200);
    EXPECT_GT(hazard, footprint / 3) << hazard << " of " << footprint;
    for (const Color& paint :
         {game::look::kPaints[0].color, game::look::kPaints[1].color, game::look::kPaints[3].color})
        EXPECT_FALSE(hueOf(paint) >= 38.0f && hueOf(paint) <= 62.0f) << "a track paint in the hazard's hue";
    EXPECT_GT(std::abs(obstacleLuminance - trackLuminance) / static_cast<float>(footprint), 0.1f);
    std::printf("obstacle at 30 m: %d pixels at 640x360, %d hazard yellow\n", footprint, hazard);
}

// The ends as drawn: a fall shows the dropping ship and no panel yet; a clear
// shows stars over its card, with time stopped.
TEST_F(GameRenderTest, AFallShowsTheShipBeforeThePanelAndAClearItsStars) {
    context_->resize(2 * kWidth, 2 * kHeight);
    renderer().setViewport(2 * kWidth, 2 * kHeight);
    startRun(2, 0, true);
    Transform& body = driver_.get("Ship").transform();
    body.setPosition({0.0f, -1.5f, body.position().z});
    ASSERT_TRUE(driver_.runUntil([&] { return driver_.get("falling ship").activeSelf(); }, 60));
    GameObject& gameOver = driver_.get("GAME");
    // The share of pixels that change when the game-over panel is taken away.
    const auto panelShare = [&](const Shot& with) {
        gameOver.setActive(false);
        const Shot without = render();
        gameOver.setActive(true);
        int changed = 0;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) changed += channelDifference(with.at(x, y), without.at(x, y)) > 0.05f;
        return static_cast<float>(changed) / static_cast<float>(with.width * with.height);
    };
    game_.step(12);
    EXPECT_LT(panelShare(render()), 0.01f) << "no panel yet";
    game_.step(60);
    EXPECT_GT(panelShare(render()), 0.3f) << "the panel in place";

    startRun(4, 2, true);
    GameObject& gate = *engine().scenes().findObjectsWithTag("Finish").front();
    const Vec3 at = gate.transform().position();
    const float bottom = at.y - 0.5f * gate.transform().lossyScale().y;
    driver_.get("Ship").transform().setPosition(
        {0.0f, bottom + 0.27f, at.z - 0.5f * gate.transform().lossyScale().z - 2.0f});
    ASSERT_TRUE(driver_.runUntil([&] { return driver_.get("FINISH").activeSelf(); }, 60));
    game_.step(40);
    const Shot cleared = render();
    context_->resize(kWidth, kHeight);
    renderer().setViewport(kWidth, kHeight);
    // Stars in the paints' hues over the top of the screen, above the card.
    int stars = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < cleared.width; ++x) stars += hueOf(cleared.at(x, y)) >= 0.0f ? 1 : 0;
    EXPECT_GT(stars, 100);
}

// In the air, the shadow and the landing ring are drawn on the track: hiding
// them changes the picture there.
TEST_F(GameRenderTest, AJumpShowsTheShadowAndTheLandingRing) {
    context_->resize(2 * kWidth, 2 * kHeight);
    renderer().setViewport(2 * kWidth, 2 * kHeight);
    startRun(2, 2, true);  // over two blocks end to end, so the jump comes down on the track
    // Held down while the steps run and let go once the frames are taken; 12 steps are 0.2 s, with
    // the ship still in the air.
    driver_.pressButton("btnjump");
    game_.step(12);
    const Shot air = render();
    int marked = 0;
    for (const char* mark : {"ship shadow", "landing ring"}) {
        GameObject& object = driver_.get(mark);
        // Checked first, because hiding a mark that is already off would change nothing and look
        // like a drawing failure.
        ASSERT_TRUE(object.activeSelf()) << mark;
        // Hidden one at a time and put back, so the change counted belongs to this mark alone. No
        // step runs in between, so the ship hangs at the same point in each frame.
        object.setActive(false);
        const Shot without = render();
        object.setActive(true);
        int changed = 0;
        for (int y = 0; y < air.height; ++y)
            for (int x = 0; x < air.width; ++x) changed += channelDifference(air.at(x, y), without.at(x, y)) > 0.1f;
        EXPECT_GT(changed, 60) << mark;
        marked += changed;
    }
    driver_.releaseButton("btnjump");
    context_->resize(kWidth, kHeight);
    renderer().setViewport(kWidth, kHeight);
    RecordProperty("marked_pixels", marked);
}

// The GL backend makes the draws its frame list asks for, and the headless backend,
// planning the same scenes with the same font, asks for the same meshes and interface.
TEST_F(GameRenderTest, TheHeadlessBackendPlansTheFramesTheGlBackendDraws) {
    const auto font = std::make_shared<const FontAtlas>(FontAtlas::defaultFontPaths());
    options_.font = font;
    gl_ = std::make_unique<GlRenderer>(options_);
    gl_->setViewport(kWidth, kHeight);
    renderer_ = gl_.get();
    game_.renderer().planFrames(font);
    for (const int level : {0, 2, 30}) {
        SCOPED_TRACE(level);
        if (level == 0) {
            engine().scenes().loadScene(0);
            game_.step(2);
        } else {
            startRun(level, 0, true);
        }
        render();
        const FrameList& gl = renderer().lastFrame();
        ASSERT_TRUE(game_.renderer().lastPlan());
        const FrameList& headless = *game_.renderer().lastPlan();
        if (!gl.sameAsLast && !gl.skySameAsLast) {
            EXPECT_EQ(renderer().stats().drawCalls, gl.drawCalls());
        }
        EXPECT_EQ(renderer().stats().plannedDrawCalls, gl.drawCalls());
        EXPECT_EQ(gl.sceneDrawn, headless.sceneDrawn);
        EXPECT_EQ(gl.cover, headless.cover);
        EXPECT_EQ(gl.meshDrawCalls(), headless.meshDrawCalls());
        EXPECT_EQ(gl.meshInstances, headless.meshInstances);
        EXPECT_EQ(gl.culledInstances(), headless.culledInstances());
        EXPECT_EQ(gl.uiDrawCalls(), headless.uiDrawCalls());
        EXPECT_TRUE(gl.uiVertices == headless.uiVertices);
        EXPECT_GT(gl.uiDrawCalls(), 0);
    }
}

// What is shown from a copy is what drawing would show: in flight the sky of the
// frames before (the eye moves on without turning), over a stopped run the whole
// frame; each picture is compared with a first frame's of a fresh renderer.
TEST_F(GameRenderTest, CopiesShowWhatDrawingWould) {
    startRun(2, 0, true);
    const auto drawnFresh = [&] {
        GlRenderer fresh(options_);
        fresh.setViewport(kWidth, kHeight);
        fresh.render(engine().scenes(), engine().runtime());
        Shot direct;
        direct.rgba = fresh.readPixels(direct.width, direct.height);
        return direct;
    };
    // A fresh renderer starts particles anew: the run's emitters are put out.
    std::vector<GameObject*> objects;
    engine().scenes().liveObjects(objects);
    for (GameObject* object : objects)
        if (object->getComponent<ParticleEmitter>()) object->setActive(false);
    for (int frame = 0; frame < 3; ++frame) {
        game_.step(1);
        render();
    }
    ASSERT_TRUE(renderer().lastFrame().skySameAsLast);
    ASSERT_FALSE(renderer().lastFrame().sameAsLast) << "the run moves on";
    EXPECT_GT(renderer().stats().skiesFromCopy, 0);
    EXPECT_EQ(read().rgba, drawnFresh().rgba) << "the sky from its copy";

    engine().time().setTimeScale(0.0f);
    game_.step(2);
    render();
    render();  // the second frame alike keeps a copy
    const long copiesBefore = renderer().stats().framesFromCopy;
    const Shot still = render();
    EXPECT_TRUE(renderer().lastFrame().sameAsLast);
    EXPECT_EQ(renderer().stats().framesFromCopy, copiesBefore + 1);
    EXPECT_EQ(renderer().stats().drawCalls, 0) << "one copy, no draw";
    EXPECT_EQ(still.rgba, drawnFresh().rgba) << "the whole frame from its copy";
}

TEST_F(GameRenderTest, EveryLevelAndTheMenuStayUnderSixtyDrawCalls) {
    for (int level : {1, 30}) {
        SCOPED_TRACE(level);
        // Level 1 waits on its instruction panel, so it is drawn there; level 30 is drawn in
        // flight.
        startRun(level, 0, level != 1);
        render();
        EXPECT_LT(renderer().stats().drawCalls, 60);
        // The engine still has its headless renderer here, as `gl_` was not handed over. Both
        // looked at the same state, so their counts of meshes must agree.
        EXPECT_EQ(renderer().stats().meshInstances, game_.renderer().lastFrame().meshes);  // as the headless count
        std::printf("level %d: %d draw calls (%d mesh, %d interface), %d instances, %ld triangles, %d particles\n",
                    level, renderer().stats().drawCalls, renderer().stats().meshDrawCalls,
                    renderer().stats().uiDrawCalls, renderer().stats().meshInstances, renderer().stats().triangles,
                    renderer().stats().particles);
    }
    engine().scenes().loadScene(0);
    game_.step(2);
    context_->resize(2 * kWidth, 2 * kHeight);  // its note is small text
    renderer().setViewport(2 * kWidth, 2 * kHeight);
    const Shot menu = render();
    // Only the shared context has to go back to its size; the renderer and its viewport end with
    // this test.
    context_->resize(kWidth, kHeight);
    EXPECT_GT(menu.count(isLight), 100) << "the menu's note";
    EXPECT_LT(renderer().stats().drawCalls, 60);
    std::printf("menu: %d draw calls\n", renderer().stats().drawCalls);
}

}  // namespace
}  // namespace cf::test
