// Audio sources played on SDL2_mixer channels.
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/sdl/mixer_library.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace cf {

namespace {

// Plays audio sources as voices on mixer channels, with volume changes, pauses and stops glided by
// a per-channel fader that runs as a mixer effect. play() copies a source into a voice and asks
// clipFor() for its clip; while the clip is being made or a delay runs, the voice stays pending
// until update() starts it. A channel still sounding leaves its voice in release(), fades out in
// releasing_ and becomes free again through update(), which must therefore run regularly. Voices
// and clips have no lock, so calls belong on one thread; the mixer's thread shares the faders and
// resamplers.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// A due time on SDL's millisecond clock: 0.25 s gives now + 250. A negative delay counts as none,
// which also keeps the cast to unsigned in range.
std::uint64_t ticksAfter(float seconds) {
    return SDL_GetTicks64() + static_cast<std::uint64_t>(std::llround(std::max(0.0f, seconds) * 1000.0));
}

// Silent after the device failed to open, holding SDL's audio part until the game
// ends: letting it go at once would wait out the ALSA back end's hot-plug thread,
// which sleeps between its polls, and hold up the first frame by one such sleep.
class SilentAfterFailedOpen final : public SilentAudio {
public:
    // Balances the SDL_InitSubSystem call that open() made before the device failed.
    ~SilentAfterFailedOpen() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

}  // namespace

// Falls back to a silent output instead of failing, so the result is never null. Until SDL's audio
// part is up a plain SilentAudio will do; after that, whatever is returned has to give the part
// back in its destructor.
std::unique_ptr<AudioOutput> SdlAudio::open(ClipProvider provider, Log& log, ClipsFrom from, ClipSlicer slicer) {
    const auto silent = [&log](const std::string& why) -> std::unique_ptr<AudioOutput> {
        log.write("sound: no audio device (" + why + "); playing silently");
        return std::make_unique<SilentAudio>();
    };
    std::string missing;
    const MixerFunctions* mix = mixerFunctions(missing);
    if (!mix) return silent("the mixer library cannot be loaded: " + missing);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    // No format changes allowed: the mixer then runs at exactly this format (SDL
    // converts for the hardware), so clips are converted to a format known here.
    const Device device{kFrequency, AUDIO_S16SYS, 2};
    if (mix->openAudioDevice(device.frequency, device.format, device.channels, kChunkFrames, nullptr, 0) != 0) {
        log.write("sound: no audio device (" + std::string(Mix_GetError()) + "); playing silently");
        return std::make_unique<SilentAfterFailedOpen>();
    }
    return std::unique_ptr<AudioOutput>(new SdlAudio(*mix, std::move(provider), std::move(slicer), log, device, from));
}

void SdlAudio::preloadMixer() { cf::preloadMixer(); }

// The mixer's effect for one channel: its samples (16-bit stereo, the device's
// format) times a gain that glides frame by frame towards the fader's target.
void SdlAudio::applyFader(int, void* stream, int length, void* data) {
    auto& fader = *static_cast<Fader*>(data);
    // The gain is worked on locally and stored once at the end, so the game's thread sees it move
    // in steps of a whole buffer.
    float gain = fader.gain.load(std::memory_order_relaxed);
    const float target = fader.target.load(std::memory_order_relaxed);
    // Only a steady full gain may skip the loop: a steady gain of 0 or 0.5 still has to scale
    // every new buffer.
    if (gain == target && gain == 1.0f) return;
    const float step = fader.step.load(std::memory_order_relaxed);
    auto* samples = static_cast<Sint16*>(stream);
    const int frames = length / static_cast<int>(2 * sizeof(Sint16));
    for (int i = 0; i < frames; ++i) {
        // The min and max stop the glide exactly on the target, with no overshoot: from 0.50
        // towards 0.52 by 0.015 it goes 0.515, then 0.52. update() relies on this when it compares
        // the gain with 0.
        gain = gain < target ? std::min(target, gain + step) : std::max(target, gain - step);
        samples[2 * i] = static_cast<Sint16>(std::lrint(samples[2 * i] * gain));
        samples[2 * i + 1] = static_cast<Sint16>(std::lrint(samples[2 * i + 1] * gain));
    }
    fader.gain.store(gain, std::memory_order_relaxed);
}

// The mixer's effect for a looping channel: what the mixer read of the clip is
// replaced by the clip read at the resampler's rate, from where it left off.
void SdlAudio::applyResampler(int, void* stream, int length, void* data) {
    auto& r = *static_cast<Resampler*>(data);
    if (!r.samples || r.frames == 0) return;
    const float target = r.target.load(std::memory_order_relaxed);
    // The rate moves by 0.1 in kPitchGlide seconds, spread evenly over the frames, so a change of
    // pitch slides instead of jumping.
    const float step = 0.1f / (kPitchGlide * kFrequency);
    auto* out = static_cast<Sint16*>(stream);
    const int frames = length / static_cast<int>(2 * sizeof(Sint16));
    const double size = static_cast<double>(r.frames);
    for (int i = 0; i < frames; ++i) {
        const auto at = static_cast<std::size_t>(r.position);
        // After the clip's last frame comes its first, so the blend runs across the loop's seam
        // too.
        const auto next = at + 1 < r.frames ? at + 1 : 0;
        const auto share = static_cast<float>(r.position - static_cast<double>(at));
        for (int c = 0; c < 2; ++c) {
            const float a = r.samples[2 * at + static_cast<std::size_t>(c)];
            const float b = r.samples[2 * next + static_cast<std::size_t>(c)];
            // Linear blend of two neighbouring frames: at position 2.25, with 100 in frame 2 and
            // 200 in frame 3, it writes 125.
            out[2 * i + c] = static_cast<Sint16>(std::lrint(a + (b - a) * share));
        }
        r.rate = r.rate < target ? std::min(target, r.rate + step) : std::max(target, r.rate - step);
        // A rate of 1 reads the clip at its own speed, 2 takes every second frame. The fraction
        // stays in `position` from one buffer to the next, so no seam is heard between them.
        r.position += r.rate;
        while (r.position >= size) r.position -= size;  // a clip shorter than the step wraps more than once
    }
}

SdlAudio::SdlAudio(const MixerFunctions& mix, ClipProvider provider, ClipSlicer slicer, Log& log, Device device,
                   ClipsFrom from)
    : mix_(mix),
      worker_(std::move(provider), from == ClipsFrom::FirstFrameShown, std::move(slicer)),
      log_(log),
      device_(device) {
    channelCount_ = mix_.allocateChannels(kFirstChannels);
    // Pushed from the highest down, because takeChannel() takes from the back: channel 0 is handed
    // out first.
    for (int channel = channelCount_ - 1; channel >= 0; --channel) freeChannels_.push_back(channel);
    while (static_cast<int>(faders_.size()) < channelCount_) faders_.push_back(std::make_unique<Fader>());
    while (static_cast<int>(resamplers_.size()) < channelCount_) resamplers_.push_back(std::make_unique<Resampler>());
}

SdlAudio::~SdlAudio() {
    // Whatever still sounds fades out instead of stopping on a step.
    if (mix_.playing(-1) > 0) {
        // Covers the channels in releasing_ as well, since it goes by channel number and not by
        // voice.
        for (int channel = 0; channel < channelCount_; ++channel) glide(channel, 0.0f, kOneShotFadeOut);
        // Waits for the fade and two more chunks, which the device may still have buffered.
        SDL_Delay(static_cast<Uint32>(kOneShotFadeOut * 1000.0f) + 2 * 1000 * kChunkFrames / kFrequency);
    }
    // Halted before any chunk is freed or converted buffer dropped, because the mixer reads both
    // in place.
    mix_.haltChannel(-1);
    for (auto& [name, clip] : clips_) {
        if (clip->chunk) mix_.freeChunk(clip->chunk);  // QuickLoad chunks leave the samples alone
    }
    clips_.clear();
    // The mixer closes before SDL's audio part, which open() started and this destructor gives
    // back.
    mix_.closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Voices are matched by the source's address, so two sources playing the same clip have separate
// voices. Null when the source was never played or has been stopped.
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
    // Must come before the fields are overwritten: the length of the fade depends on whether the
    // old play was a loop.
    release(*voice);  // what still sounds of the last play fades out on its own channel
    // The source's fields are copied now: a delayed start must not read the source.
    voice->clip = source.clip;
    voice->volume = source.volume();
    voice->pitch = source.pitch();
    voice->group = source.group;
    voice->loop = source.loop;
    voice->paused = false;
    // Until start() succeeds, finished() answers false for this play.
    voice->started = false;
    if (delaySeconds > 0.0f) {
        voice->pending = true;
        voice->dueTicks = ticksAfter(delaySeconds);
        return;
    }
    start(*voice);
}

// Gives a voice its channel and sets it sounding. Called from play() when there is no delay and
// from update() for pending voices; it may put the voice back to pending.
void SdlAudio::start(Voice& voice) {
    voice.pending = false;
    voice.started = false;
    Mix_Chunk* chunk = nullptr;
    switch (clipFor(voice.clip, chunk)) {
        case ClipState::Making:  // starts from update() once the clip is made
            voice.pending = true;
            // Zero is always in the past, so each update() tries again until the clip is made or
            // turns out unusable.
            voice.dueTicks = 0;
            return;
        case ClipState::Unusable:
            return;
        case ClipState::Ready:
            break;
    }
    if (voice.channel < 0) voice.channel = takeChannel();
    // A fresh channel is idle; its fader goes on just before the clip does (the
    // mixer drops a channel's effects when it finishes).
    Fader& fader = *faders_[static_cast<std::size_t>(voice.channel)];
    // The volume goes through the mixer's 0..128 scale and back: a source at 0.5 in a group at 0.5
    // gives 32, a gain of 0.25.
    const float gain = static_cast<float>(voiceVolume(voice)) / MIX_MAX_VOLUME;
    fader.target = gain;
    // A one-shot has its own attack; a loop may begin anywhere in its wave.
    fader.gain = voice.loop ? 0.0f : gain;
    fader.step = 1.0f / (kLoopFadeIn * kFrequency);
    // Halting comes before the resampler is written: its position and rate are plain fields that
    // the effect changes on the mixer's thread.
    mix_.haltChannel(voice.channel);
    mix_.unregisterAllEffects(voice.channel);
    if (voice.loop) {
        // Registered first, so the fader works on what it reads.
        Resampler& resampler = *resamplers_[static_cast<std::size_t>(voice.channel)];
        resampler.samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        // `alen` counts bytes and a stereo 16-bit frame has four of them, so 4000 bytes are 1000
        // frames.
        resampler.frames = chunk->alen / (2 * sizeof(std::int16_t));
        resampler.position = 0.0;
        resampler.rate = voice.pitch;
        resampler.target = voice.pitch;
        (void)mix_.registerEffect(voice.channel, applyResampler, nullptr, &resampler);
    }
    // Without its fader (the mixer refused it) the channel at least keeps its volume.
    const bool faded = mix_.registerEffect(voice.channel, applyFader, nullptr, &fader) != 0;
    // With a fader the channel stays at full volume, or the volume would be applied twice.
    mix_.volume(voice.channel, faded ? MIX_MAX_VOLUME : voiceVolume(voice));
    // -1 loops without end, which keeps the mixer calling the resampler; the last -1 sets no time
    // limit. On failure the voice keeps its channel until release(), but does not count as
    // started.
    if (mix_.playChannelTimed(voice.channel, chunk, voice.loop ? -1 : 0, -1) < 0) {
        reportOnce(voice.clip, "sound: cannot play '" + voice.clip + "' (" + Mix_GetError() + ")");
        return;
    }
    voice.started = true;
}

// Parts the voice from its channel at once, so the voice can start again elsewhere while the old
// sound fades out.
void SdlAudio::release(Voice& voice) {
    voice.pending = false;
    voice.pausing = false;
    if (voice.channel < 0) return;
    const int channel = voice.channel;
    voice.channel = -1;
    // A paused channel runs no effects, so a fade on it would never end; it is halted straight
    // away, like one that has finished.
    if (mix_.playing(channel) == 0 || mix_.paused(channel) != 0) {
        mix_.haltChannel(channel);  // already silent
        freeChannels_.push_back(channel);
        return;
    }
    glide(channel, 0.0f, fadeOutSeconds(voice));
    releasing_.push_back(channel);
}

// `seconds` is the time for the whole way from 0 to 1; a shorter way takes less, so from 0.5 to 0
// takes half of it. The floor of 0.001 avoids dividing by zero.
void SdlAudio::glide(int channel, float target, float seconds) {
    Fader& fader = *faders_[static_cast<std::size_t>(channel)];
    fader.step = 1.0f / (std::max(seconds, 0.001f) * kFrequency);
    fader.target = target;
}

float SdlAudio::fadeOutSeconds(const Voice& voice) const { return voice.loop ? kLoopFadeOut : kOneShotFadeOut; }

// Hands out a free channel, in order of cost: one from the free list, then those of ended
// one-shots, then new ones from the mixer.
int SdlAudio::takeChannel() {
    if (freeChannels_.empty()) {
        // A source whose one-shot has ended keeps its finished state without a channel.
        for (Voice& v : voices_) {
            // Pending voices and loops are passed over. finished() reads a started voice without a
            // channel as ended, so its answer does not change here.
            if (v.channel >= 0 && v.started && !v.loop && !v.pending && mix_.playing(v.channel) == 0) {
                freeChannels_.push_back(v.channel);
                v.channel = -1;
            }
        }
    }
    if (freeChannels_.empty()) {
        // Doubling from 16 to 32 pushes 31 down to 16, so 16 is next. Faders and resamplers are
        // held by pointer, so those the mixer already uses stay where they are as the vectors
        // grow.
        const int grown = mix_.allocateChannels(channelCount_ * 2);
        for (int channel = grown - 1; channel >= channelCount_; --channel) freeChannels_.push_back(channel);
        channelCount_ = grown;
        while (static_cast<int>(faders_.size()) < channelCount_) faders_.push_back(std::make_unique<Fader>());
        while (static_cast<int>(resamplers_.size()) < channelCount_)
            resamplers_.push_back(std::make_unique<Resampler>());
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
        // Keeps what is left of the delay: due at 5000 and paused at 4200 holds 800 ms, and
        // resumed at 9000 it is due at 9800. A voice waiting only for its clip holds 0.
        voice->heldTicks = voice->dueTicks > now ? voice->dueTicks - now : 0;
    } else if (voice->channel >= 0) {
        voice->pausing = true;  // update() pauses the channel once it is silent
        glide(voice->channel, 0.0f, fadeOutSeconds(*voice));
    }
}

void SdlAudio::resume(const AudioSource& source) {
    Voice* voice = find(source);
    if (!voice || !voice->paused) return;
    voice->paused = false;
    if (voice->pending) {
        voice->dueTicks = SDL_GetTicks64() + voice->heldTicks;
    } else if (voice->channel >= 0) {
        // Clearing this first calls off a pause whose fade is still running; the channel itself is
        // resumed only if update() had already paused it.
        voice->pausing = false;
        if (mix_.paused(voice->channel) != 0) mix_.resume(voice->channel);
        glide(voice->channel, static_cast<float>(voiceVolume(*voice)) / MIX_MAX_VOLUME, kLoopFadeIn);
    }
}

// Afterwards no voice refers to the source any more; the fading tail needs only its channel.
void SdlAudio::stop(const AudioSource& source) {
    auto found = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; });
    if (found == voices_.end()) return;
    release(*found);
    voices_.erase(found);
}

