// The run's colour pair: start material, painting of the track, and switching.
#include "run_fixture.h"

namespace cf::game::test {
namespace {

struct PairCase {
    int colourIndex;  // the showroom colour the ship wore
    _MENU::ShipColor pair;
    const char* greenMaterial;  // ship material in the green state
    const char* blueMaterial;
    Color greenFlame;  // flame colour slots by the key C table
    int greenFlameSlot;
    int blueFlameSlot;
    const char* builtGreenTrack;  // what a block built green is painted
    const char* builtBlueTrack;
};

const PairCase kPairs[] = {
    {1,
     _MENU::ShipColor::RedOrange,
     "SpaceshipRed",
     "SpaceshipOrange",
     {},
     3,
     2,
     "TrackSpaceshipRed",
     "TrackSpaceshipOrange"},
    {2,
     _MENU::ShipColor::BlueGreen,
     "SpaceshipGreen",
     "SpaceshipBluea",
     {},
     1,
     0,
     "TrackSpaceshipGreen",
     "TrackSpaceshipBluea"},
    {5,
     _MENU::ShipColor::BlackPurpule,
     "SpaceshipBlack",
     "SpaceshipRPuprle",
     {},
     4,
     5,
     "TrackSpaceshipBlack",
     "TrackSpaceshipRPuprle"},
};

Color flameColour(playerscript& s) { return s.flame->getComponent<ParticleEmitter>()->startColor; }

TEST_F(RunTest, EachPairStartsGreenPaintsTheTrackAndSwitchesByButtonAndKey) {
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.greenMaterial);
        installGame(engine().runtime());
        startRun(2, 3, c.colourIndex);
        EXPECT_EQ(session().shipcolor, c.pair);
        EXPECT_EQ(modelMaterial(), c.greenMaterial);
        EXPECT_TRUE(model().compareTag("green"));
        EXPECT_EQ(flameColour(ship()), ship().particlecolor[static_cast<std::size_t>(c.greenFlameSlot)]);
        for (GameObject* piece : tagged("surface")) {
            const std::string painted = piece->getComponent<MeshRenderer>()->sharedMaterial()->name;
            EXPECT_TRUE(painted == c.builtGreenTrack || painted == c.builtBlueTrack) << painted;
        }

        // The button: material and tag flip, the flame keeps its colour, no click during the countdown.
        const auto clicksBefore = game.audio().count(AudioCall::Play, "clicksound");
        driver.click("btncolor");
        EXPECT_EQ(modelMaterial(), c.blueMaterial);
        EXPECT_TRUE(model().compareTag("blue"));
        EXPECT_TRUE(ship().isbluee);
        EXPECT_EQ(flameColour(ship()), ship().particlecolor[static_cast<std::size_t>(c.greenFlameSlot)]);
        EXPECT_EQ(game.audio().count(AudioCall::Play, "clicksound"), clicksBefore);

        // The key C: back to green, and the flame follows.
        driver.keyTap(Key::C);
        EXPECT_EQ(modelMaterial(), c.greenMaterial);
        EXPECT_FALSE(ship().isbluee);
        EXPECT_EQ(flameColour(ship()), ship().particlecolor[static_cast<std::size_t>(c.greenFlameSlot)]);
        driver.keyTap(Key::C);
        EXPECT_EQ(flameColour(ship()), ship().particlecolor[static_cast<std::size_t>(c.blueFlameSlot)]);
    }
}

TEST_F(RunTest, ColourButtonClicksOnceLiveAndKeyLogsOnlyItsThreeSwitches) {
    startRun(2, 0, 3);  // blue/green
    untilLive();
    driver.click("btncolor");
    EXPECT_EQ(game.audio().count(AudioCall::Play, "clicksound"), 1);
    log.clear();
    driver.keyTap(Key::C);  // blue -> green: logged
    driver.keyTap(Key::C);  // green -> blue: silent for this pair
    EXPECT_EQ(countLines("clrmaterial is clicked"), 1);
}

TEST_F(RunTest, TagAndStateThatDisagreeBlockEverySwitch) {
    startRun(2);
    model().setTag("blue");  // isbluee is still false
    const std::string before = modelMaterial();
    driver.click("btncolor");
    driver.keyTap(Key::C);
    EXPECT_EQ(modelMaterial(), before);
    EXPECT_FALSE(ship().isbluee);
}

TEST_F(RunTest, WithoutAPairNothingIsPaintedAndNothingSwitches) {
    prepareRun(session(), {2, 0, 0});
    session().shipcolor = static_cast<_MENU::ShipColor>(7);
    engine().scenes().loadScene(1);
    game.step(2);
    EXPECT_EQ(modelMaterial(), ship().clrmaterial[0]->name);  // the menu's colour stays
    EXPECT_TRUE(ship().bigflame->activeSelf());
    EXPECT_FALSE(ship().whiteflame->activeSelf());
    for (GameObject* piece : tagged("surface"))
        EXPECT_EQ(piece->getComponent<MeshRenderer>()->sharedMaterial()->name.find("Track"), std::string::npos);
    driver.keyTap(Key::C);
    EXPECT_TRUE(model().compareTag("green"));
}

TEST_F(RunTest, AMaterialNamingBothColoursTakesTheFirstRule) {
    struct Case {
        int colourIndex;
        const char* expected;
    };
    for (const Case& c :
         {Case{0, "TrackSpaceshipOrange"}, Case{3, "TrackSpaceshipGreen"}, Case{4, "TrackSpaceshipRPuprle"}}) {
        installGame(engine().runtime());
        launchRun(engine().runtime(), {2, 0, c.colourIndex});
        game.step(1);  // loaded, first frame not yet run
        GameObject* piece = tagged("surface").front();
        piece->getComponent<MeshRenderer>()->setMaterial(
            std::make_shared<Material>(Material{"SpaceshipBluea SpaceshipGreen", {1, 1, 1, 1}}));
        game.step(1);
        EXPECT_EQ(piece->getComponent<MeshRenderer>()->sharedMaterial()->name, c.expected);
    }
}

}  // namespace
}  // namespace cf::game::test
