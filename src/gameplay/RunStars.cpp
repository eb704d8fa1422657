/*
 * Keeps the stars taken in this run as bits, one for each place in the level's star list. A
 * contact with a star sets its bit, hides the star and repaints the HUD icons, while the frame
 * step turns the remaining stars and waits for the cleared panel. When that shows in a normal run,
 * the bits go to the run records once, and later contacts are ignored.
 */
#include "gameplay/RunStars.h"

#include <cmath>

#include "gameplay/PracticeRun.h"
#include "platform/game_time.h"
#include "platform/run_stats.h"
#include "platform/runtime.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

bool panelShown(const Ref<GameObject>& object) {
    const GameObject* target = object.get();
    return target && target->activeInHierarchy();
}

}  // namespace

// Null when the level has no list, so callers treat it as a level without stars.
const std::vector<Ref<GameObject>>* RunStars::levelStars() const {
    const auto index = static_cast<std::size_t>(level_ - 1);
    return level_ >= 1 && index < starsByLevel.size() ? &starsByLevel[index] : nullptr;
}

void RunStars::onFirstFrame() {
    level_ = session(*this).selectlevel;
    showIcons();
}

// Icons beyond the level's star count are hidden; the rest take their colour from their bit in
// taken_.
void RunStars::showIcons() {
    const std::vector<Ref<GameObject>>* stars = levelStars();
    const std::size_t count = stars ? stars->size() : 0;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        Image* icon = icons[i].get();
        if (!icon) continue;
        icon->gameObject().setActive(i < count);
        icon->color = (taken_ >> i) & 1u ? takenColour : openColour;
    }
}

void RunStars::onFrame() {
    // The remainder keeps the angle below 360, so it does not lose precision as it grows.
    turn_ = std::fmod(turn_ + turnDegreesPerSecond * runtime().time().deltaTime(), 360.0f);
    if (const std::vector<Ref<GameObject>>* stars = levelStars())
        for (const Ref<GameObject>& star : *stars)
            if (GameObject* object = star.get(); object && object->activeSelf())
                if (GameObject* look = object->findChild("star look"))
                    look->transform().setLocalEulerAngles({0.0f, turn_, 0.0f});
    if (kept_ || session(*this).isTrialLevel || PracticeRun::practising(runtime()) || !panelShown(clearedPanel)) return;
    kept_ = true;
    runtime().runStats().clearedWithStars(level_, taken_);
}

void RunStars::onContactEnter(const Contact& contact) {
    if (!contact.other->compareTag("star") || kept_) return;
    const std::vector<Ref<GameObject>>* stars = levelStars();
    if (!stars) return;
    for (std::size_t i = 0; i < stars->size(); ++i) {
        if ((*stars)[i].get() != contact.other) continue;
        // Taking the first and third stars gives 1 + 4 = 5.
        taken_ |= 1u << i;
        contact.other->setActive(false);
        if (AudioSource* sound = starsound.get()) sound->play();
        showIcons();
        return;
    }
}

}  // namespace cf::game