void SdlAudio::volumeChanged(const AudioSource& source) {
    Voice* voice = find(source);
    if (!voice) return;  // a first play reads the volume itself
    voice->volume = source.volume();
    // A paused voice just stores the volume, as a glide now would undo its fade to silence;
    // resume() glides to the new value.
    if (voice->channel >= 0 && !voice->paused)
        glide(voice->channel, static_cast<float>(voiceVolume(*voice)) / MIX_MAX_VOLUME, kVolumeGlide);
}

void SdlAudio::pitchChanged(const AudioSource& source) {
    Voice* voice = find(source);
    if (!voice) return;  // a first play reads the pitch itself
    voice->pitch = source.pitch();
    // Only loops have a resampler. A one-shot plays at its clip's own rate, whatever its pitch.
    if (voice->channel >= 0 && voice->loop)
        resamplers_[static_cast<std::size_t>(voice->channel)]->target = voice->pitch;
}

// The product is clamped to the mixer's range, so a source and group that multiply to more than 1
// still give 128.
int SdlAudio::voiceVolume(const Voice& voice) const { return mixerVolume(voice.volume * groupVolume(voice.group)); }

// groupVolume() must already return the new value. Pending and paused voices need nothing here:
// start() and resume() read it themselves.
void SdlAudio::groupVolumeChanged(SoundGroup group) {
    for (const Voice& voice : voices_) {
        if (voice.group == group && voice.channel >= 0 && !voice.paused)
            glide(voice.channel, static_cast<float>(voiceVolume(voice)) / MIX_MAX_VOLUME, kVolumeGlide);
    }
}

