// The menu's scene: which objects exist, their values, and how they reference each
// other. Objects that tests and the pilot reach by name:
//   controller "MENU" (_MENU and its Animator); sounds "SoundManager": "auClick",
//              "auBgMusic", "auSwipe"; "Main Camera"; "shipposition" (rest pose)
//   showroom   "shippp": "ship 0".."ship 12", each with its lock marker child "0"
//   screens    under "Canvas", "goMenuUI":
//              "goShipMenu": "totalscoremainpanel", "btnPlay", "btnLeaderboard",
//                "btnResetProgress", "chestbutton" ("chestTimer"), "btnpause"
//              "goShipSelUI": "titleselectship", "titlechangecolor" (with "colour pair", the
//                pair the shown colour launches), "Totalscoreshipsel",
//                "btnswipeleft", "btnswiperight", "shiplock", "buttonchangecolor",
//                "btncolorchangeship1" (previous colour), "btncolorchangeship2" (next),
//                "btnbackship", "btnnextship"
//              "goLevelSelUI": "LevelPages" (Menuscript): "levelpage 1", "levelpage 2"
//                with "level button 1".."level button 30" (children "Unlocked",
//                "locked", "number", "Cleared", "best") and the caption of the worlds
//                on the page ("levelpage 1 worlds", "levelpage 2 worlds");
//                "btnprevpage", "btnnextpage", "btnbacklevels"
//              "LevelBests" (each level's best share of the track)
//   stars      "StarTally": on each tile "tile stars" ("tile star 1".."3") and "medal";
//              "starstotal" on the start screen, "starstotalshipsel" in the showroom
//   practice   "btnpractice" on the level grid (PracticeToggle)
//   panels     "sharingpanel" (sharemanager): "btnShare", "btnShareSocial", "btnclosesharepanel"
//              "rewardforunlockpanel": "rewardforunlockpanel body", "btncloseforRewardInform"
//              "rewardpanel": "btnWatchVideo", "btnWatchVideoClose", "btnclosereward"
//              "rewardedscenestart": "btnPlayTrial"; "rewardesdscorepanel": "Rewrdedscore", "btnclosescore"
//              "resetpanel": "btnReset", "btnResetCancel"; "gopauseMEnu": "btnResume", "btnPauseSettings"
//   settings   "btnSettings" on the start screen; "Settings" and "settingspanel" (settings_panel.h)
//   loading    "loadingscreen": "slider", the last widget, drawn over everything
#include "scenes/menu_scene.h"

#include "scenes/arrangements.h"
#include "scenes/menu_star_parts.h"
#include "scenes/props.h"
#include "state/game_settings.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/control_words.h"
#include "content/ship_meshes.h"
#include "menu/ColourPairLabel.h"
#include "menu/LevelBests.h"
#include "menu/Menuscript.h"
#include "menu/UnlockPointsLabel.h"
#include "menu/_MENU.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/rendering.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/tweens.h"
#include "platform/ui.h"
#include "rewards/sharemanager.h"
#include "scenes/gameplay_look.h"
#include "scenes/menu_look.h"
#include "scenes/run_worlds.h"
#include "scenes/settings_panel.h"
#include "scenes/ui_builder.h"
#include "services/SoundManager.h"
#include "state/commonfunction.h"

namespace cf::game {

namespace {

using look::ButtonRole;
using look::Placement;
using namespace ui;

// A full-screen image that also stops presses reaching what lies below.
void addBackdrop(GameObject& object, Color colour) { object.addComponent<Image>()->color = colour; }

std::shared_ptr<Image> addShape(Scene& scene, const char* name, GameObject& parent, const Placement& p,
                                Image::Shape shape, Color colour) {
    GameObject& object = scene.createObject(name, &parent);
    place(object, p);
    auto image = object.addComponent<Image>();
    image->shape = shape;
    image->color = colour;
    image->raycastTarget = false;
    return image;
}

// A padlock: its body with a shackle of two posts and a bar, about 0.6 m tall.
std::shared_ptr<Mesh> padlockMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "padlock";
        addBox(*m, {0.0f, 0.0f, 0.0f}, {0.55f, 0.45f, 0.20f});
        addBox(*m, {-0.17f, 0.36f, 0.0f}, {0.08f, 0.30f, 0.08f});
        addBox(*m, {0.17f, 0.36f, 0.0f}, {0.08f, 0.30f, 0.08f});
        addBox(*m, {0.0f, 0.51f, 0.0f}, {0.42f, 0.08f, 0.08f});
        return m;
    }();
    return mesh;
}

