#pragma once
// Tweens: move a position, a local position, a local rotation or an anchored UI
// position to a target over a duration; cross-fade an image's alpha.
// - Game-time tweens advance with the scaled frame time (they stop at time scale 0);
//   image fades always run in real time.
// - The start value is the target's value when the tween is started.
// - A rotation tween turns through the full Euler angles given, also beyond 360
//   degrees, never the shortest way.
// - Loops: count -1 is endless. Restart jumps back, Yoyo goes there and back,
//   Incremental starts each loop where the last ended and adds the same change.
// - A tween ends with its target object's destruction; it keeps running on an
//   inactive object.
// Handles are values; a handle of a finished tween is detected, never followed.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/math.h"

namespace cf {

class GameObject;
class Image;
class RectTransform;

enum class Ease { Linear, OutQuad };
inline constexpr Ease kDefaultEase = Ease::OutQuad;
enum class LoopType { Restart, Yoyo, Incremental };

struct TweenHandle {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
};

class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenHandle moveTo(GameObject& object, Vec3 worldTarget, float seconds);
    TweenHandle moveLocalTo(GameObject& object, Vec3 localTarget, float seconds);
    TweenHandle rotateLocalTo(GameObject& object, Vec3 eulerDegreesTarget, float seconds);
    TweenHandle moveAnchoredTo(RectTransform& rect, Vec2 target, float seconds);
    // Fades from the image's current alpha; a new fade on the same image replaces the old one.
    TweenHandle crossFadeAlpha(Image& image, float targetAlpha, float seconds);

    void setLoops(TweenHandle h, int count, LoopType type);
    void setEase(TweenHandle h, Ease ease);
    void kill(TweenHandle h);
    bool isActive(TweenHandle h) const;
    std::size_t activeCount() const;

    // Engine side: advance every tween; `gameDt` scaled, `realDt` unscaled seconds.
    void advance(float gameDt, float realDt);

private:
    enum class Kind { WorldPosition, LocalPosition, LocalRotation, Anchored, Alpha };
    struct Item;
    Item* get(TweenHandle h);
    const Item* get(TweenHandle h) const;
    TweenHandle add(Item item);
    void apply(Item& item, GameObject& object, float t);

    struct Slot;
    struct Pool;  // the engine's slot pool of the tweens
    std::unique_ptr<Pool> slots_;
};

}  // namespace cf
