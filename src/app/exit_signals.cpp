#include "app/exit_signals.h"

#include <signal.h>

namespace cf::app {
namespace {

// A signal handler can reach nothing else: the one value it sets.
volatile sig_atomic_t exitSignal = 0;

struct sigaction previousInt {};
struct sigaction previousTerm {};

void recordSignal(int number) { exitSignal = number; }

}  // namespace

ExitSignals::ExitSignals() {
    exitSignal = 0;
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

ExitSignals::~ExitSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

int ExitSignals::received() const { return exitSignal; }

}  // namespace cf::app
