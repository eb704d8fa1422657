/*
 * Animates positions, rotations, anchors and image alpha over time. Each starter takes the current
 * value as the start, builds an Item and hands it to add(), which puts it in a pooled slot and
 * returns a handle. advance() walks the slots, adds the time step, deals with loop ends and writes
 * values through apply(). A slot is freed when its loops run out, its object is gone or kill() is
 * called, and the old handle then finds nothing. Item pointers from get() hold only until the pool
 * grows or the slot is released.
 */
#include "platform/tweens.h"

#include <cmath>
#include <memory>

#include "engine/core/slot_pool.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace cf {

// The starters fill the first six fields by position, so their order must stay as it is.
struct Tweens::Item {
    Kind kind;
    std::weak_ptr<GameObject> object;
    std::weak_ptr<Component> widget;  // RectTransform or Image
    Vec4 from{0.0f};
    Vec4 to{0.0f};
    float duration = 0.0f;
    float elapsed = 0.0f;  // within the current loop
    // Goes down by one at each loop end, and the tween ends at 0. A negative count is left alone,
    // and a count of 0 ends at the first boundary, just like 1.
    int loopsLeft = 1;     // -1 endless
    int loopIndex = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool realTime = false;
    // The object itself, read while `object` has not expired: a frame's pass tests
    // the weak reference without taking a share of the object.
    GameObject* target = nullptr;
};

struct Tweens::Slot {
    std::uint32_t generation = 0;
    bool inUse = false;
    Item item;
};

struct Tweens::Pool : SlotPool<Slot, TweenHandle> {};

Tweens::Tweens() : slots_(std::make_unique<Pool>()) {}
// Defined here because destroying the pool needs its complete type.
Tweens::~Tweens() = default;

namespace {

float eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            // Fast at first, then slowing: t = 0.5 gives 0.5 * 1.5 = 0.75.
            return t * (2.0f - t);
    }
    return t;
}

}  // namespace

TweenHandle Tweens::add(Item item) {
    const TweenHandle handle = slots_->acquire();
    item.target = item.object.lock().get();
    (*slots_)[handle.index].item = std::move(item);
    return handle;
}

Tweens::Item* Tweens::get(TweenHandle h) {
    Slot* slot = slots_->find(h);
    return slot ? &slot->item : nullptr;
}

const Tweens::Item* Tweens::get(TweenHandle h) const { return const_cast<Tweens*>(this)->get(h); }

TweenHandle Tweens::moveTo(GameObject& object, Vec3 worldTarget, float seconds) {
    Item item{Kind::WorldPosition,     object.shared(), {}, Vec4(object.transform().position(), 0.0f),
              Vec4(worldTarget, 0.0f), seconds};
    return add(std::move(item));
}

TweenHandle Tweens::moveLocalTo(GameObject& object, Vec3 localTarget, float seconds) {
    Item item{Kind::LocalPosition,     object.shared(), {}, Vec4(object.transform().localPosition(), 0.0f),
              Vec4(localTarget, 0.0f), seconds};
    return add(std::move(item));
}

// Each angle is interpolated on its own, not along the shortest arc: from 350 to 10 degrees passes
// through 180 at the linear midpoint.
TweenHandle Tweens::rotateLocalTo(GameObject& object, Vec3 eulerDegreesTarget, float seconds) {
    Item item{Kind::LocalRotation,
              object.shared(),
              {},
              Vec4(object.transform().localEulerAngles(), 0.0f),
              Vec4(eulerDegreesTarget, 0.0f),
              seconds};
    return add(std::move(item));
}

TweenHandle Tweens::moveAnchoredTo(RectTransform& rect, Vec2 target, float seconds) {
    Item item{Kind::Anchored,           rect.gameObject().shared(),
              rect.shared_from_this(),  Vec4(rect.anchoredPosition, 0.0f, 0.0f),
              Vec4(target, 0.0f, 0.0f), seconds};
    return add(std::move(item));
}

