#pragma once
// The run's heads-up display, kept up to date each frame from what the run does
// (it changes nothing the run reads):
//   - the progress bar: how far along the track the ship is, the mark of the best
//     run so far (from the run records, as it stood when this run started) and,
//     once the run ended, the mark of where it ended;
//   - the level's number and name while the run opens, gone a little after it goes live;
//   - on the colour button, the ship's colour now and the one a press switches to;
//   - on the desktop, once the jump or colour key has been used, the key of each
//     of the two buttons on a tag above it (the player's keys from the settings).
#include <vector>

#include "gameplay/RunProgress.h"
#include "gameplay/playerscript.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

// One bar's parts; the marks are placed along the fill's full width.
struct ProgressBarParts {
    Ref<Image> fill;              // fillAmount: the share flown
    Ref<RectTransform> bestMark;  // hidden for a level never flown
    Ref<RectTransform> endMark;   // hidden until the run ended; nullptr: none
    Ref<RectTransform> shipMark;  // rides the fill's end; nullptr: none
    float width = 0.0f;           // canvas units the marks move along
};

class RunHud : public Component {
public:
    Ref<playerscript> ship;
    Ref<RunProgress> progress;
    ProgressBarParts bar;                 // the live bar at the top of the screen
    ProgressBarParts endBar;              // on the game-over card
    Ref<Label> title;                     // "LEVEL 2  TWO TONES"
    std::vector<std::string> levelNames;  // by level index
    Ref<Image> colourNow;
    Ref<Image> colourNext;
    Ref<Label> jumpKey;    // above the jump button, hidden until a key is used
    Ref<Label> colourKey;  // above the colour button

    static constexpr float kTitleSeconds = 2.0f;  // shown this long after the run goes live

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void showColours();
    void showKeys();
    void showProgress(ProgressBarParts& parts, float share, bool ended);
    int level_ = 0;
    int best_ = 0;
    float liveFor_ = 0.0f;
};

// Places a bar's marks and its fill for `share` 0..1 of the track.
void placeProgress(ProgressBarParts& parts, float share, int bestPercent, bool ended);

}  // namespace cf::game
