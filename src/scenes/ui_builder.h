#pragma once
// The scene builders' widget kit: rectangles placed on the reference canvas,
// labels, buttons with a caption, panels with a card, and sound sources. Both
// scenes build their interface from these, in the shared look of gameplay_look.h.
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/gameplay_look.h"

namespace cf::game::ui {

using look::Placement;

std::shared_ptr<RectTransform> place(GameObject& object, const Placement& p);
std::shared_ptr<RectTransform> stretch(GameObject& object);  // covers the parent's whole rectangle
GameObject& addGroup(Scene& scene, std::string name, GameObject& parent);  // a stretched empty object

std::shared_ptr<Label> addLabel(Scene& scene, std::string name, GameObject& parent, const Placement& p,
                                std::string text, float fontSize, Color colour = look::kTextColour);
// A button object: its rectangle, a rounded coloured image, the Button, and a child
// label "<name> text".
std::shared_ptr<Button> addButton(Scene& scene, const std::string& name, GameObject& parent, const Placement& p,
                                  const std::string& text, float fontSize, Color colour = look::kButtonColour);

struct Panel {
    GameObject& root;  // the full-screen backdrop; its image stops presses reaching what lies below
    GameObject& card;
};
Panel addPanel(Scene& scene, const char* name, GameObject& parent, const char* title);
std::shared_ptr<Label> addPanelBody(Scene& scene, const Panel& panel, std::string name, std::string text);

std::shared_ptr<AudioSource> addSound(Scene& scene, const char* name, GameObject& parent, const char* clip, bool loop);

}  // namespace cf::game::ui
