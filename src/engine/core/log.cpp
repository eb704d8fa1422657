#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace cf {

Log::Log()
    : sink_([](std::string_view line) {
          std::fwrite(line.data(), 1, line.size(), stderr);
          std::fputc('\n', stderr);
      }) {}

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
