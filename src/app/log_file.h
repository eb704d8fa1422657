#pragma once
// Where a session's log goes. Every line of the game's log is kept in
// <data folder>/colourflight.log; stderr gets only the warnings and errors (what
// the store, the run records, the sound device and the settings file report), and
// with --verbose every line of the log as well. A command's own lines (its result,
// its refusals) are printed by the command and are not part of the log.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace cf::app {

// The log file: each line appended with one write as it comes, so a killed game
// loses none. Past `rotateBytes` the file becomes colourflight.log.1 (replacing the
// one before) and a new one starts, so the two never hold much more than twice
// that. The folder is made (owner-only) with the first line. A file that cannot be
// written is said once on `err`; later lines then go to no file.
class LogFile {
public:
    static constexpr const char* kFileName = "colourflight.log";
    static constexpr std::uintmax_t kRotateBytes = 4u << 20;  // 4 MiB

    // `folder` empty: no file at all. `err` must outlive this.
    LogFile(std::filesystem::path folder, std::ostream& err, std::uintmax_t rotateBytes = kRotateBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void write(std::string_view line);
    std::filesystem::path path() const { return folder_ / kFileName; }
    std::filesystem::path previousPath() const { return folder_ / (std::string(kFileName) + ".1"); }

private:
    bool open();
    void rotate();
    void giveUp(const std::string& why);

    std::filesystem::path folder_;
    std::ostream& err_;
    std::uintmax_t rotateBytes_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    bool failed_ = false;
};

// A session's two kinds of line: the game's own log lines and the problems.
class LogOutput {
public:
    // The file in `dataDir` (none when empty). `err` must outlive this.
    LogOutput(const std::filesystem::path& dataDir, bool verbose, std::ostream& err,
              std::uintmax_t rotateBytes = LogFile::kRotateBytes);

    void line(std::string_view text);     // to the file; to stderr with --verbose
    void problem(std::string_view text);  // to the file and to stderr
    // Sinks for a Log; they refer to this object, which must outlive them.
    Log::Sink lineSink() {
        return [this](std::string_view text) { line(text); };
    }
    Log::Sink problemSink() {
        return [this](std::string_view text) { problem(text); };
    }

private:
    LogFile file_;
    bool verbose_;
    std::ostream& err_;
};

}  // namespace cf::app
