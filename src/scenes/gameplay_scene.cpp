// The run's scene: which objects exist, their values, and how they reference each
// other. Objects that tests and the pilot reach by name:
//   ship       "Ship" (body, playerscript), "ShipVisuals", "ship model 0".."ship model 12"
//              (each with "ship trim N" and "ship outline N"), "flame", "bigflame",
//              "whiteflame", "explosionpos", "Explosion"; "ShipMarks": "ship shadow",
//              "landing ring"; "falling ship" (shown during a fall)
//   camera     "Main Camera" (followplayer, the intro clip, RunOpening)
//   controller "GameManger"; tracks "level1".."level30" under "Levels"
//   sounds     under "Sounds": "clicksound", "enginesound", "finishsound", "failsound",
//              "explosionsound", "firesound", "soundclick", "soundfinish", and the run's
//              music and action sounds (gameplay/RunSounds.h)
//   labels     "leveltext", "Scoretext", "cdgo", "cdown", "nextevelnumber", "leveltitle" > "worldtitle"
//   hud        "RunHud"; "progressbar": "progressfill", "progressbest", "progressship"
//   bar        "gobtngameplay": "btncolor" (on press; "colournow", "colournext"), "btnjump" (hold), "btnpause"
//   panels     "panelinstruction": "btnInstructionOk"
//              "paneltutorial": "btnTutorialStart"
//              "gopausemenu": "btnResume", "btnRestart", "btnPauseMenu", "btnPauseSettings"
//   settings   "Settings" and "settingspanel" (settings_panel.h); on "btncolor" the
//              colour-assist symbol "statesymbol" (ColourStateSymbol): "dots", "stripes"
//              "GAME": "btnRetry", "btnMenu", "gameoverprogress", "gameovercause", "gameoverhint",
//                      "endbar": "endbarfill", "endbarbest", "endbarend"
//              "FINISH": "btnNext" (not on level 30), "btnClearedRetry", "btnClearedMenu", "clearedprogress",
//                        "clearedpoints", "celebration" star 0..N
//   ends       "RunEndShow" (the cause line, the fall's drop, the clear's stars and points)
//   records    "RunProgress" (how far the run got, the attempt number)
//   ghost      "GhostRecorder"; "Ghost" (GhostFlyer, drawn only)
//   practice   "PracticeRun"; on the flown track "checkpoint 1".. (a practice's gates); "practicelabel";
//              on "GAME" also "btnPractice"
//   stars      on each track "star 1".."star 3" ("star look"); RunStars on "Ship"; "star icon 0".."2"; "starsound"
//              "trialthankyoupanel": "btnTrialMenu"
//   fade       "imgFade", the last widget, drawn over everything
//   swipes     "Swipe" (moveandswipe)
//   speed      "speed dust 0".."speed dust 3" under "Ship" (SpeedDust on "Ship"), AirView on
//              "Main Camera", EnginePitch on "Sounds" (speed_parts.h)
//   sky        "Props": "planet N", "ring holder N" > "ring N", "asteroid N.0".."asteroid N.2"
//   scenery    "Scenery": "trim rail left N", "trim rail right N", "scenery near N", "scenery far N"
//              (world_scenery.h), in the flown level's world (run_worlds.h)
#include "scenes/gameplay_scene.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "content/control_words.h"
#include "content/level_data.h"
#include "content/ship_meshes.h"
#include "content/track_builder.h"
#include "gameplay/ColourStateSymbol.h"
#include "gameplay/GameManger.h"
#include "gameplay/PracticeRun.h"
#include "gameplay/RunEndShow.h"
#include "gameplay/RunHud.h"
#include "gameplay/RunOpening.h"
#include "gameplay/RunProgress.h"
#include "gameplay/RunSounds.h"
#include "gameplay/ShipMarks.h"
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
#include "scenes/arrangements.h"
#include "scenes/gameplay_look.h"
#include "scenes/gameplay_tuning.h"
#include "scenes/ghost_parts.h"
#include "scenes/practice_parts.h"
#include "scenes/props.h"
#include "scenes/run_star_parts.h"
#include "scenes/run_worlds.h"
#include "scenes/settings_panel.h"
#include "scenes/speed_parts.h"
#include "scenes/ui_builder.h"
#include "scenes/world_scenery.h"
#include "services/DoNotDestroyOnLoad.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

