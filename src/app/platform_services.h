#pragma once
// The ad service each platform profile gets: the demo ad network on the simulated
// phone, none on the desktop (where the game asks for no ad anyway).
#include <memory>

#include "platform/ad_service.h"
#include "platform/platform_profile.h"

namespace cf {
class DemoAdNetwork;
class Engine;
}  // namespace cf

namespace cf::app {

struct PlatformAds {
    std::unique_ptr<AdService> service;  // empty: the engine's default, no ad network
    DemoAdNetwork* demo = nullptr;       // the simulated phone's network, to attach once the engine exists
};

PlatformAds adsFor(PlatformProfile platform);
// Lets the demo network draw its screens in the engine's scenes.
void attachAds(const PlatformAds& ads, Engine& engine);

}  // namespace cf::app