// The screen that becomes current slides in from the right; what is shown or
// hidden stays the controller's business.
void slideScreensIn(Animator& animator, Tweens& tweens, std::shared_ptr<RectTransform> start,
                    std::shared_ptr<RectTransform> showroom, std::shared_ptr<RectTransform> grid) {
    struct Screen {
        const char* parameter;
        std::weak_ptr<RectTransform> rect;
    };
    const std::vector<Screen> screens = {
        {"isStartMenu", start}, {"isselectionship", showroom}, {"islevelselect", grid}};
    animator.onChange([&tweens, screens](const std::string& parameter, bool value) {
        if (!value) return;
        for (const Screen& s : screens) {
            auto rect = s.rect.lock();
            if (s.parameter != parameter || !rect || rect->isDestroyed()) continue;
            rect->anchoredPosition = {look::kScreenSlideOffset, 0.0f};
            tweens.moveAnchoredTo(*rect, {0.0f, 0.0f}, look::kScreenSlideSeconds);
        }
    });
}

void buildSounds(Scene& scene, _MENU& menu) {
    GameObject& soundObject = scene.createObject("SoundManager");
    auto soundManager = soundObject.addComponent<SoundManager>();
    // Quick presses' clicks over the music's loudest moments stay under full scale.
    soundManager->auClick = addSound(scene, "auClick", soundObject, "click", false);
    soundManager->auClick->setVolume(0.6f);
    soundManager->auBgMusic = addSound(scene, "auBgMusic", soundObject, "music", true);
    soundManager->auBgMusic->setVolume(0.75f);
    soundManager->auBgMusic->group = SoundGroup::Music;
    soundManager->auSwipe = addSound(scene, "auSwipe", soundObject, "swipe", false);
    menu.objSoundManger = soundManager;
}

// The camera, the far props and the thirteen ships. The first ship is shown at
// x = 0, the others wait at +x; each wears one of the six colours from the start,
// so every ship launches some colour pair.
void buildShowroom(Scene& scene, _MENU& menu, const look::GameplayLook& paint) {
    GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.transform().setLocalPosition(look::kShowroomCameraPosition);
    cameraObject.transform().setLocalEulerAngles(look::kShowroomCameraAngles);
    cameraObject.addComponent<Camera>()->clearColor = look::kShowroomSky;

    // Planets and rocks turning far behind the showroom ships.
    addShowroomProps(scene, look::kShowroomCameraPosition + Vec3(45.0f, 18.0f, 140.0f));

    GameObject& restPose = scene.createObject("shipposition");
    restPose.transform().setLocalEulerAngles(look::kShipRestAngles);

    GameObject& showroom = scene.createObject("shippp");
    auto padlock = std::make_shared<Material>(
        Material{"Padlock", look::kPadlockPaint.color, look::kPadlockPaint.emission, look::kPadlockPaint.pattern});
    std::vector<Ref<GameObject>> ships;
    for (int i = 0; i < kShipCount; ++i) {
        GameObject& ship = scene.createObject("ship " + std::to_string(i), &showroom);
        ship.transform().setLocalPosition({i == 0 ? 0.0f : look::kWaitingShipX, 0.0f, 0.0f});
        ship.transform().setLocalEulerAngles(look::kShipRestAngles);
        auto renderer = ship.addComponent<MeshRenderer>();
        renderer->mesh = shipMeshes()[static_cast<std::size_t>(i)];
        renderer->setMaterial(paint.shipMaterials[static_cast<std::size_t>(i % look::kColourSlots)]);
        GameObject& marker = scene.createObject("0", &ship);
        marker.transform().setLocalPosition(look::kLockMarkerOffset);
        marker.transform().setLocalScale(Vec3{look::kLockMarkerScale});
        auto lock = marker.addComponent<MeshRenderer>();
        lock->mesh = padlockMesh();
        lock->setMaterial(padlock);
        // The first ship is open from the first start and no rule unlocks it, so it never wears the padlock.
        if (i == 0) marker.setActive(false);
        ships.push_back(ship.shared());
    }
    menu.Ships = ships;
    menu.shipcolors = paint.shipMaterials;
    menu.indexShips = 0;
    menu.indexcolor = 0;
    menu.shipposition = restPose.shared();
    menu.shippp = showroom.shared();
}

