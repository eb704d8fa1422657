// One thread making the sound device's clips in turn.
#include "engine/sdl/clip_worker.h"

#include <exception>
#include <system_error>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace cf {

ClipWorker::ClipWorker(ClipProvider provider, bool held, ClipSlicer slicer, Threading threading)
    : provider_(std::move(provider)), slicer_(std::move(slicer)), held_(held) {
    if (threading == Threading::None) return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: make() makes each clip itself.
    }
}

ClipWorker::~ClipWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

std::future<std::optional<ClipData>> ClipWorker::make(const std::string& name) {
    Job job{name, std::promise<std::optional<ClipData>>()};
    std::future<std::optional<ClipData>> made = job.second.get_future();
    if (!thread_.joinable() && !slicer_) {
        fulfil(provider_, job);
        return made;
    }
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return made;
}

void ClipWorker::release() {
    {
        const std::lock_guard lock(mutex_);
        held_ = false;
    }
    wake_.notify_one();
}

void ClipWorker::makeHere(const std::function<bool()>& more) {
    if (thread_.joinable()) return;
    // No thread: the queue is this thread's alone, but it keeps the lock's discipline.
    std::unique_lock lock(mutex_);
    while (!held_ && !queue_.empty()) {
        Job& job = queue_.front();
        bool made = true;
        try {
            made = slicer_(job.first);
        } catch (...) {
            // The provider reports the trouble when it is asked for the clip.
        }
        if (made) {
            Job done = std::move(job);
            queue_.pop_front();
            fulfil(provider_, done);
        }
        if (!more()) return;
    }
}

void ClipWorker::run() {
#ifdef __linux__
    // Below the frame's threads (the game's and the GL driver's): where cores are
    // few, a long clip (the music) is made in the time they leave, not theirs.
    // Linux keeps a nice value per thread.
    constexpr int kWorkerNice = 10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
#endif
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
            if (stopping_) return;  // the waiting jobs' futures report a broken promise
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        fulfil(provider_, job);
    }
}

void ClipWorker::fulfil(const ClipProvider& provider, Job& job) {
    try {
        job.second.set_value(provider ? provider(job.first) : std::nullopt);
    } catch (...) {
        job.second.set_exception(std::current_exception());
    }
}

}  // namespace cf
