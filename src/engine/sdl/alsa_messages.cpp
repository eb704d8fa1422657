#include "engine/sdl/alsa_messages.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define CF_HAS_ALSA_LIBRARY 1
#endif

namespace cf {

namespace {

// ALSA's handler type (alsa/error.h), declared here: the game builds without ALSA's headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler handler);
// A thread's local handler, which the library's own handler defers to: the library
// sets one where its errors are expected (a search of the devices) to keep them quiet.
using LocalHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, va_list args);
using SetLocal = LocalHandler (*)(LocalHandler handler);

// The library's handler is one per process and has no context pointer, so the
// log it writes to is too; the mutex covers a message from SDL's device thread.
std::mutex targetMutex;
Log* target = nullptr;
SetLocal setLocal = nullptr;

// What the library's own handler does, with the log for stderr.
void toLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    if (setLocal) {
        const LocalHandler local = setLocal(nullptr);  // the only way to read it
        setLocal(local);
        if (local) {
            local(file, line, function, err, fmt, args);
            va_end(args);
            return;
        }
    }
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string message = std::string("ALSA: ") + text;
    if (err != 0) message += " (error " + std::to_string(err) + ")";
    const std::lock_guard lock(targetMutex);
    if (target) target->write(message);
}

}  // namespace

AlsaMessages::AlsaMessages(Log& log) {
#ifdef CF_HAS_ALSA_LIBRARY
    library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library_) return;
    auto set = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (!set) {
        dlclose(library_);
        library_ = nullptr;
        return;
    }
    {
        const std::lock_guard lock(targetMutex);
        target = &log;
    }
    setLocal = reinterpret_cast<SetLocal>(dlsym(library_, "snd_lib_error_set_local"));
    set(&toLog);
#else
    (void)log;
#endif
}

AlsaMessages::~AlsaMessages() {
#ifdef CF_HAS_ALSA_LIBRARY
    if (!library_) return;
    // Back to the library's own handler; the library stays loaded, as SDL may hold it too.
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"))) set(nullptr);
    const std::lock_guard lock(targetMutex);
    target = nullptr;
#endif
}

}  // namespace cf
