/*
 * Lets a crash put the ship back on the track instead of ending the run, and tracks how far
 * practice has got. The first frame fixes the level and whether this run is a practice, and the
 * per-frame work and the rescue both depend on that answer. The best share and the practice choice
 * live in the session rather than here, so the next load of the level finds them again.
 */
#include "gameplay/PracticeRun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/GameManger.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

constexpr float kRestHeight = 0.5f;  // m above the block's top the ship is put, as at the start

}  // namespace

bool PracticeRun::practising(const Runtime& runtime) {
    // A trial wins when both flags are set.
    return session(runtime).isPracticeRun && !session(runtime).isTrialLevel;
}

const OperationTable& PracticeRun::operations() const {
    static const auto table = OperationTable::of<PracticeRun>({{"practicelevel", &PracticeRun::practicelevel}});
    return table;
}

const std::vector<Checkpoint>* PracticeRun::checkpoints() const {
    const auto index = static_cast<std::size_t>(level_ - 1);
    return level_ >= 1 && index < checkpointsByLevel.size() ? &checkpointsByLevel[index] : nullptr;
}

void PracticeRun::onFirstFrame() {
    level_ = session(*this).selectlevel;
    active_ = practising(runtime());
    const auto index = static_cast<std::size_t>(level_ - 1);
    // Walks the gates of all levels, not just this one's, so that those of other levels, and every
    // gate outside a practice, are switched off.
    for (std::size_t i = 0; i < gatesByLevel.size(); ++i)
        for (const Ref<GameObject>& gate : gatesByLevel[i])
            if (GameObject* object = gate.get()) object->setActive(active_ && i == index);
    if (GameObject* button = gameOverButton.get()) button->setActive(!session(*this).isTrialLevel);
    if (Label* label = hudLabel.get()) label->gameObject().setActive(active_);
    if (!active_) return;
    if (Label* title = endTitle.get()) title->text = "PRACTICE DONE";
    if (Label* body = endBody.get()) body->text = "Nothing of a practice is kept. Fly the level from the grid.";
    showLabel();
}

void PracticeRun::onFrame() {
    if (!active_) return;
    const playerscript* player = ship.get();
    const auto index = static_cast<std::size_t>(level_ - 1);
    if (const GameObject* end = endPanel.get(); end && end->activeInHierarchy()) {
        // The only place that writes 100; the share worked out below stops at 99, even for a ship
        // just past the finish line.
        session(*this).practiceBest[level_] = 100;  // the finish: only reaching it is the whole track
    } else if (player && player->gameObject().activeInHierarchy() && session(*this).countdown == 0.0f &&
               index < finishZ.size() && finishZ[index] > startZ) {
        // With startZ 0, finishZ 200 and the ship at 91 the share is 0.455, shown as 45. The
        // finishZ > startZ test above keeps the divisor positive.
        const float share = (player->transform().position().z - startZ) / (finishZ[index] - startZ);
        const int percent = std::clamp(static_cast<int>(std::floor(share * 100.0f)), 0, 99);
        int& best = session(*this).practiceBest[level_];
        best = std::max(best, percent);
    }
    showLabel();
}

void PracticeRun::showLabel() {
    const int best = session(*this).practiceBest[level_];
    // shownBest_ starts at -1, so the first call writes the label even for a best of 0; later
    // calls write only when the number changes.
    if (best == shownBest_) return;
    shownBest_ = best;
    if (Label* label = hudLabel.get()) label->text = "PRACTICE   BEST " + std::to_string(best) + "%";
}

const Checkpoint* PracticeRun::checkpointBefore(float z) const {
    const std::vector<Checkpoint>* all = checkpoints();
    if (!active_ || !all || all->empty()) return nullptr;
    // Starting from the first entry gives a crash before it somewhere to go. The last match wins,
    // so the list must be in rising z: with 0, 40 and 80, a crash at 65 goes back to 40.
    const Checkpoint* found = &all->front();
    for (const Checkpoint& checkpoint : *all)
        if (checkpoint.z <= z) found = &checkpoint;
    return found;
}

bool PracticeRun::rescue() {
    playerscript* player = ship.get();
    const Checkpoint* back = player ? checkpointBefore(player->transform().position().z) : nullptr;
    // False tells the caller to end the run as usual; outside a practice checkpointBefore gives
    // null, so that is the answer there.
    if (!back) return false;
    ++restarts_;
    player->restartAt({0.0f, back->top + kRestHeight, back->z}, back->colour == TrackPiece::Built::Green);
    return true;
}

void PracticeRun::practicelevel() {
    // Set before the reload, because onFirstFrame of the coming run reads it.
    session(*this).isPracticeRun = true;
    if (const auto& controller = session(*this).gm) controller->gameover();  // the same level again
}

}  // namespace cf::game
