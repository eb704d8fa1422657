// The words on screen follow the control profile: a keyboard's name its keys, a
// touch screen's say tap and name none, its settings have no Vsync switch, and
// where no rewarded video plays no video is offered. Each row builds the real
// scenes headless for one profile and reads what they show, by fixed steps.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/control_words.h"
#include "engine/headless/headless_game.h"
#include "gameplay/FlightJournal.h"
#include "gameplay/playerscript.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "scenes/game_install.h"
#include "state/build_indices.h"
#include "state/game_session.h"
#include "support/driver.h"

namespace cf::game::test {
namespace {

using cf::test::Driver;

const char* const kKeysHowToFly =
    "Land only on blocks of your ship's colour.\n"
    "COLOUR (or the C key) switches between your two colours.\n"
    "Hold JUMP (or Space) to clear gaps and obstacles.";
const char* const kTouchHowToFly =
    "Land only on blocks of your ship's colour.\n"
    "Tap COLOUR to switch between your two colours.\n"
    "Hold JUMP to clear gaps and obstacles.";
const char* const kVideoOffer = "Watch a video to fly this locked level once.";
const char* const kTrialOffer = "Fly this locked level once, as a trial.";

struct ProfileRow {
    const char* name;
    PlatformProfile platform;
    std::optional<ControlProfile> controls;  // none: the platform's own
    // What the scenes show:
    const char* howToFly;
    bool keyTags;  // JUMP and COLOUR name their keys once one is used
    bool vsyncSwitch;
    const char* offerBody;
    const char* watchCaption;
    bool watchAndCloseButton;
    const char* noJumpHint;
    const char* switchedAwayHint;
};

const char* const kPressHint = "Press JUMP before the gap to fly over it.";
const char* const kTapHint = "Tap JUMP before the gap to fly over it.";
const char* const kPressAway = "You switched away from the block's colour: one press per change.";
const char* const kTapAway = "You switched away from the block's colour: one tap per change.";

const ProfileRow kRows[] = {
    // The desktop's words are the game's first ones, kept as they were (its offer
    // included, whose trial starts without a video).
    {"desktop", PlatformProfile::Desktop, std::nullopt, kKeysHowToFly, true, true, kVideoOffer, "Watch", true,
     kPressHint, kPressAway},
    // The simulated phone is a touch screen on which rewarded videos play.
    {"simulated phone", PlatformProfile::AndroidSim, std::nullopt, kTouchHowToFly, false, false, kVideoOffer, "Watch",
     true, kTapHint, kTapAway},
    // The browser on a phone: touch, with the desktop's services (no video).
    {"browser on a phone", PlatformProfile::Desktop, ControlProfile::Touch, kTouchHowToFly, false, false, kTrialOffer,
     "Fly", false, kTapHint, kTapAway},
    {"simulated phone with a keyboard", PlatformProfile::AndroidSim, ControlProfile::Keys, kKeysHowToFly, true, true,
     kVideoOffer, "Watch", true, kPressHint, kPressAway},
};

struct Profiled {
    HeadlessGame game;
    Driver driver{game};
    explicit Profiled(const ProfileRow& row) : game(options(row)) { installGame(game.engine().runtime()); }
    static HeadlessOptions options(const ProfileRow& row) {
        HeadlessOptions o;
        o.platform = row.platform;
        o.controls = row.controls;
        return o;
    }
    std::string text(const char* name) { return driver.get(name).getComponent<Label>()->text; }
    bool exists(const char* name) { return driver.find(name) != nullptr; }
    void run(int level) {
        launchRun(game.engine().runtime(), {level, 0, 0});
        game.step(2);
    }
};

TEST(ControlWords, EachProfileShowsItsOwnWords) {
    for (const ProfileRow& row : kRows) {
        SCOPED_TRACE(row.name);
        Profiled p(row);
        // The menu: the settings' switches and the locked level's offer.
        p.game.engine().scenes().loadScene(kMainmenuBuildIndex);
        p.game.step(40);
        EXPECT_EQ(p.exists("btnVsync"), row.vsyncSwitch);
        EXPECT_TRUE(p.exists("btnFullscreen"));
        EXPECT_TRUE(p.exists("btnColourAssist"));
        EXPECT_TRUE(p.exists("btnGhost"));
        EXPECT_EQ(p.text("rewardpanel body"), row.offerBody);
        EXPECT_EQ(p.text("btnWatchVideo text"), row.watchCaption);
        EXPECT_EQ(p.exists("btnWatchVideoClose"), row.watchAndCloseButton);
        EXPECT_TRUE(p.exists("btnclosereward"));

        // Level 1's instructions.
        p.run(1);
        EXPECT_EQ(p.text("panelinstruction body"), row.howToFly);

        // Level 2: the keys' tags after a key, and the hint of a fall with no jump.
        p.run(2);
        ASSERT_TRUE(p.driver.runUntil([&] { return session(p.game.engine().runtime()).countdown == 0.0f; }, 600));
        p.driver.keyTap(Key::C);
        p.driver.keyTap(Key::C);  // back to the first colour: the run goes on to the gap
        p.game.step(2);
        EXPECT_EQ(p.driver.get("btncolor key").activeInHierarchy(), row.keyTags);
        EXPECT_EQ(p.driver.get("btnjump key").activeInHierarchy(), row.keyTags);
        playerscript& ship = *session(p.game.engine().runtime()).objplayer;
        ASSERT_TRUE(p.driver.runUntil([&] { return ship.GAME->activeSelf(); }, 3000)) << "no game over";
        p.game.step(2);
        EXPECT_EQ(p.text("gameoverhint"), row.noJumpHint);
        EXPECT_EQ(endHint(EndSituation::SwitchedAway, {}, p.game.engine().runtime().controls()), row.switchedAwayHint);
    }
}

// The keyboard's hints are the ones every profile had before: only "press" turns
// into "tap", and only on a touch screen.
TEST(ControlWords, TouchHintsDifferOnlyInTheirPressWord) {
    const FlightJournal journal;
    for (int s = static_cast<int>(EndSituation::None); s <= static_cast<int>(EndSituation::RoseIntoBar); ++s) {
        const auto situation = static_cast<EndSituation>(s);
        std::string keys = endHint(situation, journal, ControlProfile::Keys);
        const std::string touch = endHint(situation, journal, ControlProfile::Touch);
        EXPECT_EQ(keys, endHint(situation, journal)) << s;
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"Press", "Tap"}, {"press", "tap"}})
            if (const std::size_t at = keys.find(from); at != std::string::npos) keys.replace(at, from.size(), to);
        EXPECT_EQ(touch, keys) << s;
    }
}

}  // namespace
}  // namespace cf::game::test
