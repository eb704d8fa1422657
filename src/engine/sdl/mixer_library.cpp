// Opening SDL2_mixer: at run time on the desktop, linked in on the web.
#include "engine/sdl/mixer_library.h"

#include <future>
#include <mutex>
#include <system_error>

#include "platform/background_work.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <type_traits>
#endif

namespace cf {

namespace {

struct Loaded {
    MixerFunctions functions{};
    std::string error;  // empty when every function was found
};

#ifdef __EMSCRIPTEN__

Loaded load() {
    return Loaded{
        MixerFunctions{&Mix_OpenAudioDevice, &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_QuickLoad_RAW, &Mix_FreeChunk,
                       &Mix_RegisterEffect, &Mix_UnregisterAllEffects, &Mix_Volume, &Mix_PlayChannelTimed,
                       &Mix_HaltChannel, &Mix_Pause, &Mix_Resume, &Mix_Paused, &Mix_Playing},
        {}};
}

#else

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

Loaded load() {
    Loaded loaded;
    // Never closed: the device's thread plays through it until the process ends.
    // Lazily bound, as a library linked in would be: the codecs' own libraries
    // are large, and most of their functions are never called.
    void* library = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        loaded.error = why ? why : std::string("cannot open ") + kLibrary;
        return loaded;
    }
    const auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)> >(dlsym(library, name));
        if (!function && loaded.error.empty()) loaded.error = std::string(kLibrary) + " has no " + name;
    };
    MixerFunctions& f = loaded.functions;
    find(f.openAudioDevice, "Mix_OpenAudioDevice");
    find(f.closeAudio, "Mix_CloseAudio");
    find(f.allocateChannels, "Mix_AllocateChannels");
    find(f.quickLoadRaw, "Mix_QuickLoad_RAW");
    find(f.freeChunk, "Mix_FreeChunk");
    find(f.registerEffect, "Mix_RegisterEffect");
    find(f.unregisterAllEffects, "Mix_UnregisterAllEffects");
    find(f.volume, "Mix_Volume");
    find(f.playChannelTimed, "Mix_PlayChannelTimed");
    find(f.haltChannel, "Mix_HaltChannel");
    find(f.pause, "Mix_Pause");
    find(f.resume, "Mix_Resume");
    find(f.paused, "Mix_Paused");
    find(f.playing, "Mix_Playing");
    return loaded;
}

#endif

// The one load of the process, shared by every caller.
std::shared_future<Loaded>& pending() {
    static std::shared_future<Loaded> future;
    return future;
}

std::once_flag& started() {
    static std::once_flag flag;
    return flag;
}

}  // namespace

void preloadMixer() {
    std::call_once(started(), [] {
        try {
            pending() = std::async(kBackgroundLaunch, load).share();
        } catch (const std::system_error&) {
            pending() = std::async(std::launch::deferred, load).share();  // no thread to be had: loads when asked
        }
    });
}

const MixerFunctions* mixerFunctions(std::string& error) {
    preloadMixer();
    const Loaded& loaded = pending().get();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace cf
