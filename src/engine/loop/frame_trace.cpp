// Frame notes kept in memory while the loop runs; the file is written once at the
// end so the writing costs the measured frames nothing.
#include "engine/loop/frame_trace.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace cf {

namespace {

std::int64_t nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    // The cast comes before the multiplication so the sum is done in 64 bits even where tv_sec is
    // narrower; 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

std::unique_ptr<FrameTrace> FrameTrace::fromEnvironment() {
    const char* path = std::getenv("CF_FRAME_TRACE");
    if (!path || !*path) return nullptr;
    return std::make_unique<FrameTrace>(path);
}

// Room for 16384 frames, about four and a half minutes at 60 Hz, before push_back has to move the
// lines in the middle of a run.
FrameTrace::FrameTrace(std::string path) : path_(std::move(path)) { lines_.reserve(1 << 14); }

FrameTrace::~FrameTrace() {
    std::FILE* file = std::fopen(path_.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "frame trace: cannot write %s\n", path_.c_str());
        return;
    }
    // The phase pointers are first read here, long after presented() stored them, so their words
    // must still exist.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        std::fprintf(file, "%zu %lld %lld %lld %lld %lld %s\n", i, static_cast<long long>(lines_[i].wall),
                     static_cast<long long>(lines_[i].frameCpu), static_cast<long long>(lines_[i].swapCpu),
                     static_cast<long long>(lines_[i].renderCpu), static_cast<long long>(lines_[i].processCpu),
                     lines_[i].phase ? lines_[i].phase : "-");
    std::fclose(file);
}

std::int64_t FrameTrace::threadCpuNanoseconds() { return nanoseconds(CLOCK_THREAD_CPUTIME_ID); }
std::int64_t FrameTrace::wallNanoseconds() { return nanoseconds(CLOCK_REALTIME); }

// Both start values must come from threadCpuNanoseconds() on this same thread, since each thread
// has its own CPU clock.
void FrameTrace::presented(std::int64_t cpuStart, std::int64_t cpuSwapStart, std::int64_t renderCpu,
                           const char* phase) {
    // Read before anything else so the swap's share leaves out the note-taking below. With starts
    // 100 and 700 and 750 now, the frame gets 600 and the swap 50.
    const std::int64_t cpuNow = threadCpuNanoseconds();
    lines_.push_back(Line{wallNanoseconds(), cpuSwapStart - cpuStart, cpuNow - cpuSwapStart, renderCpu,
                          nanoseconds(CLOCK_PROCESS_CPUTIME_ID), phase});
}

}  // namespace cf
