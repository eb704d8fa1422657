#pragma once
// The scene builders' widget kit: rectangles placed on the reference canvas,
// labels, buttons with a caption, panels with a card and a row of buttons, and
// sound sources. Both scenes build their interface from these, in the shared look
// of gameplay_look.h and ui_style.h.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/gameplay_look.h"
#include "scenes/ui_style.h"

namespace cf::game::ui {

using look::Placement;

std::shared_ptr<RectTransform> place(GameObject& object, const Placement& p);
std::shared_ptr<RectTransform> stretch(GameObject& object);                // covers the parent's whole rectangle
GameObject& addGroup(Scene& scene, std::string name, GameObject& parent);  // a stretched empty object

std::shared_ptr<Label> addLabel(Scene& scene, std::string name, GameObject& parent, const Placement& p,
                                std::string text, float fontSize, Color colour = look::kTextColour);
// A button object: its rectangle, a rounded image in the role's style, the Button,
// and a child label "<name> text".
std::shared_ptr<Button> addButton(Scene& scene, const std::string& name, GameObject& parent, const Placement& p,
                                  const std::string& text, float fontSize,
                                  look::ButtonRole role = look::ButtonRole::Normal);
// The same in a colour of its own (the run's jump and colour buttons), with an edge
// a little lighter than the fill.
std::shared_ptr<Button> addButton(Scene& scene, const std::string& name, GameObject& parent, const Placement& p,
                                  const std::string& text, float fontSize, Color colour);

struct Panel {
    GameObject& root;  // the full-screen backdrop; its image stops presses reaching what lies below
    GameObject& card;
};
Panel addPanel(Scene& scene, const char* name, GameObject& parent, const char* title);
std::shared_ptr<Label> addPanelBody(Scene& scene, const Panel& panel, std::string name, std::string text);

// One button of a panel's row. With a target, a click calls `operation` on it;
// `keys` press it from the keyboard (the panel's default takes Space and Enter).
struct PanelButton {
    const char* name;
    const char* text;
    std::shared_ptr<Component> target = nullptr;
    const char* operation = nullptr;
    look::ButtonRole role = look::ButtonRole::Normal;
    std::vector<Key> keys = {};
};
// The buttons in one row centred along the card's bottom edge, in the given order.
std::vector<std::shared_ptr<Button>> addButtonRow(Scene& scene, GameObject& card,
                                                  const std::vector<PanelButton>& buttons);
// The keys of a panel's default button, and of its way back to the menu.
inline const std::vector<Key> kDefaultKeys{Key::Space, Key::Return};
inline const std::vector<Key> kBackKeys{Key::Escape};

std::shared_ptr<AudioSource> addSound(Scene& scene, const char* name, GameObject& parent, const char* clip, bool loop);

}  // namespace cf::game::ui
