// The clip worker where there is no thread: clips made a slice at a time, in the
// order asked, a bounded number of slices a call.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/clip_worker.h"

namespace cf {
namespace {

// A provider whose clips take a fixed number of slices each; it journals the slices made.
struct SlicedClips {
    // Slices still to be made for a clip, counted down by slicer(). "beep" is left out, so it
    // serves the tests as the unknown clip.
    std::map<std::string, int> slicesLeft{{"music", 5}, {"click", 1}};
    std::vector<std::string> journal;
    std::int16_t sample = 7;

    ClipProvider provider() {
        return [this](const std::string& name) -> std::optional<ClipData> {
            // This check has to come before operator[] below, which would insert an unknown name
            // with a count of 0 and so make it known.
            if (!slicesLeft.contains(name)) return std::nullopt;
            EXPECT_EQ(slicesLeft[name], 0) << name << " asked for before it was made";
            return ClipData{44100, 1, &sample, 1};
        };
    }
    ClipSlicer slicer() {
        return [this](const std::string& name) {
            journal.push_back(name);
            auto found = slicesLeft.find(name);
            // True means the clip is finished. "click" goes 1 to 0 on its first call, "music"
            // reaches 0 on its fifth, and an unknown name is finished at once. A call after that
            // would count to -1 and answer false, so the worker must stop at the first true.
            return found == slicesLeft.end() || --found->second == 0;
        };
    }
};

bool ready(const std::future<std::optional<ClipData>>& clip) {
    // A wait of zero seconds polls the future without blocking. It must be asked before get(),
    // which leaves the future without a state to wait on.
    return clip.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// `more` that allows `slices` slices in all.
std::function<bool()> allow(int slices) {
    // Counts down before it answers: allow(3) says true, true, false. That makes three slices only
    // if the worker asks after a slice, not before it.
    return [left = slices]() mutable { return --left > 0; };
}

TEST(ClipWorkerWithoutThreads, MakesClipsInBoundedSlicesInTheOrderAsked) {
    SlicedClips clips;
    ClipWorker worker(clips.provider(), false, clips.slicer(), ClipWorker::Threading::None);
    auto music = worker.make("music");
    auto click = worker.make("click");
    EXPECT_TRUE(clips.journal.empty()) << "make() itself made a slice";
    // Table: slices allowed per call -> what has been made after it.
    struct Step {
        int slices;
        bool musicReady, clickReady;
    };
    // Running totals are 1, 4, 5 and 6 slices. The third call finishes "music" with its fifth
    // slice; the last allows four but finds just the one of "click" left.
    const Step kSteps[] = {{1, false, false}, {3, false, false}, {1, true, false}, {4, true, true}};
    for (const Step& step : kSteps) {
        worker.makeHere(allow(step.slices));
        EXPECT_EQ(ready(music), step.musicReady) << "after " << clips.journal.size() << " slices";
        EXPECT_EQ(ready(click), step.clickReady) << "after " << clips.journal.size() << " slices";
    }
    const std::vector<std::string> kJournal{"music", "music", "music", "music", "music", "click"};
    EXPECT_EQ(clips.journal, kJournal) << "one slice too many, or out of order";
    ASSERT_TRUE(music.get());
    ASSERT_TRUE(click.get());
    worker.makeHere(allow(3));
    EXPECT_EQ(clips.journal.size(), kJournal.size()) << "slices made with nothing queued";
}

TEST(ClipWorkerWithoutThreads, AHeldWorkerMakesNothingUntilReleased) {
    SlicedClips clips;
    ClipWorker worker(clips.provider(), true, clips.slicer(), ClipWorker::Threading::None);
    auto click = worker.make("click");
    // Ten slices would be plenty for "click", so an empty journal shows the hold at work and not a
    // spent allowance.
    worker.makeHere(allow(10));
    EXPECT_TRUE(clips.journal.empty());
    worker.release();
    worker.makeHere(allow(10));
    EXPECT_TRUE(ready(click));
}

TEST(ClipWorkerWithoutThreads, WithoutASlicerAClipIsMadeAtOnce) {
    SlicedClips clips;
    // Without a slicer nothing counts this down, and the provider expects 0 when it is asked.
    clips.slicesLeft["click"] = 0;
    ClipWorker worker(clips.provider(), false, {}, ClipWorker::Threading::None);
    auto click = worker.make("click");
    EXPECT_TRUE(ready(click));
    auto unknown = worker.make("beep");
    ASSERT_TRUE(ready(unknown));
    EXPECT_FALSE(unknown.get());
}

TEST(ClipWorkerWithoutThreads, AnUnknownClipEndsInOneSliceAndReportsNothing) {
    SlicedClips clips;
    ClipWorker worker(clips.provider(), false, clips.slicer(), ClipWorker::Threading::None);
    auto unknown = worker.make("beep");
    // One slice is enough: the slicer calls an unknown name finished, and the provider's nullopt
    // then arrives through the future as an empty result.
    worker.makeHere(allow(1));
    ASSERT_TRUE(ready(unknown));
    EXPECT_FALSE(unknown.get());
}

}  // namespace
}  // namespace cf
