// The run's colour pair: the ship's green-state material, the track painted for
// the pair, and switching between the pair's two states.
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "menu/colour_pairs.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

struct Transition {
    bool toGreen;              // the state reached
    std::size_t shipMaterial;  // clrmaterial slot
    std::size_t flameColour;   // particlecolor slot
};

// The three pairs in the order they are tried, each with its way to green and to blue.
struct PairSlots {
    Transition toGreen;
    Transition toBlue;
};
constexpr PairSlots kRedOrange{{true, 0, 3}, {false, 1, 2}};
constexpr PairSlots kBlueGreen{{true, 3, 1}, {false, 2, 0}};
constexpr PairSlots kBlackPurple{{true, 4, 4}, {false, 5, 5}};

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// A level's blocks wear the blue/green pair's materials until the run paints them:
// the blue one marks the blue state's blocks, the green one the green state's.
constexpr std::string_view kBlueBlockWord = kColourPairs[1].shipMaterials[0];   // "SpaceshipBluea"
constexpr std::string_view kGreenBlockWord = kColourPairs[1].shipMaterials[1];  // "SpaceshipGreen"

}  // namespace

void playerscript::setFlameColour(const Color& colour) { flame->getComponent<ParticleEmitter>()->startColor = colour; }

void playerscript::shipcolorset() {
    GameObject& model = shipModel();
    if (!model.compareTag("green")) return;
    auto* renderer = model.getComponent<MeshRenderer>();
    if (isredorange)
        renderer->setMaterial(clrmaterial[0]);
    else if (isbluegreen)
        renderer->setMaterial(clrmaterial[3]);
    else if (ispurpleblack)
        renderer->setMaterial(clrmaterial[4]);
}

void playerscript::cubecolorset() {
    SceneManager& scenes = runtime().scenes();
    std::vector<GameObject*> pieces = scenes.findObjectsWithTag("surface");
    for (GameObject* o : scenes.findObjectsWithTag("destroysip")) pieces.push_back(o);
    for (GameObject* piece : pieces) {
        auto* renderer = piece->getComponent<MeshRenderer>();
        const std::string name = renderer->material()->name;
        const bool blue = contains(name, kBlueBlockWord);
        const bool green = contains(name, kGreenBlockWord);
        // First matching rule wins, in this order.
        if (blue && isredorange)
            renderer->setMaterial(groundmaterial[1]);
        else if (green && isredorange)
            renderer->setMaterial(groundmaterial[0]);
        else if (green && isbluegreen)
            renderer->setMaterial(groundmaterial[3]);
        else if (blue && isbluegreen)
            renderer->setMaterial(groundmaterial[2]);
        else if (blue && ispurpleblack)
            renderer->setMaterial(groundmaterial[5]);
        else if (green && ispurpleblack)
            renderer->setMaterial(groundmaterial[4]);
    }
}

void playerscript::newchangecolor() {
    if (session(*this).countdown == 0.0f) clicksound->play();
    flipColour(false);
}

void playerscript::keyboardColourSwitch() { flipColour(true); }

void playerscript::flipColour(bool byKey) {
    GameObject& model = shipModel();
    const PairSlots* order[] = {&kRedOrange, &kBlueGreen, &kBlackPurple};
    const bool flags[] = {isredorange, isbluegreen, ispurpleblack};
    for (int i = 0; i < 3; ++i) {
        if (!flags[i]) continue;
        const Transition* t = nullptr;
        if (isbluee && model.compareTag("blue"))
            t = &order[i]->toGreen;
        else if (!isbluee && model.compareTag("green"))
            t = &order[i]->toBlue;
        if (!t) continue;
        model.getComponent<MeshRenderer>()->setMaterial(clrmaterial[t->shipMaterial]);
        if (byKey) setFlameColour(particlecolor[t->flameColour]);
        // The key logs only the red/orange switches and blue/green's switch to green.
        if (!byKey || i == 0 || (i == 1 && t->toGreen)) log("clrmaterial is clicked");
        isbluee = !t->toGreen;
        model.setTag(t->toGreen ? "green" : "blue");
        ++journal.switches;
        return;
    }
}

}  // namespace cf::game
