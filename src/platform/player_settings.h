#pragma once
// The player's own settings: sound volumes, the window, colour assist and the keys
// of the game's actions. They are kept in the settings file, apart from the
// progress store. Changes take effect at once: the engine reads the volumes and
// the window reads fullscreen and vsync every frame, the renderer reads colour
// assist every frame it draws.
#include "platform/input.h"

namespace cf {

// The physical key behind each action. The window's input turns the jump and
// colour keys into Space and C, the keys the game reads; pause, screenshot and
// fullscreen are acted on by the window.
struct KeyBindings {
    Key jump = Key::Space;
    Key colour = Key::C;
    Key pause = Key::P;
    Key screenshot = Key::F12;
    Key fullscreen = Key::F11;
    bool operator==(const KeyBindings&) const = default;
};

struct PlayerSettings {
    float musicVolume = 1.0f;    // 0..1
    float effectsVolume = 1.0f;  // 0..1
    bool fullscreen = false;
    bool vsync = true;
    // Every colour state carries a pattern of its own, and the dark pair is drawn
    // further apart in lightness, so no state needs its hue to be told apart.
    bool colourAssist = false;
    // A translucent copy of the ship flies the level's best run beside a normal run.
    bool ghost = true;
    KeyBindings keys;
    bool operator==(const PlayerSettings&) const = default;
};

class PlayerSettingsService {
public:
    virtual ~PlayerSettingsService() = default;
    const PlayerSettings& current() const { return current_; }
    // Puts `settings` in force (volumes clamped to 0..1) and keeps them.
    void change(const PlayerSettings& settings);
    // True when the last change could not be kept where settings outlast the process.
    virtual bool lostKeeping() const { return false; }

protected:
    explicit PlayerSettingsService(const PlayerSettings& initial);
    // Where the settings are kept; a failure is the backend's to report.
    virtual void keep(const PlayerSettings& settings) = 0;

private:
    PlayerSettings current_;
};

// Settings for this process only: tests, headless runs.
class MemorySettings final : public PlayerSettingsService {
public:
    explicit MemorySettings(const PlayerSettings& initial = {}) : PlayerSettingsService(initial) {}
    int keeps() const { return keeps_; }  // how many changes were kept

protected:
    void keep(const PlayerSettings&) override { ++keeps_; }

private:
    int keeps_ = 0;
};

}  // namespace cf
