// Token buckets.
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace cf::server {

int RateLimiter::take(const std::string& key, Clock::time_point now) {
    if (perSecond_ <= 0.0) return 0;  // no limit
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > std::chrono::seconds(60)) {
        std::erase_if(buckets_, [&](const auto& item) {
            const double seconds = std::chrono::duration<double>(now - item.second.at).count();
            // A full bucket equals the one a new key gets, so forgetting it changes no answer.
            return item.second.tokens + seconds * perSecond_ >= burst_;
        });
        lastSweep_ = now;
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        const double seconds = std::chrono::duration<double>(now - bucket.at).count();
        // Refilled on demand from the time elapsed, never past the burst.
        bucket.tokens = std::min(burst_, bucket.tokens + seconds * perSecond_);
        bucket.at = now;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    // With 0.25 tokens at 0.5 a second, 0.75 / 0.5 = 1.5 s rounds up to 2, so a client that waits
    // that long finds a token.
    return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond_)));
}

}  // namespace cf::server
