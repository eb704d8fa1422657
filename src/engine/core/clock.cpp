/*
 * Gives the local wall-clock time as a count of 100 ns ticks.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace cf {

std::int64_t SystemClock::nowTicks() const {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const std::int64_t utcTicks = duration_cast<nanoseconds>(sinceEpoch).count() / 100;
    const std::time_t seconds = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the local offset from UTC in seconds, daylight saving included: UTC+1 adds 3600
    // seconds' worth of ticks.
    return kUnixEpochTicks + utcTicks + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

}  // namespace cf
