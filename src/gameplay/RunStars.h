#pragma once
// The stars of a run: the ship flies through a star to take it, which shows on the
// HUD and sounds at once; a run that clears its level hands the stars it took to the
// platform's run records, which keep the best. A run that ends any other way, and a
// trial run, keep none. Stars give no points.
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

class RunStars : public Component {
public:
    // Scene values. The component sits on the ship's object, which hears its contacts.
    std::vector<std::vector<Ref<GameObject>>> starsByLevel;  // by level index, each level's stars by z
    std::vector<Ref<Image>> icons;                           // the HUD's stars, one a level's star
    Ref<AudioSource> starsound;
    Ref<GameObject> clearedPanel;
    Color takenColour{1.0f};
    Color openColour{1.0f};
    float turnDegreesPerSecond = 90.0f;  // the stars' looks keep turning

    unsigned taken() const { return taken_; }  // bit i: the level's i-th star

protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onContactEnter(const Contact& contact) override;

private:
    const std::vector<Ref<GameObject>>* levelStars() const;
    void showIcons();

    int level_ = 0;
    unsigned taken_ = 0;
    bool kept_ = false;
    float turn_ = 0.0f;
};

}  // namespace cf::game
