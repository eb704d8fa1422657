#pragma once
// The settings screen of both scenes: music and effects volume, fullscreen, vsync
// and colour assist. Every change goes to the platform's player settings at once
// (which keep it); the labels show what is in force, also after a change made
// elsewhere (the fullscreen key). Escape opens the screen while one of `openFrom`
// is shown and none of `blockers` is, and closes it again.
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/player_settings.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

class SettingsScreen : public Component {
public:
    static constexpr float kVolumeStep = 0.1f;

    Ref<GameObject> panel;
    Ref<Label> musicvolume;  // "80%"
    Ref<Label> effectsvolume;
    Ref<Label> fullscreentext;  // the captions of the three switches
    Ref<Label> vsynctext;
    Ref<Label> colourassisttext;
    Ref<Label> ghosttext;
    Ref<AudioSource> click;  // may be unset
    std::vector<Ref<GameObject>> openFrom;
    std::vector<Ref<GameObject>> blockers;

    void opensettings();
    void closesettings();
    void musicdown();
    void musicup();
    void effectsdown();
    void effectsup();
    void togglefullscreen();
    void togglevsync();
    void togglecolourassist();
    void toggleghost();

    const OperationTable& operations() const override;

protected:
    void onFrame() override;

private:
    template <class Edit>
    void change(Edit edit);
    void showValues();
    bool escapeOpens() const;
};

}  // namespace cf::game
