#pragma once
// How the player's runs of each level went: how many runs were started and the
// furthest share of the track one reached. Kept beside the progress in a table of
// its own, never among the progress store's keys; the game rules never read it.
#include <map>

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
    // Every level back to never flown (a progress reset).
    void forgetAll();
    // Moves on at every change of any record: what shows records redraws when it moves.
    unsigned long revision() const { return revision_; }
    // True once records meant to outlast the process are kept in memory only
    // (their file failed); never for records that were only ever in memory.
    virtual bool lostKeeping() const { return false; }

protected:
    RunStats() = default;
    void loaded(int level, const LevelRunRecord& record) { records_[level] = record; }  // the backend, at open
    // Where a changed record is kept; a failure is the backend's to report.
    virtual void keep(int level, const LevelRunRecord& record) = 0;
    // Where every record is dropped at once.
    virtual void keepNone() {}

private:
    std::map<int, LevelRunRecord> records_;
    unsigned long revision_ = 0;
};

// Records for this process only: tests and stores that cannot keep a file.
class MemoryRunStats final : public RunStats {
protected:
    void keep(int, const LevelRunRecord&) override {}
};

}  // namespace cf
