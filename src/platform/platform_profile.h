#pragma once
// Which device the game believes it runs on. Only advertising looks at it:
// on the simulated phone the ad and native services are live.
#include <optional>
#include <string_view>

namespace cf {

enum class PlatformProfile { Desktop, AndroidSim };

inline bool isAndroid(PlatformProfile p) { return p == PlatformProfile::AndroidSim; }
std::optional<PlatformProfile> parsePlatformProfile(std::string_view text);  // "desktop" | "android-sim"
std::string_view platformProfileName(PlatformProfile p);

}  // namespace cf
