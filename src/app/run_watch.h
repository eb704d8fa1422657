#pragma once
// Reads a run's end from the game's own log lines, as a person reads it from the
// screen: the ship's contact and fall lines say what ended the run.
#include <string_view>

namespace cf::app {

enum class RunEnd { None, Cleared, WrongColour, Obstacle, Fell };

// "cleared", "wrong-colour", "obstacle", "fell"; "" for None.
const char* runEndWord(RunEnd end);

class RunWatch {
public:
    // `gameTime`: the game seconds now. The first end seen counts.
    void see(std::string_view line, double gameTime = 0.0);
    RunEnd end() const { return end_; }
    double endTime() const { return endTime_; }  // game seconds at the end; 0 before one

private:
    RunEnd end_ = RunEnd::None;
    double endTime_ = 0.0;
};

}  // namespace cf::app
