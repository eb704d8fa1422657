/*
 * Plays keyframed poses on an object's transform and keeps named boolean parameters that report to
 * listeners. Starting a clip picks it by name and resets its time; each frame then advances that
 * time and writes the interpolated pose until the last key is reached. The two classes share no
 * state.
 */
#include "platform/animation.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/runtime.h"

namespace cf {

void Animator::setBool(const std::string& parameter, bool value) {
    parameters_[parameter] = value;
    // Listeners are told on each call, even when the value has not changed.
    for (const auto& listener : listeners_) listener(parameter, value);
}

bool Animator::getBool(const std::string& parameter) const {
    auto it = parameters_.find(parameter);
    return it != parameters_.end() && it->second;
}

void Animation::play() { play(defaultClip); }

bool Animation::play(const std::string& clipName) {
    auto it = std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == clipName; });
    // A failed call leaves a clip that is already playing untouched.
    if (it == clips.end() || it->keys.empty()) return false;
    playing_ = static_cast<int>(it - clips.begin());
    elapsed_ = 0.0f;
    return true;
}

void Animation::onFrame() {
    if (playing_ < 0 || playing_ >= static_cast<int>(clips.size())) return;
    elapsed_ += runtime().time().deltaTime();
    const auto& keys = clips[static_cast<std::size_t>(playing_)].keys;
    // The first key later than now; this relies on keys sorted by rising time.
    auto next = std::find_if(keys.begin(), keys.end(), [&](const PoseKey& k) { return k.time > elapsed_; });
    PoseKey pose;
    if (next == keys.begin()) {
        pose = keys.front();
    } else if (next == keys.end()) {
        pose = keys.back();
        playing_ = -1;  // the clip holds its last pose
    } else {
        const PoseKey& a = *(next - 1);
        const PoseKey& b = *next;
        // Never divides by zero, as a.time <= elapsed_ < b.time. Keys at 1 s and 3 s with 1.5 s
        // elapsed give t = 0.25.
        const float t = (elapsed_ - a.time) / (b.time - a.time);
        pose = PoseKey{elapsed_, glm::mix(a.localPosition, b.localPosition, t),
                       glm::mix(a.localEulerDegrees, b.localEulerDegrees, t)};
    }
    transform().setLocalPosition(pose.localPosition);
    transform().setLocalEulerAngles(pose.localEulerDegrees);
}

}  // namespace cf
