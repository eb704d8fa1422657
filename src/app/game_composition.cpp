// The game's services for a session's engine.
#include "app/game_composition.h"

#include "engine/store/sqlite_store.h"
#include "scenes/game_install.h"

namespace cf::app {

GameComposition::GameComposition(EngineConfig& config, const CommonOptions& options, CompositionChoices choices,
                                 Log& storeLog) {
    config.platform = options.platform;
    config.controls = options.controls;
    config.seed = options.seed;
    // Only a session on the data folder's own progress talks to the online board
    // (never a replay's or a check's copy).
    const bool dataFolderStore = !choices.store;
    config.store = choices.store ? std::move(choices.store) : SqliteStore::open(options.dataDir, storeLog);
    config.runStats =
        choices.runStats ? std::move(choices.runStats) : runStatsFor(*config.store, options.dataDir, storeLog);
    // Progress kept in memory (a replay's, a level check's, a store that cannot
    // write its file) keeps its scores in memory too.
    const bool inMemory = !config.store->isPersistent();
    ads_ = adsFor(options.platform);
    config.ads = std::move(ads_.service);
    native_ =
        nativeFor(options.platform, inMemory ? std::filesystem::path{} : options.dataDir, std::move(choices.copy));
    config.native = std::move(native_.services);
    if (auto online = onlineBoardFor(dataFolderStore && !inMemory ? options.dataDir : std::filesystem::path{},
                                     native_.local, storeLog, std::move(choices.pageBoard)))
        config.native.leaderboard = std::move(online);
    developerMode_ = options.dev;
}

void GameComposition::install(Engine& engine) {
    attachAds(ads_, engine);
    attachNative(native_, engine);
    game::installGame(engine.runtime());
    game::session(engine.runtime()).developerMode = developerMode_;
    game::startAdService(engine.runtime());
}

}  // namespace cf::app