using look::Placement;
using namespace ui;

// A panel with its title and, when given, a line of text.
Panel addPanelWithBody(Scene& scene, const char* name, GameObject& parent, const char* title, const char* body) {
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

struct Sounds {
    GameObject& root;
    std::shared_ptr<AudioSource> click, engine, finish, fail, explosion, fire, soundclick, soundfinish;
};

// Sounds sit apart from the ship: a source on a deactivated object goes silent,
// and a crash deactivates the ship.
Sounds buildSounds(Scene& scene) {
    GameObject& sounds = scene.createObject("Sounds");
    // The engine sits well under the run's music, and the jingles no louder than
    // the run was: an end is told, not shouted.
    auto engine = addSound(scene, "enginesound", sounds, "engine", true);
    engine->setVolume(look::kEngineVolume);
    auto fail = addSound(scene, "failsound", sounds, "fail", false);
    fail->setVolume(look::kFailJingleVolume);
    auto finish = addSound(scene, "finishsound", sounds, "finish", false);
    finish->setVolume(look::kFinishJingleVolume);
    auto soundfinish = addSound(scene, "soundfinish", sounds, "finish", false);
    soundfinish->setVolume(look::kFinishJingleVolume);
    return {sounds,
            addSound(scene, "clicksound", sounds, "click", false),
            engine,
            finish,
            fail,
            addSound(scene, "explosionsound", sounds, "explosion", false),
            addSound(scene, "firesound", sounds, "thrust", true),
            addSound(scene, "soundclick", sounds, "click", false),
            soundfinish};
}

struct Tracks {
    std::vector<Ref<GameObject>> levels;  // level L at index L - 1
    std::vector<float> finishZ;
    std::vector<std::string> names;
    std::vector<std::vector<Ref<GameObject>>> stars;
    float flownStartZ = 0.0f, flownFinishZ = 0.0f;  // m: the flown track's near end and finish
};

// Every track is built; the controller activates the chosen one (the menu's
// selectlevel) when the scene loads.
Tracks buildTracks(Scene& scene, const look::GameplayLook& paint) {
    GameObject& root = scene.createObject("Levels");
    const auto count = static_cast<std::size_t>(commonfunction::totalLevels);
    Tracks tracks{std::vector<Ref<GameObject>>(count), std::vector<float>(count, 0.0f), std::vector<std::string>(count),
                  std::vector<std::vector<Ref<GameObject>>>(count)};
    // Only the flown level wears the hazard decoration and has its stars: the others
    // are never shown, and their thousand decorative objects would cost every frame.
    TrackLook plain = paint.track;
    plain.hazard = nullptr;
    plain.star = nullptr;  // nor its stars
    for (const LevelData& level : builtInLevels()) {
        const bool flown = level.number == session(scene.runtime()).selectlevel;
        GameObject& track = buildTrack(scene, &root, level, flown ? paint.track : plain);
        track.setActive(false);
        if (level.number < 1 || level.number > commonfunction::totalLevels) continue;
        const auto i = static_cast<std::size_t>(level.number - 1);
        tracks.levels[i] = track.shared();
        tracks.finishZ[i] = level.finishZ;
        tracks.names[i] = level.name;
        if (!flown) continue;
        tracks.stars[i] = trackStars(track);
        tracks.flownFinishZ = level.finishZ;
        for (const TrackPiece& piece : level.pieces)
            tracks.flownStartZ = std::min(tracks.flownStartZ, piece.center.z - 0.5f * piece.size.z);
    }
    return tracks;
}

struct Ship {
    GameObject& object;
    std::shared_ptr<playerscript> script;
    GameObject& visuals;
    GameObject& flame;
    GameObject& bigflame;
    GameObject& whiteflame;
    GameObject& explosionpos;
    GameObject& explosion;
    std::shared_ptr<Material> outline;
};

GameObject& addShipPart(Scene& scene, const std::string& name, GameObject& parent, const std::shared_ptr<Mesh>& mesh,
                        std::shared_ptr<Material> material) {
    GameObject& part = scene.createObject(name, &parent);
    auto renderer = part.addComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->setMaterial(std::move(material));
    return part;
}

// Each hull the run paints, with its trim and outline shell as children.
void addShipModels(Scene& scene, GameObject& visuals, playerscript& ship, const look::GameplayLook& paint,
                   const std::shared_ptr<Material>& outline) {
    for (int i = 0; i < kShipCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const RunShipMeshes& meshes = runShipMeshes()[index];
        const std::string n = std::to_string(i);
        GameObject& model = addShipPart(scene, "ship model " + n, visuals, meshes.hull, paint.shipMaterials[0]);
        model.setTag("green");
        auto trim = std::make_shared<Material>(
            Material{"ShipTrim " + n, look::kTrimColours[index], 0.35f, SurfacePattern::None});
        addShipPart(scene, "ship trim " + n, model, meshes.trim, std::move(trim));
        addShipPart(scene, "ship outline " + n, model, meshes.outline, outline);
        model.setActive(false);  // the run shows the chosen one
        ship.spaceship.push_back(model.shared());
    }
}

Ship buildShip(Scene& scene, const look::GameplayLook& paint) {
    GameObject& object = scene.createObject("Ship");
    object.setTag("Player");
    object.transform().setLocalPosition(tuning::kShipStart);
    auto body = object.addComponent<RigidBody>();
    body->mass = tuning::kShipMass;
    body->useGravity = true;
    body->freezeRotation = glm::bvec3{true};
    object.addComponent<BoxCollider>()->size = tuning::kShipCollider;
    auto script = object.addComponent<playerscript>();

    GameObject& visuals = scene.createObject("ShipVisuals", &object);
    auto outline = std::make_shared<Material>(
        Material{"ShipOutline", look::kOutlineDark, 0.0f, SurfacePattern::None, std::nullopt, 0.0f, true});
    addShipModels(scene, visuals, *script, paint, outline);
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
    return {object, script, visuals, flame, bigflame, whiteflame, explosionpos, explosion, outline};
}

// The drop shadow and landing ring, and the copy of the ship a fall shows.
void buildShipMarks(Scene& scene, Ship& ship) {
    GameObject& root = scene.createObject("ShipMarks");
    auto marks = root.addComponent<ShipMarks>();
    static const std::shared_ptr<Mesh> disc = makeDiscMesh(24);
    static const std::shared_ptr<Mesh> ring = makeAnnulusMesh(0.72f, 0.86f, 24);
    GameObject& shadow = addShipPart(scene, "ship shadow", root, disc,
                                     std::make_shared<Material>(Material{"ShipShadow", look::kShadowColour, 0.0f}));
    GameObject& landing = addShipPart(scene, "landing ring", root, ring,
                                      std::make_shared<Material>(Material{"LandingRing", look::kOutlineLight, 0.9f}));
    shadow.setActive(false);
    landing.setActive(false);
    marks->ship = ship.script;
    marks->visuals = ship.visuals.shared();
    marks->outline = ship.outline;
    marks->shadow = shadow.shared();
    marks->landing = landing.shared();
    marks->gravity = tuning::kGravity;
    marks->shipHalfHeight = 0.5f * tuning::kShipCollider.y;
    marks->outlineLight = look::kOutlineLight;
    marks->outlineDark = look::kOutlineDark;
    marks->outlineSwitchLuminance = look::kOutlineSwitchLuminance;

    GameObject& falling = scene.createObject("falling ship");
    falling.addComponent<MeshRenderer>();
    falling.setActive(false);
}

struct CameraParts {
    std::shared_ptr<followplayer> follow;
    std::shared_ptr<Animation> animation;
};

// The camera is a root, so the intro clip's local poses are world poses.
CameraParts buildCamera(Scene& scene, const std::shared_ptr<playerscript>& ship, const look::RunWorld& world) {
    GameObject& object = scene.createObject("Main Camera");
    const AnimationClip intro = introClip();
    object.transform().setLocalPosition(intro.keys.front().localPosition);
    object.transform().setLocalEulerAngles(intro.keys.front().localEulerDegrees);
    auto camera = object.addComponent<Camera>();
    camera->clearColor = world.horizon;
    camera->skyClouds = world.clouds;
    auto animation = object.addComponent<Animation>();
    animation->clips.push_back(intro);
    animation->defaultClip = intro.name;
    // followplayer before RunOpening: its opening fade-in is replaced by Check's fade-out.
    auto follow = object.addComponent<followplayer>();
    auto opening = object.addComponent<RunOpening>();
    opening->ship = ship;
    opening->camera = follow;
    return {follow, animation};
}

// A bar of `place`'s size: a dark track, the fill, a light mark for the best run
// and, when asked, a red one for where this run ended and a dot riding the fill.
ProgressBarParts addProgressBar(Scene& scene, const std::string& name, GameObject& parent, const Placement& place,
                                bool withEnd, bool withShip) {
    GameObject& bar = scene.createObject(name, &parent);
    ui::place(bar, place);
    bar.addComponent<Image>()->color = look::kProgressTrack;
    GameObject& fillObject = scene.createObject(name + "fill", &bar);
    stretch(fillObject);
    auto fill = fillObject.addComponent<Image>();
    fill->color = look::kProgressFill;
    fill->raycastTarget = false;
    const auto mark = [&](const char* part, Vec2 size, Color colour, Image::Shape shape) {
        GameObject& object = scene.createObject(name + part, &bar);
        auto rect = ui::place(object, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size});
        auto image = object.addComponent<Image>();
        image->color = colour;
        image->shape = shape;
        image->raycastTarget = false;
        return Ref<RectTransform>(rect);
    };
    const float h = place.size.y;
    ProgressBarParts parts;
    parts.fill = fill;
    parts.width = place.size.x;
    parts.bestMark = mark("best", {6.0f, h + 14.0f}, look::kProgressBest, Image::Shape::Rectangle);
    if (withEnd) parts.endMark = mark("end", {12.0f, h + 22.0f}, look::kProgressEnd, Image::Shape::Rectangle);
    if (withShip) parts.shipMark = mark("ship", {h + 10.0f, h + 10.0f}, look::kTextColour, Image::Shape::Circle);
    return parts;
}

