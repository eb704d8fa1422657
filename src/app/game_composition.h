#pragma once
// The one place an engine gets the game's services for a command's session,
// whatever shows it (a window, nothing): the progress store, the run records
// beside it, the platform's ad network and native services, then the game itself.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/platform_services.h"
#include "engine/loop/engine.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/run_stats.h"

namespace cf::app {

struct CompositionChoices {
    // The store to play on (a replay's recorded progress, a level check's fresh one);
    // null: the data folder's. One in memory keeps the scores in memory too.
    std::unique_ptr<KeyValueStore> store;
    // The run records to use with it (a screenshot's copy); null: those beside the
    // store's file when it keeps one, else in memory.
    std::unique_ptr<RunStats> runStats;
    // Receives what a share copies; empty: a share copies nothing.
    std::function<void(const std::string&)> copy;
    // The board of the page's own origin (the browser); null: the settings' board.
    std::shared_ptr<board::BoardCarrier> pageBoard;
};

class GameComposition {
public:
    // Fills config's platform, seed, store, run records, ads and native services
    // from `options` and `choices`. `storeLog` must outlive the engine.
    GameComposition(EngineConfig& config, const CommonOptions& options, CompositionChoices choices, Log& storeLog);

    // Once the engine of that config exists: the ad network and the native
    // services draw in its scenes, the game is installed (with --dev's developer
    // mode in its session), the ad service started.
    void install(Engine& engine);

private:
    PlatformAds ads_;
    PlatformNative native_;
    bool developerMode_ = false;  // --dev: the menu's D key wipes the store
};

}  // namespace cf::app