// The drawn title: the name in amber over its shadow, and under it a stripe of the
// six track colours with a ship flying along it.
void addTitleLogo(Scene& scene, GameObject& start) {
    GameObject& logo = addGroup(scene, "title", start);
    Placement shadow = look::kGameTitle;
    shadow.position += look::kTitleShadowOffset;
    addLabel(scene, "title shadow", logo, shadow, "COLOUR FLIGHT", look::kGameTitleFont, look::kTitleShadowColour);
    addLabel(scene, "title text", logo, look::kGameTitle, "COLOUR FLIGHT", look::kGameTitleFont, look::kTitleColour);
    const float first = -0.5f * static_cast<float>(look::kTitleStripeColours.size() - 1) * look::kTitleStripePitch;
    for (std::size_t i = 0; i < look::kTitleStripeColours.size(); ++i) {
        const Placement block{{0.5f, 0.5f},
                              {0.5f, 0.5f},
                              {first + static_cast<float>(i) * look::kTitleStripePitch, look::kTitleStripeY},
                              look::kTitleStripeBlock};
        addShape(scene, "title stripe", logo, block, Image::Shape::RoundedRectangle, look::kTitleStripeColours[i]);
    }
    addShape(scene, "title ship", logo, look::kTitleShip, Image::Shape::Ship, look::kTextColour);
}

struct StartScreen {
    GameObject& root;
    std::shared_ptr<Button> reset, settings;  // they open panels built later
};

StartScreen buildStartScreen(Scene& scene, GameObject& screens, const std::shared_ptr<_MENU>& menu) {
    GameObject& start = addGroup(scene, "goShipMenu", screens);
    addBackdrop(start, look::kMenuBackdrop);
    addShape(scene, "planet", start, look::kPlanet, Image::Shape::Circle, look::kPlanetLit);
    Placement night = look::kPlanet;
    night.position += look::kPlanetNightOffset;
    addShape(scene, "planet night", start, night, Image::Shape::Circle, look::kPlanetNight);
    addTitleLogo(scene, start);
    menu->totalscoremainpanel =
        addLabel(scene, "totalscoremainpanel", start, look::kStartPoints, "", look::kPointsFont);
    addButton(scene, "btnPlay", start, look::kPlayButton, "PLAY", look::kBigButtonFont, ButtonRole::Primary)
        ->onClick.bind(menu, "ButtonClick_Play");
    addButton(scene, "btnLeaderboard", start, look::kLeaderboardButton, "LEADERBOARD", look::kButtonFont)
        ->onClick.bind(menu, "leaderboard");
    auto resetButton = addButton(scene, "btnResetProgress", start, look::kResetButton, "Reset progress",
                                 look::kBodyFont, ButtonRole::Destructive);
    // The chest pays a bonus for a video; from the first frame on the menu's countdown
    // decides whether it can be pressed.
    auto chestbutton = addButton(scene, "chestbutton", start, look::kChestButton, "", look::kButtonFont);
    chestbutton->interactable = false;
    chestbutton->onClick.bind(menu, "buttonmainrewardads");
    addLabel(scene, "chest caption", chestbutton->gameObject(), look::kChestCaption, "CHEST", look::kButtonFont);
    menu->chestTimer = addLabel(scene, "chestTimer", chestbutton->gameObject(), look::kChestTimer, "", look::kBodyFont);
    menu->chestbutton = chestbutton;
    addButton(scene, "btnpause", start, look::kMenuPauseButton, "II", look::kButtonFont)
        ->onClick.bind(menu, "pausegame");
    auto settingsButton = addButton(scene, "btnSettings", start, look::kSettingsButton, "SETTINGS", look::kButtonFont);
    menu->goShipMenu = start.shared();
    return {start, resetButton, settingsButton};
}

