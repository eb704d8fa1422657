#pragma once
// The scene controller of "Gameplay": activates the chosen level's track, writes
// the level labels, and answers the run's buttons (colour, pause, restart, next
// level, main menu, home) and the end-of-run panels.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "gameplay/RunEndCause.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

// The end panel's cause line (empty for a finish or a run still going); its hint
// comes from what happened in the run (FlightJournal.h).
std::string_view endCauseTitle(RunEndCause cause);

class GameManger : public Component {
public:
    Ref<GameObject> btnpause;
    std::vector<Ref<GameObject>> levels;  // level number L at index L - 1
    Ref<GameObject> gobtngameplay;        // the run's button bar
    Ref<GameObject> gopausemenu;
    Ref<GameObject> golevelcleared;
    Ref<Label> leveltext;
    Ref<Label> nextevelnumber;
    Ref<AudioSource> soundclick;
    Ref<AudioSource> soundfinish;

    void colorchange();
    void btnpausegame();
    void btnrestartcurrentlevel();
    void btnnextlevel();
    void btnmainmenu();
    void buttonhome();
    void gameover();
    void finishgame();

    const OperationTable& operations() const override;

protected:
    void onCreated() override;
    void onFirstFrame() override;
};

}  // namespace cf::game