TweenHandle Tweens::crossFadeAlpha(Image& image, float targetAlpha, float seconds) {
    // One fade per image: the new one takes over from wherever the old one was.
    for (std::uint32_t i = 0; i < slots_->capacity(); ++i) {
        Slot& slot = (*slots_)[i];
        if (slot.inUse && slot.item.kind == Kind::Alpha && slot.item.widget.lock().get() == &image)
            kill(TweenHandle{i, slot.generation});
    }
    Item item{Kind::Alpha,
              image.gameObject().shared(),
              image.shared_from_this(),
              Vec4(image.fadeAlpha(), 0.0f, 0.0f, 0.0f),
              Vec4(targetAlpha, 0.0f, 0.0f, 0.0f),
              seconds};
    item.ease = Ease::Linear;
    // Runs on realDt, so the fade goes on while game time stands still.
    item.realTime = true;
    return add(std::move(item));
}

void Tweens::setLoops(TweenHandle h, int count, LoopType type) {
    if (Item* item = get(h)) {
        item->loopsLeft = count;
        item->loopType = type;
    }
}

void Tweens::setEase(TweenHandle h, Ease ease) {
    if (Item* item = get(h)) item->ease = ease;
}

void Tweens::kill(TweenHandle h) {
    // release() takes a bare index, so the generation must be checked first; a stale handle would
    // otherwise free a slot that now holds another tween.
    if (get(h)) slots_->release(h.index);
}

bool Tweens::isActive(TweenHandle h) const { return get(h) != nullptr; }

std::size_t Tweens::activeCount() const { return slots_->count(); }

void Tweens::apply(Item& item, GameObject& object, float t) {
    // Incremental loops shift the whole leg by the change per loop.
    const Vec4 change = item.to - item.from;
    Vec4 from = item.from;
    float progress = eased(item.ease, t);
    if (item.loopType == LoopType::Incremental) {
        // From 0 to 10, the loop with index 2 starts at 20 and ends at 30.
        from += change * static_cast<float>(item.loopIndex);
    } else if (item.loopType == LoopType::Yoyo && item.loopIndex % 2 == 1) {
        // Time is reversed before easing: a quarter of the way back gives eased(0.75), the value
        // of that same point on the way out.
        progress = eased(item.ease, 1.0f - t);  // the way back retraces the way there
    }
    const Vec4 value = from + change * progress;

    switch (item.kind) {
        case Kind::WorldPosition:
            object.transform().setPosition(Vec3(value));
            break;
        case Kind::LocalPosition:
            object.transform().setLocalPosition(Vec3(value));
            break;
        case Kind::LocalRotation:
            object.transform().setLocalRotation(eulerDegreesToQuat(Vec3(value)));
            break;
        case Kind::Anchored:
            if (auto rect = std::static_pointer_cast<RectTransform>(item.widget.lock()))
                rect->anchoredPosition = Vec2(value);
            break;
        case Kind::Alpha:
            if (auto image = std::static_pointer_cast<Image>(item.widget.lock())) image->setFadeAlpha(value.x);
            break;
    }
}

void Tweens::advance(float gameDt, float realDt) {
    for (std::uint32_t i = 0; i < slots_->capacity(); ++i) {
        Slot& slot = (*slots_)[i];
        if (!slot.inUse) continue;
        Item& item = slot.item;
        GameObject* object = item.object.expired() ? nullptr : item.target;
        if (!object || object->isDestroyed()) {
            kill(TweenHandle{i, slot.generation});
            continue;
        }
        item.elapsed += item.realTime ? realDt : gameDt;
        bool finished = false;
        // Walk through every loop boundary this frame crossed.
        while (item.duration <= 0.0f || item.elapsed >= item.duration) {
            // The remainder carries over: with a duration of 1 and 2.5 elapsed, two boundaries are
            // crossed and the third loop stands at 0.5.
            item.elapsed = item.duration <= 0.0f ? 0.0f : item.elapsed - item.duration;
            apply(item, *object, 1.0f);
            if (item.loopsLeft > 0) --item.loopsLeft;
            if (item.loopsLeft == 0) {
                finished = true;
                break;
            }
            ++item.loopIndex;
            // A zero duration completes one loop per call; without this break an endless tween
            // would never leave the loop.
            if (item.duration <= 0.0f) break;
        }
        // The end value was already written at the boundary, so the slot can go without another
        // apply().
        if (finished) {
            kill(TweenHandle{i, slot.generation});
            continue;
        }
        apply(item, *object, item.duration > 0.0f ? item.elapsed / item.duration : 1.0f);
    }
}

}  // namespace cf
