#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "app/autoplay/BotControls.h"

namespace host {
class InputDevices;
enum class Key;
}  // namespace host

namespace app::autoplay {

// Feeds the bot's controls into the input devices the way a keyboard and mouse do: held keys go down
// and up as the controls change, a press goes down in one frame and up in the next, mouse motion
// moves a captured pointer (its position stays), and a click first moves the pointer to its point,
// then presses and releases the left button in the next two frames. Runs as one of the devices'
// sources, between the start and the end of a frame of input.
class InputDriver {
 public:
  explicit InputDriver(host::InputDevices& devices);

  // Applies one frame of controls. A press asked for while its key is still down from the previous
  // frame's press waits for the next frame; a click waits while another one is under way.
  void Apply(const BotControls& controls);
  // Lets go of every key and button the bot holds.
  void ReleaseAll();
  // A click is being carried out (pointer moved, button not yet released).
  bool Clicking() const { return clickStage_ > 0; }
  // Where the pointer rests while the bot plays, so that a press of the left button lands on no
  // on-screen control. It is put there without motion, as a captured pointer is.
  void ParkPointer(glm::vec2 position) { parking_ = position; }

 private:
  void Hold(bool& held, bool want, host::Key key);

  host::InputDevices& devices_;
  bool forward_ = false, back_ = false, left_ = false, right_ = false, sprint_ = false;
  bool interactDown_ = false, useDown_ = false, escapeDown_ = false, fireDown_ = false;
  int clickStage_ = 0;  // 0 none, 1 pointer moved, 2 button down
  glm::vec2 clickPoint_{0.0f};
  std::optional<glm::vec2> parking_;
};

}  // namespace app::autoplay
