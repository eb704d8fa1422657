#pragma once
// The device's game service: sign-in of the local player, the leaderboard view and
// score reports. Completions are called once, on the main thread, when the request
// ends; none of them may be called from inside a frame's wait on the network.
#include <cstdint>
#include <functional>
#include <string>

namespace cf {

enum class LeaderboardTimeScope { AllTime };

class LeaderboardService {
public:
    virtual ~LeaderboardService() = default;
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
};

}  // namespace cf
