/*
 * Checks how ToWindowEvent turns SDL events into the engine's WindowEvent, or into nothing for
 * those the engine does not use. Small builders fill in SDL events by hand, so the test opens no
 * window and needs no event queue. A single table pairs each SDL event with the expected result,
 * and one loop compares them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "host/platform/SdlWindowEvents.h"

namespace {

using host::WindowEvent;
using Kind = WindowEvent::Kind;

// The type decides which member of the SDL_Event union is meant, so the other builders start here
// and then fill in that member.
SDL_Event OfType(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

// SDL sends all window changes under one type and tells them apart by this id; for a size change
// data1 is the width and data2 the height.
SDL_Event Window(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
  SDL_Event event = OfType(SDL_WINDOWEVENT);
  event.window.event = id;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

// Only the scancode is filled in, so the expected keys can come only from the key's physical
// position, not from its keysym.sym.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event event = OfType(type);
  event.key.keysym.scancode = code;
  event.key.repeat = repeat;
  return event;
}

// SDL marks mouse events it makes up from touches with SDL_TOUCH_MOUSEID in this field.
SDL_Event MouseMotion(Uint32 which) {
  SDL_Event event = OfType(SDL_MOUSEMOTION);
  event.motion.which = which;
  event.motion.x = 10;
  event.motion.y = 20;
  event.motion.xrel = 3;
  event.motion.yrel = -4;
  return event;
}

SDL_Event JoystickAxis(Uint8 axis, Sint16 value) {
  SDL_Event event = OfType(SDL_JOYAXISMOTION);
  event.jaxis.axis = axis;
  event.jaxis.value = value;
  return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event = OfType(type);
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

TEST(SdlWindowEvents, SdlEventsBecomeWindowEventsInTheEnginesTerms) {
  struct Case {
    std::string what;
    SDL_Event sdl;
    std::optional<WindowEvent> expected;
  };
  // SDL counts a stick pushed up as negative, so axis 1 is flipped: -32768 becomes 1.0, exactly as
  // 32767 does on axis 0 despite the uneven integer range. A key the engine has no name for still
  // gives an event, with the key left at its default.
  const std::vector<Case> cases = {
      {"quit", OfType(SDL_QUIT), WindowEvent{.kind = Kind::Quit}},
      {"background", OfType(SDL_APP_WILLENTERBACKGROUND), WindowEvent{.kind = Kind::EnteredBackground}},
      {"foreground", OfType(SDL_APP_DIDENTERFOREGROUND), WindowEvent{.kind = Kind::EnteredForeground}},
      {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent{.kind = Kind::FocusLost}},
      {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent{.kind = Kind::FocusGained}},
      {"minimized", Window(SDL_WINDOWEVENT_MINIMIZED), WindowEvent{.kind = Kind::Minimized}},
      {"size", Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600),
       WindowEvent{.kind = Kind::SizeChanged, .size = {800, 600}}},
      {"window moved", Window(SDL_WINDOWEVENT_MOVED), std::nullopt},
      {"key", Key(SDL_KEYDOWN, SDL_SCANCODE_F12), WindowEvent{.kind = Kind::KeyDown, .key = host::Key::F12}},
      {"repeat", Key(SDL_KEYDOWN, SDL_SCANCODE_E, 1),
       WindowEvent{.kind = Kind::KeyDown, .key = host::Key::E, .repeat = true}},
      {"unnamed key", Key(SDL_KEYUP, SDL_SCANCODE_SYSREQ), WindowEvent{.kind = Kind::KeyUp}},
      {"mouse motion", MouseMotion(0), WindowEvent{.kind = Kind::MouseMotion, .position = {10, 20}, .motion = {3, -4}}},
      {"mouse copy of a touch", MouseMotion(SDL_TOUCH_MOUSEID), std::nullopt},
      {"joystick across", JoystickAxis(0, 32767),
       WindowEvent{.kind = Kind::JoystickAxisMotion, .value = 1.0f, .index = 0}},
      {"joystick up", JoystickAxis(1, -32768),
       WindowEvent{.kind = Kind::JoystickAxisMotion, .value = 1.0f, .index = 1}},
      {"joystick third axis", JoystickAxis(2, 100), std::nullopt},
      {"finger", Finger(SDL_FINGERUP, 7, 0.25f, 0.75f),
       WindowEvent{.kind = Kind::TouchUp, .position = {0.25f, 0.75f}, .device = 7}},
      {"text input", OfType(SDL_TEXTINPUT), std::nullopt},
  };
  // An empty optional equals only another empty one, so the ignored events fail here if they
  // produce anything.
  for (const Case& c : cases) EXPECT_EQ(host::ToWindowEvent(c.sdl), c.expected) << c.what;
}

}  // namespace