GameObject& buildShipSelectScreen(Scene& scene, GameObject& screens, const std::shared_ptr<_MENU>& menu) {
    GameObject& select = addGroup(scene, "goShipSelUI", screens);
    auto titleselectship =
        addLabel(scene, "titleselectship", select, look::kScreenTitle, "SELECT YOUR SHIP", look::kTitleFont);
    auto titlechangecolor =
        addLabel(scene, "titlechangecolor", select, look::kScreenTitle, "CHOOSE A COLOUR", look::kTitleFont);
    // Shown with the colour title: a colour chooses its pair for the run.
    auto pairName = addLabel(scene, "colour pair", titlechangecolor->gameObject(), look::kPairName, "",
                             look::kPointsFont, look::kPairNameColour);
    auto pairLabel = pairName->gameObject().addComponent<ColourPairLabel>();
    pairLabel->menu = menu;
    pairLabel->label = pairName;
    titlechangecolor->gameObject().setActive(false);
    auto Totalscoreshipsel = addLabel(scene, "Totalscoreshipsel", select, look::kShowroomPoints, "", look::kPointsFont);
    Totalscoreshipsel->align = Label::Align::Right;
    auto btnswipeleft = addButton(scene, "btnswipeleft", select, look::kSwipeLeft, "<", look::kBigButtonFont);
    btnswipeleft->onClick.bind(menu, "ButtonClick_Previous1");
    auto btnswiperight = addButton(scene, "btnswiperight", select, look::kSwipeRight, ">", look::kBigButtonFont);
    btnswiperight->onClick.bind(menu, "ButtonClick_Next1");
    auto shiplock = addButton(scene, "shiplock", select, look::kShipLockBadge, "LOCKED", look::kButtonFont,
                              ButtonRole::Destructive);
    shiplock->onClick.bind(menu, "buttonshiplock");
    shiplock->gameObject().setActive(false);  // the first ship shown is open
    auto buttonchangecolor = addButton(scene, "buttonchangecolor", select, look::kChangeColourButton, "COLOUR",
                                       look::kButtonFont, look::kPickerButtonColour);
    buttonchangecolor->onClick.bind(menu, "btnshipcolorchange");
    auto previousColour = addButton(scene, "btncolorchangeship1", select, look::kPreviousColour, "<",
                                    look::kBigButtonFont, look::kPickerButtonColour);
    previousColour->onClick.bind(menu, "shipcolorchange");
    previousColour->gameObject().setActive(false);
    auto nextColour = addButton(scene, "btncolorchangeship2", select, look::kNextColour, ">", look::kBigButtonFont,
                                look::kPickerButtonColour);
    nextColour->onClick.bind(menu, "shipcolorchange2");
    nextColour->gameObject().setActive(false);
    addButton(scene, "btnbackship", select, look::kBackButton, "BACK", look::kButtonFont)
        ->onClick.bind(menu, "Btnbackshipmenu");
    addButton(scene, "btnnextship", select, look::kNextButton, "NEXT", look::kButtonFont, ButtonRole::Primary)
        ->onClick.bind(menu, "btnnextselectionship");
    select.setActive(false);

    menu->goShipSelUI = select.shared();
    menu->titleselectship = titleselectship->gameObject().shared();
    menu->titlechangecolor = titlechangecolor->gameObject().shared();
    menu->buttonchangecolor = buttonchangecolor->gameObject().shared();
    menu->btncolorchangeship1 = previousColour->gameObject().shared();
    menu->btncolorchangeship2 = nextColour->gameObject().shared();
    menu->btnswipeleft = btnswipeleft->gameObject().shared();
    menu->btnswiperight = btnswiperight->gameObject().shared();
    menu->shiplock = shiplock->gameObject().shared();
    menu->Totalscoreshipsel = Totalscoreshipsel;
    return select;
}

std::shared_ptr<Image> addTileFace(GameObject& object, Color fill, Color edge) {
    auto image = object.addComponent<Image>();
    image->color = fill;
    image->shape = Image::Shape::RoundedRectangle;
    image->outlineColor = edge;
    image->outlineWidth = look::kLevelEdgeWidth;
    return image;
}

