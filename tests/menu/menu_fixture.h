#pragma once
// The real "Mainmenu" scene in the headless game, with every class-wide value
// fresh as at program start, played through the driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/headless/headless_game.h"
#include "gameplay/GameManger.h"
#include "menu/_MENU.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "scenes/menu_scene.h"
#include "state/commonfunction.h"
#include "state/game_session.h"
#include "state/game_settings.h"
#include "support/driver.h"

namespace cf::game {

// The menu's private reward state, which the rewards will raise.
struct MenuInternals {
    static void earnBonus(_MENU& menu) { menu.isrewardedready = true; }
    static void earnTrial(_MENU& menu) { menu.isrewardsready2 = true; }
    static std::uint64_t lastChestOpen(const _MENU& menu) { return menu.lastChestOpen; }
};

namespace test {

using cf::test::Driver;

// "LastChestOpen" texts and the start each reads as: anything but a whole number of
// 100 ns ticks that fits in 64 bits reads 0.
struct StoredChestTime {
    const char* stored;
    std::uint64_t read;
};
inline constexpr StoredChestTime kStoredChestTimes[] = {
    {"", 0},
    {"soon", 0},
    {"12x", 0},
    {"-5", 0},
    {" 7", 0},
    {"18446744073709551616", 0},  // one past the largest 64-bit value
    {"638400000000000000", 638400000000000000ULL},
    {"18446744073709551615", 18446744073709551615ULL},
};

// The settings' chest wait while it lives; the one before afterwards.
struct ChestWaitSetting {
    std::optional<float> before = GameSettings::current().chestWaitMs;
    explicit ChestWaitSetting(std::optional<float> ms) { GameSettings::current().chestWaitMs = ms; }
    ~ChestWaitSetting() { GameSettings::current().chestWaitMs = before; }
    ChestWaitSetting(const ChestWaitSetting&) = delete;
    ChestWaitSetting& operator=(const ChestWaitSetting&) = delete;
};

struct MenuTest : ::testing::Test {
    HeadlessGame game;
    Driver driver{game};
    CapturedLog log{game.engine().log()};

    explicit MenuTest(HeadlessOptions options = {}) : game(std::move(options)) { installGame(game.engine().runtime()); }

    Engine& engine() { return game.engine(); }
    GameSession& session() { return cf::game::session(engine().runtime()); }
    KeyValueStore& store() { return engine().store(); }
    std::string sceneName() { return engine().scenes().activeSceneName(); }

    // Loads the menu: the scene switches in at the end of the first frame, the second runs its first frame.
    void openMenu() {
        engine().scenes().loadScene(kMainmenuBuildIndex);
        game.step(2);
    }
    // Loads the menu and stops just before its first frame.
    void loadMenuWithoutFirstFrame() {
        engine().scenes().loadScene(kMainmenuBuildIndex);
        game.step(1);
    }
    // Long enough for the screen slide-in (0.25 s) and the touchOn delay (0.5 s).
    void settle() { game.step(40); }
    // Past a ship's 1 s browsing slide.
    void afterSlide() { game.step(65); }
    // From the start screen into the showroom with browsing enabled.
    void openShowroom() {
        driver.click("btnPlay");
        settle();
    }
    void click(std::string_view button) {
        driver.click(button);
        settle();
    }

    _MENU& menu() { return *driver.get("MENU").getComponent<_MENU>(); }
    Animator& animator() { return *driver.get("MENU").getComponent<Animator>(); }
    GameObject& object(std::string_view name) { return driver.get(name); }
    bool shown(std::string_view name) { return driver.get(name).activeInHierarchy(); }
    bool shownSelf(std::string_view name) { return driver.get(name).activeSelf(); }
    GameObject& ship(int index) { return object("ship " + std::to_string(index)); }
    bool markerShown(int ship) { return this->ship(ship).findChild("0")->activeSelf(); }
    std::string shipState(int ship) { return session().common.getShipDictionaryData(commonfunction::shipKey(ship)); }
    std::string label(std::string_view name) { return driver.get(name).getComponent<Label>()->text; }
    int plays(std::string_view source) { return game.audio().count(AudioCall::Play, source); }
    float timeScale() { return engine().time().timeScale(); }
    double now() { return engine().time().time(); }
    int countLines(const std::string& line) const {
        int n = 0;
        for (const auto& l : log.lines()) n += l == line ? 1 : 0;
        return n;
    }
};

}  // namespace test
}  // namespace cf::game