struct Hud {
    std::shared_ptr<Label> leveltext, scoretext, cdgo, cdown;
    GameObject& bar;
    std::shared_ptr<Button> btncolor, btnjump, btnpause;
    std::shared_ptr<RunHud> hud;
};

// The colour button: the colour now, an arrow, the colour a press switches to,
// the caption beneath them.
void addColourSwatches(Scene& scene, Button& button, RunHud& hud) {
    if (GameObject* caption = scene.find("btncolor text"))
        if (auto* rect = caption->getComponent<RectTransform>()) {
            rect->anchorMin = {0.0f, 0.0f};
            rect->anchorMax = {1.0f, 0.36f};
        }
    const auto swatch = [&](const char* name, const Placement& p) {
        GameObject& ring = scene.createObject(std::string(name) + " ring", &button.gameObject());
        place(ring, {p.anchor, p.pivot, p.position, p.size + Vec2{8.0f}});
        auto back = ring.addComponent<Image>();
        back->shape = Image::Shape::Circle;
        back->color = look::kTextColour;  // a light edge, so the black colour shows on the button
        back->raycastTarget = false;
        GameObject& object = scene.createObject(name, &button.gameObject());
        place(object, p);
        auto image = object.addComponent<Image>();
        image->shape = Image::Shape::Circle;
        image->raycastTarget = false;
        return image;
    };
    hud.colourNow = swatch("colournow", look::kColourNow);
    hud.colourNext = swatch("colournext", look::kColourNext);
    addLabel(scene, "colourarrow", button.gameObject(), look::kColourArrow, ">", look::kBigButtonFont);
}

