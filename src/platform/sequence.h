#pragma once
// Timed sequences: C++20 coroutines run by the engine on the main thread.
//
//   Sequence StartGame() {
//       co_await WaitSeconds{0.6f};   // game time: stands still at time scale 0
//       ...
//       co_await NextFrame{};         // resumes in the next frame
//   }
//   startSequence(StartGame());
//
// A sequence runs at once up to its first wait; afterwards it is resumed in the
// frame's sequence stage. It ends when it returns or when its owner's object is
// deactivated or destroyed (then it is never resumed again).
#include <exception>
#include <utility>
#include "platform/coroutine.h"

namespace cf {

struct WaitSeconds {
    float seconds;
};
struct NextFrame {};

class SequenceRunner;

class Sequence {
public:
    struct promise_type {
        enum class Wait { None, Seconds, Frame };
        Wait wait = Wait::None;
        double wakeAtGameTime = 0.0;
        long wakeAtFrame = 0;
        SequenceRunner* runner = nullptr;

        Sequence get_return_object() { return Sequence{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(NextFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }  // the runner takes ownership

private:
    explicit Sequence(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace cf
