/*
 * Keeps a list of callbacks and runs them in the order they were added. Bindings to a component's
 * named operation are resolved once, when bound, so an unknown name throws there and not on
 * raise().
 */
#include "platform/event.h"

#include <typeinfo>

#include "platform/component.h"

namespace cf {

namespace {
std::string describe(const Component& c, std::string_view operation) {
    return std::string(typeid(c).name()) + " has no operation '" + std::string(operation) + "'";
}
}  // namespace

void Event::add(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

void Event::bind(const std::shared_ptr<Component>& target, std::string_view operation) {
    const auto* op = target->operations().find(operation);
    if (!op) throw UnknownOperation(describe(*target, operation));
    // Held weakly, so a binding does not keep its target alive; once the component is gone or
    // destroyed the listener does nothing.
    std::weak_ptr<Component> weak = target;
    listeners_.push_back([weak, call = *op] {
        auto c = weak.lock();
        if (c && !c->isDestroyed()) call(*c);
    });
}

void Event::bind(const std::shared_ptr<Component>& target, std::string_view operation, int argument) {
    const auto* op = target->operations().findInt(operation);
    if (!op) throw UnknownOperation(describe(*target, operation));
    std::weak_ptr<Component> weak = target;
    listeners_.push_back([weak, call = *op, argument] {
        auto c = weak.lock();
        if (c && !c->isDestroyed()) call(*c, argument);
    });
}

void Event::raise() const {
    // A listener may add listeners or reload the scene; walk a copy.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener();
}

}  // namespace cf
