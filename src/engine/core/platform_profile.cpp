/*
 * Converts platform profiles to and from their text names; parsing needs the exact spelling, case
 * included, and gives nullopt for other text.
 */
#include "platform/platform_profile.h"

namespace cf {

std::optional<PlatformProfile> parsePlatformProfile(std::string_view text) {
    if (text == "desktop") return PlatformProfile::Desktop;
    if (text == "android-sim") return PlatformProfile::AndroidSim;
    return std::nullopt;
}

std::string_view platformProfileName(PlatformProfile p) {
    return p == PlatformProfile::AndroidSim ? "android-sim" : "desktop";
}

}  // namespace cf
