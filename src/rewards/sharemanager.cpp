// Share to unlock: the share views and the reward decided when they close.
#include "rewards/sharemanager.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/exact_float.h"
#include "platform/game_time.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/share_service.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

// The counter as the shortest text that reads back as the same float.
std::string floatText(float value) { return exact_float::shortestText(value); }

}  // namespace

const OperationTable& sharemanager::operations() const {
    static const auto table = OperationTable::of<sharemanager>(
        {{"mainShare", &sharemanager::mainShare}, {"shareforunlock", &sharemanager::shareforunlock}});
    return table;
}

void sharemanager::mainShare() {
    ShareService& native = runtime().share();
    const ShareRequest request{ShareRequest::Kind::ShareSheet, _shareMessage, _URL};
    native.anchorPopoversAtLastTouch();
    // The view may close after the menu scene is gone; the completion keeps this
    // component alive until then, and only class-wide values are touched.
    auto self = std::static_pointer_cast<sharemanager>(shared_from_this());
    native.share(request, [self](ShareResult result) { self->FinishedSharing(result); });
}

void sharemanager::shareforunlock() {
    ShareService& native = runtime().share();
    if (!native.isFacebookShareAvailable()) return;
    const ShareRequest request{ShareRequest::Kind::Facebook, {}, _URL};
    native.anchorPopoversAtLastTouch();
    auto self = std::static_pointer_cast<sharemanager>(shared_from_this());
    native.share(request, [self](ShareResult result) { self->FinishedSharing(result); });
}

// Every active sharemanager adds its growth, so two of them count twice as fast;
// game time stands still at time scale 0 and so does the counter.
void sharemanager::onFrame() {
    session(*this).counterforfb += session(*this).counterfor * runtime().time().deltaTime();
}

void sharemanager::FinishedSharing(ShareResult result) {
    const Log& log = runtime().log();
    const std::string name = shareResultName(result);
    const double counter = static_cast<double>(session(*this).counterforfb);
    // The view always reports CLOSED, so time spent in the process is all that
    // decides; a float counter never equals 0.4 exactly.
    if (counter > 0.4 && name == "CLOSED") {
        session(*this).rewarded = true;
        log.write("counterforb " + floatText(session(*this).counterforfb));
        log.write("Finished Share Result = " + name);
    } else if (counter < 0.4 && name == "CLOSED") {
        session(*this).rewarded = false;
        log.write("counterforb " + floatText(session(*this).counterforfb));
        log.write("Finished Share Result = " + name);
    }
    if (!session(*this).rewarded) {
        log.write(std::string("your reward is failed") + boolText(false));
        return;
    }
    log.write(std::string("your reward is true") + boolText(true));

    const std::int32_t index = session(*this).script.pick().indexShips;
    const std::string key = commonfunction::shipKey(index);
    if (session(*this).common.getShipDictionaryData(key) != "yes") return;
    log.write(std::string("your reward is successfully done") + boolText(true));
    session(*this).common.changeShipDictionary(key, "no");
    session(*this).common.saveShipData();
    log.write("indexshipnumber : " + std::to_string(index));
    log.write(session(*this).common.getShipDictionaryData(key));
}

}  // namespace cf::game
