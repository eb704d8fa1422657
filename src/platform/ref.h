#pragma once
// A component's reference to another object or component of its scene, set by the
// scene builder. It does not keep its target alive (scenes own their objects, and
// a reference back would keep a whole scene alive); using it after the target is
// gone fails loudly instead of touching freed memory.
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace cf {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const std::shared_ptr<T>& target) : target_(target) {}  // NOLINT: built from scene values
    template <class U>
    Ref(const std::shared_ptr<U>& target) : target_(std::static_pointer_cast<T>(target)) {}  // NOLINT

    T* get() const { return target_.lock().get(); }
    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }
    explicit operator bool() const { return !target_.expired(); }
    bool isSet() const { return !target_.expired(); }

private:
    T* checked() const {
        T* p = target_.lock().get();
        if (!p) {
            std::fputs("colourflight: a scene reference was used after its target was gone or never set\n", stderr);
            std::abort();
        }
        return p;
    }
    std::weak_ptr<T> target_;
};

}  // namespace cf
