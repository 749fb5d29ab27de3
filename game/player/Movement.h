#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/physics/LayerMask.h"
#include "input/PlayerInput.h"

namespace host {
class CharacterController;
}

// Walks and sprints the player body with its character controller and applies gravity. Other parts
// switch it off and on through movementEnabled (it starts off).
class Movement : public host::Component, public host::Updates {
 public:
  static inline host::Ref<Movement> instance;

  // The character controller on the same object, looked up when created.
  host::Ref<host::CharacterController> controller;
  // Own copy of the action asset (for "Sprint"), made when created; enabled with the component.
  std::optional<PlayerInput> controls;
  // This frame's move input: x sideways, y forwards.
  glm::vec2 move{0.0f};
  // Copies of move, kept for the next frame's walking test.
  float x = 0.0f;
  float y = 0.0f;
  // Master switch: nothing moves while false.
  bool movementEnabled = false;
  float walkSpeed = 5.0f;     // units per second
  float sprintSpeed = 15.0f;  // units per second
  float gravity = -9.81f;     // units per second squared
  // Only the vertical component is changed here; it carries over when the body is placed elsewhere.
  glm::vec3 velocity{0.0f};
  // The previous frame's move input was non-zero (walking starts and stops one frame late).
  bool isWalking = false;
  // Sprint (action or on-screen Run toggle) while walking.
  bool isSprinting = false;
  // Result of the ground sphere test.
  bool isGrounded = false;
  // Radius of the ground test sphere, centred on the body's origin.
  float groundDistance = 0.4f;
  // Layers that count as ground (scene value).
  host::LayerMask groundMask;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
};
