#pragma once
// Ctrl+C (SIGINT) and SIGTERM end the headless loops the way the window's close
// ends the windowed one: the loop finishes its frame, the store is flushed, and the
// program exits. The handler only records the signal; the loop polls it. (In the
// window SDL turns both signals into its quit event, which ends the loop likewise.)
namespace cf::app {

// Catches SIGINT and SIGTERM while it lives and restores the previous handlers
// after. One at a time.
class ExitSignals {
public:
    ExitSignals();
    ~ExitSignals();
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // The signal that asked the program to end, or 0.
    int received() const;
    // The conventional exit code after it: 128 + the signal's number.
    int exitCode() const { return 128 + received(); }
};

}  // namespace cf::app
