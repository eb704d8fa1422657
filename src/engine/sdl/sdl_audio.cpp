// Audio sources played on SDL2_mixer channels.
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace cf {

namespace {

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::uint64_t ticksAfter(float seconds) {
    return SDL_GetTicks64() + static_cast<std::uint64_t>(std::llround(std::max(0.0f, seconds) * 1000.0));
}

// Silent after the device failed to open, holding SDL's audio part until the game
// ends: letting it go at once would wait out the ALSA back end's hot-plug thread,
// which sleeps 100 ms at a time, and hold up the first frame by that much.
class SilentAfterFailedOpen final : public SilentAudio {
public:
    ~SilentAfterFailedOpen() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

}  // namespace

std::unique_ptr<AudioOutput> SdlAudio::open(ClipProvider provider, Log& log) {
    const auto silent = [&log](const std::string& why) -> std::unique_ptr<AudioOutput> {
        log.write("sound: no audio device (" + why + "); playing silently");
        return std::make_unique<SilentAudio>();
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    // No format changes allowed: the mixer then runs at exactly this format (SDL
    // converts for the hardware), so clips are converted to a format known here.
    const Device device{kFrequency, AUDIO_S16SYS, 2};
    if (Mix_OpenAudioDevice(device.frequency, device.format, device.channels, kChunkFrames, nullptr, 0) != 0) {
        log.write("sound: no audio device (" + std::string(Mix_GetError()) + "); playing silently");
        return std::make_unique<SilentAfterFailedOpen>();
    }
    return std::unique_ptr<AudioOutput>(new SdlAudio(std::move(provider), log, device));
}

SdlAudio::SdlAudio(ClipProvider provider, Log& log, Device device)
    : provider_(std::move(provider)), log_(log), device_(device) {
    channelCount_ = Mix_AllocateChannels(kFirstChannels);
    for (int channel = channelCount_ - 1; channel >= 0; --channel) freeChannels_.push_back(channel);
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
        if (clip) Mix_FreeChunk(clip->chunk);  // the bytes are ours; QuickLoad chunks do not free them
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Voice* SdlAudio::find(const AudioSource& source) {
    auto found = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; });
    return found == voices_.end() ? nullptr : &*found;
}

const SdlAudio::Voice* SdlAudio::find(const AudioSource& source) const {
    auto found = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; });
    return found == voices_.end() ? nullptr : &*found;
}

void SdlAudio::play(const AudioSource& source, float delaySeconds) {
    Voice* voice = find(source);
    if (!voice) {
        voice = &voices_.emplace_back();
        voice->source = &source;
    }
    // The source's fields are copied now: a delayed start must not read the source.
    voice->clip = source.clip;
    voice->volume = source.volume();
    voice->group = source.group;
    voice->loop = source.loop;
    voice->paused = false;
    if (delaySeconds > 0.0f) {
        if (voice->channel >= 0) Mix_HaltChannel(voice->channel);
        voice->started = false;
        voice->pending = true;
        voice->dueTicks = ticksAfter(delaySeconds);
        return;
    }
    voice->pending = false;
    start(*voice);
}

void SdlAudio::start(Voice& voice) {
    voice.pending = false;
    voice.started = false;
    Mix_Chunk* chunk = chunkFor(voice.clip);
    if (!chunk) {
        if (voice.channel >= 0) Mix_HaltChannel(voice.channel);
        return;
    }
    if (voice.channel < 0) voice.channel = takeChannel();
    Mix_Volume(voice.channel, voiceVolume(voice));
    // On a channel that is busy this halts what plays there and starts over.
    if (Mix_PlayChannelTimed(voice.channel, chunk, voice.loop ? -1 : 0, -1) < 0) {
        reportOnce(voice.clip, "sound: cannot play '" + voice.clip + "' (" + Mix_GetError() + ")");
        return;
    }
    voice.started = true;
}

int SdlAudio::takeChannel() {
    if (freeChannels_.empty()) {
        // A source whose one-shot has ended keeps its finished state without a channel.
        for (Voice& v : voices_) {
            if (v.channel >= 0 && v.started && !v.loop && !v.pending && Mix_Playing(v.channel) == 0) {
                freeChannels_.push_back(v.channel);
                v.channel = -1;
            }
        }
    }
    if (freeChannels_.empty()) {
        const int grown = Mix_AllocateChannels(channelCount_ * 2);
        for (int channel = grown - 1; channel >= channelCount_; --channel) freeChannels_.push_back(channel);
        channelCount_ = grown;
    }
    const int channel = freeChannels_.back();
    freeChannels_.pop_back();
    return channel;
}

