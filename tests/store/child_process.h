#pragma once
// Runs a check in a forked child, for tests that change what the whole process
// may do (file size limits) or that must be killed. The child reports one line
// back: empty when every check held.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace cf::test {

// The child runs `body` and exits at once (no destructors of the parent's
// objects, no gtest teardown); its line comes back, or why there is none.
inline std::string inChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(pipeEnds[0]);
        std::string line;
        try {
            line = body();
        } catch (const std::exception& e) {
            line = std::string("the child threw: ") + e.what();
        }
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t wrote = write(pipeEnds[1], line.data() + done, line.size() - done);
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string line;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) line.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child died, status " + std::to_string(status);
    return line;
}

}  // namespace cf::test
