// The menu's sounds, played on request.
#include "services/SoundManager.h"

namespace cf::game {

// The table is built on the first call and shared by every SoundManager, so the returned reference
// stays valid. A method is offered by name through operations only if it has a row here.
const OperationTable& SoundManager::operations() const {
    static const auto table = OperationTable::of<SoundManager>({
        {"PlayAudioClick", &SoundManager::PlayAudioClick},
        {"PlayAudioSwipe", &SoundManager::PlayAudioSwipe},
        {"PlayAudioBackground", &SoundManager::PlayAudioBackground},
    });
    return table;
}

void SoundManager::PlayAudioClick() { auClick->play(); }

void SoundManager::PlayAudioSwipe() { auSwipe->play(); }

void SoundManager::PlayAudioBackground() { auBgMusic->play(); }

}  // namespace cf::game