Hud buildHud(Scene& scene, GameObject& canvas, const std::shared_ptr<GameManger>& controller,
             const std::shared_ptr<playerscript>& ship, const look::RunWorld& world) {
    auto leveltext = addLabel(scene, "leveltext", canvas, look::kLevelLabel, "", look::kLevelFont);
    leveltext->align = Label::Align::Left;
    auto scoretext = addLabel(scene, "Scoretext", canvas, look::kScoreLabel, "0", look::kScoreFont);
    auto cdgo = addLabel(scene, "cdgo", canvas, look::kGetReadyLabel, "GET READY", look::kGetReadyFont);
    auto cdown = addLabel(scene, "cdown", canvas, look::kCountdownLabel, "", look::kCountdownFont);

    auto hud = scene.createObject("RunHud").addComponent<RunHud>();
    hud->ship = ship;
    hud->title = addLabel(scene, "leveltitle", canvas, look::kLevelTitle, "", look::kLevelTitleFont);
    // The world's name over the level's, shown and hidden with it.
    addLabel(scene, "worldtitle", hud->title->gameObject(), look::kWorldTitle, upperCase(world.name),
             look::kWorldTitleFont, world.near.color);
    hud->bar = addProgressBar(scene, "progress", canvas, look::kProgressBar, true, true);

    GameObject& bar = scene.createObject("gobtngameplay", &canvas);
    stretch(bar);
    auto btncolor =
        addButton(scene, "btncolor", bar, look::kColourButton, "COLOUR", look::kButtonFont, look::kColourButtonColour);
    // The switch lands when the finger (or the mouse button, or a focus's Enter) goes
    // down, as JUMP's does and as the C key's always has: a tap's length is no delay, and
    // a thumb that slides off the button keeps the switch.
    btncolor->onPress.bind(controller, "colorchange");
    addStateSymbol(scene, btncolor->gameObject(), ship);
    addColourSwatches(scene, *btncolor, *hud);
    // A hold button: the ship jumps while it is down and lets go when it comes up.
    auto btnjump =
        addButton(scene, "btnjump", bar, look::kJumpButton, "JUMP", look::kBigButtonFont, look::kJumpButtonColour);
    btnjump->onPress.bind(ship, "jump");
    btnjump->onRelease.bind(ship, "dejump");
    auto btnpause = addButton(scene, "btnpause", bar, look::kPauseButton, "II", look::kButtonFont, look::kButtonColour);
    btnpause->onClick.bind(controller, "btnpausegame");
    btnpause->gameObject().setActive(false);  // shown once the run is live
    for (auto [button, tag] : {std::pair{btnjump.get(), &hud->jumpKey}, std::pair{btncolor.get(), &hud->colourKey}}) {
        auto label = addLabel(scene, button->gameObject().name() + " key", button->gameObject(), look::kButtonKeyTag,
                              "", look::kHintFont);
        label->gameObject().setActive(false);
        *tag = label;
    }
    return {leveltext, scoretext, cdgo, cdown, bar, btncolor, btnjump, btnpause, hud};
}

