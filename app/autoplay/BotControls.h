#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace app::autoplay {

// What the bot does with a player's input devices in one frame. Keys are held while their flag is
// set; the presses are taps (down this frame, up the next).
struct BotControls {
  bool forward = false;            // W
  bool back = false;               // S
  bool left = false;               // A
  bool right = false;              // D
  bool sprint = false;             // left Shift
  glm::vec2 look{0.0f};            // mouse motion in pixels (x right, y up)
  bool interact = false;           // E: use what is under the crosshair, close a note
  bool useItem = false;            // R: eat the item in hand
  bool fire = false;               // left mouse button: shoot
  bool escape = false;             // Esc: the pause menu
  std::optional<glm::vec2> click;  // a left click at this point of the view (menus)

  bool Walking() const { return forward || back || left || right; }
  bool Presses() const { return interact || useItem || fire || escape || click.has_value(); }
};

}  // namespace app::autoplay
