#pragma once
// Reads a run's end from the game's own log lines, as a person reads it from the
// screen: the ship's contact and fall lines say what ended the run.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cf::app {

enum class RunEnd { None, Cleared, WrongColour, Obstacle, Fell };

// "cleared", "wrong-colour", "obstacle", "fell"; "" for None.
const char* runEndWord(RunEnd end);

class RunWatch {
public:
    void see(std::string_view line);  // the first end seen counts
    RunEnd end() const { return end_; }

private:
    RunEnd end_ = RunEnd::None;
};

// The game's log lines go to stderr and to every watcher added (a run watch, a
// recorder); the sink lives as long as this object.
class LogFanOut {
public:
    explicit LogFanOut(std::ostream& err) : err_(err) {}
    void add(std::function<void(std::string_view)> watcher) { watchers_.push_back(std::move(watcher)); }
    std::function<void(std::string_view)> sink() {
        return [this](std::string_view line) {
            err_ << line << '\n';
            for (const auto& watcher : watchers_) watcher(line);
        };
    }

private:
    std::ostream& err_;
    std::vector<std::function<void(std::string_view)>> watchers_;
};

}  // namespace cf::app