void SdlAudio::pause(const AudioSource& source) {
    Voice* voice = find(source);
    if (!voice || voice->paused) return;
    voice->paused = true;
    if (voice->pending) {
        const std::uint64_t now = SDL_GetTicks64();
        voice->heldTicks = voice->dueTicks > now ? voice->dueTicks - now : 0;
    } else if (voice->channel >= 0) {
        Mix_Pause(voice->channel);
    }
}

void SdlAudio::resume(const AudioSource& source) {
    Voice* voice = find(source);
    if (!voice || !voice->paused) return;
    voice->paused = false;
    if (voice->pending)
        voice->dueTicks = SDL_GetTicks64() + voice->heldTicks;
    else if (voice->channel >= 0)
        Mix_Resume(voice->channel);
}

void SdlAudio::stop(const AudioSource& source) {
    auto found = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; });
    if (found == voices_.end()) return;
    if (found->channel >= 0) {
        Mix_HaltChannel(found->channel);
        freeChannels_.push_back(found->channel);
    }
    voices_.erase(found);
}

void SdlAudio::volumeChanged(const AudioSource& source) {
    Voice* voice = find(source);
    if (!voice) return;  // a first play reads the volume itself
    voice->volume = source.volume();
    if (voice->channel >= 0) Mix_Volume(voice->channel, voiceVolume(*voice));
}

int SdlAudio::voiceVolume(const Voice& voice) const { return mixerVolume(voice.volume * groupVolume(voice.group)); }

void SdlAudio::groupVolumeChanged(SoundGroup group) {
    for (const Voice& voice : voices_) {
        if (voice.group == group && voice.channel >= 0) Mix_Volume(voice.channel, voiceVolume(voice));
    }
}

bool SdlAudio::finished(const AudioSource& source) const {
    const Voice* voice = find(source);
    if (!voice || !voice->started || voice->loop || voice->pending) return false;
    return voice->channel < 0 || Mix_Playing(voice->channel) == 0;
}

void SdlAudio::update() {
    const std::uint64_t now = SDL_GetTicks64();
    for (Voice& voice : voices_)
        if (voice.pending && !voice.paused && voice.dueTicks <= now) start(voice);
}

int SdlAudio::channelsPlaying() const { return Mix_Playing(-1); }
int SdlAudio::channelsPaused() const { return Mix_Paused(-1); }

Mix_Chunk* SdlAudio::chunkFor(const std::string& name) {
    if (auto found = clips_.find(name); found != clips_.end()) return found->second ? found->second->chunk : nullptr;
    const ClipData* data = provider_ ? provider_(name) : nullptr;
    std::unique_ptr<Clip> clip;
    if (!data)
        reportOnce(name, "sound: no clip named '" + name + "'; its sources stay silent");
    else
        clip = convert(name, *data);
    Mix_Chunk* chunk = clip ? clip->chunk : nullptr;
    clips_.emplace(name, std::move(clip));
    return chunk;
}

std::unique_ptr<SdlAudio::Clip> SdlAudio::convert(const std::string& name, const ClipData& data) {
    const bool usable = data.samples && data.sampleRate > 0 && (data.channels == 1 || data.channels == 2) &&
                        data.sampleCount > 0 && data.sampleCount % static_cast<std::size_t>(data.channels) == 0 &&
                        data.sampleCount < std::numeric_limits<int>::max() / 16;
    if (!usable) {
        reportOnce(name, "sound: clip '" + name + "' is not 16-bit mono or stereo audio; its sources stay silent");
        return nullptr;
    }
    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(data.channels), data.sampleRate,
                                         device_.format, static_cast<Uint8>(device_.channels), device_.frequency);
    if (needed < 0) {
        reportOnce(name, "sound: clip '" + name + "' cannot be converted to the device format (" + SDL_GetError() +
                             "); its sources stay silent");
        return nullptr;
    }
    auto clip = std::make_unique<Clip>();
    const std::size_t bytes = data.sampleCount * sizeof(std::int16_t);
    clip->bytes.resize(needed == 0 ? bytes : bytes * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(clip->bytes.data(), data.samples, bytes);
    if (needed == 1) {
        cvt.buf = clip->bytes.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            reportOnce(name, "sound: clip '" + name + "' cannot be converted to the device format (" +
                                 SDL_GetError() + "); its sources stay silent");
            return nullptr;
        }
        clip->bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    clip->chunk = Mix_QuickLoad_RAW(clip->bytes.data(), static_cast<Uint32>(clip->bytes.size()));
    if (!clip->chunk) {
        reportOnce(name, "sound: clip '" + name + "' cannot be loaded (" + Mix_GetError() + "); its sources stay silent");
        return nullptr;
    }
    return clip;
}

void SdlAudio::reportOnce(const std::string& clip, const std::string& line) {
    if (reported_.insert(clip).second) log_.write(line);
}

void updateAudio(AudioOutput& output) {
    if (auto* sdl = dynamic_cast<SdlAudio*>(&output)) sdl->update();
}

}  // namespace cf
