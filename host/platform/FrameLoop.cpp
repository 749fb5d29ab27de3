#include "host/platform/FrameLoop.h"

#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace host {

#if defined(__EMSCRIPTEN__)
namespace {

struct BrowserLoop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

void OneFrame(void* data) {
  auto* loop = static_cast<BrowserLoop*>(data);
  if (loop->frame()) {
    // The page counts the frames: its loading bar goes with the first.
    EM_ASM({ window.pigfarmFrames = (window.pigfarmFrames || 0) + 1; });
    return;
  }
  emscripten_cancel_main_loop();
  const int code = loop->finish();
  delete loop;
  emscripten_force_exit(code);
}

}  // namespace

int RunFrames(std::function<bool()> frame, std::function<int()> finish) {
  auto* loop = new BrowserLoop{std::move(frame), std::move(finish)};
  // Frame rate 0: requestAnimationFrame. The last argument unwinds the caller's stack instead of returning.
  emscripten_set_main_loop_arg(OneFrame, loop, 0, 1);
  return 0;
}
#else
int RunFrames(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}
#endif

}  // namespace host
