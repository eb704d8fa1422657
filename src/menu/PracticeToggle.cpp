/*
 * Draws the session's practice flag on the button and flips it when pressed; the flag lives in the
 * session, so a change made elsewhere shows up on the next frame.
 */
#include "menu/PracticeToggle.h"

#include "state/game_session.h"

namespace cf::game {

const OperationTable& PracticeToggle::operations() const {
    static const auto table = OperationTable::of<PracticeToggle>({{"togglepractice", &PracticeToggle::togglepractice}});
    return table;
}

void PracticeToggle::togglepractice() {
    bool& chosen = session(*this).isPracticeRun;
    chosen = !chosen;
    if (AudioSource* sound = click.get()) sound->play();
    show();
}

void PracticeToggle::onFirstFrame() { show(); }

void PracticeToggle::onFrame() {
    // shown_ starts at -1, equal to neither 0 nor 1, so nothing counts as drawn until show() runs.
    if (shown_ != static_cast<int>(session(*this).isPracticeRun)) show();
}

void PracticeToggle::show() {
    const bool on = session(*this).isPracticeRun;
    shown_ = static_cast<int>(on);
    if (Label* label = caption.get()) label->text = on ? "PRACTICE: ON" : "PRACTICE: OFF";
    if (Image* image = face.get()) image->color = on ? onColour : offColour;
}

}  // namespace cf::game
