/*
 * Builds the settings card as a hidden panel and wires its controls to one SettingsScreen. The
 * screen is made first, because each button's click is bound to it by operation name. Labels that
 * show a setting start empty and are handed to the screen's fields, so this code lays out the rows
 * but writes no values into them. The caller gets the screen back and finishes its setup.
 */
#include "scenes/settings_panel.h"

#include "content/control_words.h"
#include "platform/runtime.h"
#include "scenes/gameplay_look.h"
#include "scenes/ui_builder.h"

namespace cf::game {

namespace {

using look::Placement;
using namespace ui;

// The card is taller than the other panels' to hold five rows.
constexpr Vec2 kCardSize{760.0f, 622.0f};
constexpr float kFirstRowY = 161.0f;  // row centres from the card's centre
// With controls 54 high, this pitch leaves 8 units between neighbouring rows.
constexpr float kRowPitch = 62.0f;
constexpr Vec2 kSwitchSize{420.0f, 54.0f};
constexpr Vec2 kStepSize{70.0f, 54.0f};

// Rows count downwards from 0: index 2 is centred at 161 - 62 * 2 = 37, index 5 at 161 - 62 * 5 =
// -149.
Placement row(float x, int index, Vec2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, kFirstRowY - kRowPitch * static_cast<float>(index)}, size};
}

// Finds the label by the "<name> text" child that addButton creates; the result is used unchecked,
// so that naming must stay the same in both places.
std::shared_ptr<Label> caption(const std::shared_ptr<Button>& button) {
    GameObject& object = button->gameObject();
    return object.findChild(object.name() + " text")->getComponentShared<Label>();
}

// "Music   [-]  80%  [+]"
std::shared_ptr<Label> addVolumeRow(Scene& scene, GameObject& card, int index, const char* title, const char* value,
                                    const char* down, const char* up, const std::shared_ptr<SettingsScreen>& screen,
                                    const char* downOperation, const char* upOperation) {
    addLabel(scene, std::string(value) + " caption", card, row(-200.0f, index, {220.0f, 54.0f}), title, look::kBodyFont)
        ->align = Label::Align::Left;
    addButton(scene, down, card, row(20.0f, index, kStepSize), "-", look::kButtonFont)
        ->onClick.bind(screen, downOperation);
    auto label = addLabel(scene, value, card, row(130.0f, index, {130.0f, 54.0f}), "", look::kBodyFont);
    addButton(scene, up, card, row(240.0f, index, kStepSize), "+", look::kButtonFont)
        ->onClick.bind(screen, upOperation);
    return label;
}

}  // namespace

std::shared_ptr<SettingsScreen> addSettingsPanel(Scene& scene, GameObject& canvas, Ref<AudioSource> click) {
    auto screen = scene.createObject("Settings").addComponent<SettingsScreen>();
    Panel panel = addPanel(scene, "settingspanel", canvas, "SETTINGS");
    // Replaces only the size addPanel gave the card; its anchor, pivot and position stay.
    panel.card.getComponent<RectTransform>()->sizeDelta = kCardSize;

    screen->musicvolume = addVolumeRow(scene, panel.card, 0, "Music", "musicvolume", "btnMusicDown", "btnMusicUp",
                                       screen, "musicdown", "musicup");
    screen->effectsvolume = addVolumeRow(scene, panel.card, 1, "Effects", "effectsvolume", "btnEffectsDown",
                                         "btnEffectsUp", screen, "effectsdown", "effectsup");
    const auto addSwitch = [&](const char* name, int index, const char* operation) {
        auto button = addButton(scene, name, panel.card, row(0.0f, index, kSwitchSize), "", look::kBodyFont);
        button->onClick.bind(screen, operation);
        return caption(button);
    };
    int nextRow = 2;
    screen->fullscreentext = addSwitch("btnFullscreen", nextRow++, "togglefullscreen");
    // The row number advances only when the switch is added, so without it colour assist takes row
    // 3 instead of 4 and no gap is left. vsynctext is then not set here.
    if (hasVsyncSwitch(scene.runtime().controls())) screen->vsynctext = addSwitch("btnVsync", nextRow++, "togglevsync");
    screen->colourassisttext = addSwitch("btnColourAssist", nextRow++, "togglecolourassist");
    screen->ghosttext = addSwitch("btnGhost", nextRow++, "toggleghost");
    // Anchored to the card's bottom edge, unlike the rows, which are measured from its centre.
    const Placement back{{0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, look::kPanelButtonY}, look::kPanelButtonSize};
    addButton(scene, "btnSettingsBack", panel.card, back, "Back", look::kButtonFont)
        ->onClick.bind(screen, "closesettings");

    panel.root.setActive(false);
    screen->panel = panel.root.shared();
    screen->click = click;
    return screen;
}

}  // namespace cf::game
