#include "engine/core/scheduler.h"

#include <algorithm>

#include "platform/component.h"

namespace cf {

void Scheduler::schedule(std::shared_ptr<Component> target, std::function<void(Component&)> call, double dueGameTime) {
    items_.push_back(Item{std::move(target), std::move(call), dueGameTime, nextOrder_++});
}

void Scheduler::runDue(double gameTime) {
    // Take the due calls out first: a call may schedule more (they wait for a later pass).
    std::vector<Item> due;
    auto keep = std::partition(items_.begin(), items_.end(),
                               [&](const Item& i) { return i.due > gameTime && !i.target->isDestroyed(); });
    std::move(keep, items_.end(), std::back_inserter(due));
    items_.erase(keep, items_.end());
    std::sort(due.begin(), due.end(),
              [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& item : due)
        if (!item.target->isDestroyed()) item.call(*item.target);
}

}  // namespace cf
