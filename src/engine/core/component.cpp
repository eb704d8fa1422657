/*
 * Reaches the transform and runtime through the owning object, and hands delayed calls and
 * sequences to the engine's parts with a shared pointer to the component.
 */
#include "platform/component.h"

#include <typeinfo>

#include "engine/core/engine_parts.h"
#include "engine/core/scheduler.h"
#include "engine/core/sequence_runner.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/runtime.h"

namespace cf {

Transform& Component::transform() const { return object_->transform(); }

Runtime& Component::runtime() const { return object_->runtime(); }

const OperationTable& Component::operations() const {
    static const OperationTable none;
    return none;
}

void Component::invoke(std::string_view operation, float delaySeconds) {
    const auto* op = operations().find(operation);
    // Looked up now, so an unknown name throws to the caller and not when the delay ends.
    if (!op)
        throw UnknownOperation(std::string(typeid(*this).name()) + " has no operation '" + std::string(operation) +
                               "' to invoke");
    Runtime& rt = runtime();
    // The due time is absolute: a 0.5 s delay asked for at time 12 falls due at 12.5.
    rt.engineParts().scheduler.schedule(shared_from_this(), *op, rt.time().time() + delaySeconds);
}

void Component::startSequence(Sequence sequence) {
    runtime().engineParts().sequences.start(shared_from_this(), std::move(sequence));
}

}  // namespace cf
