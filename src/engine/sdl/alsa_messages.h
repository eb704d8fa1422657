#pragma once
// ALSA's library reports its own errors on stderr ("ALSA lib pcm.c:2666:
// (snd_pcm_open_noupdate) Unknown PCM default" eight times over on a machine
// without a sound card), beside what SDL tells us of the same failure. While an
// AlsaMessages lives, those lines go to `log` instead, each as "ALSA: <message>".
// SDL loads ALSA's library at run time; this loads the same library and sets its
// error handler, so nothing changes where the library is missing (the web, a
// machine without ALSA). Make it before the sound device opens and keep it until
// the device has closed; one at a time, on the main thread.
#include "platform/log.h"

namespace cf {

class AlsaMessages {
public:
    explicit AlsaMessages(Log& log);  // `log` must outlive this
    ~AlsaMessages();
    AlsaMessages(const AlsaMessages&) = delete;
    AlsaMessages& operator=(const AlsaMessages&) = delete;

    bool routed() const { return library_ != nullptr; }  // the library was there and took the handler

private:
    void* library_ = nullptr;
};

}  // namespace cf
