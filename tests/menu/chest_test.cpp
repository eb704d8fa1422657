// The reward chest: the wait's arithmetic, the menu's chest label and button
// through a wait, the first start, unreadable or future start times, and the two
// stand-alone chest buttons.
#include <cstdint>
#include <functional>
#include <string>

#include "menu_fixture.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "rewards/timeruff.h"
#include "rewards/times.h"

namespace cf::game::test {
namespace {

constexpr std::int64_t kMs = 10'000;  // ticks
constexpr std::int64_t kHourTicks = 3600 * kTicksPerSecond;

TEST(ChestCountdown, TextAndReadinessForTheTimeLeft) {
    constexpr std::uint64_t start = 638'000'000'000'000'000ULL;
    const struct {
        float msToWait;
        std::int64_t elapsedTicks;
        const char* text;
        bool ready;  // rest below 0
    } cases[] = {
        {5000.0f, 0, "0h00m05s", false},
        {5000.0f, 9'999, "0h00m05s", false},  // whole milliseconds only
        {5000.0f, 4'000 * kMs, "0h00m01s", false},
        {5000.0f, 4'600 * kMs, "0h00m00s", false},  // 0.4 s left
        {5000.0f, 5'000 * kMs, "0h00m00s", false},  // none left is not below 0
        {5000.0f, 5'001 * kMs, "0h00m00s", true},
        {5000.0f, 7'000 * kMs, "0h00m-02s", true},
        {60000.0f, 300 * kMs, "0h00m60s", false},  // 59.7 s
        {60000.0f, 500 * kMs, "0h00m60s", false},  // 59.5 s: halves away from zero
        {60000.0f, 501 * kMs, "0h00m59s", false},
        {3'600'000.0f, 0, "1h00m00s", false},
        {3'600'000.0f, 20 * kMs, "0h59m60s", false},
        {7'261'500.0f, 0, "2h01m02s", false},                         // 1.5 s rounds up
        {0.0f, 3600 * kTicksPerSecond, "-1h00m00s", false},           // an exact negative hour leaves rest 0
        {5000.0f, -kTicksPerSecond, nullptr, true},                   // a start in the future wraps: long over
        {5000.0f, -static_cast<std::int64_t>(start), nullptr, true},  // never read: a start of 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.msToWait << " ms, " << c.elapsedTicks << " ticks");
        const chest::Countdown wait =
            chest::countdown(static_cast<std::int64_t>(start) + c.elapsedTicks, start, c.msToWait);
        if (c.text) {
            EXPECT_EQ(wait.text, c.text);
        }
        EXPECT_EQ(wait.rest < 0.0f, c.ready);
    }
}

TEST(ChestCountdown, StartTimesThatAreNotANumberReadAsZero) {
    for (const auto& c : kStoredChestTimes) EXPECT_EQ(chest::parseTicks(c.stored), c.read) << c.stored;
}

// Frames of exactly 20 ms, so a frame can be placed on the tick.
HeadlessOptions evenFrames() {
    HeadlessOptions options;
    options.frameSeconds = 0.02;
    return options;
}
constexpr std::int64_t kFrameTicks = 200'000;

struct ChestTest : MenuTest {
    ChestTest() : MenuTest(evenFrames()) {}
    // Runs one frame whose wall clock reads `ticks`.
    void frameAt(std::int64_t ticks) {
        game.clock().set(ticks - kFrameTicks);
        game.step();
    }
    Button& chestButton() { return *object("chestbutton").getComponent<Button>(); }
};

TEST_F(ChestTest, AFirstStartIsReadyAndWritesTheStart) {
    engine().scenes().loadScene(kMainmenuBuildIndex);
    game.step();  // the menu is enabled at the end of this frame
    const std::int64_t enabledAt = game.clock().nowTicks();
    EXPECT_EQ(label("chestTimer"), "ready");
    EXPECT_EQ(store().getText("LastChestOpen"), std::to_string(enabledAt));
    game.step();
    EXPECT_EQ(label("chestTimer"), "Ready");
    EXPECT_TRUE(chestButton().interactable);
    EXPECT_EQ(MenuInternals::lastChestOpen(menu()), static_cast<std::uint64_t>(enabledAt));
    EXPECT_FALSE(store().hasKey("startvalue"));
    game.step(600);  // a first start stays ready however long it waits
    EXPECT_EQ(label("chestTimer"), "Ready");
}

TEST_F(ChestTest, ACollectedChestCountsDownAndOpensOnceTheWaitIsOver) {
    openMenu();
    const std::int64_t clicked = game.clock().nowTicks();
    menu().ChestClick();
    EXPECT_EQ(store().getInt("startvalue"), 1);
    EXPECT_EQ(store().getText("LastChestOpen"), std::to_string(clicked));
    const struct {
        float msToWait;
        std::int64_t after;  // ticks after the click
        const char* text;
        bool enabled;
    } frames[] = {
        {5000.0f, 0, "0h00m05s", false},
        {5000.0f, 20 * kMs, "0h00m05s", false},
        {5000.0f, 4'000 * kMs, "0h00m01s", false},
        {5000.0f, 4'700 * kMs, "0h00m00s", false},
        {5000.0f, 5'000 * kMs, "0h00m00s", false},
        {5000.0f, 5'020 * kMs, "Ready", true},
        {60000.0f, 300 * kMs, "0h00m60s", false},
        {3'600'000.0f, 0, "1h00m00s", false},
        {3'600'000.0f, 20 * kMs, "0h59m60s", false},
        {3'600'000.0f, kHourTicks + 20 * kMs, "Ready", true},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(testing::Message() << f.msToWait << " ms, " << f.after << " ticks");
        menu().msToWait = f.msToWait;
        frameAt(clicked + f.after);
        EXPECT_EQ(label("chestTimer"), f.text);
        EXPECT_EQ(chestButton().interactable, f.enabled);
    }
}

TEST_F(ChestTest, AStartInTheFutureOrUnreadableShowsTheChestReady) {
    const struct {
        const char* name;
        std::function<void(KeyValueStore&, std::int64_t now)> store;
    } cases[] = {
        {"an hour ahead",
         [](KeyValueStore& s, std::int64_t now) { s.setText("LastChestOpen", std::to_string(now + kHourTicks)); }},
        {"missing", [](KeyValueStore& s, std::int64_t) { s.deleteKey("LastChestOpen"); }},
        {"not a number", [](KeyValueStore& s, std::int64_t) { s.setText("LastChestOpen", "soon"); }},
        {"negative", [](KeyValueStore& s, std::int64_t) { s.setText("LastChestOpen", "-5"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().setInt("startvalue", 1);
        c.store(store(), game.clock().nowTicks());
        openMenu();
        EXPECT_EQ(label("chestTimer"), "Ready");
        EXPECT_TRUE(chestButton().interactable);
    }
}

// One chest button with its label below it, carrying the component under test.
struct ChestWidgetTest : ChestTest {
    static constexpr int kWidgetScene = 7;
    std::function<void(GameObject&)> attach;
    ChestWidgetTest() {
        engine().scenes().registerScene("ChestWidget", kWidgetScene, [this](Scene& scene) {
            GameObject& button = scene.createObject("widget");
            button.addComponent<Button>();
            scene.createObject("caption", &button).addComponent<Label>();
            attach(button);
        });
    }
    void openWidget() {
        engine().scenes().loadScene(kWidgetScene);
        game.step(2);
    }
    std::string caption() { return object("caption").getComponent<Label>()->text; }
    Button& button() { return *object("widget").getComponent<Button>(); }
};

TEST_F(ChestWidgetTest, TimeruffStartsReadyAndCountsDownAfterAClick) {
    attach = [](GameObject& o) { o.addComponent<timeruff>(); };
    engine().scenes().loadScene(kWidgetScene);
    game.step();
    EXPECT_TRUE(log.contains("playerprefab value : 0"));
    EXPECT_EQ(caption(), "ready");
    EXPECT_EQ(store().getText("LastChestOpen"), std::to_string(game.clock().nowTicks()));
    game.step();
    EXPECT_EQ(caption(), "ready");
    EXPECT_TRUE(button().interactable);

    const std::int64_t clicked = game.clock().nowTicks();
    button().onClick.bind(object("widget").getComponentShared<timeruff>(), "ChestClick");
    button().onClick.raise();
    EXPECT_EQ(store().getInt("startvalue"), 1);
    EXPECT_EQ(store().getText("LastChestOpen"), std::to_string(clicked));
    frameAt(clicked + 20 * kMs);
    EXPECT_EQ(caption(), "0h00m05s");
    EXPECT_FALSE(button().interactable);
    frameAt(clicked + 5'020 * kMs);
    EXPECT_EQ(caption(), "ready");
    EXPECT_TRUE(button().interactable);

    // A later start reads the stored time, also when it is not a number.
    store().setText("LastChestOpen", "later");
    openWidget();
    EXPECT_TRUE(log.contains("playerprefab value : 1"));
    EXPECT_EQ(caption(), "ready");
}

TEST_F(ChestWidgetTest, TimesWaitsFromItsOwnClickWhateverStartvalueSays) {
    attach = [](GameObject& o) { o.addComponent<times>(); };
    openWidget();  // no start stored: read as 0, so the wait is long over
    EXPECT_EQ(caption(), "Readyyy!");
    EXPECT_TRUE(button().interactable);

    const std::int64_t clicked = game.clock().nowTicks();
    object("widget").getComponent<times>()->ChestClick();
    EXPECT_FALSE(button().interactable);
    EXPECT_EQ(store().getText("LastChestOpen"), std::to_string(clicked));
    EXPECT_FALSE(store().hasKey("startvalue"));
    frameAt(clicked + 20 * kMs);
    EXPECT_EQ(caption(), "0h00m05s");
    EXPECT_FALSE(button().interactable);
    frameAt(clicked + 5'000 * kMs);  // none left is not yet over
    EXPECT_EQ(caption(), "0h00m00s");
    EXPECT_FALSE(button().interactable);
    frameAt(clicked + 5'020 * kMs);
    EXPECT_EQ(caption(), "Readyyy!");
    EXPECT_TRUE(button().interactable);

    // A start within the wait keeps the button off from the first frame, with "startvalue" 0.
    store().setInt("startvalue", 0);
    store().setText("LastChestOpen", std::to_string(game.clock().nowTicks()));
    openWidget();
    EXPECT_FALSE(button().interactable);
    EXPECT_EQ(caption(), "0h00m05s");
}

}  // namespace
}  // namespace cf::game::test
