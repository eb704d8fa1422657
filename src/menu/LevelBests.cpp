/*
 * Fills the level labels from the run records, and again whenever the records' revision differs
 * from the one last drawn.
 */
#include "menu/LevelBests.h"

#include <string>

#include "platform/run_stats.h"
#include "platform/runtime.h"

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
        // Records count levels from 1, so label 0 takes record 1.
        const LevelRunRecord record = runtime().runStats().record(static_cast<int>(i) + 1);
        label->text = record.attempts > 0 ? "BEST " + std::to_string(record.bestPercent) + "%" : "";
    }
}

}  // namespace cf::game
