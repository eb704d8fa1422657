// The level pages' carousel.
#include "menu/Menuscript.h"

#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "platform/tweens.h"

namespace cf::game {

namespace {

constexpr float kPageSeconds = 0.25f;
constexpr float kPageOffset = 1200.0f;  // anchored units between two pages

}  // namespace

const OperationTable& Menuscript::operations() const {
    // Built on the first call and then shared by every instance; the second list holds the
    // operation that takes an int.
    static const auto table = OperationTable::of<Menuscript>(
        {
            {"Btnnext", &Menuscript::Btnnext},
            {"Btnprevious", &Menuscript::Btnprevious},
        },
        {
            {"btnck", &Menuscript::btnck},
        });
    return table;
}

void Menuscript::onFirstFrame() { runtime().tweens().moveAnchoredTo(*pages[0], {0.0f, 0.0f}, kPageSeconds); }

// Needs a page after the one in view, as the index is used unchecked. From page 0, cntnumber
// becomes 1, page 1 slides to 0 and page 0 to -1200.
void Menuscript::Btnnext() {
    ++cntnumber;
    Tweens& tweens = runtime().tweens();
    tweens.moveAnchoredTo(*pages[static_cast<std::size_t>(cntnumber)], {0.0f, 0.0f}, kPageSeconds);
    tweens.moveAnchoredTo(*pages[static_cast<std::size_t>(cntnumber - 1)], {-kPageOffset, 0.0f}, kPageSeconds);
    // Swapping the two buttons after each move keeps cntnumber within 0 and 1 for a two-page
    // carousel.
    btnnext->setActive(false);
    btnprevious->setActive(true);
}

// The mirror move: from page 1, page 0 returns to the centre and page 1 leaves to +1200.
void Menuscript::Btnprevious() {
    --cntnumber;
    Tweens& tweens = runtime().tweens();
    tweens.moveAnchoredTo(*pages[static_cast<std::size_t>(cntnumber)], {0.0f, 0.0f}, kPageSeconds);
    tweens.moveAnchoredTo(*pages[static_cast<std::size_t>(cntnumber + 1)], {kPageOffset, 0.0f}, kPageSeconds);
    btnprevious->setActive(false);
    btnnext->setActive(true);
}

void Menuscript::btnck(int /*vle*/) { runtime().scenes().loadScene("Gameplay"); }

}  // namespace cf::game
