#pragma once
// An ordered list of listeners; raising the event calls each once, in order.
// Listeners bound to a component are skipped once that component is destroyed.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace cf {

class Component;

class Event {
public:
    void add(std::function<void()> listener);
    // Binds a public operation of `target` by name; throws UnknownOperation at once
    // when the class has no such operation.
    void bind(const std::shared_ptr<Component>& target, std::string_view operation);
    void bind(const std::shared_ptr<Component>& target, std::string_view operation, int argument);
    void raise() const;
    std::size_t size() const { return listeners_.size(); }
    void clear() { listeners_.clear(); }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace cf
