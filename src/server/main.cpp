// colourflight-board: the board's HTTP server, or (verify) one of its verifiers.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "server/board_api.h"
#include "server/http_server.h"
#include "server/server_options.h"
#include "server/verifier.h"

namespace {

// Atomic because a signal handler writes it while runVerifier holds a reference to it.
std::atomic<bool> stopVerifier{false};

extern "C" void onStopSignal(int) { stopVerifier = true; }

int serve(const cf::server::ServeOptions& options) {
    // SIGTERM and SIGINT go to one watcher thread, which stops the server gently.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Threads inherit this mask, so it is set before any is started. A thread with the signals
    // unblocked could take one by its default action, ending the process before sigwait sees it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then returns an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    // Declared before the server, whose handler refers to it, so it is destroyed after it.
    cf::server::BoardApi api(options.redis, options.api);
    std::unique_ptr<cf::server::HttpServer> server;
    try {
        server = std::make_unique<cf::server::HttpServer>(
            options.host, options.port, options.limits,
            [&api](const cf::server::HttpRequest& request) { return api.handle(request); }, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "colourflight-board: " << e.what() << '\n';
        return 1;
    }
    if (options.portFile) {
        // Written beside the target and renamed into place, so whoever waits for the port file
        // never reads a half-written one. The server is already bound, so even a requested port 0
        // gives the real number.
        const std::filesystem::path part = options.portFile->string() + ".part";
        std::ofstream(part) << server->port() << '\n';
        std::filesystem::rename(part, *options.portFile);
    }
    std::cerr << "colourflight-board: listening on " << options.host << ":" << server->port() << std::endl;
    std::atomic<bool> ended{false};
    std::thread watcher([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        if (ended) return;  // the server ended on its own
        std::cerr << "colourflight-board: stopping: finishing the requests in flight" << std::endl;
        server->stop();
    });
    server->run(options.threads);
    // Set before the signal below, so the watcher can tell that wake-up from a real request to
    // stop.
    ended = true;
    // Even if the watcher has already returned, its handle stays valid until the join.
    pthread_kill(watcher.native_handle(), SIGTERM);  // wakes the watcher if no signal came
    watcher.join();
    std::cerr << "colourflight-board: stopped" << std::endl;
    return 0;
}

int verify(const cf::server::VerifierOptions& options) {
    struct sigaction action {};
    // Does nothing but set the flag, as little else is allowed in a signal handler. Without
    // SA_RESTART, a blocking call can return early with EINTR.
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::cerr << "colourflight-board: verifier " << options.consumer << " started" << std::endl;
    return cf::server::runVerifier(options, stopVerifier, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const cf::server::CommandLine line = cf::server::parseCommandLine(args);
    if (!line.error.empty()) {
        std::cerr << "colourflight-board: " << line.error << '\n';
        // Exit code 2 means a bad command line; 1 means the server could not start.
        return 2;
    }
    switch (line.command) {
        case cf::server::CommandLine::Command::Help:
            std::cout << cf::server::usageText();
            return 0;
        case cf::server::CommandLine::Command::Verify:
            return verify(line.verify);
        case cf::server::CommandLine::Command::Serve:
            break;
    }
    return serve(line.serve);
}
