#pragma once
// The table of a component class's public operations by name. Delayed calls
// (`invoke("gameover", 1.5f)`) and button bindings look operations up here, so a
// misspelt name fails loudly at the call or at scene build, never silently.
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace cf {

class Component;

class OperationTable {
public:
    using Operation = std::function<void(Component&)>;
    using IntOperation = std::function<void(Component&, int)>;

    // Builds the table of class T. A name listed twice throws std::logic_error.
    template <class T>
    static OperationTable of(std::initializer_list<std::pair<std::string_view, void (T::*)()>> ops,
                             std::initializer_list<std::pair<std::string_view, void (T::*)(int)>> intOps = {}) {
        OperationTable table;
        for (const auto& [name, member] : ops)
            table.add(name, [m = member](Component& c) { (static_cast<T&>(c).*m)(); });
        for (const auto& [name, member] : intOps)
            table.addInt(name, [m = member](Component& c, int v) { (static_cast<T&>(c).*m)(v); });
        return table;
    }

    const Operation* find(std::string_view name) const;
    const IntOperation* findInt(std::string_view name) const;
    bool empty() const { return ops_.empty() && intOps_.empty(); }

private:
    void add(std::string_view name, Operation op);
    void addInt(std::string_view name, IntOperation op);

    std::map<std::string, Operation, std::less<>> ops_;
    std::map<std::string, IntOperation, std::less<>> intOps_;
};

// Thrown when code or a scene names an operation a class does not have.
class UnknownOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace cf
