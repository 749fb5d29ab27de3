#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "host/platform/WindowEvent.h"

namespace host {

// How the game window opens.
struct WindowSettings {
  std::string title = "Pig Farm";
  int width = 1280;  // windowed size in pixels
  int height = 720;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool vsync = true;
  // Samples of the window's own surface; 0 by default, as the renderer anti-aliases its own target.
  // A count the display refuses falls back to none.
  int msaaSamples = 0;
  bool resizable = true;
};

// The SDL2 window with its OpenGL 3.3 core context, current on the calling thread for the window's
// life. Opening starts SDL's video, game-controller and joystick parts and closes them again on
// destruction; the game controllers plugged in are opened while the window is. One window at a time.
class Window {
 public:
  // Opens the window; throws std::runtime_error with SDL's reason when there is no display or no
  // OpenGL 3.3 context.
  explicit Window(const WindowSettings& settings);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Size of the drawing surface in pixels.
  glm::ivec2 DrawableSize() const;
  bool IsFullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen);
  // The windowed size in screen units; a fullscreen window takes it when it leaves fullscreen.
  void SetSize(int width, int height);
  glm::ivec2 Size() const;
  // Size of the display the window is on (its own size when SDL cannot tell).
  glm::ivec2 DesktopSize() const;
  // Vsync on or off (a driver may refuse; then it stays as it was). Returns whether it is on.
  bool SetVsync(bool on);
  bool Vsync() const { return vsync_; }
  int MsaaSamples() const { return msaaSamples_; }
  // Captures the pointer (hidden, relative motion) or frees it; `visible` applies while free.
  void SetPointer(bool captured, bool visible);
  bool PointerCaptured() const { return captured_; }
  // Whether the window has keyboard focus.
  bool HasFocus() const;
  // The next pending event, false when there is none.
  bool PollEvent(WindowEvent& event);
  // Shows what was drawn this frame.
  void Swap();
  // "renderer (version)" of the OpenGL context, for the log.
  std::string Describe() const;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool captured_ = false;
  bool visible_ = true;
  int msaaSamples_ = 0;
};

}  // namespace host
