/*
 * Builds the menu's star display and its practice switch. The objects are created and styled here,
 * then handed by reference to a StarTally and a PracticeToggle. Tile stars and medals start
 * inactive and the totals start as empty text, so nothing is counted or shown at this point.
 * addPracticeToggle looks up the click sound by name, so "auClick" has to be in the scene before
 * the call, or the switch is left without one.
 */
#include "scenes/menu_star_parts.h"

#include <string>

#include "content/level_data.h"
#include "menu/PracticeToggle.h"
#include "menu/StarTally.h"
#include "scenes/menu_look.h"
#include "scenes/ui_builder.h"

namespace cf::game {

namespace {

using look::Placement;

constexpr Color kTileTakenStar{1.0f, 0.82f, 0.22f, 1.0f};
constexpr Color kTileOpenStar{0.42f, 0.46f, 0.6f, 0.7f};
constexpr Color kSilver{0.78f, 0.82f, 0.9f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.18f, 1.0f};
constexpr Color kTotalColour{1.0f, 0.86f, 0.4f, 1.0f};
constexpr Vec2 kTileStarSize{22.0f, 22.0f};
constexpr float kTileStarStep = 26.0f;
constexpr float kTileStarsY = 38.0f;  // above the tile's foot, where the best share stands
constexpr Placement kMedal{{0.0f, 1.0f}, {0.5f, 0.5f}, {20.0f, -20.0f}, {26.0f, 26.0f}};
constexpr Placement kStartTotal{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 53.0f}, {600.0f, 32.0f}};
constexpr Placement kShowroomTotal{{1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -86.0f}, {360.0f, 36.0f}};
constexpr float kTotalFont = 24.0f;

std::shared_ptr<Image> addIcon(Scene& scene, const std::string& name, GameObject& parent, const Placement& at,
                               Image::Shape shape) {
    GameObject& object = scene.createObject(name, &parent);
    ui::place(object, at);
    auto image = object.addComponent<Image>();
    image->shape = shape;
    // The icons lie over the tiles, so they must not catch the pointer: a press on a star has to
    // reach the tile under it.
    image->raycastTarget = false;
    return image;
}

}  // namespace

void addStarTally(Scene& scene, const std::vector<Ref<GameObject>>& levelButtons, GameObject& startScreen,
                  GameObject& showroom) {
    auto tally = scene.createObject("StarTally").addComponent<StarTally>();
    tally->starsPerLevel = static_cast<int>(kStarsPerLevel);
    tally->takenColour = kTileTakenStar;
    tally->openColour = kTileOpenStar;
    tally->silver = kSilver;
    tally->gold = kGold;
    for (const Ref<GameObject>& button : levelButtons) {
        std::vector<Ref<Image>> icons;
        GameObject* tile = button.get();
        if (tile) {
            GameObject& row = ui::addGroup(scene, "tile stars", *tile);
            for (std::size_t i = 0; i < kStarsPerLevel; ++i) {
                // Centres the row on the tile: with a step of 26 the three stars stand at x = -26,
                // 0 and 26, and their width of 22 leaves gaps of 4. The 1.0 is the middle index of
                // three, so it has to change along with kStarsPerLevel.
                const float x = (static_cast<float>(i) - 1.0f) * kTileStarStep;
                auto icon = addIcon(scene, "tile star " + std::to_string(i + 1), row,
                                    {{0.5f, 0.0f}, {0.5f, 0.0f}, {x, kTileStarsY}, kTileStarSize}, Image::Shape::Star);
                icon->gameObject().setActive(false);
                icons.push_back(icon);
            }
            auto medal = addIcon(scene, "medal", *tile, kMedal, Image::Shape::Circle);
            medal->outlineWidth = 3.0f;
            medal->outlineColor = {1.0f, 1.0f, 1.0f, 0.9f};
            medal->gameObject().setActive(false);
            tally->medals.push_back(medal);
        } else {
            // An empty reference still gets an empty medal here and an empty icon list below. Both
            // lists thus keep level L at index L - 1; skipping the entry would shift the later
            // levels down by one.
            tally->medals.emplace_back();
        }
        tally->tileStars.push_back(std::move(icons));
    }
    tally->totals.push_back(ui::addLabel(scene, "starstotal", startScreen, kStartTotal, "", kTotalFont, kTotalColour));
    auto showroomTotal =
        ui::addLabel(scene, "starstotalshipsel", showroom, kShowroomTotal, "", kTotalFont, kTotalColour);
    // The label hangs from the right edge, so right alignment keeps the end of the text at the
    // same margin however long the total grows.
    showroomTotal->align = Label::Align::Right;
    tally->totals.push_back(showroomTotal);
}

void addPracticeToggle(Scene& scene, GameObject& grid) {
    constexpr Placement kSwitch{{1.0f, 0.0f}, {1.0f, 0.0f}, {-40.0f, 40.0f}, {280.0f, 80.0f}};
    auto button = ui::addButton(scene, "btnpractice", grid, kSwitch, "PRACTICE: OFF", look::kButtonFont);
    auto toggle = button->gameObject().addComponent<PracticeToggle>();
    button->onClick.bind(toggle, "togglepractice");
    if (GameObject* text = scene.find("btnpractice text")) toggle->caption = text->getComponentShared<Label>();
    toggle->face = button->gameObject().getComponentShared<Image>();
    // The off colour is whatever ui::addButton painted, read before the toggle can recolour the
    // face, so the switch matches the other buttons without repeating their colour here.
    if (toggle->face) toggle->offColour = toggle->face->color;
    toggle->onColour = {0.1f, 0.5f, 0.62f, 1.0f};
    if (GameObject* click = scene.find("auClick")) toggle->click = click->getComponentShared<AudioSource>();
}

}  // namespace cf::game
