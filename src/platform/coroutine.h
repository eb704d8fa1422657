// C++20 coroutine support where the standard library has it, and the older
// std::experimental names where it does not yet (Emscripten's libc++ 13, whose
// clang finds the promise machinery there). Code uses the std:: names only.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