struct EndLabels {
    std::shared_ptr<Label> nextevelnumber, gameoverprogress, clearedprogress;
};

struct Panels {
    Panel instruction, tutorial, pause, gameOver, cleared, trial;
    std::shared_ptr<Button> pauseSettings;
    EndLabels labels;
};

Panel addGameOverPanel(Scene& scene, GameObject& canvas, const std::shared_ptr<GameManger>& controller,
                       EndLabels& labels, RunEndShow& show, RunHud& hud, const std::shared_ptr<PracticeRun>& practice) {
    Panel gameOver = addPanelWithBody(scene, "GAME", canvas, "GAME OVER", nullptr);
    addButtonRow(
        scene, gameOver.card,
        {{"btnRetry", "Retry", controller, "gameover", look::ButtonRole::Primary, {Key::Space, Key::Return, Key::R}},
         {"btnPractice", "Practice", practice, "practicelevel", look::ButtonRole::Normal},
         {"btnMenu", "Menu", controller, "btnmainmenu", look::ButtonRole::Normal, kBackKeys}});
    labels.gameoverprogress =
        addLabel(scene, "gameoverprogress", gameOver.card, look::kRunProgressLabel, "", look::kBodyFont);
    show.cause = addLabel(scene, "gameovercause", gameOver.card, look::kEndCauseLabel, "", look::kEndCauseFont,
                          look::kEndCauseColour);
    show.hint = addLabel(scene, "gameoverhint", gameOver.card, look::kEndHintLabel, "", look::kHintFont);
    hud.endBar = addProgressBar(scene, "endbar", gameOver.card, look::kEndProgressBar, true, false);
    return gameOver;
}

