/*
 * Each frame the move input becomes a horizontal step and gravity a separate vertical one, both
 * applied through the character controller found at creation. OnUpdate depends on its order:
 * ground test, walking test on last frame's input, input read, then the two moves. While
 * movementEnabled is false it returns before all of this, so velocity and the state flags keep
 * their last values.
 */
#include "game/player/Movement.h"

#include "game/GameSingleton.h"
#include "host/Engine.h"
#include "host/input/ActionMapService.h"
#include "host/physics/CharacterController.h"
#include "host/physics/PhysicsWorld.h"
#include "host/registry/TypeBuilder.h"
#include "input/BindingOverrides.h"
#include "input/CustomInputManager.h"
#include "input/ModalScreen.h"

void Movement::OnCreate() {
  ClaimSingleton(instance, *this);
  controller = GetComponent<host::CharacterController>();
  if (!controller)
    GetEngine().LogError("Movement on '" + GetOwner().name +
                         "': no CharacterController on the object; the body cannot move");
  // OnEnable and OnDisable dereference controls without a check, so it has to be filled here,
  // before either runs.
  controls.emplace(GetEngine().FindService<host::ActionMapService>(), GetEngine().FindService<BindingOverrides>());
}

void Movement::OnEnable() { controls->Enable(); }

void Movement::OnDisable() { controls->Disable(); }

void Movement::OnUpdate() {
  if (!movementEnabled) return;

  // Ground test; a grounded body keeps a small downward speed that presses it to the floor.
  if (const host::PhysicsWorld* physics = GetEngine().FindService<host::PhysicsWorld>())
    isGrounded = physics->CheckSphere(GetTransform().Position(), groundDistance, groundMask);
  // Without this reset gravity would add up while the body stands, and it would drop at that speed
  // on leaving a ledge. An upward velocity is left alone.
  if (isGrounded && velocity.y < 0.0f) velocity.y = -2.0f;

  // x and y still hold the previous frame's input.
  isWalking = x != 0.0f || y != 0.0f;
  // Under a screen that takes the input the body only falls.
  const CustomInputManager* input =
      ModalScreen::WorldInputBlocked(GetEngine()) ? nullptr : CustomInputManager::instance.Get();
  const bool running = input && input->Runing;
  isSprinting = input && (controls->Player.Sprint().IsPressed() || running) && isWalking;
  const glm::vec3 axes = input ? input->DirectionInput_Move() : glm::vec3(0.0f);
  move = glm::vec2(axes.x, axes.y);
  x = move.x;
  y = move.y;

  const float speed = isSprinting ? sprintSpeed : walkSpeed;
  // Not normalised: a full diagonal is faster than a straight line.
  const glm::vec3 direction = GetTransform().TransformDirection(glm::vec3(move.x, 0.0f, move.y));
  const float delta = Time().DeltaTime();
  host::CharacterController* body = controller.Get();
  if (body) body->Move(speed * direction * delta);
  // Gravity is added before the step: from -2 with a 0.02 s frame the speed becomes about -2.196
  // and the body moves about 0.044 units down.
  velocity.y += gravity * delta;
  if (body) body->Move(velocity * delta);
}

HOST_REGISTER(Movement) {
  type.Base<host::Component>()
      .StaticField("instance", &Movement::instance)
      .Field("controller", &Movement::controller)
      .Field("move", &Movement::move)
      .Field("x", &Movement::x)
      .Field("y", &Movement::y)
      .Field("movementEnabled", &Movement::movementEnabled)
      .Field("walkSpeed", &Movement::walkSpeed)
      .Field("sprintSpeed", &Movement::sprintSpeed)
      .Field("gravity", &Movement::gravity)
      .Field("velocity", &Movement::velocity)
      .Field("isWalking", &Movement::isWalking)
      .Field("isSprinting", &Movement::isSprinting)
      .Field("isGrounded", &Movement::isGrounded)
      .Field("groundDistance", &Movement::groundDistance)
      .Field("groundMask", &Movement::groundMask);
}
