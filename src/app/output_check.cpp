#include "app/output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace cf::app {

int finishStandardOutput(int exitCode) {
    // std::cout hands its bytes to stdout's buffer; flushing either may be what fails.
    errno = 0;
    std::cout.flush();
    const int streamError = std::cout.fail() ? errno : 0;
    const bool streamFailed = std::cout.fail();
    errno = 0;
    const bool flushFailed = std::fflush(stdout) != 0;
    const int flushError = flushFailed ? errno : 0;
    if (!streamFailed && !flushFailed && !std::ferror(stdout)) return exitCode;
    // errno names the cause when one of these flushes just failed; the cause of an
    // earlier failed write is long overwritten.
    const int cause = flushError != 0 ? flushError : streamError;
    const std::string why =
        cause != 0 ? std::string(": ") + std::strerror(cause) : std::string(" (a write to it failed)");
    std::cerr << "colourflight: cannot write the output" << why << '\n';
    return exitCode != 0 ? exitCode : 1;
}

}  // namespace cf::app
