/*
 * Keeps the display in a function-local static, built by the first call.
 */
#include "BenchDisplay.h"

#include "host/platform/WindowDisplay.h"

host::WindowDisplay* BenchDisplay() {
  static host::WindowDisplay display(1280, 720);
  return display.Started() ? &display : nullptr;
}
