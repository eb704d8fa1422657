#pragma once
// SDL2_mixer's functions as the sound device calls them. On the desktop the
// library is opened at run time: it brings its codec libraries (FluidSynth and
// GLib among them), which take longer to load and relocate than the rest of the
// game's libraries together, so they load on a worker while the window opens
// instead of before main(). The web build links the mixer statically and takes
// its functions as they stand.
#include <SDL_mixer.h>

#include <string>

namespace cf {

struct MixerFunctions {
    decltype(&Mix_OpenAudioDevice) openAudioDevice;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_RegisterEffect) registerEffect;
    decltype(&Mix_UnregisterAllEffects) unregisterAllEffects;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Resume) resume;
    decltype(&Mix_Paused) paused;
    decltype(&Mix_Playing) playing;
};

// Starts opening the library on a worker thread; calls after the first do nothing.
void preloadMixer();

// The mixer's functions, waiting for the load when it is under way (starting it
// when it is not). Null, with the reason in `error`, when the library or one of
// its functions cannot be found. The functions stay valid for the whole process.
const MixerFunctions* mixerFunctions(std::string& error);

}  // namespace cf
