/*
 * Shows the player's settings in a panel and lets its operations edit them. Each volume step or
 * switch hands a small edit to change(), which applies it to a copy of the current settings,
 * passes that to the settings service and refreshes the labels. The screen keeps no values of its
 * own: showValues reads them from the service on opening, after a change and on each frame while
 * the panel is shown. The frame step also handles Escape, which closes a shown panel or opens a
 * hidden one where escapeOpens allows it.
 */
#include "services/SettingsScreen.h"

#include <cmath>
#include <string>

#include "platform/input.h"
#include "platform/runtime.h"

namespace cf::game {

namespace {

// Rounding comes before the cast because a cast alone cuts off the fraction: a product just under
// 70 would read 69%.
std::string percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%"; }

// Steps land on whole tenths, so ten presses always reach 0 or 100%.
float stepped(float volume, float step) { return std::round((volume + step) * 10.0f) / 10.0f; }

// This runs for each label on every frame the panel is shown, so the text is assigned only when it
// differs. An unset label is skipped.
void setText(const Ref<Label>& label, const std::string& text) {
    if (Label* target = label.get(); target && target->text != text) target->text = text;
}

}  // namespace

const OperationTable& SettingsScreen::operations() const {
    static const auto table = OperationTable::of<SettingsScreen>({
        {"opensettings", &SettingsScreen::opensettings},
        {"closesettings", &SettingsScreen::closesettings},
        {"musicdown", &SettingsScreen::musicdown},
        {"musicup", &SettingsScreen::musicup},
        {"effectsdown", &SettingsScreen::effectsdown},
        {"effectsup", &SettingsScreen::effectsup},
        {"togglefullscreen", &SettingsScreen::togglefullscreen},
        {"togglevsync", &SettingsScreen::togglevsync},
        {"togglecolourassist", &SettingsScreen::togglecolourassist},
        {"toggleghost", &SettingsScreen::toggleghost},
    });
    return table;
}

// The edit works on a copy of all settings, so fields it does not touch keep their current values.
template <class Edit>
void SettingsScreen::change(Edit edit) {
    PlayerSettingsService& service = runtime().settings();
    PlayerSettings settings = service.current();
    edit(settings);
    service.change(settings);
    if (AudioSource* sound = click.get()) sound->play();
    // The labels are read back from the service, so they show what it holds now rather than the
    // edited copy.
    showValues();
}

void SettingsScreen::opensettings() {
    // The labels are filled before the panel appears, so it does not open with old values.
    showValues();
    panel->setActive(true);
}

void SettingsScreen::closesettings() { panel->setActive(false); }

void SettingsScreen::musicdown() {
    // From 0.8 a step down gives 0.7, shown as 70%. A value between tenths is pulled onto one:
    // 0.84 becomes 0.74, then 7.4, rounded to 7, so also 0.7.
    change([](PlayerSettings& s) { s.musicVolume = stepped(s.musicVolume, -kVolumeStep); });
}
void SettingsScreen::musicup() {
    change([](PlayerSettings& s) { s.musicVolume = stepped(s.musicVolume, kVolumeStep); });
}
void SettingsScreen::effectsdown() {
    change([](PlayerSettings& s) { s.effectsVolume = stepped(s.effectsVolume, -kVolumeStep); });
}
void SettingsScreen::effectsup() {
    change([](PlayerSettings& s) { s.effectsVolume = stepped(s.effectsVolume, kVolumeStep); });
}
void SettingsScreen::togglefullscreen() {
    change([](PlayerSettings& s) { s.fullscreen = !s.fullscreen; });
}
void SettingsScreen::togglevsync() {
    change([](PlayerSettings& s) { s.vsync = !s.vsync; });
}
void SettingsScreen::togglecolourassist() {
    change([](PlayerSettings& s) { s.colourAssist = !s.colourAssist; });
}

void SettingsScreen::toggleghost() {
    change([](PlayerSettings& s) { s.ghost = !s.ghost; });
}

void SettingsScreen::showValues() {
    const PlayerSettings& s = runtime().settings().current();
    const auto onOff = [](bool on) { return on ? std::string(": ON") : std::string(": OFF"); };
    setText(musicvolume, percent(s.musicVolume));
    setText(effectsvolume, percent(s.effectsVolume));
    setText(fullscreentext, "Fullscreen" + onOff(s.fullscreen));
    setText(vsynctext, "Vsync" + onOff(s.vsync));
    setText(colourassisttext, "Colour assist" + onOff(s.colourAssist));
    setText(ghosttext, "Ghost of the best run" + onOff(s.ghost));
}

// Blockers are checked first, so one shown blocker outweighs any shown openFrom object. With
// openFrom empty, Escape never opens the screen.
bool SettingsScreen::escapeOpens() const {
    for (const Ref<GameObject>& blocker : blockers) {
        if (isShown(blocker)) return false;
    }
    for (const Ref<GameObject>& from : openFrom) {
        if (isShown(from)) return true;
    }
    return false;
}

void SettingsScreen::onFrame() {
    if (isShown(panel)) showValues();  // the fullscreen key may have changed a value
    if (!runtime().input().keyDown(Key::Escape)) return;
    // The two cases exclude each other, so one press cannot close the panel and open it again.
    // Closing does not ask the blockers.
    if (isShown(panel))
        closesettings();
    else if (escapeOpens())
        opensettings();
}

}  // namespace cf::game
