// The run's music and the sounds that follow the ship, whatever moved it.
#include <algorithm>
#include <functional>

#include "engine/headless/headless_audio.h"
#include "run_fixture.h"

namespace cf::game::test {
namespace {

// Checks which sounds a run starts, pauses and fades, using the headless game's record of audio
// calls for counts and the live sources for current volumes. Each case reinstalls the game and
// clears that record before starting its run, so the counts begin at zero. The ship is then driven
// by input or put straight onto a piece of the track, and frames are stepped until the expected
// sound or end arrives.
struct RunSoundsTest : RunTest {
    int plays(const char* object) { return game.audio().count(AudioCall::Play, object); }
    AudioSource& source(const char* object) { return *driver.get(object).getComponent<AudioSource>(); }
    // Drops the ship from just above the middle of the first piece tagged `tag`.
    void dropOnto(const char* tag) {
        // front() needs at least one piece with this tag, so the level a caller starts must
        // contain it.
        GameObject& target = *tagged(tag).front();
        // Half the vertical scale above the centre is the top face of a piece one unit high before
        // scaling: with a scale of 2 that is 1 above the centre.
        const Vec3 top = target.transform().position() + Vec3(0.0f, target.transform().lossyScale().y * 0.5f, 0.0f);
        placeShip(top + Vec3(0.0f, 0.6f, 0.0f));
        // placeShip leaves the velocity alone, so it is cleared here and the ship does not carry
        // its old motion into the drop.
        ship().rb->setVelocity(Vec3{0.0f});
    }
};

struct InputCase {
    const char* what;
    std::function<void(Driver&)> press, release;
};

TEST_F(RunSoundsTest, JumpLandAndSwitchSoundForKeysButtonsAndTouch) {
    const InputCase jumps[] = {
        {"Space", [](Driver& d) { d.keyDown(Key::Space); }, [](Driver& d) { d.keyUp(Key::Space); }},
        {"JUMP button", [](Driver& d) { d.pressButton("btnjump"); }, [](Driver& d) { d.releaseButton("btnjump"); }},
        {"JUMP by touch", [](Driver& d) { d.pressButton("btnjump", 3); },
         [](Driver& d) { d.releaseButton("btnjump", 3); }},
    };
    for (const InputCase& c : jumps) {
        SCOPED_TRACE(c.what);
        // Gives each case fresh class-wide values; otherwise the run before it would carry over
        // into this one.
        installGame(engine().runtime());
        game.audio().clear();
        startRun(2);
        game.step(30);  // settled on the first block
        // Settling on the first block at the start must count neither as a jump nor as a landing.
        EXPECT_EQ(plays("jumpsound"), 0);
        EXPECT_EQ(plays("landsound"), 0);
        c.press(driver);
        game.step(3);
        c.release(driver);
        // The press was held for three frames, yet it may sound only once.
        EXPECT_EQ(plays("jumpsound"), 1);
        ASSERT_TRUE(driver.runUntil([&] { return plays("landsound") == 1; }, 120)) << "no landing heard";
        // Counted again after touchdown, since the landing must not set off a second jump sound.
        EXPECT_EQ(plays("jumpsound"), 1);
        EXPECT_EQ(ship().endCause, RunEndCause::None);
    }
    game.step(60);  // past the landing's latch
    game.audio().clear();
    driver.keyTap(Key::C);
    EXPECT_EQ(plays("switchsound"), 1);
    driver.click("btncolor");
    // The count runs on from the key press above, so the button adds exactly one.
    EXPECT_EQ(plays("switchsound"), 2);
    EXPECT_EQ(plays("jumpsound"), 0) << "a colour switch is no jump";
}

struct EndCase {
    const char* what;
    std::function<void(RunSoundsTest&)> end;
    RunEndCause cause;
    const char* sound;
};

TEST_F(RunSoundsTest, EachEndHasItsSoundThenTheMusicFadesAndTheAmbienceComesIn) {
    const EndCase ends[] = {
        {"wrong colour",
         [](RunSoundsTest& t) {
             // The colour is switched before the drop, so the ship is already in the other colour
             // when it touches the surface.
             t.driver.click("btncolor");
             t.dropOnto("surface");
         },
         RunEndCause::WrongColour, "zapsound"},
        {"obstacle", [](RunSoundsTest& t) { t.dropOnto("destroysip"); }, RunEndCause::Obstacle, "crashsound"},
        {"fall",
         [](RunSoundsTest& t) {
             // Below the track there is nothing to land on, so this run ends as a fall.
             t.placeShip({0.0f, -5.0f, 0.0f});
         },
         RunEndCause::Fell, "fallsound"},
        {"finish", [](RunSoundsTest& t) { t.dropOnto("Finish"); }, RunEndCause::Finished, "celebrationsound"},
    };
    for (const EndCase& c : ends) {
        SCOPED_TRACE(c.what);
        installGame(engine().runtime());
        game.audio().clear();
        startRun(12);  // a level with obstacles
        game.step(30);
        ASSERT_EQ(plays("runmusic"), 1);
        EXPECT_EQ(game.audio().last("runmusic")->clip, "runmusic2");
        c.end(*this);
        ASSERT_TRUE(driver.runUntil([&] { return ship().endCause != RunEndCause::None; }, 60));
        // The end's sound is counted one frame after endCause is set.
        game.step();
        EXPECT_EQ(ship().endCause, c.cause);
        for (const char* other : {"crashsound", "zapsound", "fallsound", "celebrationsound"})
            EXPECT_EQ(plays(other), other == std::string(c.sound) ? 1 : 0) << other;
        // Some ends may not show their panel yet at this frame, so the expected ambience count
        // follows the panel instead of being fixed at 0 or 1.
        const bool panelShows = ship().GAME->activeSelf() || ship().FINISH->activeSelf();
        EXPECT_EQ(plays("ambiencesound"), panelShows ? 1 : 0) << "the ambience comes with the panel";
        // The music fades out to a pause; the panel brings the ambience in, softly.
        ASSERT_TRUE(driver.runUntil([&] { return game.audio().count(AudioCall::Pause, "runmusic") == 1; }, 200));
        ASSERT_TRUE(driver.runUntil([&] { return plays("ambiencesound") == 1; }, 200));
        const auto& calls = game.audio().calls();
        // Looks for the first play, whose recorded volume is the one the fade starts from. The
        // wait above has already proved that such a record exists, so start can be dereferenced.
        const auto start = std::find_if(calls.begin(), calls.end(), [](const AudioRecord& r) {
            return r.kind == AudioCall::Play && r.object == "ambiencesound";
        });
        EXPECT_EQ(start->volume, 0.0f) << "the ambience fades in";
        // Four seconds at 60 frames a second, after which the volume must lie between 0.3 and 0.6.
        game.step(240);
        EXPECT_GT(source("ambiencesound").volume(), 0.3f);
        EXPECT_LT(source("ambiencesound").volume(), 0.6f) << "ambience is quiet";
        EXPECT_EQ(plays("jumpsound"), 0);
    }
}

TEST_F(RunSoundsTest, MusicByGroupOfLevelsAndSoundsInTheSettingsGroups) {
    // Levels 10 and 11 pin the border between the first two groups; level 30 checks the third clip
    // without fixing where its group begins.
    for (const auto& [level, clip] : {std::pair{1, "runmusic1"}, std::pair{10, "runmusic1"}, std::pair{11, "runmusic2"},
                                      std::pair{30, "runmusic3"}}) {
        SCOPED_TRACE(level);
        installGame(engine().runtime());
        game.audio().clear();
        startRun(level);
        // last() is dereferenced below, so a missing play has to stop the test here.
        ASSERT_NE(game.audio().last("runmusic"), nullptr);
        EXPECT_EQ(game.audio().last("runmusic")->clip, clip);
        EXPECT_TRUE(game.audio().last("runmusic")->loop);
    }
    // The checks from here on use the run left by the loop's last pass, level 30.
    EXPECT_EQ(source("runmusic").group, SoundGroup::Music);
    EXPECT_EQ(source("ambiencesound").group, SoundGroup::Music);
    for (const char* effect :
         {"jumpsound", "switchsound", "landsound", "fallsound", "crashsound", "zapsound", "celebrationsound"})
        EXPECT_EQ(source(effect).group, SoundGroup::Effects) << effect;
    // The pause panel ducks the music and resuming brings it back.
    const float full = source("runmusic").volume();
    game.step(200);
    driver.click("btnpause");
    game.step(60);
    // Relative to the volume before the pause: a full volume of 0.5 would have to drop below 0.3
    // within the 60 frames.
    EXPECT_LT(source("runmusic").volume(), 0.6f * full);
    driver.click("btnResume");
    game.step(60);
    // The volume must come back to the same value within float rounding, so repeated pauses cannot
    // be allowed to wear it down.
    EXPECT_FLOAT_EQ(source("runmusic").volume(), full);
}

}  // namespace
}  // namespace cf::game::test
