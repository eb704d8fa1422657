#pragma once
// A double of the three native services driven by the test: it records every request, and the
// completions of sign-in, share and leaderboard view wait until the test ends
// them (closeShare, finishSignIn, dismissLeaderboard); score reports complete at
// once with the answer the test set.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/native_services.h"

namespace cf::test {

class ScriptedNative final : public LeaderboardService, public ShareService, public RatingService {
public:
    // What the test sets.
    bool signedIn = false;
    bool facebookAvailable = true;
    bool rating = false;
    bool reportSucceeds = true;
    int leaderboardCount = 1;
    std::string playerDescription = "Scripted player";

    // What the game asked for.
    std::vector<ShareRequest> shares;
    int anchors = 0;
    int signIns = 0;
    int reviewsAsked = 0;
    std::vector<std::string> leaderboardViews;
    std::vector<std::pair<std::string, std::int64_t>> reports;

    int configuredLeaderboardCount() const override { return leaderboardCount; }
    bool isSignedIn() const override { return signedIn; }
    void authenticate(std::function<void(bool, const std::string&)> done) override {
        ++signIns;
        pendingSignIn_ = std::move(done);
    }
    std::string localPlayerDescription() const override { return playerDescription; }
    void showLeaderboard(const std::string& id, LeaderboardTimeScope,
                         std::function<void(const std::string&)> dismissed) override {
        leaderboardViews.push_back(id);
        pendingView_ = std::move(dismissed);
    }
    void reportScore(const std::string& id, std::int64_t score,
                     std::function<void(bool, const std::string&)> done) override {
        reports.emplace_back(id, score);
        done(reportSucceeds, reportSucceeds ? "" : "scripted failure");
    }
    bool isFacebookShareAvailable() const override { return facebookAvailable; }
    void anchorPopoversAtLastTouch() override { ++anchors; }
    void share(const ShareRequest& request, std::function<void(ShareResult)> closed) override {
        shares.push_back(request);
        pendingShare_ = std::move(closed);
    }
    bool ratingEnabled() const override { return rating; }
    void setRatingEnabled(bool enabled) override { rating = enabled; }
    void askForReviewNow() override { ++reviewsAsked; }

    // The three parts, all served by `native`.
    static NativeServices parts(const std::shared_ptr<ScriptedNative>& native) { return {native, native, native}; }

    // Each ends the open request once; false when none is open.
    bool closeShare() { return finish(pendingShare_, ShareResult::CLOSED); }
    bool finishSignIn(bool success) {
        if (success) signedIn = true;
        return finish(pendingSignIn_, success, std::string(success ? "" : "scripted failure"));
    }
    bool dismissLeaderboard() { return finish(pendingView_, std::string()); }

private:
    template <class F, class... Args>
    static bool finish(F& pending, Args&&... args) {
        if (!pending) return false;
        auto call = std::move(pending);
        pending = nullptr;
        call(std::forward<Args>(args)...);
        return true;
    }

    std::function<void(ShareResult)> pendingShare_;
    std::function<void(bool, const std::string&)> pendingSignIn_;
    std::function<void(const std::string&)> pendingView_;
};

}  // namespace cf::test
