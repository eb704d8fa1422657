// The Gameplay scene as built: every reference the run's components use is set,
// the arrays have their sizes, only the chosen track is live, and the opening and
// the interface are arranged the way the run needs them.
#include <cmath>
#include <utility>
#include <vector>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "scene_fixture.h"
#include "scenes/gameplay_tuning.h"

namespace cf::game::test {
namespace {

// Each test launches a run through the fixture, whose two frames switch the scene in and run its
// first-frame hooks, and then inspects the live objects. The session is the way in: objplayer
// leads to the ship's script and gm to the level list. One test walks a table of launches,
// reinstalling the game before each, and the others look at the ship's body, the camera, the
// cleared panel's buttons and the canvas order. Physics, speeds and the camera's offset are
// compared with the tuning constants, so a retuned value needs no change here.
struct LaunchCase {
    int level;
    int ship;
    int colour;
    _MENU::ShipColor pair;
};

// Levels 1, 17 and 30, each colour once; the ship varies too.
const LaunchCase kLaunches[] = {
    {1, 0, 0, _MENU::ShipColor::RedOrange},    {17, 5, 1, _MENU::ShipColor::RedOrange},
    {30, 12, 2, _MENU::ShipColor::BlueGreen},  {17, 7, 3, _MENU::ShipColor::BlueGreen},
    {1, 3, 4, _MENU::ShipColor::BlackPurpule}, {30, 9, 5, _MENU::ShipColor::BlackPurpule},
};

// Callers must name T, because a braced list gives the compiler nothing to deduce it from. The
// pairs point at the fields themselves, and the check does not stop at a failure, so one run names
// every unset reference in the list.
template <class T>
void expectAllSet(const std::vector<std::pair<const char*, const Ref<T>*>>& refs) {
    for (const auto& [name, ref] : refs) EXPECT_TRUE(ref->isSet()) << name;
}

TEST_F(SceneTest, EveryReferenceIsSetAndOnlyTheChosenTrackIsLive) {
    for (const LaunchCase& c : kLaunches) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", colour " + std::to_string(c.colour));
        // A fresh session for each launch keeps the ship, colour and level of the previous row
        // from satisfying these checks.
        installGame(engine().runtime());
        startRun(c.level, c.ship, c.colour);
        EXPECT_EQ(session().shipcolor, c.pair);

