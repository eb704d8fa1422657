/*
 * Turns profile names into enum values and back; the match is exact, so "Desktop" with a capital
 * gives nullopt.
 */
#include "platform/platform_profile.h"

namespace cf {

std::optional<PlatformProfile> parsePlatformProfile(std::string_view text) {
    if (text == "desktop") return PlatformProfile::Desktop;
    if (text == "android-sim") return PlatformProfile::AndroidSim;
    return std::nullopt;
}

std::string_view platformProfileName(PlatformProfile p) {
    // Any other value reads as "desktop", so a new profile needs its own case here.
    return p == PlatformProfile::AndroidSim ? "android-sim" : "desktop";
}

std::optional<ControlProfile> parseControlProfile(std::string_view text) {
    if (text == "keys") return ControlProfile::Keys;
    if (text == "touch") return ControlProfile::Touch;
    return std::nullopt;
}

std::string_view controlProfileName(ControlProfile p) { return p == ControlProfile::Touch ? "touch" : "keys"; }

}  // namespace cf
