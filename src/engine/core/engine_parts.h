#pragma once
// The engine's own parts that the object model's implementation reaches through a
// component's Runtime: the lifecycle (activation, destruction, contacts), delayed
// calls and timed sequences. Runtime hands them out opaquely (Runtime::engineParts);
// only engine code includes this header, so game code cannot reach them.
namespace cf {

class Lifecycle;
class Scheduler;
class SequenceRunner;

struct EngineParts {
    Lifecycle& lifecycle;
    SequenceRunner& sequences;
    Scheduler& scheduler;
};

}  // namespace cf