// True only for a one-shot that did start and has played to its end. A paused one is not finished,
// since the mixer counts paused channels as playing.
bool SdlAudio::finished(const AudioSource& source) const {
    const Voice* voice = find(source);
    if (!voice || !voice->started || voice->loop || voice->pending) return false;
    return voice->channel < 0 || mix_.playing(voice->channel) == 0;
}

// Puts the clip in the worker's queue ahead of its first play; asking again for the same name
// queues nothing.
void SdlAudio::prepare(const std::string& clip) {
    Mix_Chunk* chunk = nullptr;
    (void)clipFor(clip, chunk);
}

void SdlAudio::firstFrameShown() { worker_.release(); }

void SdlAudio::update() {
    // The clock only decides how many slices a frame makes, never what they make.
    const std::uint64_t sliceStart = SDL_GetPerformanceCounter();
    const auto sliceBudget = static_cast<std::uint64_t>(kClipSlicingSeconds * SDL_GetPerformanceFrequency());
    // Does nothing where a worker thread exists. Run first, so that a clip completed here can
    // start within this same update.
    worker_.makeHere([&] { return SDL_GetPerformanceCounter() - sliceStart < sliceBudget; });
    const std::uint64_t now = SDL_GetTicks64();
    // Each name is already in the map, so clipFor() inserts nothing while the loop walks it.
    for (auto& [name, clip] : clips_) {
        Mix_Chunk* chunk = nullptr;
        (void)clipFor(name, chunk);  // takes in the clips made since the last update
    }
    for (Voice& voice : voices_) {
        if (voice.pending && !voice.paused && voice.dueTicks <= now) start(voice);
        // The channel is paused only at zero gain, so the wave is not cut off on a step.
        if (voice.pausing && faders_[static_cast<std::size_t>(voice.channel)]->gain.load() == 0.0f) {
            mix_.pause(voice.channel);
            voice.pausing = false;
        }
    }
    releaseChannels();
}