GameObject& addLevelButton(Scene& scene, GameObject& page, int index, int slot, const std::shared_ptr<_MENU>& menu,
                           LevelBests& bests) {
    const int column = slot % look::kLevelColumns;
    const int row = slot / look::kLevelColumns;
    const Vec2 position{(static_cast<float>(column) - 2.0f) * look::kLevelButtonPitch.x,
                        (1.0f - static_cast<float>(row)) * look::kLevelButtonPitch.y};
    const std::string name = "level button " + std::to_string(index + 1);
    GameObject& object = scene.createObject(name, &page);
    place(object, {{0.5f, 0.5f}, {0.5f, 0.5f}, position, look::kLevelButtonSize});
    // The tile's own face is a played level's; "Unlocked" (the level to fly next) and
    // "locked" draw their faces over it.
    addTileFace(object, look::kLevelPlayedColour, look::kLevelPlayedEdge);
    object.addComponent<Button>()->onClick.bind(menu, "levelclick", index);

    // Until the grid is laid out, and for a state the game does not know, a level shows as locked.
    GameObject& unlocked = addGroup(scene, "Unlocked", object);
    addTileFace(unlocked, look::kLevelOpenColour, look::kLevelOpenEdge);
    unlocked.setActive(false);
    GameObject& locked = addGroup(scene, "locked", object);
    addTileFace(locked, look::kLevelLockedColour, look::kLevelLockedEdge);
    addLabel(scene, "locked text", locked, look::kLockedCaption, "LOCKED", look::kSmallFont, look::kLockedTextColour);
    addLabel(scene, "number", object, look::kLevelNumber, std::to_string(index + 1), look::kLevelNumberFont);
    GameObject& cleared = scene.createObject("Cleared", &object);
    place(cleared, look::kClearedBadge);
    auto star = cleared.addComponent<Image>();
    star->color = look::kLevelClearedColour;
    star->shape = Image::Shape::Star;
    cleared.setActive(false);
    bests.labels.push_back(
        addLabel(scene, "best", object, look::kLevelBest, "", look::kSmallFont, look::kLevelBestColour));
    return object;
}

GameObject& buildLevelGrid(Scene& scene, GameObject& screens, const std::shared_ptr<_MENU>& menu) {
    GameObject& grid = addGroup(scene, "goLevelSelUI", screens);
    addBackdrop(grid, look::kMenuBackdrop);
    addLabel(scene, "levels title", grid, look::kScreenTitle, "SELECT A LEVEL", look::kTitleFont);
    auto board = addShape(scene, "levels board", grid, look::kLevelGridBackground, Image::Shape::RoundedRectangle,
                          look::kLevelGridCard);
    board->outlineColor = look::kLevelGridEdge;
    board->outlineWidth = look::kLevelEdgeWidth;
    GameObject& pagesObject = addGroup(scene, "LevelPages", grid);
    auto pager = pagesObject.addComponent<Menuscript>();
    auto bests = scene.createObject("LevelBests").addComponent<LevelBests>();
    std::vector<Ref<GameObject>> levelButtons;
    for (int p = 0; p * look::kLevelsPerPage < commonfunction::totalLevels; ++p) {
        GameObject& page = scene.createObject("levelpage " + std::to_string(p + 1), &pagesObject);
        const float x = p == 0 ? 0.0f : look::kLevelPageOffset;
        pager->pages.push_back(place(page, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f}, look::kLevelPageSize}));
        const int first = p * look::kLevelsPerPage + 1;
        addLabel(scene, "levelpage " + std::to_string(p + 1) + " worlds", page, look::kLevelPageWorlds,
                 look::worldsCaption(first, std::min(first + look::kLevelsPerPage - 1, commonfunction::totalLevels)),
                 look::kLevelPageWorldsFont, look::kLevelPageWorldsColour);
        for (int slot = 0; slot < look::kLevelsPerPage; ++slot) {
            const int index = p * look::kLevelsPerPage + slot;
            if (index >= commonfunction::totalLevels) break;
            levelButtons.push_back(addLevelButton(scene, page, index, slot, menu, *bests).shared());
        }
    }
    auto previousPage = addButton(scene, "btnprevpage", grid, look::kPageButton, "< LEVELS 1-15", look::kBodyFont);
    previousPage->onClick.bind(pager, "Btnprevious");
    previousPage->gameObject().setActive(false);
    auto nextPage = addButton(scene, "btnnextpage", grid, look::kPageButton, "LEVELS 16-30 >", look::kBodyFont);
    nextPage->onClick.bind(pager, "Btnnext");
    pager->btnprevious = previousPage->gameObject().shared();
    pager->btnnext = nextPage->gameObject().shared();
    addButton(scene, "btnbacklevels", grid, look::kBackButton, "BACK", look::kButtonFont)
        ->onClick.bind(menu, "ButtonBackLevelSelection2");
    grid.setActive(false);
    menu->goLevelSelUI = grid.shared();
    menu->levels = levelButtons;
    return grid;
}

