// ALSA's own error lines go to the game's log while an AlsaMessages lives, not to
// stderr, and the lines ALSA keeps quiet itself stay quiet.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/alsa_messages.h"
#include "platform/log.h"

namespace cf {
namespace {

// snd_pcm_open on a device name no configuration has: ALSA says "Unknown PCM <name>".
struct Alsa {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    using Open = int (*)(void** pcm, const char* name, int stream, int mode);
    ~Alsa() {
        if (library) dlclose(library);
    }
    int openUnknown() {
        auto open = reinterpret_cast<Open>(dlsym(library, "snd_pcm_open"));
        void* pcm = nullptr;
        return open(&pcm, "cf_no_such_pcm", 0, 0);
    }
};

TEST(AlsaMessages, GoToTheLogWhileRoutedAndToStderrAgainAfter) {
    Alsa alsa;
    if (!alsa.library) GTEST_SKIP() << "no libasound.so.2 on this machine";
    Log log;
    CapturedLog captured(log);
    {
        AlsaMessages routed(log);
        ASSERT_TRUE(routed.routed());
        ::testing::internal::CaptureStderr();
        EXPECT_LT(alsa.openUnknown(), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(captured.contains("ALSA: Unknown PCM cf_no_such_pcm"))
            << "got " << captured.lines().size() << " lines";
    }
    captured.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_LT(alsa.openUnknown(), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Unknown PCM cf_no_such_pcm"), std::string::npos);
    EXPECT_TRUE(captured.lines().empty());
}

}  // namespace
}  // namespace cf
