#pragma once
// Records a session as it is played: every frame's real time and wall clock, and
// the raw input events before it, from the engine's own listeners. Works the same
// in the window and headless; the game does not know it is recorded.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/input_collector.h"
#include "replay/replay_file.h"

namespace cf {
class Engine;
}

namespace cf::replay {

// The game log as a result keeps it: a count and a running digest.
struct LogDigest {
    std::uint64_t count = 0;
    std::uint64_t digest = fnv1a("");
    void add(std::string_view line);
};

class Recorder {
public:
    // Listens from now on; the store's contents as the first frame begins go into `start`.
    Recorder(Engine& engine, StartingPoint start);
    ~Recorder();  // stops listening
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Every line of the game's log, as the log sink sees it.
    void noteLogLine(std::string_view line);
    // Stops listening; the recording with its result (outcome, points, store now).
    Replay finish(const std::string& outcome);

    // Told at the start of every frame, before that frame is recorded (a watcher
    // that cuts a recording at a frame's end); empty: nobody.
    void setFrameWatcher(std::function<void()> watcher) { frameWatcher_ = std::move(watcher); }
    std::size_t framesRecorded() const { return replay_.frames.size(); }
    const RecordedFrame& frame(std::size_t index) const { return replay_.frames[index]; }
    // Forgets the frames before `first` (a watcher that no longer needs them); the
    // indices of later frames go down by as many.
    void dropFramesBefore(std::size_t first);

private:
    void stop();

    Engine& engine_;
    Replay replay_;
    std::vector<InputEvent> pending_;  // events since the last frame began
    LogDigest log_;
    bool listening_ = true;
    std::function<void()> frameWatcher_;
};

// Feeds a recording back into an engine frame by frame.
class Playback {
public:
    explicit Playback(const Replay& replay) : replay_(replay) {}
    bool done() const { return next_ >= replay_.frames.size(); }
    std::size_t framesPlayed() const { return next_; }
    // Puts the next frame's events into `input` and returns the frame (its real
    // seconds and wall clock, for the caller's frame). Not after done().
    const RecordedFrame& feedNext(InputCollector& input);

private:
    const Replay& replay_;
    std::size_t next_ = 0;
};

// What differs between a recorded result and a played-back one, one line each
// ("points: recorded 120, now 80"); empty when they match.
std::vector<std::string> differences(const Result& recorded, const Result& played);

}  // namespace cf::replay
