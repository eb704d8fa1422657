#pragma once
// Whether a transform's world pose and scale may have changed since it was
// stamped: the stamp keeps each transform of the chain from it up to its root with
// that transform's change count. A world pose depends only on the local values
// along that chain, and every change of them (or of a parent link) raises a
// count, so a chain found link for link the same, counts included, has the same
// world pose, exactly. The physics world checks its static boxes with it each
// step instead of working out every box's world pose again.
#include <array>
#include <cstddef>
#include <utility>

#include "platform/transform.h"

namespace cf {

class PoseStamp {
public:
    // False after reset() or for a chain deeper than the stamp holds: then every
    // check says "changed".
    bool matches(const Transform& transform) const {
        if (depth_ == 0) return false;
        std::size_t i = 0;
        for (const Transform* t = &transform; t; t = t->parent(), ++i)
            if (i == depth_ || links_[i].first != t || links_[i].second != t->changeCount()) return false;
        return i == depth_;
    }
    void stamp(const Transform& transform) {
        std::size_t i = 0;
        for (const Transform* t = &transform; t; t = t->parent(), ++i) {
            if (i == links_.size()) {
                depth_ = 0;
                return;
            }
            links_[i] = {t, t->changeCount()};
        }
        depth_ = i;
    }
    void reset() { depth_ = 0; }

private:
    static constexpr std::size_t kMaxDepth = 8;
    std::array<std::pair<const Transform*, unsigned>, kMaxDepth> links_{};
    std::size_t depth_ = 0;
};

}  // namespace cf
