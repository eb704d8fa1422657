#include "app/platform_services.h"

#include "engine/device/demo_ads.h"
#include "engine/device/local_services.h"
#include "engine/loop/engine.h"
#include "engine/store/run_stats_store.h"
#include "engine/store/sqlite_store.h"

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

PlatformNative nativeFor(PlatformProfile platform, const std::filesystem::path& dataDir,
                         std::function<void(const std::string&)> copy) {
    LocalServicesOptions options;
    options.facebookShare = isAndroid(platform);
    if (!dataDir.empty()) options.database = dataDir / SqliteStore::kFileName;
    options.copyToClipboard = std::move(copy);
    options.ratingQuota = kPlatformRatingQuota;
    PlatformNative native;
    auto local = std::make_unique<LocalServices>(std::move(options));
    native.local = local.get();
    native.service = std::move(local);
    return native;
}

void attachNative(const PlatformNative& native, Engine& engine) {
    if (native.local) native.local->attach(engine.runtime());
}

std::unique_ptr<RunStats> runStatsFor(const KeyValueStore& store, const std::filesystem::path& dataDir, Log& log) {
    if (!store.isPersistent() || dataDir.empty()) return std::make_unique<MemoryRunStats>();
    return SqliteRunStats::open(dataDir / SqliteStore::kFileName, log);
}

}  // namespace cf::app
