/*
 * Checks which trigger messages are sent, to whom and in what order. A Scene holds a trigger
 * volume and a body, each with a recorder; a test changes something, steps one frame and compares
 * the journal with the expected lines. Overlaps are judged at the step, so changes undone before
 * it leave no trace. An overlap counts when at least one side is a body and at least one is a
 * trigger, and the separate tests at the end vary what serves as the body.
 */
#include <gtest/gtest.h>

#include <functional>

#include "host/physics/CapsuleCollider.h"
#include "host/physics/CharacterController.h"
#include "host/physics/PhysicsTestWorld.h"
#include "host/physics/SphereCollider.h"

namespace {

using physics_testing::TestWorld;
using physics_testing::TriggerRecorder;
using Lines = std::vector<std::string>;

// A trigger volume "Gate" (a 2 m box at the origin) and a body "Body" (a small sphere marked as a
// body) waiting outside, both with a recorder; the body walks by setting its position.
struct Scene {
  TestWorld world;
  // Both pointers refer to components that belong to the world's objects. Gate() and Body() go
  // through them, so neither may be called once its collider has been destroyed; the cases that
  // destroy something do nothing in their later moments.
  host::BoxCollider* gate = nullptr;
  host::SphereCollider* body = nullptr;

  Scene() {
    host::SceneObject& gateObject = world.Object("Gate", {0, 0, 0}, true);
    gate = &gateObject.AddComponent<host::BoxCollider>();
    // With size 2 the gate covers -1 to 1 on each axis. The body's radius is 0.25, so at x 0.5 it
    // covers 0.25 to 0.75 and is wholly inside, and at x 5 it is well outside.
    gate->size = glm::vec3(2.0f);
    gate->SetTrigger(true);
    gateObject.AddComponent<TriggerRecorder>();
    gateObject.SetActive(true);
    host::SceneObject& bodyObject = world.Object("Body", {5, 0, 0});
    body = &bodyObject.AddComponent<host::SphereCollider>();
    body->radius = 0.25f;
    body->SetBody(true);
    bodyObject.AddComponent<TriggerRecorder>();
    bodyObject.SetActive(true);
  }
  host::SceneObject& Gate() { return gate->GetOwner(); }
  host::SceneObject& Body() { return body->GetOwner(); }
  // Only the transform is set; the overlap changes at the next step, when the collider follows its
  // object.
  void WalkIn() { Body().GetTransform().localPosition = glm::vec3(0.5f, 0, 0); }
  void WalkOut() { Body().GetTransform().localPosition = glm::vec3(5, 0, 0); }
};

struct Moment {
  std::function<void(Scene&)> action;  // then one frame
  Lines expected;                      // trigger messages of that frame
};

struct Case {
  const char* name;
  std::vector<Moment> moments;
};

// The order of the two lines matters. In the expectations of this file the object created first
// gets its message first: Gate before Body, but Body before the later Pen and Post.
const Lines kEnter = {"Gate:enter:Body", "Body:enter:Gate"};
const Lines kExit = {"Gate:exit:Body", "Body:exit:Gate"};

class PhysicsTriggers : public ::testing::TestWithParam<Case> {};

TEST_P(PhysicsTriggers, MessagesFrameByFrame) {
  Scene scene;
  // One frame with the body outside must send nothing. It also puts both colliders through a step
  // before the first moment changes anything.
  scene.world.Step();
  ASSERT_EQ(scene.world.Take(), Lines{});
  int frame = 0;
  for (const Moment& moment : GetParam().moments) {
    moment.action(scene);
    scene.world.Step();
    // Take empties the journal, so each moment is compared with its own frame's messages only, and
    // the moment's number in the failure text tells which step of the sequence went wrong.
    EXPECT_EQ(scene.world.Take(), moment.expected) << "moment " << frame;
    ++frame;
  }
}

auto Nothing = [](Scene&) {};

// Who gets the exit depends on what goes away. If the whole object is deactivated or destroyed,
// only the other side is told, as in "Body:exit:Gate" alone. If just the collider is disabled or
// destroyed, the object and its recorder remain and both sides are told. Becoming solid, or no
// longer being a body, ends the overlap in the same way as leaving the volume.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PhysicsTriggers,
    ::testing::Values(Case{"WalkInStayWalkOut",
                           {{[](Scene& s) { s.WalkIn(); }, kEnter},
                            {Nothing, {}},
                            {[](Scene& s) { s.WalkOut(); }, kExit},
                            {Nothing, {}}}},
                      Case{"DeactivatingTheTriggerObjectInsideSendsTheBodyAnExit",
                           {{[](Scene& s) { s.WalkIn(); }, kEnter},
                            {[](Scene& s) { s.Gate().SetActive(false); }, {"Body:exit:Gate"}},
                            {Nothing, {}},
                            {[](Scene& s) { s.Gate().SetActive(true); }, kEnter}}},
                      Case{"DisablingTheTriggerColliderInsideEndsTheOverlapForBoth",
                           {{[](Scene& s) { s.WalkIn(); }, kEnter},
                            {[](Scene& s) { s.gate->SetEnabled(false); }, kExit},
                            {[](Scene& s) { s.gate->SetEnabled(true); }, kEnter}}},
                      Case{"OffAndOnAgainBetweenStepsSendsNothing",
                           {{[](Scene& s) { s.WalkIn(); }, kEnter},
                            {[](Scene& s) {
                               // Collider and object are each switched off and on before the step.
                               // The pair overlaps before and after, so the step must find no
                               // change, and the later walk out must still send its exit.
                               s.gate->SetEnabled(false);
                               s.gate->SetEnabled(true);
                               s.Body().SetActive(false);
                               s.Body().SetActive(true);
                             },
                             {}},
                            {[](Scene& s) { s.WalkOut(); }, kExit}}},
                      Case{"ATriggerSwitchedOnAroundABodySendsAnEnter",
                           {{[](Scene& s) { s.gate->SetEnabled(false); }, {}},
                            {[](Scene& s) { s.WalkIn(); }, {}},
                            {[](Scene& s) { s.gate->SetEnabled(true); }, kEnter}}},
                      Case{"MadeSolidInsideEndsTheOverlapAndTriggerAgainStartsIt",
                           {{[](Scene& s) { s.WalkIn(); }, kEnter},
                            {[](Scene& s) { s.gate->SetTrigger(false); }, kExit},
                            {[](Scene& s) { s.gate->SetTrigger(true); }, kEnter}}},
                      Case{"NoLongerABodyEndsTheOverlap",
                           {{[](Scene& s) { s.WalkIn(); }, kEnter}, {[](Scene& s) { s.body->SetBody(false); }, kExit}}},
                      Case{"DestroyingTheTriggerInsideSendsTheBodyAnExit",
                           {{[](Scene& s) { s.WalkIn(); }, kEnter},
                            {[](Scene& s) { s.world.engine.Destroy(s.Gate()); }, {"Body:exit:Gate"}},
                            {Nothing, {}}}},
                      Case{"DestroyingTheBodyDuringTheFrameSendsTheExitAsItIsRemoved",
                           {{[](Scene& s) { s.WalkIn(); }, kEnter},
                            {[](Scene& s) { s.Gate().GetComponent<TriggerRecorder>()->destroyOnUpdate = &s.Body(); },
                             {"Gate:exit:Body"}},
                            {Nothing, {}}}},
                      Case{"DestroyingTheTriggerColliderAloneTellsBothObjects",
                           {{[](Scene& s) { s.WalkIn(); }, kEnter},
                            {[](Scene& s) { s.world.engine.Destroy(*s.gate); }, kExit},
                            {Nothing, {}}}},
                      Case{"ExitsComeBeforeEntersWhenABodyCrossesBetweenVolumes",
                           {{[](Scene& s) { s.WalkIn(); }, kEnter},
                            {[](Scene& s) {
                               // The second volume is made and entered in the same frame in which
                               // the body leaves the first. Both exits must come before either
                               // enter, so a listener never sees the body in two volumes at once.
                               host::SceneObject& other = s.world.Object("Pen", {10, 0, 0}, true);
                               other.AddComponent<host::BoxCollider>().SetTrigger(true);
                               other.AddComponent<TriggerRecorder>();
                               other.SetActive(true);
                               s.Body().GetTransform().localPosition = glm::vec3(10, 0, 0);
                             },
                             {"Gate:exit:Body", "Body:exit:Gate", "Body:enter:Pen", "Pen:enter:Body"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsTriggerBodies, ACharacterControllerIsABody) {
  Scene scene;
  // Takes the sphere out of play, so that the messages can come only from the character
  // controller.
  scene.body->SetBody(false);
  host::SceneObject& player = scene.world.Object("Player", {0, 1, -4});
  player.AddComponent<host::CharacterController>();
  player.AddComponent<TriggerRecorder>();
  player.SetActive(true);
  scene.world.Step();
  // Twelve moves of 0.25 add up to 3, which brings the player from z -4 to -1, the gate's near
  // face, where the controller's own width reaches into the volume. The earlier step's lines have
  // not been taken, so the comparison also shows that nothing was sent while the player was still
  // outside.
  for (int i = 0; i < 12; ++i) player.GetComponent<host::CharacterController>()->Move({0, 0, 0.25f});
  scene.world.Step();
  EXPECT_EQ(scene.world.Take(), (Lines{"Gate:enter:Player", "Player:enter:Gate"}));
}

TEST(PhysicsTriggerBodies, AnAddedBodyIsKnownByItsOwnersCollider) {
  Scene scene;
  scene.body->SetBody(false);
  host::SceneObject& pig = scene.world.Object("Pig", {0, 0, 6});
  pig.AddComponent<host::CapsuleCollider>();  // what rays hit; not a body itself
  pig.AddComponent<TriggerRecorder>();
  pig.SetActive(true);
  // The returned number is the handle for moving and removing this body.
  const int body = scene.world.physics.AddBody(pig, 0.3f, 1.0f, 0);
  scene.world.Step();
  // Only the added body is moved; this test leaves Pig's transform at z 6, outside the gate. The
  // overlap must therefore come from the body's position, while the messages go to Pig and name
  // Pig.
  scene.world.physics.MoveBody(body, {0, -0.5f, 0});
  scene.world.Step();
  EXPECT_EQ(scene.world.Take(), (Lines{"Gate:enter:Pig", "Pig:enter:Gate"}));
  // Removing the body ends the overlap although Pig and its capsule remain, so both sides get
  // their exit at the next step.
  scene.world.physics.RemoveBody(body);
  scene.world.Step();
  EXPECT_EQ(scene.world.Take(), (Lines{"Gate:exit:Pig", "Pig:exit:Gate"}));
}

TEST(PhysicsTriggerBodies, TriggersAloneAndSolidsAloneNeverMeet) {
  Scene scene;
  scene.body->SetBody(false);
  scene.body->SetTrigger(true);
  scene.WalkIn();
  scene.world.Step();
  scene.body->SetTrigger(false);
  scene.world.Step();
  // Covers both steps above: first two triggers without a body, then a trigger and a solid without
  // a body. Neither pair may send anything.
  EXPECT_EQ(scene.world.Take(), Lines{});
  scene.body->SetTrigger(true);
  scene.body->SetBody(true);  // a trigger body meets the trigger, and solid colliders
  // The post covers x 0.4 to 0.6 and z 0.1 to 0.3, so it overlaps the body at x 0.5. It also
  // stands inside the gate, but neither of those two is a body, so no message between Gate and
  // Post is expected.
  host::BoxCollider& post = scene.world.Box("Post", {0.5f, 0, 0.2f}, {0.2f, 2, 0.2f});
  post.GetOwner().AddComponent<TriggerRecorder>();
  scene.world.Step();
  EXPECT_EQ(scene.world.Take(), (Lines{"Gate:enter:Body", "Body:enter:Gate", "Body:enter:Post", "Post:enter:Body"}));
}

}  // namespace
