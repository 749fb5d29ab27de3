/*
 * Defines the enums for keys, mouse buttons, gamepad controls and touch phases, and declares the
 * conversions between them and their written names. The keys come from one macro list, expanded
 * here into enumerators and in the source file into names, so a key is added in one place. The
 * other named controls have hand-written tables that must follow the enum order. Apart from
 * TouchPhase, each enum counts up from 0 without gaps and ends in Count, which gives the size of
 * its table and is not a control itself.
 */
#pragma once

#include <optional>
#include <string_view>

namespace host {

// Keyboard keys by physical place (a US layout names them). KEY(Enumerator, "control name", SDL scancode suffix).
// clang-format off
#define HOST_INPUT_KEYS(KEY)                                                                                  \
  KEY(A, "a", A) KEY(B, "b", B) KEY(C, "c", C) KEY(D, "d", D) KEY(E, "e", E) KEY(F, "f", F) KEY(G, "g", G) KEY(H, "h", H)     \
  KEY(I, "i", I) KEY(J, "j", J) KEY(K, "k", K) KEY(L, "l", L) KEY(M, "m", M) KEY(N, "n", N) KEY(O, "o", O) KEY(P, "p", P)     \
  KEY(Q, "q", Q) KEY(R, "r", R) KEY(S, "s", S) KEY(T, "t", T) KEY(U, "u", U) KEY(V, "v", V) KEY(W, "w", W) KEY(X, "x", X)     \
  KEY(Y, "y", Y) KEY(Z, "z", Z)                                                                                   \
  KEY(Digit1, "1", 1) KEY(Digit2, "2", 2) KEY(Digit3, "3", 3) KEY(Digit4, "4", 4) KEY(Digit5, "5", 5)                   \
  KEY(Digit6, "6", 6) KEY(Digit7, "7", 7) KEY(Digit8, "8", 8) KEY(Digit9, "9", 9) KEY(Digit0, "0", 0)                   \
  KEY(Enter, "enter", RETURN) KEY(Escape, "escape", ESCAPE) KEY(Backspace, "backspace", BACKSPACE)                  \
  KEY(Tab, "tab", TAB) KEY(Space, "space", SPACE) KEY(Minus, "minus", MINUS) KEY(Equals, "equals", EQUALS)            \
  KEY(LeftBracket, "leftBracket", LEFTBRACKET) KEY(RightBracket, "rightBracket", RIGHTBRACKET)                    \
  KEY(Backslash, "backslash", BACKSLASH) KEY(Semicolon, "semicolon", SEMICOLON) KEY(Quote, "quote", APOSTROPHE)     \
  KEY(Backquote, "backquote", GRAVE) KEY(Comma, "comma", COMMA) KEY(Period, "period", PERIOD)                       \
  KEY(Slash, "slash", SLASH) KEY(CapsLock, "capsLock", CAPSLOCK)                                                  \
  KEY(F1, "f1", F1) KEY(F2, "f2", F2) KEY(F3, "f3", F3) KEY(F4, "f4", F4) KEY(F5, "f5", F5) KEY(F6, "f6", F6)             \
  KEY(F7, "f7", F7) KEY(F8, "f8", F8) KEY(F9, "f9", F9) KEY(F10, "f10", F10) KEY(F11, "f11", F11) KEY(F12, "f12", F12)    \
  KEY(PrintScreen, "printScreen", PRINTSCREEN) KEY(ScrollLock, "scrollLock", SCROLLLOCK) KEY(Pause, "pause", PAUSE) \
  KEY(Insert, "insert", INSERT) KEY(Home, "home", HOME) KEY(PageUp, "pageUp", PAGEUP) KEY(Delete, "delete", DELETE)   \
  KEY(End, "end", END) KEY(PageDown, "pageDown", PAGEDOWN)                                                        \
  KEY(RightArrow, "rightArrow", RIGHT) KEY(LeftArrow, "leftArrow", LEFT) KEY(DownArrow, "downArrow", DOWN)          \
  KEY(UpArrow, "upArrow", UP) KEY(NumLock, "numLock", NUMLOCKCLEAR)                                               \
  KEY(NumpadDivide, "numpadDivide", KP_DIVIDE) KEY(NumpadMultiply, "numpadMultiply", KP_MULTIPLY)                 \
  KEY(NumpadMinus, "numpadMinus", KP_MINUS) KEY(NumpadPlus, "numpadPlus", KP_PLUS)                                \
  KEY(NumpadEnter, "numpadEnter", KP_ENTER) KEY(NumpadPeriod, "numpadPeriod", KP_PERIOD)                          \
  KEY(Numpad1, "numpad1", KP_1) KEY(Numpad2, "numpad2", KP_2) KEY(Numpad3, "numpad3", KP_3)                         \
  KEY(Numpad4, "numpad4", KP_4) KEY(Numpad5, "numpad5", KP_5) KEY(Numpad6, "numpad6", KP_6)                         \
  KEY(Numpad7, "numpad7", KP_7) KEY(Numpad8, "numpad8", KP_8) KEY(Numpad9, "numpad9", KP_9)                         \
  KEY(Numpad0, "numpad0", KP_0) KEY(ContextMenu, "contextMenu", APPLICATION)                                      \
  KEY(LeftCtrl, "leftCtrl", LCTRL) KEY(LeftShift, "leftShift", LSHIFT) KEY(LeftAlt, "leftAlt", LALT)                \
  KEY(LeftMeta, "leftMeta", LGUI) KEY(RightCtrl, "rightCtrl", RCTRL) KEY(RightShift, "rightShift", RSHIFT)          \
  KEY(RightAlt, "rightAlt", RALT) KEY(RightMeta, "rightMeta", RGUI)
// clang-format on

enum class Key {
// Uses only the first of the three arguments; the control name and scancode suffix play no part in
// the enum.
#define HOST_INPUT_KEY_ENUM(e, name, sc) e,
  // Each entry expands with its own trailing comma, so Count can follow directly and equals the
  // number of keys: A is 0, B is 1, and so on. A key inserted in the middle shifts the values
  // after it, so the numbers should not be stored.
  HOST_INPUT_KEYS(HOST_INPUT_KEY_ENUM)
#undef HOST_INPUT_KEY_ENUM
      Count
};

// The order is that of the name table and differs from SDL's button numbers, where middle comes
// before right, so converting between the two needs a mapping and not a cast.
enum class MouseButton { Left, Right, Middle, Forward, Back, Count };

// Buttons of a gamepad, named by position (south = A on an Xbox pad, cross on a PlayStation pad).
enum class GamepadButton {
  // Value 0, and so the first entry of the button name table; the enumerators below must keep the
  // table's order.
  South,
  East,
  West,
  North,
  // The shoulder buttons above the triggers. The triggers themselves are analogue and belong to
  // GamepadAxis.
  LeftShoulder,
  RightShoulder,
  // Pushing the stick in, separate from tilting it, which GamepadAxis covers.
  LeftStickPress,
  RightStickPress,
  Start,
  Select,
  // The directional pad is four separate buttons; a diagonal has no value of its own.
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  // A new button goes before this line and needs its name at the same position in the table.
  Count
};

// Analogue elements of a gamepad: sticks in [-1, 1] (y up), triggers in [0, 1].
enum class GamepadAxis { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, Count };

// Where a touch is in its life during the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Control names as written in control paths and input scripts ("leftShift", "left", "buttonSouth",
// "leftStickX"); the From functions give nothing for an unknown name.
std::string_view KeyName(Key key);
// Case matters and the control name counts, not the enumerator: "leftShift" and "1" are found,
// "LeftShift" and "Digit1" are not.
std::optional<Key> KeyFromName(std::string_view name);
// This and the other name functions give "?" for Count or a value outside the enum; the From
// functions do not accept "?" back.
std::string_view MouseButtonName(MouseButton button);
std::optional<MouseButton> MouseButtonFromName(std::string_view name);
// The names go by position, so the result is "buttonSouth" whatever is printed on the pad.
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);
// Each axis has its own name: "leftStickX" is found, "leftStick" alone is not.
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
// Has no counterpart that reads a phase back from its name.
std::string_view TouchPhaseName(TouchPhase phase);

}  // namespace host
