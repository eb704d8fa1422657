#pragma once
// Fans the game's log lines out to stderr and to watchers.
#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

namespace cf::app {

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
