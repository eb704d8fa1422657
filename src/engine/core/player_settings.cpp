/*
 * Holds the player settings with both volumes forced into 0..1, and calls keep() only when a
 * change, once cleaned, alters them.
 */
#include "platform/player_settings.h"

#include <algorithm>
#include <cmath>

namespace cf {

namespace {

// NaN and infinities become full volume; clamp alone would let NaN through.
float volume(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

PlayerSettings sanitised(PlayerSettings settings) {
    settings.musicVolume = volume(settings.musicVolume);
    settings.effectsVolume = volume(settings.effectsVolume);
    return settings;
}

}  // namespace

PlayerSettingsService::PlayerSettingsService(const PlayerSettings& initial) : current_(sanitised(initial)) {}

void PlayerSettingsService::change(const PlayerSettings& settings) {
    const PlayerSettings next = sanitised(settings);
    if (next == current_) return;
    current_ = next;
    keep(current_);
}

}  // namespace cf
