// The ship showroom: browsing the 13 ships, the lock badge, colour mode with its
// colour buttons and drag rotation, and the unlock of ships by points.
#include <string>

#include "menu/_MENU.h"
#include "platform/input.h"
#include "platform/kv_store.h"
#include "platform/runtime.h"
#include "platform/tweens.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

constexpr float kBrowseSeconds = 1.0f;  // a ship's slide out or in
constexpr float kLeftX = -100.0f;       // where a ship goes when the next one comes in
constexpr float kRightX = 100.0f;       // where it goes when the previous one comes in

// Slides a ship along x to `x`, keeping its current world y and z.
void slideTo(Tweens& tweens, GameObject& ship, float x) {
    const Vec3 at = ship.transform().position();
    tweens.moveTo(ship, {x, at.y, at.z}, kBrowseSeconds);
}

}  // namespace

void _MENU::ButtonClick_Next1() {
    sounds().PlayAudioSwipe();
    if (indexShips > 11) return;
    Tweens& tweens = runtime().tweens();
    slideTo(tweens, *Ships[static_cast<std::size_t>(indexShips)], kLeftX);
    ++indexShips;
    slideTo(tweens, *Ships[static_cast<std::size_t>(indexShips)], 0.0f);
    lockDisplay();
}

void _MENU::ButtonClick_Previous1() {
    if (indexShips < 1) return;
    sounds().PlayAudioSwipe();
    Tweens& tweens = runtime().tweens();
    slideTo(tweens, *Ships[static_cast<std::size_t>(indexShips)], kRightX);
    --indexShips;
    slideTo(tweens, *Ships[static_cast<std::size_t>(indexShips)], 0.0f);
    lockDisplay();
}

void _MENU::lockDisplay() {
    const std::string state = session(*this).common.getShipDictionaryData(commonfunction::shipKey(indexShips));
    if (state == "no") {
        shiplock->setActive(false);
        buttonchangecolor->setActive(true);
    } else if (state == "yes") {
        shiplock->setActive(true);
        buttonchangecolor->setActive(false);
    }
}

void _MENU::btnshipcolorchange() {
    btnswipeleft->setActive(false);
    btnswiperight->setActive(false);
    const std::string state = session(*this).common.getShipDictionaryData(commonfunction::shipKey(indexShips));
    if (state == "no") {
        sounds().PlayAudioClick();
        titleselectship->setActive(false);
        titlechangecolor->setActive(true);
        touch = false;
        touch2 = true;
        btncolorchangeship1->setActive(true);
        btncolorchangeship2->setActive(true);
        buttonchangecolor->setActive(false);
    } else if (state == "yes") {
        touch = false;
        shippp->setActive(false);
        sharingpanel->setActive(true);
    }
}

void _MENU::shipcolorchange() {
    sounds().PlayAudioClick();
    if (indexcolor >= 1) --indexcolor;
    Ships[static_cast<std::size_t>(indexShips)]->getComponent<MeshRenderer>()->setMaterial(
        shipcolors[static_cast<std::size_t>(indexcolor)]);
}

void _MENU::shipcolorchange2() {
    sounds().PlayAudioClick();
    if (indexcolor < 5) ++indexcolor;
    Ships[static_cast<std::size_t>(indexShips)]->getComponent<MeshRenderer>()->setMaterial(
        shipcolors[static_cast<std::size_t>(indexcolor)]);
}

void _MENU::dragobject() {
    Transform& ship = Ships[static_cast<std::size_t>(indexShips)]->transform();
    for (const Touch& t : runtime().input().touches()) {
        if (t.phase != TouchPhase::Moved) continue;
        ship.rotateWorld({t.deltaPosition.y * rotationRate, -t.deltaPosition.x * rotationRate, 0.0f});
    }
}

void _MENU::idleposition() {
    Ships[static_cast<std::size_t>(indexShips)]->transform().setRotation(shipposition->transform().rotation());
}

void _MENU::buttonshiplock() {
    if (indexShips == 0 || indexShips == 1) {
        shippp->setActive(false);
        sharingpanel->setActive(true);
        return;
    }
    shippp->setActive(false);
    rewardforunlockpanel->setActive(true);
    if (rewardforunlockpanel->activeInHierarchy()) touch = false;
}

void _MENU::scoreshipunlock() {
    if (session(*this).rewarded) {
        const std::string state = session(*this).common.getShipDictionaryData(commonfunction::shipKey(1));
        if (state == "yes" || state == "no") unlockShip(1);
    }
    for (int ship = 2; ship < commonfunction::totalships; ++ship) {
        if (totalscore < kShipUnlockPoints[static_cast<std::size_t>(ship)]) return;
        unlockShip(ship);
    }
}

// Each ship wears its padlock exactly while it reads locked, whatever the scene
// started with: a ship opened by a share in an earlier session, or locked again by a reset.
void _MENU::showPadlocks() {
    for (int ship = 0; ship < commonfunction::totalships; ++ship) {
        const std::string state = session(*this).common.getShipDictionaryData(commonfunction::shipKey(ship));
        Ships[static_cast<std::size_t>(ship)]->findChild("0")->setActive(state == "yes");
    }
}

void _MENU::unlockShip(int ship) {
    session(*this).common.changeShipDictionary(commonfunction::shipKey(ship), "no");
    Ships[static_cast<std::size_t>(ship)]->findChild("0")->setActive(false);
    runtime().store().flush();
}

}  // namespace cf::game
