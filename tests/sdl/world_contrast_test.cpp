// Every pair's track stands out from the sky of each of the three worlds: drawn by
// the GL renderer in a real run, with colour assist off and on, the track's paint
// (lit, patterned and edged as in flight) and the sky near the horizon stand at
// least 3:1 apart in relative luminance (WCAG's, from the pixels' sRGB values).
// Each colour of the pair is laid on every surface of the flown track in turn; the
// track's luminance is the median of the pixels the surfaces change, the sky's the
// brighter of two medians of the frame without them: the band just over the
// highest track row (the horizon), and the sky right beside the track. Prints
// each as a `world_contrast` line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/gl_renderer.h"
#include "engine/headless/headless_game.h"
#include "gameplay/playerscript.h"
#include "platform/game_object.h"
#include "platform/player_settings.h"
#include "platform/rendering.h"
#include "platform/scene_manager.h"
#include "platform/transform.h"
#include "scenes/game_install.h"
#include "scenes/run_worlds.h"
#include "sdl/gl_context.h"
#include "state/game_session.h"
#include "support/driver.h"

namespace cf::test::world_contrast {
namespace {

constexpr int kShotWidth = 320;
constexpr int kShotHeight = 180;

// Relative luminance of an sRGB colour, 0..1 each channel.
float relativeLuminance(const std::uint8_t* rgb) {
    const auto linear = [](std::uint8_t value) {
        const float c = static_cast<float>(value) / 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(rgb[0]) + 0.7152f * linear(rgb[1]) + 0.0722f * linear(rgb[2]);
}

float wcagContrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

float median(std::vector<float> values) {
    if (values.empty()) return 0.0f;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct WorldPairCase {
    const char* name;
    int level;   // a level of the world
    int colour;  // the run's colour slot, which picks the pair
    std::array<int, 2> slots;
    std::array<const char*, 2> colourNames;
};

void PrintTo(const WorldPairCase& c, std::ostream* os) { *os << c.name; }

class WorldContrastTest : public ::testing::TestWithParam<WorldPairCase> {
protected:
    static void SetUpTestSuite() {
        if (!context_) context_ = new GlContext(kShotWidth, kShotHeight);
    }
    void SetUp() override {
        context_->makeCurrent();
        context_->resize(kShotWidth, kShotHeight);
        gl_ = std::make_unique<GlRenderer>(GlRendererOptions{});
        gl_->setViewport(kShotWidth, kShotHeight);
        game::installGame(game_.engine().runtime());
    }

    std::vector<std::uint8_t> render() {
        gl_->render(game_.engine().scenes(), game_.engine().runtime());
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba = gl_->readPixels(width, height);
        EXPECT_EQ(width, kShotWidth);
        EXPECT_EQ(height, kShotHeight);
        return rgba;
    }
    void setAssist(bool on) {
        PlayerSettings settings = game_.engine().settings().current();
        settings.colourAssist = on;
        game_.engine().settings().change(settings);
    }

    static HeadlessOptions smallScreen() {
        HeadlessOptions options;
        options.screenSize = Vec2{kShotWidth, kShotHeight};
        return options;
    }
    static inline GlContext* context_ = nullptr;  // lives as long as the process
    HeadlessGame game_{smallScreen()};
    Driver driver_{game_};
    std::unique_ptr<GlRenderer> gl_;
};

TEST_P(WorldContrastTest, TrackStandsOutFromTheSkyWithAndWithoutColourAssist) {
    const WorldPairCase& c = GetParam();
    game::launchRun(game_.engine().runtime(), {c.level, 0, c.colour});
    game_.step(2);
    ASSERT_TRUE(driver_.runUntil([this] { return game::session(game_.engine().runtime()).countdown == 0.0f; }, 600));
    game_.step(30);  // in flight, over the first block

    // Only the sky and the track's surfaces are drawn: everything else is hidden.
    for (const char* name : {"Canvas", "ShipVisuals", "ShipMarks", "Scenery", "Props"})
        driver_.get(name).setActive(false);
    GameObject& track = driver_.get("level" + std::to_string(c.level));
    std::vector<GameObject*> surfaces;
    for (Transform* child : track.transform().children()) {
        GameObject* piece = &child->gameObject();
        if (piece->compareTag("surface"))
            surfaces.push_back(piece);
        else
            piece->setActive(false);
    }
    ASSERT_FALSE(surfaces.empty());
    const auto& paints = driver_.get("Ship").getComponent<game::playerscript>()->groundmaterial;

    for (const bool assist : {false, true}) {
        setAssist(assist);
        track.setActive(false);
        const std::vector<std::uint8_t> sky = render();
        track.setActive(true);
        for (std::size_t k = 0; k < c.slots.size(); ++k) {
            SCOPED_TRACE(std::string(c.colourNames[k]) + (assist ? ", assist on" : ", assist off"));
            for (GameObject* surface : surfaces)
                surface->getComponent<MeshRenderer>()->setMaterial(paints[static_cast<std::size_t>(c.slots[k])]);
            const std::vector<std::uint8_t> shot = render();

            // Track pixels: those the surfaces change; the highest row they reach
            // is where the track meets the horizon.
            std::vector<float> trackLuminance;
            std::vector<bool> isTrack(static_cast<std::size_t>(kShotWidth * kShotHeight), false);
            int top = kShotHeight;
            for (int y = 0; y < kShotHeight; ++y)
                for (int x = 0; x < kShotWidth; ++x) {
                    const std::size_t i = (static_cast<std::size_t>(y) * kShotWidth + static_cast<std::size_t>(x)) * 4;
                    int difference = 0;
                    for (int ch = 0; ch < 3; ++ch)
                        difference = std::max(difference, std::abs(int{shot[i + ch]} - int{sky[i + ch]}));
                    if (difference <= 2) continue;
                    isTrack[i / 4] = true;
                    trackLuminance.push_back(relativeLuminance(&shot[i]));
                    top = std::min(top, y);
                }
            ASSERT_GT(trackLuminance.size(), static_cast<std::size_t>(kShotWidth * kShotHeight / 10))
                << "the track is seen";
            ASSERT_GT(top, 12) << "the horizon is in the picture";
            const auto skyAt = [&](int x, int y) {
                return relativeLuminance(
                    &sky[(static_cast<std::size_t>(y) * kShotWidth + static_cast<std::size_t>(x)) * 4]);
            };
            // The sky in the band just over the horizon, across the whole width,
            // and the sky right beside the track (up to 10 pixels off its edges):
            // the track is held to the brighter of the two.
            std::vector<float> band, beside;
            for (int y = top - 12; y < top; ++y)
                for (int x = 0; x < kShotWidth; ++x) band.push_back(skyAt(x, y));
            for (int y = top; y < kShotHeight; ++y)
                for (int x = 0; x < kShotWidth; ++x) {
                    if (isTrack[static_cast<std::size_t>(y * kShotWidth + x)]) continue;
                    bool near = false;
                    for (int dx = -10; dx <= 10 && !near; ++dx)
                        near = x + dx >= 0 && x + dx < kShotWidth &&
                               isTrack[static_cast<std::size_t>(y * kShotWidth + x + dx)];
                    if (near) beside.push_back(skyAt(x, y));
                }
            ASSERT_GT(beside.size(), 200u);
            const float trackL = median(trackLuminance), bandL = median(band), besideL = median(beside);
            const float skyL = std::max(bandL, besideL);
            const float ratio = wcagContrast(trackL, skyL);
            EXPECT_GE(ratio, 3.0f) << "track " << trackL << ", sky " << skyL;
            std::printf(
                "world_contrast %s, %s, assist %s: %.2f:1 (track %.4f; sky over the horizon %.4f, beside "
                "the track %.4f)\n",
                game::look::runWorld(c.level).name, c.colourNames[k], assist ? "on" : "off", ratio, trackL, bandL,
                besideL);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldContrastTest,
                         ::testing::Values(WorldPairCase{"world1_red_orange", 2, 0, {0, 1}, {"red", "orange"}},
                                           WorldPairCase{"world1_blue_green", 2, 2, {2, 3}, {"blue", "green"}},
                                           WorldPairCase{"world1_black_purple", 2, 5, {4, 5}, {"black", "purple"}},
                                           WorldPairCase{"world2_red_orange", 12, 0, {0, 1}, {"red", "orange"}},
                                           WorldPairCase{"world2_blue_green", 12, 2, {2, 3}, {"blue", "green"}},
                                           WorldPairCase{"world2_black_purple", 12, 5, {4, 5}, {"black", "purple"}},
                                           WorldPairCase{"world3_red_orange", 22, 0, {0, 1}, {"red", "orange"}},
                                           WorldPairCase{"world3_blue_green", 22, 2, {2, 3}, {"blue", "green"}},
                                           WorldPairCase{"world3_black_purple", 22, 5, {4, 5}, {"black", "purple"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cf::test::world_contrast
