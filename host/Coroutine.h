#pragma once

// The coroutine support types under one name: C++20's <coroutine>, or the std::experimental form of
// older C++ libraries (Emscripten 3.1's libc++).
#if __has_include(<coroutine>)
#include <coroutine>
namespace host::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace host::coro
#else
#include <experimental/coroutine>
namespace host::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace host::coro
#endif