void addCelebration(Scene& scene, GameObject& panel, RunEndShow& show) {
    GameObject& stars = addGroup(scene, "celebration", panel);
    for (int i = 0; i < look::kCelebrationStars; ++i) {
        GameObject& star = scene.createObject("star " + std::to_string(i), &stars);
        auto rect =
            place(star, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 1000.0f}, Vec2{18.0f + 4.0f * static_cast<float>(i % 5)}});
        auto image = star.addComponent<Image>();
        image->shape = Image::Shape::Star;
        // The paints, with gold for the black one, which would not show on the night.
        const std::size_t slot = static_cast<std::size_t>(i) % look::kPaints.size();
        image->color = slot == 4 ? look::kPointsColour : look::kPaints[slot].color;
        image->raycastTarget = false;
        show.stars.push_back(rect);
    }
}

Panel addClearedPanel(Scene& scene, GameObject& canvas, const std::shared_ptr<GameManger>& controller,
                      EndLabels& labels, RunEndShow& show) {
    const bool lastLevel = session(scene.runtime()).selectlevel >= commonfunction::totalLevels;
    Panel cleared = addPanelWithBody(scene, "FINISH", canvas, "LEVEL CLEARED", nullptr);
    const Placement captionPlace{{0.5f, 0.5f}, {1.0f, 0.5f}, {40.0f, 40.0f}, {320.0f, 60.0f}};
    const Placement numberPlace{{0.5f, 0.5f}, {0.0f, 0.5f}, {50.0f, 40.0f}, {160.0f, 60.0f}};
    addLabel(scene, "FINISH caption", cleared.card, captionPlace, lastLevel ? "ALL LEVELS CLEARED" : "NEXT LEVEL",
             look::kBodyFont)
        ->align = Label::Align::Right;
    labels.nextevelnumber = addLabel(scene, "nextevelnumber", cleared.card, numberPlace, "", look::kTitleFont);
    labels.nextevelnumber->align = Label::Align::Left;
    // Space and Enter fly on: the next level, or the last one again.
    std::vector<PanelButton> buttons;
    if (lastLevel) {
        labels.nextevelnumber->gameObject().setActive(false);  // there is no level after the last
    } else {
        buttons.push_back({"btnNext", "Next", controller, "btnnextlevel", look::ButtonRole::Primary, kDefaultKeys});
    }
    buttons.push_back({"btnClearedRetry", "Retry", controller, "btnrestartcurrentlevel",
                       lastLevel ? look::ButtonRole::Primary : look::ButtonRole::Normal,
                       lastLevel ? std::vector<Key>{Key::Space, Key::Return, Key::R} : std::vector<Key>{Key::R}});
    buttons.push_back({"btnClearedMenu", "Menu", controller, "btnmainmenu", look::ButtonRole::Normal, kBackKeys});
    addButtonRow(scene, cleared.card, buttons);
    labels.clearedprogress =
        addLabel(scene, "clearedprogress", cleared.card, look::kRunProgressLabel, "", look::kBodyFont);
    show.points = addLabel(scene, "clearedpoints", cleared.card, look::kPointsLabel, "", look::kEndCauseFont,
                           look::kPointsColour);
    addCelebration(scene, cleared.root, show);  // over the card: a later sibling draws on top
    return cleared;
}

Panels buildPanels(Scene& scene, GameObject& canvas, const std::shared_ptr<GameManger>& controller,
                   const std::shared_ptr<playerscript>& ship, const std::shared_ptr<followplayer>& camera,
                   RunEndShow& show, RunHud& hud, const std::shared_ptr<PracticeRun>& practice) {
    const std::string howToFly = howToFlyText(scene.runtime().controls());
    Panel instruction = addPanelWithBody(scene, "panelinstruction", canvas, "HOW TO FLY", howToFly.c_str());
    // Space and Enter: while these two panels are up the keys are theirs, not the ship's.
    addButtonRow(scene, instruction.card,
                 {{"btnInstructionOk", "OK", ship, "waitinstructionclick", look::ButtonRole::Primary, kDefaultKeys}});

    Panel tutorial = addPanelWithBody(scene, "paneltutorial", canvas, "READY?",
                                      "Match the colour of the blocks ahead and reach the finish gate.");
    addButtonRow(scene, tutorial.card,
                 {{"btnTutorialStart", "Start", camera, "tutorialpanel", look::ButtonRole::Primary, kDefaultKeys}});

    Panel pause = addPanelWithBody(scene, "gopausemenu", canvas, "PAUSED", nullptr);
    addButtonRow(scene, pause.card,
                 {{"btnResume", "Resume", controller, "btnpausegame"},
                  {"btnRestart", "Restart", controller, "btnrestartcurrentlevel"},
                  {"btnPauseMenu", "Menu", controller, "buttonhome"}});
    auto pauseSettings =
        addButton(scene, "btnPauseSettings", pause.card, look::kPauseSettingsButton, "Settings", look::kButtonFont);

    EndLabels labels;
    Panel gameOver = addGameOverPanel(scene, canvas, controller, labels, show, hud, practice);
    Panel cleared = addClearedPanel(scene, canvas, controller, labels, show);

    Panel trial = addPanelWithBody(scene, "trialthankyoupanel", canvas, "THANKS FOR TRYING",
                                   "Unlock this level to fly it again.");
    addButtonRow(scene, trial.card,
                 {{"btnTrialMenu",
                   "Menu",
                   controller,
                   "buttonhome",
                   look::ButtonRole::Primary,
                   {Key::Space, Key::Return, Key::Escape}}});

    for (GameObject* panel :
         {&instruction.root, &tutorial.root, &pause.root, &gameOver.root, &cleared.root, &trial.root})
        panel->setActive(false);
    return {instruction, tutorial, pause, gameOver, cleared, trial, pauseSettings, labels};
}

