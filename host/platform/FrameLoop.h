#pragma once

#include <functional>

namespace host {

// True where the host calls the game once per displayed frame (the browser's animation frames): the
// game then neither sleeps nor caps its frame rate itself.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kFramesPacedByHost = true;
#else
inline constexpr bool kFramesPacedByHost = false;
#endif

// Calls `frame` until it returns false, then `finish`, whose result is the program's exit code.
// Natively a plain loop that returns that code. In the browser each call of `frame` is one animation
// frame (paused while the page is hidden); this call does not return, and the end of the run ends the
// program with the exit code. Whatever the two functions use must therefore live on the heap.
int RunFrames(std::function<bool()> frame, std::function<int()> finish);

}  // namespace host
