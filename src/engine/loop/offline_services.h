#pragma once
// Native services of a machine with no game service, share sheet or store:
// sign-in fails, score reports and the leaderboard view end at once with an
// error, sharing is unavailable but a share view still closes, and the rating
// prompt is only remembered as asked.
#include "platform/leaderboard_service.h"
#include "platform/rating_service.h"
#include "platform/share_service.h"

namespace cf {

class OfflineLeaderboard final : public LeaderboardService {
public:
    int configuredLeaderboardCount() const override { return 1; }
    bool isSignedIn() const override { return false; }
    void authenticate(std::function<void(bool, const std::string&)> done) override {
        done(false, "no game service on this device");
    }
    std::string localPlayerDescription() const override { return "offline player"; }
    void showLeaderboard(const std::string&, LeaderboardTimeScope,
                         std::function<void(const std::string&)> dismissed) override {
        dismissed("no game service on this device");
    }
    void reportScore(const std::string&, std::int64_t, std::function<void(bool, const std::string&)> done) override {
        done(false, "no game service on this device");
    }
};

class OfflineShare final : public ShareService {
public:
    bool isFacebookShareAvailable() const override { return false; }
    void anchorPopoversAtLastTouch() override {}
    void share(const ShareRequest&, std::function<void(ShareResult)> closed) override { closed(ShareResult::CLOSED); }
};

class OfflineRating final : public RatingService {
public:
    bool ratingEnabled() const override { return ratingEnabled_; }
    void setRatingEnabled(bool enabled) override { ratingEnabled_ = enabled; }
    void askForReviewNow() override { ++reviewsAsked_; }
    int reviewsAsked() const { return reviewsAsked_; }

private:
    bool ratingEnabled_ = false;
    int reviewsAsked_ = 0;
};

}  // namespace cf
