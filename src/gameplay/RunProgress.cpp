/*
 * Counts an attempt when a normal run starts, then turns the ship's z into a percentage of the way
 * to the gate on each live frame. The first end panel found showing closes the run: the result
 * goes to the run records and onto that panel's label, and later frames do nothing. Trial and
 * practice runs leave the attempt at 0, which switches the frame work off.
 */
#include "gameplay/RunProgress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/PracticeRun.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "platform/run_stats.h"
#include "platform/runtime.h"
#include "state/game_session.h"

namespace cf::game {

void RunProgress::onFirstFrame() {
    level_ = session(*this).selectlevel;
    if (!session(*this).isTrialLevel && !PracticeRun::practising(runtime()))
        attempt_ = runtime().runStats().startAttempt(level_);
}

void RunProgress::onFrame() {
    if (recorded_ || attempt_ == 0) return;
    // Tested before the game-over panel, so a clear wins if both show.
    if (isShown(clearedPanel)) {
        finish(100, clearedLabel);
        return;
    }
    if (isShown(gameOverPanel)) {
        finish(percent_, gameOverLabel);
        return;
    }
    const playerscript* player = ship.get();
    const auto index = static_cast<std::size_t>(level_ - 1);
    if (!player || !player->gameObject().activeInHierarchy() || session(*this).countdown != 0.0f ||
        index >= finishZ.size() || finishZ[index] <= startZ)
        return;
    // Short of the gate is short of 100%: only a clear reaches it.
    const float share = (player->transform().position().z - startZ) / (finishZ[index] - startZ);
    // From 0 to a gate at 200, z = 175 is 87.5% and counts as 87; the outer max keeps the figure
    // from ever dropping.
    percent_ = std::max(percent_, std::clamp(static_cast<int>(std::floor(share * 100.0f)), 0, 99));
}

void RunProgress::finish(int percent, const Ref<Label>& label) {
    recorded_ = true;
    percent_ = percent;
    runtime().runStats().reach(level_, percent);
    if (Label* text = label.get())
        text->text = "TRACK " + std::to_string(percent) + "%   ATTEMPT " + std::to_string(attempt_);
}

}  // namespace cf::game