std::shared_ptr<RunProgress> buildRecords(Scene& scene, const Ship& ship, const Tracks& tracks, const Panels& panels) {
    auto progress = scene.createObject("RunProgress").addComponent<RunProgress>();
    progress->ship = ship.script;
    progress->finishZ = tracks.finishZ;
    progress->startZ = tuning::kShipStart.z;
    progress->gameOverPanel = panels.gameOver.root.shared();
    progress->clearedPanel = panels.cleared.root.shared();
    progress->gameOverLabel = panels.labels.gameoverprogress;
    progress->clearedLabel = panels.labels.clearedprogress;
    return progress;
}

// Last, so it covers everything; it never takes a press.
std::shared_ptr<Image> addFade(Scene& scene, GameObject& canvas) {
    GameObject& fadeObject = scene.createObject("imgFade", &canvas);
    stretch(fadeObject);
    auto imgFade = fadeObject.addComponent<Image>();
    imgFade->color = look::kFadeColour;
    imgFade->raycastTarget = false;
    imgFade->setFadeAlpha(1.0f);  // the run opens from black
    return imgFade;
}

void wireShip(playerscript& s, const Ship& ship, const look::GameplayLook& paint, const Sounds& sounds, const Hud& hud,
              const Panels& panels, const CameraParts& camera) {
    s.player = ship.visuals.shared();
    s.btnjump = hud.btnjump->gameObject().shared();
    s.btncolor = hud.btncolor->gameObject().shared();
    s.paneltutorial = panels.tutorial.root.shared();
    s.panelinstruction = panels.instruction.root.shared();
    s.trialthankyoupanel = panels.trial.root.shared();
    s.MoveSpeed = tuning::kMoveSpeed;
    s.p = 0.0f;
    s.upspeed = tuning::kUpspeed;
    s.downspeed = tuning::kDownspeed;
    s.groundmaterial = paint.trackMaterials;
    s.GAME = panels.gameOver.root.shared();
    s.FINISH = panels.cleared.root.shared();
    s.isgroundvalue = 0.0f;
    s.clrmaterial = paint.shipMaterials;
    s.selectship = 0;
    s.shipselected = s.spaceship.front();  // the run picks the menu's ship on its first frame
    s.flame = ship.flame.shared();
    s.bigflame = ship.bigflame.shared();
    s.explosion = ship.explosion.shared();
    s.explosionpos = ship.explosionpos.shared();
    s.whiteflame = ship.whiteflame.shared();
    s.particlecolor = paint.flameColours;
    s.cdgo = hud.cdgo;
    s.maincameraanim = camera.animation;
    s.clicksound = sounds.click;
    s.enginesound = sounds.engine;
    s.finishsound = sounds.finish;
    s.failsound = sounds.fail;
    s.explosionsound = sounds.explosion;
    s.firesound = sounds.fire;
    s.scoresavee = 0;
    s.shipfactor = 0;
    s.Scoretext = hud.scoretext;
}

