#pragma once
// A measurement hook for bench/run. With CF_FRAME_TRACE=FILE in the environment
// the windowed loop notes every frame and writes one line per frame to FILE when
// it ends (a frame before the first scene is active is blank and never shown:
// its line has the frame's end for the swap's, and no swap in it):
//   <frame> <wall clock after the swap, ns since the Unix epoch>
//           <CPU ns of the calling thread in the frame's update and draw>
//           <CPU ns of the calling thread in the swap>
//           <CPU ns of the calling thread in the render stage (part of the third column)>
//           <CPU ns of the whole process so far, all threads (the GL driver's included)>
//           <what the frame showed: one word from the loop's framePhase, or "-">
// The wall clock is the system's real-time clock, so a launcher can subtract its
// own start time from a line's (cold start to that frame).
// Without the variable nothing is measured or written.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cf {

class FrameTrace {
public:
    // Null when CF_FRAME_TRACE is not set or empty.
    static std::unique_ptr<FrameTrace> fromEnvironment();
    explicit FrameTrace(std::string path);
    ~FrameTrace();  // writes the file
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    static std::int64_t threadCpuNanoseconds();
    static std::int64_t wallNanoseconds();

    // The frame's work ran from cpuStart to cpuSwapStart, of which renderCpu in the
    // render stage; the swap from cpuSwapStart to now.
    // `phase` is a word with static storage (a literal), or nullptr.
    void presented(std::int64_t cpuStart, std::int64_t cpuSwapStart, std::int64_t renderCpu = 0,
                   const char* phase = nullptr);

private:
    struct Line {
        std::int64_t wall, frameCpu, swapCpu, renderCpu, processCpu;
        const char* phase;
    };
    std::string path_;
    std::vector<Line> lines_;
};

}  // namespace cf
