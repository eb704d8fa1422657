#pragma once
// The level grid's practice switch: while it is on, an open level's tile starts a
// practice run of it (checkpoints, nothing saved). Its caption follows the choice,
// which a practice started from a game-over card also turns on.
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

class PracticeToggle : public Component {
public:
    Ref<Label> caption;  // "PRACTICE: ON" / "PRACTICE: OFF"
    Ref<Image> face;
    Ref<AudioSource> click;
    Color onColour{1.0f}, offColour{1.0f};

    // Operation of the switch's button.
    void togglepractice();
    const OperationTable& operations() const override;

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void show();
    int shown_ = -1;
};

}  // namespace cf::game
