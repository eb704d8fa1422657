#pragma once
// Injected wall clock: the local date-time as ticks of 100 ns since midnight at
// the start of 1 January of the year 1 (what the chest timer stores).
#include <cstdint>

namespace cf {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks between 0001-01-01 and the Unix epoch 1970-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t nowTicks() const = 0;  // local time, never negative
};

// Reads the system clock and the local time-zone offset.
class SystemClock final : public WallClock {
public:
    std::int64_t nowTicks() const override;
};

// A clock that only moves when told: tests and the deterministic headless runs.
class ManualClock final : public WallClock {
public:
    explicit ManualClock(std::int64_t startTicks = kUnixEpochTicks) : now_(startTicks) {}
    std::int64_t nowTicks() const override { return now_; }
    void set(std::int64_t ticks) { now_ = ticks; }
    void advanceSeconds(double seconds) { now_ += static_cast<std::int64_t>(seconds * kTicksPerSecond); }

private:
    std::int64_t now_;
};

}  // namespace cf
