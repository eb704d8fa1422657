#pragma once
// The chest timer on a button of its own: counts down from the last start stored
// in "LastChestOpen" and enables its button once the wait is over. Also home of
// the wait's arithmetic, which the menu's chest and `times` share, so all three
// show the same text for the same moment.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

namespace chest {

// "LastChestOpen" as ticks; a missing, empty or altered text reads 0, which makes
// the chest simply ready instead of stopping the menu.
std::uint64_t parseTicks(const std::string& text);

// The wait at one moment, computed exactly as the chest always has: the unsigned
// difference of the ticks (a stored time in the future wraps to a huge elapsed
// time), whole milliseconds, then single precision.
struct Countdown {
    float left;        // seconds left, negative once the wait is over
    float rest;        // left after the whole hours are taken off; its sign decides "ready"
    std::string text;  // "0h00m05s": hours, minutes "00", seconds rounded half away from zero "00"
};
Countdown countdown(std::int64_t nowTicks, std::uint64_t lastChestOpen, float msToWait);

// The first label on this object or below it (depth first, own components first); null when none.
std::shared_ptr<Label> firstLabel(const GameObject& object);

// One countdown step of a chest: ready (the wait over, or never collected) shows
// `readyText` and enables the button; otherwise the time left shows, button off.
void showCountdown(const Countdown& wait, bool neverCollected, const char* readyText, Label& label, Button& button);

}  // namespace chest

class timeruff : public Component {
public:
    float msToWait = 5000.0f;  // ms

private:
    Ref<Label> chestTimer;    // the first label on this object or below, found at run time
    Ref<Button> chestbutton;  // the button on this object, found on the first frame

public:
    std::uint64_t lastChestOpen = 0;  // 100 ns ticks of the local clock

    // Starts the wait now: "startvalue" 1 and "LastChestOpen" now, without a flush.
    void ChestClick();

    const OperationTable& operations() const override;

protected:
    void onEnabled() override;
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace cf::game
