// BoxCollider: in the physics world while its component is enabled.
#include "platform/physics.h"
#include "platform/runtime.h"

namespace cf {

void BoxCollider::onEnabled() { handle_ = runtime().physics().addCollider(*this); }

void BoxCollider::onDisabled() {
    runtime().physics().removeCollider(*this);
    handle_ = {};
}

void BoxCollider::onDestroyed() {
    runtime().physics().removeCollider(*this);
    handle_ = {};
}

}  // namespace cf
