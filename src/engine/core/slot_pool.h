#pragma once
// Flat slots addressed by value handles (index + generation), for the engine's many
// small items (physics bodies, tweens). A Slot has `bool inUse` and
// `std::uint32_t generation`; a Handle has `index` and `generation`.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cf {

// Flat slots addressed by handles; a released slot's generation moves on, so old
// handles to it stop matching.
template <class Slot, class Handle>
class SlotPool {
public:
    Slot* find(Handle handle) {
        if (handle.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[handle.index];
        return slot.inUse && slot.generation == handle.generation ? &slot : nullptr;
    }
    const Slot* find(Handle handle) const { return const_cast<SlotPool*>(this)->find(handle); }

    Handle acquire() {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].inUse = true;
        ++count_;
        return {index, slots_[index].generation};
    }

    void release(std::uint32_t index) {
        const std::uint32_t generation = slots_[index].generation + 1;
        slots_[index] = Slot{};
        slots_[index].generation = generation;
        free_.push_back(index);
        --count_;
    }

    Slot& operator[](std::uint32_t index) { return slots_[index]; }
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(slots_.size()); }
    std::size_t count() const { return count_; }

private:
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t count_ = 0;
};

}  // namespace cf