void wireController(GameManger& c, const Tracks& tracks, const Sounds& sounds, const Hud& hud, const Panels& panels) {
    c.levels = tracks.levels;
    c.btnpause = hud.btnpause->gameObject().shared();
    c.gobtngameplay = hud.bar.shared();
    c.gopausemenu = panels.pause.root.shared();
    c.golevelcleared = panels.cleared.root.shared();
    c.leveltext = hud.leveltext;
    c.nextevelnumber = panels.labels.nextevelnumber;
    c.soundclick = sounds.soundclick;
    c.soundfinish = sounds.soundfinish;
}

}  // namespace

void buildGameplayScene(Scene& scene) {
    scene.runtime().physics().setGravity({0.0f, -tuning::kGravity, 0.0f});
    const look::GameplayLook paint = look::makeGameplayLook();

    // One object lives on from the first run to the end of the process: later runs'
    // copies remove themselves at once.
    scene.createObject("KeepAlive").addComponent<DoNotDestroyOnLoad>();
    const Sounds sounds = buildSounds(scene);
    const Tracks tracks = buildTracks(scene, paint);
    Ship ship = buildShip(scene, paint);
    buildShipMarks(scene, ship);
    const look::RunWorld& world = look::runWorld(session(scene.runtime()).selectlevel);
    const CameraParts camera = buildCamera(scene, ship.script, world);
    auto controller = scene.createObject("GameManger").addComponent<GameManger>();

    // Swipes are only logged (the detector writes "right", "left", ... itself): the
    // run is flown with the buttons and keys, so nothing listens that could change it.
    scene.createObject("Swipe").addComponent<moveandswipe>();
    addSpaceProps(scene, world.props);
    // On past the finish as far as the fog reaches, where the cleared ship flies on.
    addWorldScenery(scene, world, tracks.flownStartZ, tracks.flownFinishZ + kSceneryPastFinish);

    // The interface, bottom first: later siblings are drawn on top and take the presses.
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>()->referenceSize = look::kCanvasSize;
    canvas.addComponent<RectTransform>();
    const Hud hud = buildHud(scene, canvas, controller, ship.script, world);
    auto show = scene.createObject("RunEndShow").addComponent<RunEndShow>();
    auto practice = scene.createObject("PracticeRun").addComponent<PracticeRun>();
    const Panels panels = buildPanels(scene, canvas, controller, ship.script, camera.follow, *show, *hud.hud, practice);
    auto progress = buildRecords(scene, ship, tracks, panels);
    addRunStars(scene, ship.object, canvas, sounds.root, tracks.stars, panels.cleared.root.shared());
    addRunGhost(scene, ship.script, progress, panels.gameOver.root.shared(), panels.cleared.root.shared());
    wirePracticeRun(scene, *practice,
                    {ship.script, tracks.levels, tracks.finishZ, &canvas, &panels.trial.root, scene.find("btnPractice"),
                     session(scene.runtime()).selectlevel});

    // Over the pause panel it opens from.
    auto settings = addSettingsPanel(scene, canvas, sounds.soundclick);
    panels.pauseSettings->onClick.bind(settings, "opensettings");
    settings->openFrom = {panels.pause.root.shared()};
    auto imgFade = addFade(scene, canvas);
    arrangeGameplay(scene, canvas);

    wireShip(*ship.script, ship, paint, sounds, hud, panels, camera);
    camera.follow->player = ship.object.shared();
    camera.follow->offset = tuning::kCameraOffset;
    camera.follow->cdown = hud.cdown;
    camera.follow->imgFade = imgFade;
    wireController(*controller, tracks, sounds, hud, panels);
    hud.hud->progress = progress;
    hud.hud->levelNames = tracks.names;
    show->ship = ship.script;
    show->gameOverPanel = panels.gameOver.root.shared();
    show->clearedPanel = panels.cleared.root.shared();
    show->fallingShip = scene.find("falling ship")->shared();
    show->gravity = tuning::kGravity;
    addRunSounds(scene, sounds.root, ship.script,
                 {panels.gameOver.root.shared(), panels.cleared.root.shared(), panels.trial.root.shared()},
                 panels.pause.root.shared(), session(scene.runtime()).selectlevel);
    addSpeedParts(scene, ship.object, camera.follow->gameObject(), sounds.root, world);
}

}  // namespace cf::game
