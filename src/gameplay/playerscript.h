#pragma once
// The controller of the player's ship in "Gameplay": set-up, forward motion and
// jumps (playerscript_motion.cpp), colour pairs and switching (playerscript_colours.cpp),
// contacts and the ends of a run (playerscript_contacts.cpp), time score and points
// (playerscript_score.cpp). One instance per run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/FlightJournal.h"
#include "gameplay/RunEndCause.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace cf::game {

class PracticeRun;

class playerscript : public Component {
public:
    // Scene values (set by the builder, never assigned by the code).
    Ref<GameObject> player;  // hidden when the ship falls off the track
    Ref<GameObject> btnjump;
    Ref<GameObject> btncolor;
    Ref<GameObject> paneltutorial;
    Ref<GameObject> panelinstruction;
    Ref<GameObject> trialthankyoupanel;
    RigidBody* rb = nullptr;  // taken from the own object on the first frame
    float MoveSpeed = 0.0f;   // m/s
    float p = 0.0f;           // flame size counter (scene start value)
    float upspeed = 0.0f;
    float downspeed = 0.0f;
    std::vector<std::shared_ptr<Material>> groundmaterial;  // track materials by colour slot
    bool isground = false;
    std::string mat_Player;
    std::string mat_Surface;
    bool click = false;
    std::vector<Ref<GameObject>> spaceship;  // one model per ship index
    Ref<GameObject> GAME;
    Ref<GameObject> FINISH;
    float isgroundvalue = 0.0f;                          // jump latch, 0 or 1
    std::vector<std::shared_ptr<Material>> clrmaterial;  // ship materials by colour slot
    bool isredorange = false;
    bool isbluegreen = false;
    bool ispurpleblack = false;
    bool isbluee = false;
    std::int32_t selectship = 0;
    Ref<GameObject> shipselected;
    Ref<GameObject> flame;
    Ref<GameObject> bigflame;
    Ref<GameObject> explosion;
    Ref<GameObject> explosionpos;
    Ref<GameObject> whiteflame;
    std::vector<Color> particlecolor;  // flame colours by colour slot
    Ref<Label> cdgo;
    Ref<Animation> maincameraanim;
    Ref<AudioSource> clicksound;
    Ref<AudioSource> enginesound;
    Ref<AudioSource> finishsound;
    Ref<AudioSource> failsound;
    Ref<AudioSource> explosionsound;
    Ref<AudioSource> firesound;
    std::int32_t scoresavee = 0;  // this run's points are saved
    std::int32_t shipfactor = 0;
    Ref<Label> Scoretext;
    RunEndCause endCause = RunEndCause::None;  // set once, by the run's first end
    FlightJournal journal;                     // what happened since the last landing
    FlightJournal journalAtEnd;                // the journal as the run's first end found it, for the end card
    Ref<PracticeRun> practice;                 // takes the ship back to a checkpoint in a practice

    // Motion and buttons.
    void isgamestart();
    void jump();
    void dejump();
    void jumpup();
    void jumpdown();
    void fog();
    void defog();
    void waitcall();
    void instruction();
    void waitinstructionclick();
    // Colours.
    void shipcolorset();
    void cubecolorset();
    void newchangecolor();
    // Ends of a run.
    void gameover();
    void gameover2();
    void levelclear();
    void finishrewardlevel();
    // Score.
    void scoresave();
    void showdelayads();
    // A practice: the ship back at `position`, at rest, in the green state or the blue.
    void restartAt(Vec3 position, bool green);

    const OperationTable& operations() const override;

protected:
    void onCreated() override;
    void onDisabled() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onContactEnter(const Contact& contact) override;
    void onContactStay(const Contact& contact) override;
    void onContactExit(const Contact& contact) override;

private:
    GameObject& shipModel() const { return *spaceship[static_cast<std::size_t>(selectship)]; }
    void log(const std::string& line) const;
    void impulse(float direction, float scale);  // along the body's own up axis
    void keyboardColourSwitch();
    void flipColour(bool byKey);  // the key also recolours the flame
    void timeScore();
    // The ends.
    void wrongColourCrash();
    void obstacleCrash();
    void levelFinish();
    void fallEnd();
    void trialEnd(AudioSource& sound);
    void noteEnd(RunEndCause cause);  // keeps the first cause of the run
    bool practiceRescues();           // a practice takes the ship back instead of ending the run
    void setFlameColour(const Color& colour);
    void setFlameLifetimes();
    void noteJumpReleased();  // into the journal: let go while still rising?
    // Level 1's HOW TO FLY and READY? panels take the keys while they are up: a
    // key meant for the panel must never act on the ship waiting behind it.
    bool firstLevelPanelUp() const;
    // Space went down on one of those panels and is still held: its press and its
    // release belong to the panel's button, not to the ship.
    bool jumpKeyOnPanel_ = false;
};

}  // namespace cf::game
