#pragma once

// Input scripts that take the player somewhere on the shipped farm.
namespace testing_support {

// From the spawn point by the bed: turn towards the kitchen table, walk to it and look down at the
// bread (under the crosshair from 5.6 s).
inline constexpr const char* kFromTheBedToTheBread = R"(
at 3.2 gamepad axis rightStickX -1
at 3.65 gamepad axis rightStickX 0
at 3.7 gamepad axis leftStickY 1
at 5.35 gamepad axis leftStickY 0
at 5.4 gamepad axis rightStickY -1
at 5.6 gamepad axis rightStickY 0
)";

}  // namespace testing_support