// Frees the fading channels that have reached silence or whose clip ended before the fade did.
void SdlAudio::releaseChannels() {
    auto silent = [this](int channel) {
        if (mix_.playing(channel) != 0 && faders_[static_cast<std::size_t>(channel)]->gain.load() > 0.0f) return false;
        // Halted before it joins the free list, so its next user gets an idle channel.
        mix_.haltChannel(channel);
        freeChannels_.push_back(channel);
        return true;
    };
    releasing_.erase(std::remove_if(releasing_.begin(), releasing_.end(), silent), releasing_.end());
}

// -1 asks about all channels; the count includes paused ones and those fading out in releasing_.
int SdlAudio::channelsPlaying() const { return mix_.playing(-1); }
int SdlAudio::channelsPaused() const { return mix_.paused(-1); }

// A future stays valid until clipFor() has taken its result, so this turns true only after clips
// that failed are taken in too.
bool SdlAudio::clipsSettled() const {
    return std::none_of(clips_.begin(), clips_.end(), [](const auto& entry) { return entry.second->making.valid(); });
}

// Null while the clip is unknown, still being made or unusable. Without a conversion this is the
// provider's own pointer.
const void* SdlAudio::clipSamples(const std::string& clip) const {
    auto found = clips_.find(clip);
    return found == clips_.end() || !found->second->chunk ? nullptr : found->second->chunk->abuf;
}

