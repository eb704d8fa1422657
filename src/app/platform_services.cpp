/*
 * Builds the ad, native, leaderboard and run record services for a session from its platform, data
 * folder and settings. Services are made before the engine, because its configuration takes them
 * over; the attach functions run once the engine exists and hand its runtime to those that need
 * it. The raw pointers kept for that step own nothing and rely on the services staying alive.
 */
#include "app/platform_services.h"

#include "engine/device/demo_ads.h"
#include "engine/device/local_services.h"
#include "engine/loop/engine.h"
#include "engine/store/run_stats_store.h"
#include "engine/store/sqlite_store.h"
#include "state/game_settings.h"
#ifdef CF_BOARD_CLIENT
#include "board_client/board_client.h"
#endif

namespace cf::app {

PlatformAds adsFor(PlatformProfile platform) {
    PlatformAds ads;
    if (!isAndroid(platform)) return ads;
    auto demo = std::make_unique<DemoAdNetwork>();
    // Taken before the move below, which leaves the unique_ptr null but the object at the same
    // address.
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
    // Callers pass an empty folder for progress held in memory, and then no database is set.
    if (!dataDir.empty()) options.database = dataDir / SqliteStore::kFileName;
    options.copyToClipboard = std::move(copy);
    options.ratingQuota = kPlatformRatingQuota;
    PlatformNative native;
    auto local = std::make_shared<LocalServices>(std::move(options));
    native.local = local.get();
    // One object fills all three service slots through shared ownership, so replacing the
    // leaderboard with an online one leaves the other two working.
    native.services = {local, local, local};
    return native;
}

void attachNative(const PlatformNative& native, Engine& engine) {
    if (native.local) native.local->attach(engine.runtime());
#ifdef CF_BOARD_CLIENT
    // The engine is asked for its leaderboard because PlatformNative keeps no pointer to an online
    // one; the cast gives null when the local board is in use.
    if (auto* online = dynamic_cast<board::BoardClient*>(&engine.leaderboard())) online->attach(engine.runtime());
#endif
}

std::shared_ptr<LeaderboardService> onlineBoardFor(const std::filesystem::path& dataDir, LocalServices* local,
                                                   const Log& log, std::shared_ptr<board::BoardCarrier> pageBoard) {
    const game::GameSettings& settings = game::GameSettings::current();
    // A page's board makes up for an empty address, but nothing makes up for an empty folder:
    // progress in memory never gets an online board.
    if ((settings.boardUrl.empty() && !pageBoard) || dataDir.empty()) return nullptr;
#ifdef CF_BOARD_CLIENT
    if (pageBoard) {
        board::BoardClientOptions options;
        // The carrier is given instead of an address, and no key folder is set on this path.
        options.carrier = std::move(pageBoard);
        options.name = settings.boardName;
        options.database = dataDir / SqliteStore::kFileName;
        options.local = local;
        options.log = &log;
        auto online = std::make_shared<board::BoardClient>(std::move(options));
        if (!online->usable()) return nullptr;
        return online;
    }
    if (const std::string problem = board::boardUrlProblem(settings.boardUrl); !problem.empty()) {
        log.write("colourflight: settings: board.url: " + problem + "; the board is not used");
        // On null the caller keeps the local leaderboard it already has, so a bad address does not
        // stop the game.
        return nullptr;
    }
    board::BoardClientOptions options;
    options.url = settings.boardUrl;
    options.name = settings.boardName;
    options.keyFolder = dataDir;
    options.database = dataDir / SqliteStore::kFileName;
    options.local = local;
    options.log = &log;
    auto online = std::make_shared<board::BoardClient>(std::move(options));
    if (!online->usable()) return nullptr;
    return online;
#else
    (void)local;
    (void)pageBoard;
    log.write("colourflight: settings: board.url: this build has no board client; the board is not used");
    return nullptr;
#endif
}

std::unique_ptr<RunStats> runStatsFor(KeyValueStore& store, const std::filesystem::path& dataDir, Log& log) {
    if (!store.isPersistent() || dataDir.empty()) return std::make_unique<MemoryRunStats>();
    // On the store's own connection, so that a reset of both is one transaction.
    if (auto* sqlite = dynamic_cast<SqliteStore*>(&store)) return SqliteRunStats::besideStore(*sqlite, log);
    // Reached by a persistent store of another type: the records then get a connection of their
    // own to the database in the data folder.
    return SqliteRunStats::open(dataDir / SqliteStore::kFileName, log);
}

}  // namespace cf::app
