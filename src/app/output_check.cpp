#include "app/output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace cf::app {

int finishStandardOutput(int exitCode) {
    errno = 0;
    std::cout.flush();
    const bool streamFailed = std::cout.fail();
    const bool flushFailed = std::fflush(stdout) != 0;
    const int flushError = errno;
    if (!streamFailed && !flushFailed && !std::ferror(stdout)) return exitCode;
    // errno names the cause only when the failing flush just set it.
    const std::string why = flushError != 0 ? std::strerror(flushError) : "a write failed";
    std::cerr << "colourflight: cannot write the output: " << why << '\n';
    return exitCode != 0 ? exitCode : 1;
}

}  // namespace cf::app
