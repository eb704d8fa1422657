/*
 * Maps names to operations in two tables, one for Operation and one for IntOperation. A name may
 * stand in only one of them, so both add methods check both tables and throw on a repeat. Lookups
 * search their own table and return null on a miss.
 */
#include "platform/operations.h"

namespace cf {

void OperationTable::add(std::string_view name, Operation op) {
    if (ops_.count(name) || intOps_.count(name))
        throw UnknownOperation("operation '" + std::string(name) + "' is registered twice");
    ops_.emplace(std::string(name), std::move(op));
}

void OperationTable::addInt(std::string_view name, IntOperation op) {
    if (ops_.count(name) || intOps_.count(name))
        throw UnknownOperation("operation '" + std::string(name) + "' is registered twice");
    intOps_.emplace(std::string(name), std::move(op));
}

const OperationTable::Operation* OperationTable::find(std::string_view name) const {
    auto it = ops_.find(name);
    return it == ops_.end() ? nullptr : &it->second;
}

const OperationTable::IntOperation* OperationTable::findInt(std::string_view name) const {
    auto it = intOps_.find(name);
    return it == intOps_.end() ? nullptr : &it->second;
}

}  // namespace cf
