// How work meant for another thread is started: on its own thread where the
// platform has threads, when its result is asked for where it has none (the web
// build without cross-origin isolation), so nothing ever waits on a thread that
// cannot start.
#pragma once

#include <future>

namespace cf {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr std::launch kBackgroundLaunch = std::launch::deferred;
#else
inline constexpr std::launch kBackgroundLaunch = std::launch::async;
#endif

}  // namespace cf
