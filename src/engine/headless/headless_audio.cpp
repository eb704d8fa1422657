// The recording sound output of headless runs.
#include "engine/headless/headless_audio.h"

#include <algorithm>

#include "platform/game_object.h"

namespace cf {

void HeadlessAudio::record(AudioCall kind, const AudioSource& source, float delaySeconds) {
    // The name, clip, volume and loop flag are copied now, so later changes to the source, or its
    // destruction, leave the record as it was.
    calls_.push_back({kind, source.gameObject().name(), source.clip, source.volume(), delaySeconds, source.loop});
}

void HeadlessAudio::play(const AudioSource& source, float delaySeconds) {
    record(AudioCall::Play, source, delaySeconds);
}
void HeadlessAudio::pause(const AudioSource& source) { record(AudioCall::Pause, source, 0.0f); }
void HeadlessAudio::resume(const AudioSource& source) { record(AudioCall::Resume, source, 0.0f); }
void HeadlessAudio::stop(const AudioSource& source) { record(AudioCall::Stop, source, 0.0f); }
// The record holds the volume the source reports during this call, so the calls list keeps the
// course of a fade.
void HeadlessAudio::volumeChanged(const AudioSource& source) { record(AudioCall::Volume, source, 0.0f); }

int HeadlessAudio::count(AudioCall kind) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const AudioRecord& r) { return r.kind == kind; }));
}

int HeadlessAudio::count(AudioCall kind, std::string_view objectName) const {
    // Matching is by name alone, so objects that share a name are counted together.
    return static_cast<int>(std::count_if(
        calls_.begin(), calls_.end(), [&](const AudioRecord& r) { return r.kind == kind && r.object == objectName; }));
}

const AudioRecord* HeadlessAudio::last(std::string_view objectName) const {
    auto found =
        std::find_if(calls_.rbegin(), calls_.rend(), [&](const AudioRecord& r) { return r.object == objectName; });
    // The search ran backwards, so this is the newest match. The pointer leads into the calls
    // list: a later recorded call or clear() can invalidate it, so read it before the game runs
    // on.
    return found == calls_.rend() ? nullptr : &*found;
}

}  // namespace cf
