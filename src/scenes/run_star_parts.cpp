/*
 * Puts a RunStars component on the ship and gives it the star objects of the levels, the cleared
 * panel, the chime and the HUD icons. trackStars gathers one track's stars by name, in the form
 * addRunStars takes for each level.
 */
#include "scenes/run_star_parts.h"

#include <string>

#include "content/level_data.h"
#include "gameplay/RunStars.h"
#include "scenes/gameplay_look.h"
#include "scenes/ui_builder.h"

namespace cf::game {

namespace {

constexpr look::Placement kFirstIcon{{0.0f, 1.0f}, {0.0f, 1.0f}, {26.0f, -80.0f}, {40.0f, 40.0f}};
constexpr float kIconStep = 46.0f;
constexpr Color kTakenStar{1.0f, 0.82f, 0.22f, 1.0f};
constexpr Color kOpenStar{0.55f, 0.58f, 0.68f, 0.45f};

}  // namespace

std::vector<Ref<GameObject>> trackStars(GameObject& track) {
    std::vector<Ref<GameObject>> stars;
    // Names count from 1. A missing star is skipped, not kept as a gap: without "star 2", "star 3"
    // lands at index 1.
    for (std::size_t i = 1; i <= kStarsPerLevel; ++i)
        if (GameObject* star = track.findChild("star " + std::to_string(i))) stars.push_back(star->shared());
    return stars;
}

std::shared_ptr<RunStars> addRunStars(Scene& scene, GameObject& ship, GameObject& canvas, GameObject& sounds,
                                      std::vector<std::vector<Ref<GameObject>>> starsByLevel,
                                      Ref<GameObject> clearedPanel) {
    auto stars = ship.addComponent<RunStars>();
    stars->starsByLevel = std::move(starsByLevel);
    stars->clearedPanel = std::move(clearedPanel);
    auto chime = ui::addSound(scene, "starsound", sounds, "star", false);
    chime->setVolume(look::kStarChimeVolume);
    stars->starsound = chime;
    stars->takenColour = kTakenStar;
    stars->openColour = kOpenStar;
    for (std::size_t i = 0; i < kStarsPerLevel; ++i) {
        GameObject& icon = scene.createObject("star icon " + std::to_string(i), &canvas);
        look::Placement at = kFirstIcon;
        // The icons stand at x = 26, 72 and 118; being 40 wide, they are 6 apart.
        at.position.x += kIconStep * static_cast<float>(i);
        ui::place(icon, at);
        auto image = icon.addComponent<Image>();
        image->shape = Image::Shape::Star;
        // Icons start in the open colour, as no star is taken yet.
        image->color = kOpenStar;
        image->raycastTarget = false;
        stars->icons.push_back(image);
    }
    return stars;
}

}  // namespace cf::game