// Finds the clip's state without ever waiting for the worker, queueing the clip at the first
// request. `chunk` is set only once the clip has settled, so callers start it at null.
SdlAudio::ClipState SdlAudio::clipFor(const std::string& name, Mix_Chunk*& chunk) {
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        auto clip = std::make_unique<Clip>();
        clip->making = worker_.make(name);
        found = clips_.emplace(name, std::move(clip)).first;
    }
    Clip& clip = *found->second;
    if (clip.making.valid()) {
        // A wait of zero seconds only asks whether the result is there.
        if (clip.making.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return ClipState::Making;
        std::optional<ClipData> data;
        try {
            // get() empties the future, so this block runs to its end once per clip; later calls
            // go straight to the stored chunk, null after a failure.
            data = clip.making.get();
        } catch (const std::exception& failure) {
            reportOnce(name,
                       "sound: clip '" + name + "' cannot be made (" + failure.what() + "); its sources stay silent");
            return ClipState::Unusable;
        }
        if (!data)
            reportOnce(name, "sound: no clip named '" + name + "'; its sources stay silent");
        else if (!takeIn(name, clip, *data))
            clip.chunk = nullptr;
    }
    chunk = clip.chunk;
    return chunk ? ClipState::Ready : ClipState::Unusable;
}

// Turns the provider's samples into a chunk in the device's format, converting only when the
// formats differ. False leaves the clip without a chunk, and so unusable.
bool SdlAudio::takeIn(const std::string& name, Clip& clip, const ClipData& data) {
    // Interleaved stereo needs an even count, so 3 samples are refused. The upper limit keeps the
    // byte count, twice the sample count, well within the int that SDL takes.
    const bool usable = data.samples && data.sampleRate > 0 && (data.channels == 1 || data.channels == 2) &&
                        data.sampleCount > 0 && data.sampleCount % static_cast<std::size_t>(data.channels) == 0 &&
                        data.sampleCount < std::numeric_limits<int>::max() / 16;
    if (!usable) {
        reportOnce(name, "sound: clip '" + name + "' is not 16-bit mono or stereo audio; its sources stay silent");
        return false;
    }
    SDL_AudioCVT cvt;
    // Negative means no conversion exists, 0 that none is needed, 1 that `cvt` is ready to
    // convert.
    const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(data.channels), data.sampleRate,
                                         device_.format, static_cast<Uint8>(device_.channels), device_.frequency);
    if (needed < 0) {
        reportOnce(name, "sound: clip '" + name + "' cannot be converted to the device format (" + SDL_GetError() +
                             "); its sources stay silent");
        return false;
    }
    const std::size_t bytes = data.sampleCount * sizeof(std::int16_t);
    // In the device format already: the mixer reads the provider's samples, no copy.
    auto* samples = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(data.samples));
    std::size_t length = bytes;
    if (needed == 1) {
        // SDL converts in place, so the buffer needs room for the largest step: 1000 bytes with a
        // len_mult of 4 take 4000.
        clip.converted.resize(bytes * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(clip.converted.data(), data.samples, bytes);
        cvt.buf = clip.converted.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            reportOnce(name, "sound: clip '" + name + "' cannot be converted to the device format (" + SDL_GetError() +
                                 "); its sources stay silent");
            return false;
        }
        clip.converted.resize(static_cast<std::size_t>(cvt.len_cvt));
        clip.converted.shrink_to_fit();
        // Read again after shrinking, which may have moved the buffer.
        samples = clip.converted.data();
        length = clip.converted.size();
    }
    // The chunk points at the samples without copying them, so `converted` must stay untouched as
    // long as the chunk is in use.
    clip.chunk = mix_.quickLoadRaw(samples, static_cast<Uint32>(length));
    if (!clip.chunk) {
        reportOnce(name,
                   "sound: clip '" + name + "' cannot be loaded (" + Mix_GetError() + "); its sources stay silent");
        return false;
    }
    return true;
}

// Goes by clip name, not by message: after a clip's first trouble, later ones are not logged,
// which keeps a repeated play from filling the log.
void SdlAudio::reportOnce(const std::string& clip, const std::string& line) {
    if (reported_.insert(clip).second) log_.write(line);
}

}  // namespace cf
