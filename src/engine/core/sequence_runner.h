#pragma once
// Owns the running timed sequences and resumes them in the frame's sequence stage.
#include <memory>
#include <vector>

#include "platform/sequence.h"

namespace cf {

class Component;

class SequenceRunner {
public:
    SequenceRunner() = default;
    ~SequenceRunner();  // ends the sequences still waiting
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Takes the sequence, runs it at once up to its first wait.
    void start(std::shared_ptr<Component> owner, Sequence sequence);
    // Ends every sequence of this owner; safe while one of them is running.
    void cancelOwnedBy(const Component& owner);
    // Resumes the sequences whose wait is over.
    void resumeDue(double gameTime, long frame);
    std::size_t runningCount() const;

    double gameTime() const { return gameTime_; }
    long frame() const { return frame_; }
    void setClock(double gameTime, long frame) {
        gameTime_ = gameTime;
        frame_ = frame;
    }

private:
    struct Item {
        std::shared_ptr<Component> owner;
        Sequence::Handle handle;
        bool canceled = false;
        bool running = false;
    };
    void resume(std::size_t index);
    void sweep();

    std::vector<Item> items_;
    double gameTime_ = 0.0;
    long frame_ = 0;
    int depth_ = 0;  // >0 while a sequence is being resumed
};

}  // namespace cf
