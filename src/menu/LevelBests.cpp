#include "menu/LevelBests.h"

#include <string>

#include "platform/run_stats.h"
#include "platform/runtime.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

// Draws unconditionally, since a revision still at 0 would look already shown to onFrame.
void LevelBests::onFirstFrame() { show(); }

void LevelBests::onFrame() {
    if (runtime().runStats().revision() != shownRevision_) show();
}

void LevelBests::show() {
    shownRevision_ = runtime().runStats().revision();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Label* label = labels[i].get();
        if (!label) continue;
        const LevelRunRecord record = runtime().runStats().record(static_cast<int>(i) + 1);
        // A locked level shows its padlock alone: a trial's best, or one left from
        // before a reset, is not drawn over it.
        const int index = static_cast<int>(i);
        const bool locked = index < commonfunction::totalLevels &&
                            session(*this).common.getGameDictionaryData(commonfunction::levelKey(index)) == "yes";
        label->text = record.attempts > 0 && !locked ? "BEST " + std::to_string(record.bestPercent) + "%" : "";
    }
}

}  // namespace cf::game