        // A failed ASSERT leaves the whole test, so the remaining launches are not tried; it is
        // used where the lines after it would dereference null or index past an end.
        ASSERT_TRUE(session().objplayer);
        playerscript& s = ship();
        expectAllSet<GameObject>({{"player", &s.player},
                                  {"btnjump", &s.btnjump},
                                  {"btncolor", &s.btncolor},
                                  {"paneltutorial", &s.paneltutorial},
                                  {"panelinstruction", &s.panelinstruction},
                                  {"trialthankyoupanel", &s.trialthankyoupanel},
                                  {"GAME", &s.GAME},
                                  {"FINISH", &s.FINISH},
                                  {"shipselected", &s.shipselected},
                                  {"flame", &s.flame},
                                  {"bigflame", &s.bigflame},
                                  {"explosion", &s.explosion},
                                  {"explosionpos", &s.explosionpos},
                                  {"whiteflame", &s.whiteflame}});
        expectAllSet<Label>({{"cdgo", &s.cdgo}, {"Scoretext", &s.Scoretext}});
        expectAllSet<Animation>({{"maincameraanim", &s.maincameraanim}});
        expectAllSet<AudioSource>({{"clicksound", &s.clicksound},
                                   {"enginesound", &s.enginesound},
                                   {"finishsound", &s.finishsound},
                                   {"failsound", &s.failsound},
                                   {"explosionsound", &s.explosionsound},
                                   {"firesound", &s.firesound}});
        EXPECT_EQ(s.rb, s.gameObject().getComponent<RigidBody>());
        ASSERT_EQ(s.spaceship.size(), 13u);
        for (std::size_t i = 0; i < s.spaceship.size(); ++i) {
            ASSERT_TRUE(s.spaceship[i].isSet()) << "ship model " << i;
            // Exactly one model may be on: for ship 5, index 5 is active and the other twelve are
            // not.
            EXPECT_EQ(s.spaceship[i]->activeSelf(), static_cast<int>(i) == c.ship) << "ship model " << i;
            EXPECT_NE(s.spaceship[i]->getComponent<MeshRenderer>(), nullptr);
        }
        EXPECT_EQ(s.shipselected.get(), s.spaceship[static_cast<std::size_t>(c.ship)].get());
        ASSERT_EQ(s.clrmaterial.size(), 6u);
        ASSERT_EQ(s.groundmaterial.size(), 6u);
        EXPECT_EQ(s.particlecolor.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(s.clrmaterial[i] && s.groundmaterial[i]) << "slot " << i;

        auto* camera = object("Main Camera").getComponent<followplayer>();
        ASSERT_NE(camera, nullptr);
        expectAllSet<GameObject>({{"camera player", &camera->player}});
        expectAllSet<Label>({{"cdown", &camera->cdown}});
        expectAllSet<Image>({{"imgFade", &camera->imgFade}});
        // The camera must follow the very object that carries the script and the body, so the
        // addresses are compared.
        EXPECT_EQ(camera->player.get(), &s.gameObject());

        ASSERT_TRUE(session().gm);
        GameManger& gm = *session().gm;
        expectAllSet<GameObject>({{"btnpause", &gm.btnpause},
                                  {"gobtngameplay", &gm.gobtngameplay},
                                  {"gopausemenu", &gm.gopausemenu},
                                  {"golevelcleared", &gm.golevelcleared}});
        expectAllSet<Label>({{"leveltext", &gm.leveltext}, {"nextevelnumber", &gm.nextevelnumber}});
        expectAllSet<AudioSource>({{"soundclick", &gm.soundclick}, {"soundfinish", &gm.soundfinish}});
        ASSERT_EQ(gm.levels.size(), 30u);
        for (std::size_t i = 0; i < gm.levels.size(); ++i) {
            ASSERT_TRUE(gm.levels[i].isSet()) << "level " << i + 1;
            // Levels count from 1 and the array from 0: level 17 is index 16 and must be named
            // "level17".
            EXPECT_EQ(gm.levels[i]->name(), "level" + std::to_string(i + 1));
            // Unlike activeSelf, this also counts the parents, so a chosen track under a
            // switched-off parent would fail.
            EXPECT_EQ(gm.levels[i]->activeInHierarchy(), static_cast<int>(i) == c.level - 1) << "level " << i + 1;
        }
        EXPECT_EQ(gm.leveltext->text, "LEVEL " + std::to_string(c.level));
    }
}

TEST_F(SceneTest, ShipBodyColliderAndScriptShareOneObjectUnderWorldGravity) {
    startRun(2);
    GameObject& body = ship().gameObject();
    EXPECT_EQ(body.name(), "Ship");
    const auto* rb = body.getComponent<RigidBody>();
    const auto* box = body.getComponent<BoxCollider>();
    ASSERT_TRUE(rb && box);
    EXPECT_EQ(rb->mass, tuning::kShipMass);
    EXPECT_TRUE(rb->useGravity);
    // The flags are per axis and all of them must be set, or a collision could tip the ship over.
    EXPECT_TRUE(glm::all(rb->freezeRotation));
    EXPECT_EQ(box->size, tuning::kShipCollider);
    EXPECT_EQ(engine().physics().gravity(), Vec3(0.0f, -tuning::kGravity, 0.0f));
    EXPECT_EQ(ship().MoveSpeed, tuning::kMoveSpeed);
    EXPECT_EQ(ship().upspeed, tuning::kUpspeed);
    EXPECT_EQ(ship().downspeed, tuning::kDownspeed);
    // What the crash and the fall switch off must not take the explosion or the sounds with them.
    for (const char* name : {"Explosion", "clicksound", "enginesound", "failsound", "explosionsound"}) {
        // The walk starts at the object itself and climbs to the root, so the body is caught at
        // any depth above it.
        for (const GameObject* o = &object(name); o; o = o->parent()) EXPECT_NE(o, &body) << name;
    }
    // The explosion appears where the ship is.
    game.step(5);
    const Vec3 offset = ship().explosion->transform().position() - body.transform().position();
    EXPECT_LT(glm::length(offset), 1e-4f);
}

TEST_F(SceneTest, CameraNeverJumpsWhileTheSceneShowsAndEndsOnTheChasePose) {
    // Level 1 would hold the count until its two panels are answered; here the count runs down by
    // itself.
    startRun(3);
    GameObject& camera = object("Main Camera");
    const auto* fade = object("imgFade").getComponent<Image>();
    EXPECT_EQ(fade->fadeAlpha(), 1.0f) << "the run opens from black";
    Vec3 last = camera.transform().position();
    float largestVisibleStep = 0.0f;
    int visibleFrames = 0;
    int liveFrames = 0;
    // The loop ends after 60 live frames, or after 600 frames in all if the run never gets that
    // far.
    for (int frame = 0; frame < 600 && liveFrames < 60; ++frame) {
        game.step();
        const Vec3 now = camera.transform().position();
        // Moves under an almost black screen are not counted, since a jump there cannot be seen.
        if (fade->fadeAlpha() < 0.99f) {
            largestVisibleStep = std::max(largestVisibleStep, glm::length(now - last));
            ++visibleFrames;
        }
        // Updated on dark frames too, so the first visible step is measured from the frame just
        // before it and not from an old pose.
        last = now;
        if (session().countdown == 0.0f) ++liveFrames;
    }
    ASSERT_EQ(liveFrames, 60) << "the run never went live";
    // Without enough visible frames the largest step could stay at 0 and the limit below would
    // pass without testing anything.
    EXPECT_GT(visibleFrames, 100);
    // The live ship flies 0.25 m a frame and the camera keeps up with it.
    EXPECT_LT(largestVisibleStep, 0.4f);
    // Measured after the 60 live frames, when the camera must sit at the tuned offset from the
    // ship to within a millimetre.
    const Vec3 behind = camera.transform().position() - ship().transform().position();
    EXPECT_LT(glm::length(behind - tuning::kCameraOffset), 1e-3f);
    // It looks forward and down, at the track ahead of the ship.
    const Vec3 view = camera.transform().forward();
    EXPECT_GT(view.z, 0.8f);
    EXPECT_LT(view.y, -0.1f);
}

TEST_F(SceneTest, LastLevelHasNoNextButtonAndTheOthersDo) {
    for (const int level : {29, 30}) {
        SCOPED_TRACE(level);
        installGame(engine().runtime());
        startRun(level);
        // One line checks both ways: level 29 must have the button and level 30 must not.
        EXPECT_EQ(scene().find("btnNext") != nullptr, level < 30);
        // Retry and Menu stay together under one parent whether or not Next is there.
        EXPECT_EQ(scene().find("btnClearedRetry")->parent(), scene().find("btnClearedMenu")->parent());
    }
}

TEST_F(SceneTest, PanelsStartHiddenAndSitAboveTheButtonBarWithTheFadeOnTop) {
    startRun(2);
    GameObject& canvas = object("Canvas");
    const auto& children = canvas.transform().children();
    // Position among the canvas's children decides what covers what: a later child lies over an
    // earlier one, both when drawn and when pressed.
    const auto indexOf = [&](const char* name) {
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i]->gameObject().name() == name) return static_cast<int>(i);
        // ADD_FAILURE records the miss and lets the lambda return a value, which an ASSERT could
        // not do here. If the bar itself were missing, -1 would let the panel comparisons pass,
        // but the test would already have failed.
        ADD_FAILURE() << name << " is not on the canvas";
        return -1;
    };
    const int bar = indexOf("gobtngameplay");
    for (const char* panel :
         {"panelinstruction", "paneltutorial", "gopausemenu", "GAME", "FINISH", "trialthankyoupanel"}) {
        EXPECT_GT(indexOf(panel), bar) << panel;
        EXPECT_FALSE(object(panel).activeSelf()) << panel;
        // A shown panel stops presses reaching the bar below it.
        const auto* backdrop = object(panel).getComponent<Image>();
        ASSERT_NE(backdrop, nullptr) << panel;
        EXPECT_TRUE(backdrop->raycastTarget) << panel;
    }
    // Last child means on top, so the fade darkens the panels as well as the bar.
    EXPECT_EQ(children.back()->gameObject().name(), "imgFade");
    // Being on top, the fade would take the presses meant for the widgets under it if it were a
    // raycast target.
    EXPECT_FALSE(object("imgFade").getComponent<Image>()->raycastTarget);
    EXPECT_FALSE(object("btnpause").activeSelf());
    EXPECT_TRUE(object("btnjump").activeInHierarchy());
    EXPECT_TRUE(object("btncolor").activeInHierarchy());
    EXPECT_EQ(object("Scoretext").getComponent<Label>()->text, "0");

    // A panel shown over the bar takes the press meant for the bar's button.
    object("GAME").setActive(true);
    // The jump button was found active above, so the throw comes from the panel covering it and
    // not from a hidden button.
    EXPECT_THROW(driver.pressButton("btnjump"), cf::test::DriverError);
}

}  // namespace
}  // namespace cf::game::test
