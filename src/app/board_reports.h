#pragma once
// What the online board hears of a session: every saved run, with a recording of
// that run alone (from the frame "Gameplay" became active to the end of the frame
// the points were saved, starting in the run as `run --level` would), and every
// collected chest bonus. Read from the game's own log lines, as a person reads
// them from the screen; the game does not know it is reported. The same in the
// browser, whose board client differs only in its carrier.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"
#include "app/run_watch.h"
#include "replay/recorder.h"

namespace cf {
class Engine;
class Scene;
}  // namespace cf

namespace cf::board {
class BoardClient;
}

namespace cf::app {

class BoardReports {
public:
    // Records `engine` from now on (the session must have no other recording);
    // `board` must outlive this.
    BoardReports(Engine& engine, const CommonOptions& options, board::BoardClient& board);
    void noteLogLine(std::string_view line);

private:
    void atFrameStart();
    void startRun();
    void reportRun();

    Engine& engine_;
    CommonOptions options_;
    board::BoardClient& board_;
    replay::Recorder recorder_;
    const Scene* lastScene_ = nullptr;
    // The lines logged since the scene last changed under the log (a run's scene
    // loads at the end of a frame, and what it logs then is part of its recording).
    const Scene* loggingScene_ = nullptr;
    replay::LogDigest sinceSceneChange_;

    struct Run {
        std::size_t firstFrame = 0;  // in the recorder
        replay::StartingPoint start;
        replay::RecordedFrame opening;  // the frame the run's scene loaded in
        replay::LogDigest log;
        RunWatch watch;
        std::optional<std::int64_t> before, after;  // the points total around the save
    };
    std::optional<Run> run_;
};

}  // namespace cf::app
