#pragma once
// The settings screen both scenes share. Objects reached by name:
//   "Settings" (SettingsScreen), a root object so that Escape works while the panel is hidden
//   "settingspanel": "musicvolume" with "btnMusicDown" / "btnMusicUp", "effectsvolume" with
//     "btnEffectsDown" / "btnEffectsUp", "btnFullscreen", "btnVsync", "btnColourAssist",
//     "btnSettingsBack"
// The caller sets openFrom and blockers and binds its own button that opens it.
#include <memory>

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "services/SettingsScreen.h"

namespace cf::game {

// The panel goes last under `canvas` at the time of the call: build it after the
// panels it must cover.
std::shared_ptr<SettingsScreen> addSettingsPanel(Scene& scene, GameObject& canvas, Ref<AudioSource> click);

}  // namespace cf::game
