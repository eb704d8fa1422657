#pragma once
// Delayed calls of public operations by name, in game time. A call is due when the
// game time reaches its time; calls due in a frame run in order of due time, then
// of scheduling. A call whose component was destroyed is dropped; one whose object
// is merely inactive still runs.
#include <functional>
#include <memory>
#include <vector>

namespace cf {

class Component;

class Scheduler {
public:
    void schedule(std::shared_ptr<Component> target, std::function<void(Component&)> call, double dueGameTime);
    // Runs the calls due at `gameTime` that were scheduled before this pass began.
    void runDue(double gameTime);
    std::size_t pendingCount() const { return items_.size(); }

private:
    struct Item {
        std::shared_ptr<Component> target;
        std::function<void(Component&)> call;
        double due;
        unsigned long order;
    };
    std::vector<Item> items_;
    unsigned long nextOrder_ = 0;
};

}  // namespace cf
