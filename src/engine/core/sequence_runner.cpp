/*
 * Runs coroutine sequences on game time and frame numbers. start() resumes a sequence at once;
 * each wait stores its wake point in the promise, and resumeDue() resumes those that are due.
 * Canceling only marks items, and sweep() destroys finished or canceled frames once no sequence is
 * running, so a sequence may start others or cancel itself.
 */
#include "engine/core/sequence_runner.h"

#include <algorithm>

#include "platform/component.h"

namespace cf {

std::suspend_always Sequence::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::Seconds;
    // At game time 10, a wait of 2.5 seconds wakes at the first pass at 12.5 or later.
    wakeAtGameTime = runner->gameTime() + w.seconds;
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    wakeAtFrame = runner->frame() + 1;
    return {};
}

SequenceRunner::~SequenceRunner() {
    for (auto& item : items_)
        if (item.handle) item.handle.destroy();
}

void SequenceRunner::start(std::shared_ptr<Component> owner, Sequence sequence) {
    // The runner owns the frame from here on and must destroy it, in sweep() or in the destructor.
    Sequence::Handle handle = sequence.release();
    if (!handle) return;
    // Must be set before the first resume, because the waits read the clock through it.
    handle.promise().runner = this;
    items_.push_back(Item{std::move(owner), handle});
    resume(items_.size() - 1);
    sweep();
}

void SequenceRunner::resume(std::size_t index) {
    // The vector may grow while the sequence runs (it can start others): copy the handle.
    Sequence::Handle handle = items_[index].handle;
    items_[index].running = true;
    ++depth_;
    handle.resume();
    --depth_;
    // Find it again by handle; indexes of earlier items do not move while depth_ > 0.
    items_[index].running = false;
}

void SequenceRunner::cancelOwnedBy(const Component& owner) {
    for (auto& item : items_)
        if (item.owner.get() == &owner) item.canceled = true;
    sweep();
}

void SequenceRunner::resumeDue(double gameTime, long frame) {
    setClock(gameTime, frame);
    // The count is fixed up front: sequences started during this pass have already run to their
    // first wait and are checked from the next pass on.
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Item& item = items_[i];
        if (item.canceled || item.handle.done()) continue;
        const auto& p = item.handle.promise();
        const bool due = (p.wait == Sequence::promise_type::Wait::Seconds && gameTime >= p.wakeAtGameTime) ||
                         (p.wait == Sequence::promise_type::Wait::Frame && frame >= p.wakeAtFrame);
        // resume() may grow items_ and leave `item` dangling, so nothing reads it after this call.
        if (due) resume(i);
    }
    sweep();
}

void SequenceRunner::sweep() {
    if (depth_ > 0) return;  // a sequence is on the stack: its frame must stay until it suspends
    auto finished = [](Item& item) { return item.canceled || item.handle.done(); };
    for (auto& item : items_)
        if (finished(item)) {
            item.handle.destroy();
            item.handle = {};
        }
    items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& i) { return !i.handle; }), items_.end());
}

std::size_t SequenceRunner::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(items_.begin(), items_.end(), [](const Item& i) { return !i.canceled && !i.handle.done(); }));
}

}  // namespace cf
