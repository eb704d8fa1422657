#pragma once
// Animation: a controller of named boolean parameters whose changes the scene
// turns into visuals, and legacy clips that key an object's local pose over time.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace cf {

class Animator final : public Component {
public:
    using Listener = std::function<void(const std::string& parameter, bool value)>;

    void setBool(const std::string& parameter, bool value);  // listeners hear every set
    bool getBool(const std::string& parameter) const;        // false when never set
    void onChange(Listener listener) { listeners_.push_back(std::move(listener)); }

private:
    std::map<std::string, bool, std::less<>> parameters_;
    std::vector<Listener> listeners_;
};

struct PoseKey {
    float time;  // seconds from the clip's start
    Vec3 localPosition;
    Vec3 localEulerDegrees;
};

struct AnimationClip {
    std::string name;
    std::vector<PoseKey> keys;  // sorted by time; the clip lasts until the last key
};

// Plays clips in game time; the object's local pose follows the keys linearly.
class Animation final : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;

    void play();                             // the default clip, from its start
    bool play(const std::string& clipName);  // false when there is no such clip
    bool isPlaying() const { return playing_ >= 0; }

protected:
    void onFrame() override;

private:
    int playing_ = -1;  // index into clips
    float elapsed_ = 0.0f;
};

}  // namespace cf
