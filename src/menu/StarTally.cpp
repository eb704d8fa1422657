/*
 * Draws each level's star icons and medal and the overall star total from the run records. The
 * first frame draws unconditionally; after that show() runs only when the records' revision
 * differs from the one it last stored.
 */
#include "menu/StarTally.h"

#include <bit>
#include <string>

#include "platform/game_object.h"
#include "platform/run_stats.h"
#include "platform/runtime.h"
#include "state/commonfunction.h"

namespace cf::game {

LevelMedal StarTally::medalOf(int bestPercent, unsigned stars, int starsPerLevel) {
    if (bestPercent < 100) return LevelMedal::None;
    // Counts the set bits: with three stars per level, 0b111 gives AllStars and 0b101, two stars,
    // gives Cleared.
    return std::popcount(stars) >= starsPerLevel ? LevelMedal::AllStars : LevelMedal::Cleared;
}

void StarTally::onFirstFrame() { show(); }

void StarTally::onFrame() {
    if (runtime().runStats().revision() != shownRevision_) show();
}

void StarTally::show() {
    const RunStats& records = runtime().runStats();
    shownRevision_ = records.revision();
    for (std::size_t i = 0; i < tileStars.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const LevelRunRecord record = records.record(level);
        const unsigned stars = records.stars(level);
        for (std::size_t s = 0; s < tileStars[i].size(); ++s)
            if (Image* icon = tileStars[i][s].get()) {
                icon->gameObject().setActive(record.attempts > 0 || stars != 0);
                // Bit s belongs to icon s, so stars = 5 colours icons 0 and 2 as taken.
                icon->color = (stars >> s) & 1u ? takenColour : openColour;
            }
        // medals may be shorter than tileStars or hold empty references; such a level still gets
        // its star icons.
        if (i >= medals.size() || !medals[i].get()) continue;
        const LevelMedal medal = medalOf(record.bestPercent, stars, starsPerLevel);
        medals[i]->gameObject().setActive(medal != LevelMedal::None);
        medals[i]->color = medal == LevelMedal::AllStars ? gold : silver;
    }
    const std::string text = "STARS " + std::to_string(records.starTotal()) + "/" +
                             std::to_string(starsPerLevel * commonfunction::totalLevels);
    for (const Ref<Label>& label : totals)
        if (Label* shown = label.get()) shown->text = text;
}

}  // namespace cf::game
