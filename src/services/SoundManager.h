#pragma once
// The menu's three sounds: button click, swipe between showroom ships and the
// background music. Clips, volumes and looping are values of the sources in the scene.
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace cf::game {

class SoundManager : public Component {
public:
    Ref<AudioSource> auClick;
    Ref<AudioSource> auBgMusic;
    Ref<AudioSource> auSwipe;

    // Each starts its clip from the beginning, also when it is already playing.
    void PlayAudioClick();
    void PlayAudioSwipe();
    void PlayAudioBackground();

    const OperationTable& operations() const override;
};

}  // namespace cf::game