// The panels of locked ships and rewards; returns their roots, bottom first.
std::vector<GameObject*> buildRewardPanels(Scene& scene, GameObject& canvas, const std::shared_ptr<_MENU>& menu) {
    Panel sharing = addPanel(scene, "sharingpanel", canvas, "LOCKED SHIP");
    addPanelBody(scene, sharing, "sharingpanel body", "Sharing Colour Flight unlocks this ship.");
    auto share = sharing.root.addComponent<sharemanager>();
    share->_shareMessage = GameSettings::current().shareMessage;
    share->_URL = GameSettings::current().shareLink;
    addButtonRow(scene, sharing.card,
                 {{"btnShare", "Share", share, "mainShare", ButtonRole::Primary, kDefaultKeys},
                  {"btnShareSocial", "Post", share, "shareforunlock"},
                  {"btnclosesharepanel", "Close", menu, "btnclosesharepanel", ButtonRole::Normal, kBackKeys}});

    Panel unlockInfo = addPanel(scene, "rewardforunlockpanel", canvas, "LOCKED SHIP");
    auto unlockLabel = unlockInfo.root.addComponent<UnlockPointsLabel>();
    unlockLabel->menu = menu;
    unlockLabel->label = addPanelBody(scene, unlockInfo, "rewardforunlockpanel body", "");
    addButtonRow(scene, unlockInfo.card,
                 {{"btncloseforRewardInform",
                   "Close",
                   menu,
                   "btncloseforRewardInform",
                   ButtonRole::Primary,
                   {Key::Space, Key::Return, Key::Escape}}});

    // The three reward panels: the video offer of a locked level, the trial start and the chest bonus.
    // Where no video plays, a touch screen offers the trial itself.
    const Runtime& runtime = scene.runtime();
    const TrialOfferWords words = trialOfferWords(runtime.controls(), isAndroid(runtime.platform()));
    Panel offer = addPanel(scene, "rewardpanel", canvas, "TRY THIS LEVEL");
    addPanelBody(scene, offer, "rewardpanel body", words.body.c_str());
    std::vector<PanelButton> offerButtons{
        {"btnWatchVideo", words.watch.c_str(), menu, "buttonvideoforreward", ButtonRole::Primary, kDefaultKeys}};
    if (!words.watchAndClose.empty())
        offerButtons.push_back({"btnWatchVideoClose", words.watchAndClose.c_str(), menu, "buttonvideodone"});
    offerButtons.push_back({"btnclosereward", "Close", menu, "buttonclosereward", ButtonRole::Normal, kBackKeys});
    addButtonRow(scene, offer.card, offerButtons);

    Panel trial = addPanel(scene, "rewardedscenestart", canvas, "TRIAL READY");
    addPanelBody(scene, trial, "rewardedscenestart body", "Your trial run of this level is ready.");
    addButtonRow(scene, trial.card,
                 {{"btnPlayTrial", "Play", menu, "PlayFreeTrialLevel", ButtonRole::Primary, kDefaultKeys}});

    Panel bonus = addPanel(scene, "rewardesdscorepanel", canvas, "BONUS POINTS");
    menu->Rewrdedscore = addPanelBody(scene, bonus, "Rewrdedscore", "");
    addButtonRow(scene, bonus.card,
                 {{"btnclosescore", "Collect", menu, "buttonclosescore", ButtonRole::Primary, kDefaultKeys}});

    menu->rewardpanel = offer.root.shared();
    menu->rewardedscenestart = trial.root.shared();
    menu->sharingpanel = sharing.root.shared();
    menu->rewardforunlockpanel = unlockInfo.root.shared();
    menu->rewardesdscorepanel = bonus.root.shared();
    return {&sharing.root, &unlockInfo.root, &offer.root, &trial.root, &bonus.root};
}

// The reset question, opened by the start screen's reset button: the red Reset
// clears the store, Cancel (the default) leaves it. Escape is no answer here.
GameObject& buildResetPanel(Scene& scene, GameObject& canvas, const std::shared_ptr<_MENU>& menu, Button& opener) {
    Panel reset = addPanel(scene, "resetpanel", canvas, "RESET");
    addPanelBody(scene, reset, "resetpanel body", "Reset all progress?");
    const auto buttons =
        addButtonRow(scene, reset.card,
                     {{"btnReset", "Reset", menu, "clear", ButtonRole::Destructive},
                      {"btnResetCancel", "Cancel", nullptr, nullptr, ButtonRole::Normal, kDefaultKeys}});
    std::weak_ptr<GameObject> resetPanel = reset.root.shared();
    const auto closeReset = [resetPanel] {
        if (auto panel = resetPanel.lock()) panel->setActive(false);
    };
    buttons[0]->onClick.add(closeReset);
    buttons[1]->onClick.add(closeReset);
    opener.onClick.add([resetPanel] {
        if (auto panel = resetPanel.lock()) panel->setActive(true);
    });
    return reset.root;
}

