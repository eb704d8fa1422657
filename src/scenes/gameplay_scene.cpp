// The run's scene: which objects exist, their values, and how they reference each
// other. Objects that tests and the pilot reach by name:
//   ship       "Ship" (body, playerscript), "ShipVisuals", "ship model 0".."ship model 12",
//              "flame", "bigflame", "whiteflame", "explosionpos", "Explosion"
//   camera     "Main Camera" (followplayer, the intro clip, RunOpening)
//   controller "GameManger"; tracks "level1".."level30" under "Levels"
//   sounds     under "Sounds": "clicksound", "enginesound", "finishsound", "failsound",
//              "explosionsound", "firesound", "soundclick", "soundfinish", and the run's
//              music and action sounds (run_sounds.h)
//   labels     "leveltext", "Scoretext", "cdgo", "cdown", "nextevelnumber"
//   bar        "gobtngameplay": "btncolor", "btnjump" (hold), "btnpause"
//   panels     "panelinstruction": "btnInstructionOk"
//              "paneltutorial": "btnTutorialStart"
//              "gopausemenu": "btnResume", "btnRestart", "btnPauseMenu", "btnPauseSettings"
//   settings   "Settings" and "settingspanel" (settings_panel.h); on "btncolor" the
//              colour-assist symbol "statesymbol" (ColourStateSymbol): "dots", "stripes"
//              "GAME": "btnRetry", "btnMenu", "gameoverprogress"
//              "FINISH": "btnNext" (not on level 30), "btnClearedRetry", "btnClearedMenu", "clearedprogress"
//   records    "RunProgress" (how far the run got, the attempt number)
//              "trialthankyoupanel": "btnTrialMenu"
//   fade       "imgFade", the last widget, drawn over everything
//   swipes     "Swipe" (moveandswipe)
//   sky        "Props": "planet N", "ring holder N" > "ring N", "asteroid N.0".."asteroid N.2"
#include "scenes/gameplay_scene.h"

#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/ship_meshes.h"
#include "content/track_builder.h"
#include "gameplay/ColourStateSymbol.h"
#include "gameplay/GameManger.h"
#include "gameplay/RunProgress.h"
#include "gameplay/followplayer.h"
#include "gameplay/moveandswipe.h"
#include "gameplay/playerscript.h"
#include "menu/_MENU.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/gameplay_look.h"
#include "services/DoNotDestroyOnLoad.h"
#include "scenes/gameplay_tuning.h"
#include "scenes/props.h"
#include "scenes/run_opening.h"
#include "scenes/run_sounds.h"
#include "scenes/settings_panel.h"
#include "scenes/ui_builder.h"
#include "state/commonfunction.h"

namespace cf::game {

namespace {

using look::Placement;
using namespace ui;

// A panel with its title and, when given, a line of text.
Panel addPanel(Scene& scene, const char* name, GameObject& parent, const char* title, const char* body) {
    Panel panel = ui::addPanel(scene, name, parent, title);
    if (body) addPanelBody(scene, panel, std::string(name) + " body", body);
    return panel;
}

void styleEmitter(ParticleEmitter& emitter, const look::EmitterLook& l) {
    emitter.startColor = l.color;
    emitter.startLifetime = l.lifetime;
    emitter.startSpeed = l.speed;
    emitter.startSize = l.size;
    emitter.ratePerSecond = l.rate;
    emitter.spreadDegrees = l.spread;
    emitter.burstCount = l.burst;
    emitter.looping = l.looping;
    emitter.playOnEnable = true;
}

GameObject& addFlame(Scene& scene, const char* name, GameObject& parent, const look::EmitterLook& l) {
    GameObject& object = scene.createObject(name, &parent);
    object.transform().setLocalPosition(look::kFlameOffset);
    auto emitter = object.addComponent<ParticleEmitter>();
    styleEmitter(*emitter, l);
    emitter->direction = Vec3{0.0f, 0.0f, -1.0f};  // out of the tail
    return object;
}


// Dots while the ship is in the first colour of its pair, stripes in the second,
// as its hull and the blocks it may land on wear them; only with colour assist on.
void addStateSymbol(Scene& scene, GameObject& button, const std::shared_ptr<playerscript>& ship) {
    GameObject& object = scene.createObject("statesymbol", &button);
    place(object, look::kStateSymbol);
    auto symbol = object.addComponent<ColourStateSymbol>();
    symbol->ship = ship;
    GameObject& dots = addGroup(scene, "dots", object);
    for (float x : {-16.0f, 16.0f}) {
        GameObject& dot = scene.createObject("dot", &dots);
        place(dot, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f}, {20.0f, 20.0f}});
        auto image = dot.addComponent<Image>();
        image->shape = Image::Shape::Circle;
        image->color = look::kTextColour;
        image->raycastTarget = false;
    }
    GameObject& stripes = addGroup(scene, "stripes", object);
    for (float x : {-18.0f, 0.0f, 18.0f}) {
        GameObject& stripe = scene.createObject("stripe", &stripes);
        place(stripe, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f}, {8.0f, 40.0f}});
        auto image = stripe.addComponent<Image>();
        image->color = look::kTextColour;
        image->raycastTarget = false;
    }
    dots.setActive(false);
    stripes.setActive(false);
    symbol->dots = dots.shared();
    symbol->stripes = stripes.shared();
}

