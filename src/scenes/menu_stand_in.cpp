// The stand-in main menu: the controller's data and one line of text.
#include "scenes/menu_stand_in.h"

#include "menu/_MENU.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/gameplay_look.h"

namespace cf::game {

// Creates two separate root objects, one carrying a _MENU left at its default field values and one
// a canvas with a single text child, so the text shows without any link to the controller.
void buildMenuStandIn(Scene& scene) {
    scene.createObject("MENU").addComponent<_MENU>();

    GameObject& canvasObject = scene.createObject("Canvas");
    canvasObject.addComponent<Canvas>()->referenceSize = look::kCanvasSize;
    canvasObject.addComponent<RectTransform>();
    GameObject& text = scene.createObject("menu note", &canvasObject);
    auto rect = text.addComponent<RectTransform>();
    // Only the size is set, so anchors and position stay at the RectTransform's defaults.
    rect->sizeDelta = {900.0f, 120.0f};
    auto label = text.addComponent<Label>();
    label->text = "Colour Flight - the menu is coming in a later version";
    label->fontSize = look::kBodyFont;
    label->color = look::kTextColour;
}

}  // namespace cf::game
