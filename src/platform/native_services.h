#pragma once
// The device's native services: game services (sign-in, leaderboard view, score
// reports), sharing, and the in-app rating prompt. Completions are called once,
// on the main thread, when the request ends.
#include <cstdint>
#include <functional>
#include <string>

namespace cf {

enum class LeaderboardTimeScope { AllTime };

// The only result a share view reports: the view was closed.
enum class ShareResult { CLOSED };
inline const char* shareResultName(ShareResult) { return "CLOSED"; }

struct ShareRequest {
    enum class Kind { ShareSheet, Facebook };
    Kind kind = Kind::ShareSheet;
    std::string text;  // empty for the Facebook composer
    std::string link;
};

class NativeServices {
public:
    virtual ~NativeServices() = default;
    // True once scores meant to outlast the process are kept in memory only.
    virtual bool lostKeeping() const { return false; }

    virtual int configuredLeaderboardCount() const = 0;
    virtual bool isSignedIn() const = 0;
    virtual void authenticate(std::function<void(bool success, const std::string& error)> done) = 0;
    virtual std::string localPlayerDescription() const = 0;
    virtual void showLeaderboard(const std::string& leaderboardId, LeaderboardTimeScope scope,
                                 std::function<void(const std::string& error)> dismissed) = 0;
    virtual void reportScore(const std::string& leaderboardId, std::int64_t score,
                             std::function<void(bool success, const std::string& error)> done) = 0;

    virtual bool isFacebookShareAvailable() const = 0;
    virtual void anchorPopoversAtLastTouch() = 0;
    virtual void share(const ShareRequest& request, std::function<void(ShareResult)> closed) = 0;

    virtual bool ratingEnabled() const = 0;
    virtual void setRatingEnabled(bool enabled) = 0;
    virtual void askForReviewNow() = 0;
};

}  // namespace cf
