// The cause line, the fall's drop, the clear's stars and points.
#include "gameplay/RunEndShow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/GameManger.h"
#include "platform/game_time.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/runtime.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

// A missing object and an object without a RectTransform both give null, so callers need one test.
RectTransform* rectOf(const Ref<GameObject>& object) {
    GameObject* o = object.get();
    return o ? o->getComponent<RectTransform>() : nullptr;
}

// A star's own path: where it starts across the top, its speed and its sway.
float starUnit(std::size_t i, unsigned salt) {
    // Scrambles the star's index with the salt and keeps a value from 0 to 0.999 in steps of
    // 0.001. The same pair gives the same number each frame, so no star needs stored state. Star 0
    // with salt 1 gives 40503 >> 8 = 158, so 0.158.
    const auto h = static_cast<unsigned>(i * 2654435761u) ^ (salt * 40503u);
    return static_cast<float>((h >> 8) % 1000u) / 1000.0f;
}

}  // namespace

void RunEndShow::onFrame() {
    const RunEndCause why = ship->endCause;
    // Both start as None, so the labels stay untouched until the run records an end, and are then
    // written once per change.
    if (why != shownCause_) {
        shownCause_ = why;
        if (Label* c = cause.get()) c->text = std::string(endCauseTitle(why));
        if (Label* h = hint.get())
            h->text = endHint(endSituation(why, ship->journalAtEnd), ship->journalAtEnd, runtime().controls());
    }
    // The run stops game time at its end, and a scaled step would be 0 and freeze both shows.
    const float dt = runtime().time().unscaledDeltaTime();

    // The start and the first showFall happen in the same call, so the panel is moved below the
    // screen in the frame that finds it open.
    if (why == RunEndCause::Fell && isShown(gameOverPanel) && !fallStarted_) startFall();
    if (fallStarted_) {
        fallTime_ += dt;
        showFall(fallTime_);
    }
    if (isShown(clearedPanel)) {
        if (!clearStarted_) {
            clearStarted_ = true;
            for (const auto& star : stars) star->gameObject().setActive(true);
        }
        clearTime_ += dt;
        showClear(clearTime_);
    }
}

void RunEndShow::startFall() {
    // Set before the early return: without a model or a copy to show, the clock still runs and the
    // panel still slides up.
    fallStarted_ = true;
    const GameObject* model = ship->shipselected.get();
    GameObject* copy = fallingShip.get();
    if (!model || !copy) return;
    const auto* from = model->getComponent<MeshRenderer>();
    auto* to = copy->getComponent<MeshRenderer>();
    to->mesh = from->mesh;
    to->setMaterial(from->sharedMaterial());
    fallFrom_ = model->transform().position();
    const auto* body = ship->gameObject().getComponent<RigidBody>();
    fallVelocity_ = body ? body->velocity() : Vec3{0.0f};
    copy->transform().setPosition(fallFrom_);
    copy->setActive(true);
}

void RunEndShow::showFall(float t) {
    if (GameObject* copy = fallingShip.get()) {
        // Capped at kFallSeconds. With a gravity of 10 the copy has dropped 0.5 * 10 * 0.81 = 4.05
        // m by then, on top of its starting velocity.
        const float flight = std::min(t, kFallSeconds);
        copy->transform().setPosition(fallFrom_ + fallVelocity_ * flight +
                                      Vec3{0.0f, -0.5f * gravity * flight * flight, 0.0f});
        copy->transform().setLocalEulerAngles({70.0f * flight, 0.0f, 160.0f * flight});  // nose down, rolling
        if (t > kFallSeconds) copy->setActive(false);
    }
    if (RectTransform* panel = rectOf(gameOverPanel)) {
        const float rise = std::clamp((t - kFallSeconds) / kSlideSeconds, 0.0f, 1.0f);
        // Fast at first, slowing into place. At t = 1.025 rise is 0.5 and eased 0.75, so the panel
        // stands at -225, a quarter of the way left.
        const float eased = 1.0f - (1.0f - rise) * (1.0f - rise);
        panel->anchoredPosition.y = kPanelBelow * (1.0f - eased);
    }
}

void RunEndShow::showClear(float t) {
    if (Label* p = points.get()) {
        const float share = std::min(t / kCountSeconds, 1.0f);
        // Slows towards the total: halfway through the time eased is 0.875, so 200 points already
        // read 175. The share stops at 1, which leaves the exact total standing.
        const float eased = 1.0f - (1.0f - share) * (1.0f - share) * (1.0f - share);
        const auto shownPoints =
            static_cast<long>(std::lround(eased * static_cast<float>(session(*this).calculationfactor)));
        p->text = "+" + std::to_string(shownPoints) + " POINTS";
    }
    // Stars fall from above the top edge across the whole screen, swaying, and
    // start again from the top: the celebration lasts as long as the panel.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        RectTransform* star = stars[i].get();
        if (!star) continue;
        const float speed = 180.0f + 220.0f * starUnit(i, 1);
        const float height = 820.0f;
        // fmod wraps the fall, so y runs from 400 down to just above -420 and jumps back up. Star
        // 0 falls at about 215 units a second and starts about 259 into its path, at y = 141.
        const float y = 400.0f - std::fmod(speed * t + height * starUnit(i, 2), height);
        const float x = -620.0f + 1240.0f * starUnit(i, 3) + 30.0f * std::sin(2.5f * t + 6.0f * starUnit(i, 4));
        star->anchoredPosition = {x, y};
    }
}

}  // namespace cf::game