// Over every other panel: the settings open from the start screen and the pause panel.
std::shared_ptr<SettingsScreen> buildSettings(Scene& scene, GameObject& canvas, _MENU& menu, GameObject& start,
                                              GameObject& pause, Button& settingsButton, Button& pauseSettings,
                                              const std::vector<GameObject*>& blockers) {
    auto settings = addSettingsPanel(scene, canvas, menu.objSoundManger->auClick);
    settingsButton.onClick.bind(settings, "opensettings");
    pauseSettings.onClick.bind(settings, "opensettings");
    settings->openFrom = {start.shared(), pause.shared()};
    for (GameObject* panel : blockers) settings->blockers.push_back(panel->shared());
    return settings;
}

// Last, so it covers everything while the run loads.
GameObject& buildLoadingScreen(Scene& scene, GameObject& canvas, _MENU& menu) {
    GameObject& loading = addGroup(scene, "loadingscreen", canvas);
    addBackdrop(loading, look::kLoadingBackdrop);
    addLabel(scene, "loading text", loading, look::kLoadingLabel, "LOADING", look::kTitleFont);
    GameObject& sliderObject = scene.createObject("slider", &loading);
    place(sliderObject, look::kLoadingSlider);
    menu.slider = sliderObject.addComponent<Slider>();
    loading.setActive(false);
    menu.loadingscreen = loading.shared();
    return loading;
}

}  // namespace

void buildMenuScene(Scene& scene) {
    const look::GameplayLook paint = look::makeGameplayLook();
    GameObject& menuObject = scene.createObject("MENU");
    auto menu = menuObject.addComponent<_MENU>();
    auto animator = menuObject.addComponent<Animator>();
    menu->_anim = animator;
    // The scene's wait keeps the chest's points a small share of a session's; a
    // settings file may set its own (the tests' short waits).
    menu->msToWait = GameSettings::current().chestWaitMs.value_or(kMenuChestWaitMs);
    buildSounds(scene, *menu);
    buildShowroom(scene, *menu, paint);

    GameObject& canvasObject = scene.createObject("Canvas");
    auto canvas = canvasObject.addComponent<Canvas>();
    canvas->referenceSize = look::kCanvasSize;
    canvasObject.addComponent<RectTransform>();
    menu->swipeCanvas = canvas;

    // Every screen sits under goMenuUI, which the scene shows from the start, so a
    // return from a run (which leaves it as the scene has it) opens on the start screen.
    GameObject& screens = addGroup(scene, "goMenuUI", canvasObject);
    menu->goMenuUI = screens.shared();
    const StartScreen start = buildStartScreen(scene, screens, menu);
    GameObject& select = buildShipSelectScreen(scene, screens, menu);
    GameObject& grid = buildLevelGrid(scene, screens, menu);
    addStarTally(scene, menu->levels, start.root, select);
    addPracticeToggle(scene, grid);
    slideScreensIn(*animator, scene.runtime().tweens(), start.root.getComponentShared<RectTransform>(),
                   select.getComponentShared<RectTransform>(), grid.getComponentShared<RectTransform>());

    // Panels over the screens, later ones on top.
    std::vector<GameObject*> panels = buildRewardPanels(scene, canvasObject, menu);
    panels.push_back(&buildResetPanel(scene, canvasObject, menu, *start.reset));
    Panel pause = addPanel(scene, "gopauseMEnu", canvasObject, "PAUSED");
    addButtonRow(scene, pause.card, {{"btnResume", "Resume", menu, "pausegame", ButtonRole::Primary, kDefaultKeys}});
    auto pauseSettings =
        addButton(scene, "btnPauseSettings", pause.card, look::kPauseSettingsButton, "Settings", look::kButtonFont);
    menu->gopauseMEnu = pause.root.shared();
    for (GameObject* panel : panels) panel->setActive(false);
    pause.root.setActive(false);

    auto settings =
        buildSettings(scene, canvasObject, *menu, start.root, pause.root, *start.settings, *pauseSettings, panels);
    settings->blockers.push_back(buildLoadingScreen(scene, canvasObject, *menu).shared());
    arrangeMenu(scene, canvasObject);
}

}  // namespace cf::game
