// The run's time score and the points it earns, and the interstitial after every
// third failed run.
#include <algorithm>
#include <climits>
#include <cmath>

#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "platform/game_time.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

// Whole numbers as labels show them: to the nearest integer, halves away from zero.
std::string rounded(float value) { return std::to_string(std::lround(static_cast<double>(value))); }

}  // namespace

void playerscript::timeScore() {
    if (session(*this).countdown != 0.0f) return;
    session(*this).scorecounter += runtime().time().deltaTime();
    Scoretext->text = rounded(session(*this).scorecounter);
}

void playerscript::scoresave() {
    const std::int32_t i = session(*this).script.pick().indexShips;
    if (i <= 1)
        shipfactor = 1;
    else if (i <= 6)
        shipfactor = 2;
    else if (i <= 12)
        shipfactor = 3;
    // Products wrap in 32 bits, in the order ship x level x whole seconds.
    const auto wrap = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); };
    const auto seconds = static_cast<std::int32_t>(std::trunc(session(*this).scorecounter));
    session(*this).calculationfactor = wrap(
        static_cast<std::int64_t>(wrap(static_cast<std::int64_t>(shipfactor) * session(*this).selectlevel)) * seconds);
    scoresavee = 1;
    log("for scoresave = " + std::to_string(1));
    KeyValueStore& store = runtime().store();
    const std::int32_t before = store.getInt("Mainscore");
    log("Score before= " + std::to_string(before));
    // A total past the 32-bit range stays at the largest value instead of wrapping negative.
    const std::int64_t total = static_cast<std::int64_t>(before) + session(*this).calculationfactor;
    store.setInt("Mainscore", static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX)));
    store.flush();
    log("Score after= " + std::to_string(store.getInt("Mainscore")));
    session(*this).common.ReportLeaderboardWithGlobalID(static_cast<std::int64_t>(store.getInt("Mainscore")));
}

void playerscript::showdelayads() {
    if (session(*this).adscounter <= 2) return;
    log("Show advertisment");
    session(*this).adscounter = 0;
    session(*this).common.showTurnAdsWithDelay();
}

}  // namespace cf::game
