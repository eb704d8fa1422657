#pragma once
// The game's one log: every notable step writes one line. Lines go to a single
// sink (stderr by default); tests swap in a capturing sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    Log();                                    // starts with the stderr sink
    void write(std::string_view line) const;  // one line, no trailing newline needed
    void setSink(Sink sink);                  // replaces the sink; an empty sink silences the log

private:
    Sink sink_;
};

// Flags are written "True"/"False" in log lines and labels.
inline const char* boolText(bool value) { return value ? "True" : "False"; }

// A sink that keeps every line, for tests and the headless recorder.
class CapturedLog {
public:
    explicit CapturedLog(Log& log);  // installs itself as the sink of `log`
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;  // an exact line was written
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace cf
