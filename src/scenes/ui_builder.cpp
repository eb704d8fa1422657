/*
 * Makes interface objects for the scene builders, each call creating a child object, giving it a
 * rectangle and adding its components. The larger pieces are built from the smaller ones: a panel
 * is a stretched group with a card and a title label, and a button row is a series of buttons on
 * that card. Child names are derived from the parent's name, and other code looks some of them up,
 * so the suffixes are part of the contract. Clicks are bound by target and operation name.
 */
#include "scenes/ui_builder.h"

namespace cf::game::ui {

// Both anchors are the same point, so sizeDelta is the rectangle's full size, whatever the
// parent's size.
std::shared_ptr<RectTransform> place(GameObject& object, const Placement& p) {
    auto rect = object.addComponent<RectTransform>();
    rect->anchorMin = p.anchor;
    rect->anchorMax = p.anchor;
    rect->pivot = p.pivot;
    rect->anchoredPosition = p.position;
    rect->sizeDelta = p.size;
    return rect;
}

// The anchors sit at the parent's opposite corners and sizeDelta adds nothing to that span, so the
// rectangle follows the parent's size.
std::shared_ptr<RectTransform> stretch(GameObject& object) {
    auto rect = object.addComponent<RectTransform>();
    rect->anchorMin = Vec2{0.0f};
    rect->anchorMax = Vec2{1.0f};
    rect->sizeDelta = Vec2{0.0f};
    return rect;
}

GameObject& addGroup(Scene& scene, std::string name, GameObject& parent) {
    GameObject& object = scene.createObject(std::move(name), &parent);
    stretch(object);
    return object;
}

std::shared_ptr<Label> addLabel(Scene& scene, std::string name, GameObject& parent, const Placement& p,
                                std::string text, float fontSize, Color colour) {
    GameObject& object = scene.createObject(std::move(name), &parent);
    place(object, p);
    auto label = object.addComponent<Label>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = colour;
    return label;
}

namespace {

// Shared by both addButton overloads, which differ only in where the style comes from. The caption
// is a stretched child, so it needs no placement of its own when the button's size changes.
std::shared_ptr<Button> makeButton(Scene& scene, const std::string& name, GameObject& parent, const Placement& p,
                                   const std::string& text, float fontSize, const look::ButtonStyle& style) {
    GameObject& object = scene.createObject(name, &parent);
    place(object, p);
    auto image = object.addComponent<Image>();
    image->color = style.fill;
    image->shape = Image::Shape::RoundedRectangle;
    image->outlineColor = style.edge;
    image->outlineWidth = look::kButtonEdge;
    auto button = object.addComponent<Button>();
    GameObject& caption = scene.createObject(name + " text", &object);
    stretch(caption);
    auto label = caption.addComponent<Label>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = look::kTextColour;
    return button;
}

}  // namespace

std::shared_ptr<Button> addButton(Scene& scene, const std::string& name, GameObject& parent, const Placement& p,
                                  const std::string& text, float fontSize, look::ButtonRole role) {
    return makeButton(scene, name, parent, p, text, fontSize, look::buttonStyle(role));
}

std::shared_ptr<Button> addButton(Scene& scene, const std::string& name, GameObject& parent, const Placement& p,
                                  const std::string& text, float fontSize, Color colour) {
    // Each channel moves 40% of the way to white, so 0.5 becomes 0.5 * 0.6 + 0.4 = 0.7; alpha is
    // kept from the fill.
    const Color edge{glm::mix(Vec3(colour), Vec3(1.0f), 0.4f), colour.a};
    return makeButton(scene, name, parent, p, text, fontSize, look::ButtonStyle{colour, edge});
}

// The returned Panel holds references, so it must not be used after its objects are gone. The card
// is a child of the root, so switching the root off hides the whole panel.
Panel addPanel(Scene& scene, const char* name, GameObject& parent, const char* title) {
    GameObject& root = addGroup(scene, name, parent);
    root.addComponent<Image>()->color = look::kPanelDimmer;
    GameObject& card = scene.createObject(std::string(name) + " card", &root);
    place(card, look::kPanelCardPlace);
    auto image = card.addComponent<Image>();
    image->color = look::kPanelCardFill;
    image->shape = Image::Shape::RoundedRectangle;
    image->outlineColor = look::kPanelCardEdge;
    image->outlineWidth = look::kPanelCardEdgeWidth;
    addLabel(scene, std::string(name) + " title", card, look::kPanelTitle, title, look::kTitleFont,
             look::kPanelTitleColour);
    return {root, card};
}

std::vector<std::shared_ptr<Button>> addButtonRow(Scene& scene, GameObject& card,
                                                  const std::vector<PanelButton>& buttons) {
    const float count = static_cast<float>(buttons.size());
    const float step = look::kPanelButtonSize.x + look::kPanelButtonGap;
    // Centres the row on the card: three buttons start at -step and land on -step, 0 and step; a
    // single one lands on 0. With no buttons the loop does not run and the result is empty.
    float x = -0.5f * (count - 1.0f) * step;
    std::vector<std::shared_ptr<Button>> made;
    for (const PanelButton& b : buttons) {
        const Placement p{{0.5f, 0.0f}, {0.5f, 0.5f}, {x, look::kPanelButtonY}, look::kPanelButtonSize};
        auto button = addButton(scene, b.name, card, p, b.text, look::kButtonFont, b.role);
        // Binding needs both target and operation; a button lacking either is still made, and the
        // caller can bind it through the returned list, which keeps the order given.
        if (b.target && b.operation) button->onClick.bind(b.target, b.operation);
        button->keys = b.keys;
        made.push_back(std::move(button));
        x += step;
    }
    return made;
}

std::shared_ptr<Label> addPanelBody(Scene& scene, const Panel& panel, std::string name, std::string text) {
    return addLabel(scene, std::move(name), panel.card, look::kPanelBody, std::move(text), look::kBodyFont);
}

// Only sets up the source on its own child object; nothing here starts it playing.
std::shared_ptr<AudioSource> addSound(Scene& scene, const char* name, GameObject& parent, const char* clip, bool loop) {
    auto source = scene.createObject(name, &parent).addComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    return source;
}

}  // namespace cf::game::ui
