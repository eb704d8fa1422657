#pragma once
// A sound's making cut into slices, for a host with no thread to make it on (the
// browser): the maker is a coroutine that stops between two slices of its work
// (co_yield SliceBreak{}) and goes on where it stopped at the next next(). The
// arithmetic is the maker's own whatever the slices, so the samples are too.
#include <cstddef>
#include <exception>
#include <utility>

#include "platform/coroutine.h"

namespace cf::game::synth {

struct SliceBreak {};  // what a maker yields between two slices

class Slices {
public:
    struct promise_type {
        std::exception_ptr failure;
        Slices get_return_object() { return Slices(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(SliceBreak) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { failure = std::current_exception(); }
    };

    Slices() = default;
    Slices(Slices&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Slices& operator=(Slices&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Slices(const Slices&) = delete;
    Slices& operator=(const Slices&) = delete;
    ~Slices() {
        if (handle_) handle_.destroy();
    }

    // Makes the next slice; false once the work is done. A maker's exception comes out here.
    bool next() {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (handle_.promise().failure) std::rethrow_exception(std::exchange(handle_.promise().failure, nullptr));
        return !handle_.done();
    }

private:
    explicit Slices(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

// Counts a maker's work and says when a slice of it is done.
class SliceMeter {
public:
    // Work in frames of one voice: a slice is small beside a frame's drawing.
    static constexpr std::size_t kSliceWork = 16384;
    // Adds `work`; true when the slice is full (and the count starts again).
    bool spend(std::size_t work) {
        spent_ += work;
        if (spent_ < kSliceWork) return false;
        spent_ = 0;
        return true;
    }

private:
    std::size_t spent_ = 0;
};

}  // namespace cf::game::synth
