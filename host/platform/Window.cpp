/*
 * Opens an SDL window with a current OpenGL context and keeps the window's state in step with SDL.
 * The constructor starts the SDL subsystems, then the window, then the context, and the destructor
 * takes them down in the opposite order. Setters record fullscreen and vsync only once SDL has
 * accepted them, so the getters tell what is in force. PollEvent drains SDL's queue, opening and
 * closing game controllers on the way, and hands out the events that have a form in the engine's
 * terms.
 */
#include "host/platform/Window.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include "host/platform/OpenGl.h"
#include "host/platform/SdlWindowEvents.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace host {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS;

// SDL reads these attributes when the window and context are created, so this has to run before
// SDL_CreateWindow. The reset clears what an earlier attempt asked for.
void RequestContext(int samples) {
  SDL_GL_ResetAttributes();
#if PIGFARM_GLES
  // WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

}  // namespace

// Defined here so that the header needs no SDL types.
struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::vector<SDL_GameController*> controllers;  // opened as they are plugged in
};

Window::Window(const WindowSettings& settings) : handles_(std::make_unique<Handles>()) {
#if defined(__SANITIZE_ADDRESS__)
  // SDL's D-Bus connection and the GL driver (unloaded before the exit-time leak check) leave
  // allocations LeakSanitizer cannot attribute: sanitizer builds stop leak checks once a window opens.
  __lsan_disable();
#endif
  // Gamepads plugged in while another window has focus still count.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(kSubsystems) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#if defined(__EMSCRIPTEN__)
  // The canvas follows the page (and the phone's rotation) at the device's pixel ratio.
  flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  // A visual with multisampling may not exist (virtual displays): try without before giving up.
  for (int samples : {settings.msaaSamples, 0}) {
    // Asking for 4 samples tries 4 and then 0. The attributes are set anew for each try.
    RequestContext(samples);
    handles_->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, flags);
    if (handles_->window) handles_->context = SDL_GL_CreateContext(handles_->window);
    if (handles_->context) {
      msaaSamples_ = samples;
      break;
    }
    // A window keeps the pixel format it was created with, so the next try needs a new one, not
    // just another context.
    if (handles_->window) SDL_DestroyWindow(handles_->window);
    handles_->window = nullptr;
    // With 0 samples asked for, the list holds 0 twice, and a second identical try is skipped.
    if (samples == 0) break;
  }
  if (!handles_->context) {
    // The text is copied first because closing the subsystems may change SDL's error. They are
    // closed by hand since the destructor does not run when a constructor throws.
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(kSubsystems);
    throw std::runtime_error("cannot open an OpenGL 3.3 core window: " + reason);
  }
  SDL_GL_MakeCurrent(handles_->window, handles_->context);
  fullscreen_ = settings.fullscreen;
  // The swap interval belongs to the current context, so this comes after SDL_GL_MakeCurrent. If
  // the driver refuses, vsync_ stays at its initial false.
  SetVsync(settings.vsync);
#if !PIGFARM_GLES
  if (msaaSamples_ > 0) glEnable(GL_MULTISAMPLE);
#endif
}

// Controllers and the context go before the window and the subsystems they depend on.
Window::~Window() {
  for (SDL_GameController* controller : handles_->controllers) SDL_GameControllerClose(controller);
  if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  SDL_ShowCursor(SDL_ENABLE);
  SDL_GL_DeleteContext(handles_->context);
  SDL_DestroyWindow(handles_->window);
  SDL_QuitSubSystem(kSubsystems);
}

// Can be larger than Size() on a high-DPI display, where one screen unit covers several pixels;
// viewports need this one.
glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(handles_->window, &w, &h);
  return {w, h};
}

void Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(handles_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = fullscreen;
}

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(handles_->window, width, height);
  SDL_SetWindowPosition(handles_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

glm::ivec2 Window::Size() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(handles_->window, &width, &height);
  return {width, height};
}

glm::ivec2 Window::DesktopSize() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(handles_->window);
  // The display index is tested first, so a negative one never reaches SDL_GetDesktopDisplayMode,
  // and `mode` is read only after it was filled.
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return Size();
  return {mode.w, mode.h};
}

bool Window::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) vsync_ = on;
  return vsync_;
}

// SDL is called only when a state changes, so repeating the same request costs nothing. Capture
// wins over `visible`: (true, true) hides the cursor, and a later (false, true) shows it again.
void Window::SetPointer(bool captured, bool visible) {
  if (captured != captured_) {
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    captured_ = captured;
  }
  bool show = !captured && visible;
  if (show != visible_) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    visible_ = show;
  }
}

bool Window::HasFocus() const { return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

// An SDL event that converts to nothing is consumed and the loop goes on to the next, so false
// means the queue is empty, not that one event was uninteresting.
bool Window::PollEvent(WindowEvent& event) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl) != 0) {
    if (sdl.type == SDL_CONTROLLERDEVICEADDED) {
      // A controller sends its events once opened; one that will not open is not there for the game.
      SDL_GameController* controller = SDL_GameControllerOpen(sdl.cdevice.which);
      // Skipping the rest keeps the added event from reaching the caller.
      if (!controller) continue;
      handles_->controllers.push_back(controller);
    } else if (sdl.type == SDL_CONTROLLERDEVICEREMOVED) {
      // Here `which` is an instance id, while in the added event above it is a device index; the
      // two must not be mixed. The pointer leaves the list before it is closed, so the destructor
      // cannot close it a second time.
      if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(sdl.cdevice.which)) {
        std::erase(handles_->controllers, controller);
        SDL_GameControllerClose(controller);
      }
    }
    if (auto converted = ToWindowEvent(sdl)) {
      event = *converted;
      return true;
    }
  }
  return false;
}

void Window::Swap() { SDL_GL_SwapWindow(handles_->window); }

std::string Window::Describe() const {
  auto text = [](GLenum name) {
    // glGetString gives null on an error, which std::string must not be built from.
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  return text(GL_RENDERER) + " (OpenGL " + text(GL_VERSION) + ")";
}

}  // namespace host
