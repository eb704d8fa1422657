#pragma once
// How the player's runs of each level went: how many runs were started and the
// furthest share of the track one reached. Kept beside the progress in a table of
// its own, never among the progress store's keys; the game rules never read it.
#include <cstdint>
#include <map>
#include <vector>

namespace cf {

struct LevelRunRecord {
    int attempts = 0;     // runs started
    int bestPercent = 0;  // 0..100; 100 once the level was cleared
    bool operator==(const LevelRunRecord&) const = default;
};

class RunStats {
public:
    virtual ~RunStats() = default;
    LevelRunRecord record(int level) const;  // all zero for a level never flown
    // A run of `level` has started; returns its attempt number (1 for the first),
    // which stays at the largest int once it has got there.
    int startAttempt(int level);
    // A run of `level` got `percent` (clamped to 0..100) of the way; the best is kept.
    void reach(int level, int percent);
    // Every level back to never flown, without stars (a progress reset).
    void forgetAll();

    // The stars of the level's best clearing run: bit i for its i-th star by z.
    unsigned stars(int level) const;
    // A run cleared `level` with `taken`; kept when it holds more stars than the best.
    void clearedWithStars(int level, unsigned taken);
    int starTotal() const;  // over every level

    // The encoded track of the level's best run for its ghost (platform/ghost_track.h);
    // empty when none is kept.
    const std::vector<std::uint8_t>& ghost(int level) const;
    // A run of `level` got `percent` of the way flying `track`: kept when it got at
    // least as far as the run kept before it (the latest of equals).
    void flew(int level, int percent, std::vector<std::uint8_t> track);
    // Moves on at every change of any record: what shows records redraws when it moves.
    unsigned long revision() const { return revision_; }
    // True once records meant to outlast the process are kept in memory only
    // (their file failed); never for records that were only ever in memory.
    virtual bool lostKeeping() const { return false; }

protected:
    RunStats() = default;
    void loaded(int level, const LevelRunRecord& record) { records_[level] = record; }  // the backend, at open
    void loadedStars(int level, unsigned taken) { stars_[level] = taken; }
    void loadedGhost(int level, int percent, std::vector<std::uint8_t> track) {
        ghosts_[level] = {percent, std::move(track)};
    }
    // Where a changed record is kept; a failure is the backend's to report.
    virtual void keep(int level, const LevelRunRecord& record) = 0;
    // Where a level's new best stars are kept.
    virtual void keepStars(int, unsigned) {}
    // Where a level's new ghost is kept.
    virtual void keepGhost(int, int, const std::vector<std::uint8_t>&) {}
    // Where every record and every star is dropped at once.
    virtual void keepNone() {}

private:
    std::map<int, LevelRunRecord> records_;
    std::map<int, unsigned> stars_;
    struct Ghost {
        int percent = -1;
        std::vector<std::uint8_t> track;
    };
    std::map<int, Ghost> ghosts_;
    unsigned long revision_ = 0;
};

// Records for this process only: tests and stores that cannot keep a file.
class MemoryRunStats final : public RunStats {
protected:
    void keep(int, const LevelRunRecord&) override {}
};

}  // namespace cf
