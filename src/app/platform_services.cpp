#include "app/platform_services.h"

#include "engine/loop/engine.h"
#include "engine/services/demo_ads.h"

namespace cf::app {

PlatformAds adsFor(PlatformProfile platform) {
    PlatformAds ads;
    if (!isAndroid(platform)) return ads;
    auto demo = std::make_unique<DemoAdNetwork>();
    ads.demo = demo.get();
    ads.service = std::move(demo);
    return ads;
}

void attachAds(const PlatformAds& ads, Engine& engine) {
    if (ads.demo) ads.demo->attach(engine.runtime());
}

}  // namespace cf::app
