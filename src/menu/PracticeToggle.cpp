#include "menu/PracticeToggle.h"

#include "gameplay/PracticeRun.h"

namespace cf::game {

const OperationTable& PracticeToggle::operations() const {
    static const auto table = OperationTable::of<PracticeToggle>({{"togglepractice", &PracticeToggle::togglepractice}});
    return table;
}

void PracticeToggle::togglepractice() {
    PracticeRun::isPracticeRun = !PracticeRun::isPracticeRun;
    if (AudioSource* sound = click.get()) sound->play();
    show();
}

void PracticeToggle::onFirstFrame() { show(); }

void PracticeToggle::onFrame() {
    if (shown_ != static_cast<int>(PracticeRun::isPracticeRun)) show();
}

void PracticeToggle::show() {
    const bool on = PracticeRun::isPracticeRun;
    shown_ = static_cast<int>(on);
    if (Label* label = caption.get()) label->text = on ? "PRACTICE: ON" : "PRACTICE: OFF";
    if (Image* image = face.get()) image->color = on ? onColour : offColour;
}

}  // namespace cf::game
