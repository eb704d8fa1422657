#pragma once
// The device's native services, in their three parts: the game service
// (leaderboard), sharing and the rating prompt. One object may serve several parts
// (the parts then share it); a part left empty gets the engine's offline default.
#include <memory>

#include "platform/leaderboard_service.h"
#include "platform/rating_service.h"
#include "platform/share_service.h"

namespace cf {

struct NativeServices {
    std::shared_ptr<LeaderboardService> leaderboard;
    std::shared_ptr<ShareService> share;
    std::shared_ptr<RatingService> rating;
};

}  // namespace cf
