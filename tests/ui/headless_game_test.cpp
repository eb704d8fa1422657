// The headless backend: what it counts as drawn, what it records as played, and
// its wall clock moving with the frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless_game.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/driver.h"

namespace cf {
namespace {

void buildDrawables(Scene& scene) {
    scene.createObject("Ship").addComponent<MeshRenderer>();
    scene.createObject("Ghost").addComponent<MeshRenderer>()->visible = false;
    GameObject& group = scene.createObject("Group");
    scene.createObject("Block", &group).addComponent<MeshRenderer>();
    // Block's own renderer stays visible; its inactive parent alone must keep it out of the count.
    group.setActive(false);

    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    scene.createObject("Panel", &canvas).addComponent<Image>();
    scene.createObject("Title", &canvas).addComponent<Label>();
    scene.createObject("Bar", &canvas).addComponent<Slider>();
    // One object with two widgets adds to both counts, one image and one label.
    GameObject& icon = scene.createObject("Icon", &canvas);
    icon.addComponent<Image>();
    icon.addComponent<Label>();
    scene.createObject("Off", &canvas).addComponent<Image>();
    scene.find("Off")->setActive(false);
    scene.createObject("Loose").addComponent<Image>();  // on no canvas: never drawn
}

TEST(HeadlessRenderer, CountsWhatWouldBeDrawnEachFrame) {
    HeadlessGame game;
    test::Driver driver(game);
    game.engine().scenes().registerScene("draw", 0, buildDrawables);
    game.engine().scenes().loadScene("draw");
    game.step();  // renders the empty world, then loads
    // A load requested before a step takes effect only after that step has rendered, so the first
    // frame has nothing to count.
    EXPECT_EQ(game.renderer().lastFrame().meshes + game.renderer().lastFrame().widgets(), 0);

    game.step();
    const DrawCounts loaded = game.renderer().lastFrame();
    // Ship is the one mesh. Panel and Icon make two images, Title and Icon two labels, and Bar is
    // the slider; Ghost, Block, Off and Loose add nothing.
    EXPECT_EQ(loaded.meshes, 1);
    EXPECT_EQ(loaded.images, 2);
    EXPECT_EQ(loaded.labels, 2);
    EXPECT_EQ(loaded.sliders, 1);

    // Switching the canvas off must remove all its widgets at once, while Ghost and Block join
    // Ship to make three meshes. Group can be fetched here because get also finds inactive
    // objects.
    driver.get("Canvas").setActive(false);
    driver.get("Ghost").getComponent<MeshRenderer>()->visible = true;
    driver.get("Group").setActive(true);
    game.step();
    const DrawCounts changed = game.renderer().lastFrame();
    EXPECT_EQ(changed.meshes, 3);
    EXPECT_EQ(changed.widgets(), 0);
    // One render for each step, the empty first frame included.
    EXPECT_EQ(game.renderer().framesRendered(), 3);
}

// Widgets several levels under a canvas that is itself under a plain object, and
// an object kept alive across a load: each counted once, in every scene it outlives.
TEST(HeadlessRenderer, CountsDeepTreesAndKeptObjectsOnce) {
    HeadlessGame game;
    test::Driver driver(game);
    game.engine().scenes().registerScene("deep", 0, [](Scene& scene) {
        GameObject& root = scene.createObject("Root");
        root.addComponent<Image>();  // above the canvas: not drawn
        GameObject& canvas = scene.createObject("Canvas", &root);
        canvas.addComponent<Canvas>();
        GameObject& panel = scene.createObject("Panel", &canvas);
        panel.addComponent<Image>();
        // Row has no component of its own, so the count has to go on through a plain object to
        // reach Caption and Knob.
        GameObject& row = scene.createObject("Row", &panel);
        scene.createObject("Caption", &row).addComponent<Label>();
        scene.createObject("Knob", &row).addComponent<Slider>();
        GameObject& kept = scene.createObject("Kept");
        kept.addComponent<MeshRenderer>();
        scene.createObject("KeptChild", &kept).addComponent<MeshRenderer>();
    });
    game.engine().scenes().registerScene(
        "next", 1, [](Scene& scene) { scene.createObject("Other").addComponent<MeshRenderer>(); });
    game.engine().scenes().loadScene("deep");
    // The first frame renders the empty world and then loads; the second is the one that draws the
    // scene.
    game.step(2);
    DrawCounts counts = game.renderer().lastFrame();
    EXPECT_EQ(counts.meshes, 2);
    EXPECT_EQ(counts.images, 1);
    EXPECT_EQ(counts.labels, 1);
    EXPECT_EQ(counts.sliders, 1);

    // Only Kept is named, yet its child has to survive with it. This must come before the frame
    // that switches scenes, or both would go with the old one.
    game.engine().scenes().keepAlive(driver.get("Kept"));
    game.engine().scenes().loadScene("next");
    game.step(2);
    counts = game.renderer().lastFrame();
    // Kept, KeptChild and Other make three; a kept object counted in both its old and its new
    // place would give more.
    EXPECT_EQ(counts.meshes, 3) << "the kept object and its child, and the new scene's";
    EXPECT_EQ(counts.widgets(), 0);
}

TEST(HeadlessAudio, RecordsTheSourcesCallsInOrder) {
    HeadlessGame game;
    test::Driver driver(game);
    game.engine().scenes().registerScene("sound", 0, [](Scene& scene) {
        auto music = scene.createObject("Music").addComponent<AudioSource>();
        music->clip = "music_loop";
        music->loop = true;
        // Gives the first Play in the record: it comes from the source being enabled by the load,
        // not from a call in this test.
        music->playOnEnable = true;
        scene.createObject("Click").addComponent<AudioSource>()->clip = "click";
    });
    game.engine().scenes().loadScene("sound");
    game.step();
    auto& click = *driver.get("Click").getComponent<AudioSource>();
    auto& music = *driver.get("Music").getComponent<AudioSource>();
    // The volume is set before playing, so the Play that follows is recorded with 0.5 as well as
    // its delay of 0.25.
    click.setVolume(0.5f);
    click.playDelayed(0.25f);
    music.pause();
    music.unpause();
    // Hiding the object must stop its source without an explicit call, which gives the final Stop.
    driver.get("Music").setActive(false);
    game.step();

    // The volume and loop columns hold the source's state at the time of the call, so they are
    // filled in for pauses and stops too.
    struct Expected {
        AudioCall kind;
        const char* object;
        const char* clip;
        float volume;
        float delay;
        bool loop;
    };
    // clang-format off
    const std::vector<Expected> expected = {
        {AudioCall::Play, "Music", "music_loop", 1.0f, 0.0f, true},
        {AudioCall::Volume, "Click", "click", 0.5f, 0.0f, false},
        {AudioCall::Play, "Click", "click", 0.5f, 0.25f, false},
        {AudioCall::Pause, "Music", "music_loop", 1.0f, 0.0f, true},
        {AudioCall::Resume, "Music", "music_loop", 1.0f, 0.0f, true},
        {AudioCall::Stop, "Music", "music_loop", 1.0f, 0.0f, true},
    };
    // clang-format on
    const auto& calls = game.audio().calls();
    // Must be an ASSERT: the loop below indexes both lists by the same number, and a longer record
    // would read past the end of the expected rows.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].object, expected[i].object);
        EXPECT_EQ(calls[i].clip, expected[i].clip);
        EXPECT_FLOAT_EQ(calls[i].volume, expected[i].volume);
        EXPECT_FLOAT_EQ(calls[i].delay, expected[i].delay);
        EXPECT_EQ(calls[i].loop, expected[i].loop);
    }
    // With a name the count covers one object; without it, all of them, here Music and Click.
    EXPECT_EQ(game.audio().count(AudioCall::Play, "Click"), 1);
    EXPECT_EQ(game.audio().count(AudioCall::Play), 2);
    EXPECT_EQ(game.audio().last("Music")->kind, AudioCall::Stop);
    // An object that never made a call has no last one, so the result is null and has to be
    // checked before use.
    EXPECT_EQ(game.audio().last("Nobody"), nullptr);
}

// One frame at 60 per second is 166,666.67 ticks, recorded as 166,667. Adding that rounded value
// 60 times would give 10,000,020 instead of 10,000,000, so the rows fail if rounding is done frame
// by frame. Seven frames at 30 per second show the same from below: 7 times 333,333 is 2,333,331,
// not 2,333,333.
TEST(HeadlessGame, WallClockMovesWithTheFramesWithoutDrift) {
    struct Row {
        double frameSeconds;
        int frames;
        std::int64_t ticks;  // 100 ns
    };
    // clang-format off
    const Row rows[] = {
        {1.0 / 60.0, 1, 166'667},
        {1.0 / 60.0, 60, 10'000'000},
        {1.0 / 60.0, 3600, 600'000'000},
        {0.02, 50, 10'000'000},
        {1.0 / 30.0, 7, 2'333'333},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.frames << " frames of " << row.frameSeconds << " s");
        HeadlessOptions options;
        options.frameSeconds = row.frameSeconds;
        // The extra 5 ticks show that the elapsed time is added to the given start exactly,
        // without rounding the start itself.
        options.startTicks = kUnixEpochTicks + 5;
        HeadlessGame game(std::move(options));
        game.step(row.frames);
        EXPECT_EQ(game.clock().nowTicks(), kUnixEpochTicks + 5 + row.ticks);
        // The engine sums float frame times: a few microseconds over an hour.
        EXPECT_NEAR(game.engine().time().unscaledTime(), row.frameSeconds * row.frames, 1e-4);
    }
}

TEST(HeadlessGame, ClockSetByATestKeepsMovingFromThere) {
    HeadlessGame game;
    game.step(10);
    // The braces make the product 64 bits wide: four hours are 144,000,000,000 ticks, far beyond a
    // 32-bit integer.
    const std::int64_t later = game.clock().nowTicks() + std::int64_t{4 * 3600} * kTicksPerSecond;
    game.clock().set(later);
    game.step(30);
    // Thirty frames at the default rate are half a second, 5,000,000 ticks. The ten frames before
    // the clock was set must not be added again, which would give about 6,666,667.
    EXPECT_EQ(game.clock().nowTicks(), later + 5'000'000);
}

}  // namespace
}  // namespace cf
