#pragma once
// Fans the game's log lines out to where the session keeps them and to watchers.
#include <functional>
#include <string_view>
#include <vector>

namespace cf::app {

// The game's log lines go to `out` (the session's log output) and to every watcher
// added (a run watch, a recorder); the sink lives as long as this object.
class LogFanOut {
public:
    explicit LogFanOut(std::function<void(std::string_view)> out) : out_(std::move(out)) {}
    void add(std::function<void(std::string_view)> watcher) { watchers_.push_back(std::move(watcher)); }
    std::function<void(std::string_view)> sink() {
        return [this](std::string_view line) {
            out_(line);
            for (const auto& watcher : watchers_) watcher(line);
        };
    }

private:
    std::function<void(std::string_view)> out_;
    std::vector<std::function<void(std::string_view)>> watchers_;
};

}  // namespace cf::app
