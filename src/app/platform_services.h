#pragma once
// The platform's services for each profile: the demo ad network on the simulated
// phone (none on the desktop, where the game asks for no ad anyway), and our local
// game services on both (sign-in, the Highest Points board, sharing, rating).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/ad_service.h"
#include "platform/platform_profile.h"

#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/native_services.h"
#include "platform/run_stats.h"

namespace cf {
class DemoAdNetwork;
class Engine;
class LocalServices;
}  // namespace cf

namespace cf::board {
class BoardCarrier;
}

namespace cf::app {

struct PlatformAds {
    std::unique_ptr<AdService> service;  // empty: the engine's default, no ad network
    DemoAdNetwork* demo = nullptr;       // the simulated phone's network, to attach once the engine exists
};

PlatformAds adsFor(PlatformProfile platform);
// Lets the demo network draw its screens in the engine's scenes.
void attachAds(const PlatformAds& ads, Engine& engine);

struct PlatformNative {
    NativeServices services;
    LocalServices* local = nullptr;  // to attach once the engine exists
};
// Scores go beside the progress in `dataDir`; `copy` receives what a share copies.
PlatformNative nativeFor(PlatformProfile platform, const std::filesystem::path& dataDir,
                         std::function<void(const std::string&)> copy);
void attachNative(const PlatformNative& native, Engine& engine);

// The online board of the settings' "board" (over this machine's board `local`,
// which keeps the history), keyed and queued in `dataDir`; null when no board is
// set, when the build has no board client, or when the address is not one (that
// logs one line on `log`, which must outlive the result). A page's board
// (`pageBoard`, the browser's own origin's) takes the place of the settings' address.
std::shared_ptr<LeaderboardService> onlineBoardFor(const std::filesystem::path& dataDir, LocalServices* local,
                                                   const Log& log,
                                                   std::shared_ptr<board::BoardCarrier> pageBoard = nullptr);

// The run records beside the progress in `dataDir` when the store keeps a file
// there, else for this process only. `log` must outlive the result.
std::unique_ptr<RunStats> runStatsFor(KeyValueStore& store, const std::filesystem::path& dataDir, Log& log);

}  // namespace cf::app
