#pragma once
// Which device the game believes it runs on, and how its player reaches it.
// The platform decides the services: on the simulated phone the ad and native
// services are live (and only there does a rewarded video play). The controls
// decide the words on screen: the keys' names on a keyboard, taps on a touch
// screen, which has no keys to name and no display to wait for.
#include <optional>
#include <string_view>

namespace cf {

enum class PlatformProfile { Desktop, AndroidSim };

inline bool isAndroid(PlatformProfile p) { return p == PlatformProfile::AndroidSim; }
std::optional<PlatformProfile> parsePlatformProfile(std::string_view text);  // "desktop" | "android-sim"
std::string_view platformProfileName(PlatformProfile p);

enum class ControlProfile { Keys, Touch };

// The simulated phone is a touch screen; elsewhere the host says (the browser on a
// phone is one), and a keyboard is the default.
inline ControlProfile defaultControls(PlatformProfile p) {
    return isAndroid(p) ? ControlProfile::Touch : ControlProfile::Keys;
}
std::optional<ControlProfile> parseControlProfile(std::string_view text);  // "keys" | "touch"
std::string_view controlProfileName(ControlProfile p);

}  // namespace cf
