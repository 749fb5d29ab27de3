#pragma once

namespace host {

class Engine;

// How the game wants the mouse pointer held.
enum class CursorLockMode {
  None,      // free
  Locked,    // captured by the window: hidden, motion reported as deltas (mouse look)
  Confined,  // kept inside the window, still shown as asked
};

// The pointer the game asks for: captured while the player walks, free and visible whenever a menu,
// a note or an end screen is up. The window applies it after every frame, and only while it has
// focus (a window without focus never holds the pointer). Headless runs keep the values. Owned by
// whoever runs the game (made before the engine, destroyed after it).
class CursorState {
 public:
  CursorLockMode lockState = CursorLockMode::None;
  bool visible = true;

  // Joins `engine`: reachable as engine.FindService<CursorState>().
  void Attach(Engine& engine);

  // Free and visible (menus, notes, end screens, the main menu).
  void Release() {
    lockState = CursorLockMode::None;
    visible = true;
  }
  // Captured and hidden (walking and looking).
  void Capture() {
    lockState = CursorLockMode::Locked;
    visible = false;
  }
  bool WantsCapture() const { return lockState == CursorLockMode::Locked; }
};

}  // namespace host
