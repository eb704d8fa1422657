#pragma once
// The clips of the sound device and the thread that makes them. Clips are asked
// for by name and made one after another on one worker thread, in the order
// asked: a long clip never makes the game wait, and two are never made at once
// (the music's working buffers are large, and making several side by side would
// add them up).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace cf {

// A clip as the device takes it: signed 16-bit samples in native byte order,
// interleaved.
struct ClipData {
    int sampleRate;  // frames per second
    int channels;    // 1 or 2
    const std::int16_t* samples;
    std::size_t sampleCount;  // frames × channels
};

// The clip of that name, or nothing when there is none. Called on a worker thread,
// at most once per name, possibly for several names at once. The samples must
// stay valid until the output is destroyed: they are played in place.
using ClipProvider = std::function<std::optional<ClipData>(const std::string& name)>;

// Makes a bounded slice of the named clip's making; true once it is made, when
// the provider returns it without delay. Used only where there is no worker
// thread: a long clip is then made a slice at a time between frames.
using ClipSlicer = std::function<bool(const std::string& name)>;

class ClipWorker {
public:
    enum class Threading { Worker, None };  // None: as where no thread can be started
    // Held, the worker makes no clip until release(): the clips asked for meanwhile
    // wait their turn in the queue.
    explicit ClipWorker(ClipProvider provider, bool held = false, ClipSlicer slicer = {},
                        Threading threading = Threading::Worker);
    // Finishes the clip being made and drops the ones still waiting.
    ~ClipWorker();
    ClipWorker(const ClipWorker&) = delete;
    ClipWorker& operator=(const ClipWorker&) = delete;

    // The clip, once made. Without a worker thread (none could be started) it is
    // made here and now, or, given a slicer, by makeHere().
    std::future<std::optional<ClipData>> make(const std::string& name);
    void release();  // a held worker starts on its queue; nothing otherwise
    // Without a worker thread: makes slices of the queued clips, in the order asked,
    // while `more()` says so (asked after each slice; one slice at least, while
    // any is queued and the worker is not held). Nothing where a thread makes them.
    void makeHere(const std::function<bool()>& more);

private:
    using Job = std::pair<std::string, std::promise<std::optional<ClipData>>>;
    void run();
    static void fulfil(const ClipProvider& provider, Job& job);

    ClipProvider provider_;
    ClipSlicer slicer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    bool held_;
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace cf
