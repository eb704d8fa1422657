// posix_spawn and waitpid with a deadline.
#include "server/support/child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <thread>

// Starts programs with posix_spawnp, sends their output to files and waits for them by polling
// against a deadline. running() is the only place that reaps a child: it records the exit code,
// and wait() and the destructor rely on it. After reaping no signal is sent, since the system may
// have given the pid to another process. The remaining helpers find a free port, make a temporary
// folder and read a file.
extern char** environ;

namespace cf::test {

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& outputBase)
    : outFile_(outputBase.string() + ".out"), errFile_(outputBase.string() + ".err") {
    std::vector<char*> argv;
    // The pointers refer to the strings in `args`, which outlive the spawn call.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child that reads its input gets end of file instead of waiting on the test's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_APPEND keeps what is there, so using an `outputBase` twice adds to the earlier output.
    posix_spawn_file_actions_addopen(&actions, 1, outFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The p variant looks up a bare name such as redis-server in PATH.
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ <= 0) throw std::runtime_error("could not start " + args.front());
}

ChildProcess::~ChildProcess() {
    if (!reaped_) {
        ::kill(pid_, SIGKILL);
        wait(std::chrono::seconds(10));
    }
}

bool ChildProcess::running() {
    if (reaped_) return false;
    int status = 0;
    // WNOHANG makes this return 0 at once while the child is still running.
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        reaped_ = true;
        // A child killed by SIGKILL, signal 9, gives 137.
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

void ChildProcess::signal(int number) {
    if (!reaped_) ::kill(pid_, number);
}

int ChildProcess::wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running()) {
        // Reaching the limit does not stop the child; it can still be signalled and waited for
        // again.
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return code_;
}

std::string ChildProcess::out() const { return readFile(outFile_); }
std::string ChildProcess::err() const { return readFile(errFile_); }

int runToEnd(const std::vector<std::string>& args, const std::filesystem::path& outputBase,
             std::chrono::milliseconds limit, std::string* out) {
    ChildProcess child(args, outputBase);
    const int code = child.wait(limit);
    // Read after the wait, so a child that ended has its whole output here. One that outlived the
    // limit gives what it wrote so far and is killed when `child` goes out of scope.
    if (out) *out = child.out();
    return code;
}

int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to choose, and getsockname below tells which port it took.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("no free loopback port");
    }
    const int port = ntohs(address.sin_port);
    close(fd);
    return port;
}

TempFolder::TempFolder(const std::string& prefix) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(getpid()) + "-" + std::to_string(random() % 1000000));
        std::error_code ec;
        // False when the name already exists, so the folder is always one made here, which the
        // destructor may delete. Another name is then tried.
        if (std::filesystem::create_directory(path_, ec)) return;
    }
    throw std::runtime_error("could not make a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing, as a destructor must not
    // throw.
    std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace cf::test
