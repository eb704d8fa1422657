#pragma once
// The stars the player holds, from the platform's run records: on each level tile
// the stars of its best clearing run and its medal (silver once cleared, gold once
// cleared with all three stars in one run), and the total of all levels' stars,
// "STARS 12/90", on the labels given. Redrawn whenever the records change.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

enum class LevelMedal { None, Cleared, AllStars };

class StarTally : public Component {
public:
    std::vector<std::vector<Ref<Image>>> tileStars;  // by level index, the tile's star icons
    std::vector<Ref<Image>> medals;                  // by level index
    std::vector<Ref<Label>> totals;                  // each shows the total
    int starsPerLevel = 3;
    Color takenColour{1.0f}, openColour{1.0f}, silver{1.0f}, gold{1.0f};

    // The medal a level's records earn: cleared at 100%, all stars once every star was taken in one clearing run.
    static LevelMedal medalOf(int bestPercent, unsigned stars, int starsPerLevel);

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void show();
    unsigned long shownRevision_ = 0;
};

}  // namespace cf::game