AnimationClip introClip() {
    const Vec3 start = tuning::kShipStart + look::kIntroStartOffset;
    const Vec3 follow = tuning::kShipStart + tuning::kCameraOffset;
    // Three quarters of the way down by half time: the sweep slows into the follow pose.
    constexpr float kMidway = 0.75f;
    return AnimationClip{"intro",
                         {PoseKey{0.0f, start, look::kIntroStartAngles},
                          PoseKey{0.5f * look::kIntroSeconds, glm::mix(start, follow, kMidway),
                                  glm::mix(look::kIntroStartAngles, look::kFollowAngles, kMidway)},
                          PoseKey{look::kIntroSeconds, follow, look::kFollowAngles}}};
}

}  // namespace

void buildGameplayScene(Scene& scene) {
    scene.runtime().physics().setGravity({0.0f, -tuning::kGravity, 0.0f});
    const look::GameplayLook paint = look::makeGameplayLook();
    const bool lastLevel = _MENU::selectlevel >= commonfunction::totalLevels;

    // Sounds sit apart from the ship: a source on a deactivated object goes silent,
    // and a crash deactivates the ship.
    // One object lives on from the first run to the end of the process: later runs'
    // copies remove themselves at once.
    scene.createObject("KeepAlive").addComponent<DoNotDestroyOnLoad>();

    GameObject& sounds = scene.createObject("Sounds");
    auto clicksound = addSound(scene, "clicksound", sounds, "click", false);
    auto enginesound = addSound(scene, "enginesound", sounds, "engine", true);
    auto finishsound = addSound(scene, "finishsound", sounds, "finish", false);
    auto failsound = addSound(scene, "failsound", sounds, "fail", false);
    auto explosionsound = addSound(scene, "explosionsound", sounds, "explosion", false);
    auto firesound = addSound(scene, "firesound", sounds, "thrust", true);
    auto soundclick = addSound(scene, "soundclick", sounds, "click", false);
    auto soundfinish = addSound(scene, "soundfinish", sounds, "finish", false);

    // Every track is built; the controller activates the chosen one when the scene loads.
    GameObject& tracks = scene.createObject("Levels");
    std::vector<Ref<GameObject>> levels(static_cast<std::size_t>(commonfunction::totalLevels));
    std::vector<float> finishZ(levels.size(), 0.0f);
    for (const LevelData& level : builtInLevels()) {
        GameObject& root = buildTrack(scene, &tracks, level, paint.track);
        root.setActive(false);
        if (level.number >= 1 && level.number <= commonfunction::totalLevels) {
            levels[static_cast<std::size_t>(level.number - 1)] = root.shared();
            finishZ[static_cast<std::size_t>(level.number - 1)] = level.finishZ;
        }
    }

    GameObject& shipObject = scene.createObject("Ship");
    shipObject.setTag("Player");
    shipObject.transform().setLocalPosition(tuning::kShipStart);
    auto body = shipObject.addComponent<RigidBody>();
    body->mass = tuning::kShipMass;
    body->useGravity = true;
    body->freezeRotation = glm::bvec3{true};
    shipObject.addComponent<BoxCollider>()->size = tuning::kShipCollider;
    auto ship = shipObject.addComponent<playerscript>();

    GameObject& visuals = scene.createObject("ShipVisuals", &shipObject);
    for (int i = 0; i < kShipCount; ++i) {
        GameObject& model = scene.createObject("ship model " + std::to_string(i), &visuals);
        model.setTag("green");
        auto renderer = model.addComponent<MeshRenderer>();
        renderer->mesh = shipMeshes()[static_cast<std::size_t>(i)];
        renderer->setMaterial(paint.shipMaterials[0]);
        model.setActive(false);  // the run shows the chosen one
        ship->spaceship.push_back(model.shared());
    }
    GameObject& flame = addFlame(scene, "flame", visuals, look::kFlame);
    GameObject& bigflame = addFlame(scene, "bigflame", visuals, look::kBigFlame);
    GameObject& whiteflame = addFlame(scene, "whiteflame", visuals, look::kWhiteFlame);
    // The run puts the explosion 5 m above this marker, which brings it to the ship.
    GameObject& explosionpos = scene.createObject("explosionpos", &visuals);
    explosionpos.transform().setLocalPosition({0.0f, -5.0f, 0.0f});

    // Not under the ship: the wrong-colour crash deactivates the whole ship.
    GameObject& explosion = scene.createObject("Explosion");
    explosion.transform().setLocalPosition(tuning::kShipStart);
    styleEmitter(*explosion.addComponent<ParticleEmitter>(), look::kExplosion);
    explosion.setActive(false);

    // The camera is a root, so the intro clip's local poses are world poses.
    GameObject& cameraObject = scene.createObject("Main Camera");
    const AnimationClip intro = introClip();
    cameraObject.transform().setLocalPosition(intro.keys.front().localPosition);
    cameraObject.transform().setLocalEulerAngles(intro.keys.front().localEulerDegrees);
    cameraObject.addComponent<Camera>();
    auto cameraAnimation = cameraObject.addComponent<Animation>();
    cameraAnimation->clips.push_back(intro);
    cameraAnimation->defaultClip = intro.name;
    // followplayer before RunOpening: its opening fade-in is replaced by Check's fade-out.
    auto camera = cameraObject.addComponent<followplayer>();
    auto opening = cameraObject.addComponent<RunOpening>();
    opening->ship = ship;
    opening->camera = camera;

    auto controller = scene.createObject("GameManger").addComponent<GameManger>();
    controller->levels = levels;

    // Swipes are only logged (the detector writes "right", "left", ... itself): the
    // run is flown with the buttons and keys, so nothing listens that could change it.
    scene.createObject("Swipe").addComponent<moveandswipe>();

    addSpaceProps(scene);

    // The interface, bottom first: later siblings are drawn on top and take the presses.
    GameObject& canvasObject = scene.createObject("Canvas");
    canvasObject.addComponent<Canvas>()->referenceSize = look::kCanvasSize;
    canvasObject.addComponent<RectTransform>();

    auto leveltext = addLabel(scene, "leveltext", canvasObject, look::kLevelLabel, "", look::kLevelFont);
    leveltext->align = Label::Align::Left;
    auto scoretext = addLabel(scene, "Scoretext", canvasObject, look::kScoreLabel, "0", look::kScoreFont);
    auto cdgo = addLabel(scene, "cdgo", canvasObject, look::kGetReadyLabel, "GET READY", look::kGetReadyFont);
    auto cdown = addLabel(scene, "cdown", canvasObject, look::kCountdownLabel, "", look::kCountdownFont);

    GameObject& bar = scene.createObject("gobtngameplay", &canvasObject);
    stretch(bar);
    auto btncolor = addButton(scene, "btncolor", bar, look::kColourButton, "COLOUR", look::kBigButtonFont,
                              look::kColourButtonColour);
    btncolor->onClick.bind(controller, "colorchange");
    addStateSymbol(scene, btncolor->gameObject(), ship);
    // A hold button: the ship jumps while it is down and lets go when it comes up.
    auto btnjump =
        addButton(scene, "btnjump", bar, look::kJumpButton, "JUMP", look::kBigButtonFont, look::kJumpButtonColour);
    btnjump->onPress.bind(ship, "jump");
    btnjump->onRelease.bind(ship, "dejump");
    auto btnpause = addButton(scene, "btnpause", bar, look::kPauseButton, "II", look::kButtonFont, look::kButtonColour);
    btnpause->onClick.bind(controller, "btnpausegame");
    btnpause->gameObject().setActive(false);  // shown once the run is live

    Panel instruction = addPanel(scene, "panelinstruction", canvasObject, "HOW TO FLY",
                                 "Land only on blocks of your ship's colour.\n"
                                 "COLOUR (or the C key) switches between your two colours.\n"
                                 "Hold JUMP (or Space) to clear gaps and obstacles.");
    addButtonRow(scene, instruction.card, {{"btnInstructionOk", "OK", ship, "waitinstructionclick"}});

    Panel tutorial = addPanel(scene, "paneltutorial", canvasObject, "READY?",
                              "Match the colour of the blocks ahead and reach the finish gate.");
    addButtonRow(scene, tutorial.card, {{"btnTutorialStart", "Start", camera, "tutorialpanel"}});

    Panel pause = addPanel(scene, "gopausemenu", canvasObject, "PAUSED", nullptr);
    addButtonRow(scene, pause.card,
                 {{"btnResume", "Resume", controller, "btnpausegame"},
                  {"btnRestart", "Restart", controller, "btnrestartcurrentlevel"},
                  {"btnPauseMenu", "Menu", controller, "buttonhome"}});
    auto pauseSettings =
        addButton(scene, "btnPauseSettings", pause.card, look::kPauseSettingsButton, "Settings", look::kButtonFont);

    Panel gameOver = addPanel(scene, "GAME", canvasObject, "GAME OVER", nullptr);
    addButtonRow(scene, gameOver.card,
                 {{"btnRetry", "Retry", controller, "gameover", look::ButtonRole::Primary, {Key::Space, Key::Return, Key::R}},
                  {"btnMenu", "Menu", controller, "btnmainmenu", look::ButtonRole::Normal, kBackKeys}});
    auto gameoverprogress =
        addLabel(scene, "gameoverprogress", gameOver.card, look::kRunProgressLabel, "", look::kBodyFont);

    Panel cleared = addPanel(scene, "FINISH", canvasObject, "LEVEL CLEARED", nullptr);
    const Placement captionPlace{{0.5f, 0.5f}, {1.0f, 0.5f}, {40.0f, 30.0f}, {320.0f, 60.0f}};
    const Placement numberPlace{{0.5f, 0.5f}, {0.0f, 0.5f}, {50.0f, 30.0f}, {160.0f, 60.0f}};
    addLabel(scene, "FINISH caption", cleared.card, captionPlace, lastLevel ? "ALL LEVELS CLEARED" : "NEXT LEVEL",
             look::kBodyFont)
        ->align = Label::Align::Right;
    auto nextevelnumber = addLabel(scene, "nextevelnumber", cleared.card, numberPlace, "", look::kTitleFont);
    nextevelnumber->align = Label::Align::Left;
    // Space and Enter fly on: the next level, or the last one again.
    std::vector<PanelButton> clearedButtons;
    if (lastLevel) {
        nextevelnumber->gameObject().setActive(false);  // there is no level after the last
    } else {
        clearedButtons.push_back({"btnNext", "Next", controller, "btnnextlevel", look::ButtonRole::Primary, kDefaultKeys});
    }
    clearedButtons.push_back({"btnClearedRetry", "Retry", controller, "btnrestartcurrentlevel",
                              lastLevel ? look::ButtonRole::Primary : look::ButtonRole::Normal,
                              lastLevel ? std::vector<Key>{Key::Space, Key::Return, Key::R} : std::vector<Key>{Key::R}});
    clearedButtons.push_back({"btnClearedMenu", "Menu", controller, "btnmainmenu", look::ButtonRole::Normal, kBackKeys});
    addButtonRow(scene, cleared.card, clearedButtons);
    auto clearedprogress =
        addLabel(scene, "clearedprogress", cleared.card, look::kRunProgressLabel, "", look::kBodyFont);

    auto progress = scene.createObject("RunProgress").addComponent<RunProgress>();
    progress->ship = ship;
    progress->finishZ = finishZ;
    progress->startZ = tuning::kShipStart.z;
    progress->gameOverPanel = gameOver.root.shared();
    progress->clearedPanel = cleared.root.shared();
    progress->gameOverLabel = gameoverprogress;
    progress->clearedLabel = clearedprogress;

    Panel trial =
        addPanel(scene, "trialthankyoupanel", canvasObject, "THANKS FOR TRYING", "Unlock this level to fly it again.");
    addButtonRow(scene, trial.card,
                 {{"btnTrialMenu", "Menu", controller, "buttonhome", look::ButtonRole::Primary,
                   {Key::Space, Key::Return, Key::Escape}}});

    for (GameObject* panel :
         {&instruction.root, &tutorial.root, &pause.root, &gameOver.root, &cleared.root, &trial.root})
        panel->setActive(false);

    // Over the pause panel it opens from.
    auto settings = addSettingsPanel(scene, canvasObject, soundclick);
    pauseSettings->onClick.bind(settings, "opensettings");
    settings->openFrom = {pause.root.shared()};

    // Last, so it covers everything; it never takes a press.
    GameObject& fadeObject = scene.createObject("imgFade", &canvasObject);
    stretch(fadeObject);
    auto imgFade = fadeObject.addComponent<Image>();
    imgFade->color = look::kFadeColour;
    imgFade->raycastTarget = false;
    imgFade->setFadeAlpha(1.0f);  // the run opens from black

    ship->player = visuals.shared();
    ship->btnjump = btnjump->gameObject().shared();
    ship->btncolor = btncolor->gameObject().shared();
    ship->paneltutorial = tutorial.root.shared();
    ship->panelinstruction = instruction.root.shared();
    ship->trialthankyoupanel = trial.root.shared();
    ship->MoveSpeed = tuning::kMoveSpeed;
    ship->p = 0.0f;
    ship->upspeed = tuning::kUpspeed;
    ship->downspeed = tuning::kDownspeed;
    ship->groundmaterial = paint.trackMaterials;
    ship->GAME = gameOver.root.shared();
    ship->FINISH = cleared.root.shared();
    ship->isgroundvalue = 0.0f;
    ship->clrmaterial = paint.shipMaterials;
    ship->selectship = 0;
    ship->shipselected = ship->spaceship.front();  // the run picks the menu's ship on its first frame
    ship->flame = flame.shared();
    ship->bigflame = bigflame.shared();
    ship->explosion = explosion.shared();
    ship->explosionpos = explosionpos.shared();
    ship->whiteflame = whiteflame.shared();
    ship->particlecolor = paint.flameColours;
    ship->cdgo = cdgo;
    ship->maincameraanim = cameraAnimation;
    ship->clicksound = clicksound;
    ship->enginesound = enginesound;
    ship->finishsound = finishsound;
    ship->failsound = failsound;
    ship->explosionsound = explosionsound;
    ship->firesound = firesound;
    ship->scoresavee = 0;
    ship->shipfactor = 0;
    ship->Scoretext = scoretext;

    camera->player = shipObject.shared();
    camera->offset = tuning::kCameraOffset;
    camera->cdown = cdown;
    camera->imgFade = imgFade;

    controller->btnpause = btnpause->gameObject().shared();
    controller->gobtngameplay = bar.shared();
    controller->gopausemenu = pause.root.shared();
    controller->golevelcleared = cleared.root.shared();
    controller->leveltext = leveltext;
    controller->nextevelnumber = nextevelnumber;
    controller->soundclick = soundclick;
    controller->soundfinish = soundfinish;

    addRunSounds(scene, sounds, ship, {gameOver.root.shared(), cleared.root.shared(), trial.root.shared()},
                 pause.root.shared(), _MENU::selectlevel);
}

}  // namespace cf::game
