#pragma once
// A simpler chest button: disabled while the wait runs, showing the time left,
// and "Readyyy!" with the button enabled once the wait is over. Unlike the menu's
// chest it never looks at "startvalue", so a first start also waits.
#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

class times : public Component {
public:
    float msToWait = 5000.0f;  // ms

private:
    Ref<Label> chestTimer;    // the first label on this object or below, found on the first frame
    Ref<Button> chestbutton;  // the button on this object, found on the first frame

public:
    std::uint64_t lastChestOpen = 0;  // 100 ns ticks of the local clock

    // Starts the wait now and disables the button; "startvalue" is left as it is.
    void ChestClick();

    const OperationTable& operations() const override;

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    bool IsChestReady();  // writes "Readyyy!" when the time left is below 0
};

}  // namespace cf::game
