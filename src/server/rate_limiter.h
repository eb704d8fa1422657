#pragma once
// Token buckets by key (a player's id, an address): `perSecond` tokens a second up
// to `burst`; each request takes one. Kept in this process: behind a load balancer
// each HTTP node limits on its own (set the rate to the share of one node).
// Thread-safe; buckets that have refilled completely are forgotten.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace cf::server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
    // 0 when the request may go ahead, else the whole seconds until it may (Retry-After).
    int take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    double perSecond_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastSweep_{};
};

}  // namespace cf::server
