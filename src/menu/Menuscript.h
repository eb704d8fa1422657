#pragma once
// A two-page carousel of level pages: the page in view stands at anchored (0, 0),
// one that leaves to the left goes to (-1200, 0), one that leaves to the right to
// (+1200, 0). Its buttons may also load "Gameplay" directly.
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

class Menuscript : public Component {
public:
    std::vector<Ref<RectTransform>> pages;
    Ref<GameObject> btnprevious;
    Ref<GameObject> btnnext;
    std::int32_t cntnumber = 0;  // page in view

    void Btnnext();
    void Btnprevious();
    // Loads "Gameplay" at once; `vle` is not handed to the run, which takes the
    // level and the colour pair the menu last recorded.
    void btnck(int vle);

    const OperationTable& operations() const override;

protected:
    void onFirstFrame() override;
};

}  // namespace cf::game
