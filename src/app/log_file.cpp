/*
 * Appends log lines to a file that is opened by the first write and rotated by size, and passes
 * lines on to the error stream. Each write opens the file if needed, rotates it if the line would
 * not fit, then appends. The descriptor is -1 while no file is open, and the first failure turns
 * the file off for the rest of the object's life.
 */
#include "app/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <system_error>

#include "engine/store/private_folder.h"

namespace cf::app {

// An empty folder starts out as failed, so write() returns at once and nothing is reported.
LogFile::LogFile(std::filesystem::path folder, std::ostream& err, std::uintmax_t rotateBytes)
    : folder_(std::move(folder)), err_(err), rotateBytes_(rotateBytes), failed_(folder_.empty()) {}

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

void LogFile::giveUp(const std::string& why) {
    err_ << "log " << path().string() << ": " << why << "; the log is not kept in a file\n";
    failed_ = true;
    if (fd_ >= 0) ::close(fd_);
    // Without this reset the destructor would close the same descriptor number again.
    fd_ = -1;
}

bool LogFile::open() {
    std::error_code ec;
    if (!createPrivateFolders(folder_, ec)) {
        giveUp("cannot make the folder (" + ec.message() + ")");
        return false;
    }
    // Only a regular file is written to: never through a link planted in its place.
    fd_ = ::open(path().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        giveUp(std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        giveUp("not a regular file");
        return false;
    }
    // Counting starts at the length already there, so lines kept by earlier sessions count towards
    // the rotation limit.
    size_ = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

void LogFile::rotate() {
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    std::filesystem::rename(path(), previousPath(), ec);
    if (ec) {
        giveUp("cannot rotate to " + previousPath().string() + " (" + ec.message() + ")");
        return;
    }
    open();
}

void LogFile::write(std::string_view line) {
    if (failed_) return;
    if (fd_ < 0 && !open()) return;
    // The 1 is the newline: with a limit of 100 and 90 bytes held, a line of 9 still fits and one
    // of 10 rotates. An empty file never rotates, so a line longer than the limit is still
    // written.
    if (size_ > 0 && size_ + line.size() + 1 > rotateBytes_) {
        rotate();
        // Both a failed rename and a failed reopen leave no descriptor, and giveUp() has already
        // reported why.
        if (fd_ < 0) return;
    }
    std::string record;
    record.reserve(line.size() + 1);
    record.append(line).push_back('\n');
    const char* data = record.data();
    std::size_t left = record.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        // A signal that arrives before any byte is written is no failure; a partial write
        // continues from where it stopped.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            giveUp(written < 0 ? std::strerror(errno) : "nothing could be written");
            return;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    size_ += record.size();
}

LogOutput::LogOutput(const std::filesystem::path& dataDir, bool verbose, std::ostream& err, std::uintmax_t rotateBytes)
    : file_(dataDir, err, rotateBytes), verbose_(verbose), err_(err) {}

void LogOutput::line(std::string_view text) {
    file_.write(text);
    if (verbose_) err_ << text << '\n';
}

void LogOutput::problem(std::string_view text) {
    file_.write(text);
    err_ << text << '\n';
}

}  // namespace cf::app
