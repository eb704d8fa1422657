#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace cf {

namespace {

// stderr is unbuffered: the line and its newline go out in one write, not two. Some
// lines come every physics step (the ship's "Stay"), so this is worth the copy.
void toStderr(std::string_view line) {
    char buffer[256];
    if (line.size() < sizeof buffer) {
        std::copy(line.begin(), line.end(), buffer);
        buffer[line.size()] = '\n';
        std::fwrite(buffer, 1, line.size() + 1, stderr);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

Log::Log() : sink_(toStderr) {}

void Log::write(std::string_view line) const {
    if (sink_) sink_(line);
}

void Log::setSink(Sink sink) { sink_ = std::move(sink); }

CapturedLog::CapturedLog(Log& log) {
    log.setSink([this](std::string_view line) { lines_.emplace_back(line); });
}

bool CapturedLog::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace cf
