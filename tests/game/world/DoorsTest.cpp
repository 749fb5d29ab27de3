// Doors, the chest and the fireplace on a small farm of their own, used through their Interactables
// the way the player's interaction uses them, with the real HUD, objectives, items and sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "support/TestScenes.h"
#include "game/creatures/PigGore.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "game/player/LanternPickup.h"
#include "game/presentation/HUDController.h"
#include "game/world/Door.h"
#include "game/world/Fireplace.h"
#include "game/world/HouseChest.h"
#include "host/MathUtil.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/audio/AudioSource.h"
#include "host/physics/Collider.h"

namespace {

using testing_support::TestScenes;
using testing_support::TestWorld;

// A hinge stops turning once it is within the rotation-equality band of its target (about 0.16 degrees).
constexpr float kSettled = 0.2f;

// Fixture on the small "Doors" scene. It reads the whole event log and remembers how far each type
// has been read, rather than emptying the log.
class Doors : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Doors");
    // The first frame lets the scene's objects start; the two Takes after it skip whatever that
    // start logged.
    world.Step(1);
    Take("sound");
    Take("message");
  }

  // Captured events of `type` since the last Take of that type.
  std::vector<nlohmann::ordered_json> Take(const std::string& type) {
    std::vector<nlohmann::ordered_json> all = world.Events(type);
    // A type not seen before starts at 0 through operator[], so its first Take returns everything.
    // If 3 events were read and the log now holds 5, the next Take returns the last 2.
    const size_t from = taken[type];
    taken[type] = all.size();
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& message : Take("message")) texts.push_back(message["text"]);
    return texts;
  }
  template <class T>
  T& On(const std::string& name) {
    // The component is dereferenced unchecked, so the named object must carry a T.
    return *world.Object(name).GetComponent<T>();
  }
  void Use(const std::string& name) { On<Interactable>(name).Interact(); }
  // Local yaw in degrees of a hinge that turns about its local vertical axis only.
  float Yaw(const std::string& name) {
    // A turn by a about the y axis has w = cos(a/2) and y = sin(a/2), hence the doubled atan2. At
    // 90 degrees both are about 0.707, atan2 gives 45, and doubling restores 90. A tilt about
    // another axis would make the result meaningless.
    const glm::quat q = world.Object(name).GetTransform().localRotation;
    return glm::degrees(2.0f * std::atan2(q.y, q.w));
  }
  ObjectiveManager& Objectives() { return *ObjectiveManager::instance; }

  TestWorld world{TestScenes()};
  std::map<std::string, size_t> taken;
};

// One row of the refusal table: the state written before the use, and the text expected from it.
struct RefusalCase {
  const char* door;
  bool investigateNoise, ateBreakfast, finalDay, lantern, startOpen;
  const char* shown;  // nullptr: the use is accepted
};

TEST_F(Doors, EachRefusalShowsItsMessageWithoutASoundAndOtherwiseTheDoorTurnsOverWithItsSound) {
  // The rows pin down which condition counts for which door. The gate looks only at the noise, and
  // the house door accepts without it. Missing breakfast refuses closing as well as opening, and
  // the lantern is asked for only on the final day. The stuck door refuses with everything else in
  // order.
  const RefusalCase cases[] = {
      {"Gate", false, true, true, true, false, "Not yet."},
      {"Gate", true, false, false, false, false, nullptr},
      {"House Door", true, false, false, false, false, "I should eat breakfast first..."},
      {"House Door", true, false, false, false, true, "I should eat breakfast first..."},
      {"House Door", true, true, true, false, false, "I should bring the lantern..."},
      {"House Door", true, true, true, true, false, nullptr},
      {"House Door", false, true, false, false, true, nullptr},
      {"Stuck Door", true, true, false, true, false, "It won't budge."},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(std::string(c.door) + (c.shown ? std::string(" refusing with ") + c.shown : " accepting"));
    Objectives().investigateNoise = c.investigateNoise;
    Objectives().ateBreakfast = c.ateBreakfast;
    Objectives().finalDayObjectives = c.finalDay;
    LanternPickup::instance->pickedUpLantern = c.lantern;
    Door& door = On<Door>(c.door);
    // Written directly because the same doors recur in several rows and would otherwise keep the
    // state left by the previous use.
    door.isOpen = c.startOpen;
    Use(c.door);
    const auto sounds = Take("sound");
    if (c.shown) {
      EXPECT_EQ(Messages(), std::vector<std::string>{HUDController::Translate(c.shown, world.services.language)});
      EXPECT_TRUE(sounds.empty());
      // A refused use must leave the request as it was, also for a door that started open.
      EXPECT_EQ(door.isOpen, c.startOpen);
    } else {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(door.isOpen, !c.startOpen);
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(sounds[0]["clip"], "tone");
      // The pitch varies between uses, so only its range can be checked.
      EXPECT_GE(sounds[0]["pitch"].get<float>(), 0.8f);
      EXPECT_LE(sounds[0]["pitch"].get<float>(), 1.0f);
    }
  }
}

TEST_F(Doors, TheDoorSoundPlaysOnTheFirstSourceInTheChildrenWhenTheLeafHasNone) {
  // Without breakfast the house door would refuse and there would be no sound to look at.
  Objectives().ateBreakfast = true;
  Use("House Door");
  const auto sounds = Take("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["source"], "Leaf");
}

TEST_F(Doors, TheLeafSwingsFastAtFirstThenSettlesOnItsAngleAndTheHoverTextFollowsTheRequest) {
  Door& door = On<Door>("Shed Door");
  // The prompt number is 1 while the door is shut and 0 once opening has been requested.
  EXPECT_EQ(On<Interactable>("Shed Door").messageId, 1);
  Use("Shed Door");
  const auto sounds = Take("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 0.5f);
  world.Step(1);
  EXPECT_EQ(On<Interactable>("Shed Door").messageId, 0);
  EXPECT_EQ(door.targetAngle, 90.0f);
  // 90 * 5 / 60 is 7.5 degrees in the first frame. A constant speed reaching 90 in three seconds
  // would give only 0.5, so the tolerance of 1 still tells the two apart.
  EXPECT_NEAR(Yaw("Shed Door"), 90.0f * 5.0f / 60.0f, 1.0f);  // a twelfth of the way in one frame
  // If each frame closes a twelfth of the remaining gap, 180 frames leave far less than the
  // settling band, so three seconds are ample.
  world.Run(3.0f);
  EXPECT_NEAR(Yaw("Shed Door"), 90.0f, kSettled);

  Use("Shed Door");
  world.Run(3.0f);
  EXPECT_EQ(On<Interactable>("Shed Door").messageId, 1);
  EXPECT_NEAR(Yaw("Shed Door"), 0.0f, kSettled);
}

TEST_F(Doors, ANewDayShutsAnOpenDoorWithoutASound) {
  Use("Shed Door");
  world.Run(2.0f);
  Take("sound");
  DayManager::initialiseDay.Raise();
  // The request flips inside the event, while the hinge still needs the following seconds to swing
  // back.
  EXPECT_FALSE(On<Door>("Shed Door").isOpen);
  world.Run(3.0f);
  EXPECT_NEAR(Yaw("Shed Door"), 0.0f, kSettled);
  // Covers the whole swing as well as the event, since the last Take came just before the new day.
  EXPECT_TRUE(Take("sound").empty());
}

TEST_F(Doors, OpenDoorSetsTheRequestSilently) {
  On<Door>("Shed Door").OpenDoor(true);
  EXPECT_TRUE(On<Door>("Shed Door").isOpen);
  EXPECT_TRUE(Take("sound").empty());
}

TEST_F(Doors, ADoorThatCannotOpenNeverMovesNorChangesItsHoverNumber) {
  Door& door = On<Door>("Stuck Door");
  EXPECT_FALSE(door.isOpen);  // startOpen is ignored
  // Forced to true so that a new day or OpenDoor(false) would show up as a change if either still
  // acted on this door.
  door.isOpen = true;
  DayManager::initialiseDay.Raise();
  door.OpenDoor(false);
  world.Run(1.0f);
  EXPECT_TRUE(door.isOpen);
  EXPECT_EQ(On<Interactable>("Stuck Door").messageId, 7);
  // An exact comparison with the identity rotation is possible because the hinge must not have
  // turned at all, even with isOpen set.
  EXPECT_EQ(world.Object("Stuck Door").GetTransform().localRotation, glm::quat(1, 0, 0, 0));
}

TEST_F(Doors, TheFirstAcceptedDoorUseOnceThePileIsThereStartsTheFliesOnce) {
  Use("Shed Door");  // before the pile: nothing to start
  world.Object("Carcass Pile").SetActive(true);
  world.Step(1);
  ASSERT_TRUE(PigGore::instance);
  Take("sound");

  // The noise has not been investigated in this scene, so the gate refuses, and a refused use must
  // not wake the flies.
  Use("Gate");  // refused
  EXPECT_FALSE(PigGore::instance->canMakeNoise);
  EXPECT_TRUE(Take("sound").empty());

  Use("Shed Door");
  Use("Shed Door");
  std::vector<std::string> sources;
  for (const auto& sound : Take("sound")) sources.push_back(sound["source"]);
  // The order matters: the pile's sound comes before that of the door that set it off, and the
  // second use adds only the door's own.
  EXPECT_EQ(sources, (std::vector<std::string>{"Carcass Pile", "Shed Door", "Shed Door"}));
  EXPECT_TRUE(PigGore::instance->canMakeNoise);
}

TEST_F(Doors, TheChestStaysLockedWithoutTheKeyAndWithItTheLidTurnsOpenInOneSecond) {
  HouseChest& chest = On<HouseChest>("Chest");
  const glm::quat closed = chest.chestTop->localRotation;
  // Two attempts show that a locked chest stays usable and repeats its message.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Use("Chest");
    EXPECT_EQ(Messages(),
              std::vector<std::string>{HUDController::Translate("It's locked...", world.services.language)});
  }
  EXPECT_TRUE(On<Interactable>("Chest").canInteract);
  EXPECT_TRUE(Take("sound").empty());
  EXPECT_EQ(chest.chestTop->localRotation, closed);

  ItemManager::instance->hasChestKey = true;
  Use("Chest");
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(On<Interactable>("Chest").canInteract);
  EXPECT_FALSE(On<host::Collider>("Chest").Enabled());
  // The chest keeps a handle to the collider it has just switched off, while a separate object
  // supplies the colliders of the open shape.
  EXPECT_EQ(chest.oldCollider.Get(), &On<host::Collider>("Chest"));
  EXPECT_TRUE(world.Object("Open Colliders").ActiveSelf());
  const auto sounds = Take("sound");
  ASSERT_EQ(sounds.size(), 1u);
  // The opening sound is played from the player's source, not from the chest.
  EXPECT_EQ(sounds[0]["source"], "Player");
  EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 0.9f);

  const glm::quat open = host::EulerToQuat({0.0f, 90.0f, -90.0f});
  world.Step(50);
  // 50 frames are about 0.83 s, so the lid must still be visibly short of its end. The angle of
  // the relative rotation measures the gap.
  EXPECT_GT(glm::angle(chest.chestTop->localRotation * glm::inverse(open)), 0.05f);
  world.Step(12);
  // After 62 frames, about 1.03 s, the lid must equal the target exactly, so the turn has to
  // finish by setting the end rotation rather than by only approaching it.
  EXPECT_EQ(chest.chestTop->localRotation, open);
}

TEST_F(Doors, TheFireplaceLightsAndGoesOutWithItsCrackleAndIsOutEachNewDay) {
  Fireplace& fireplace = On<Fireplace>("Fireplace");
  host::AudioSource& crackle = On<host::AudioSource>("Flames");
  Use("Fireplace");
  EXPECT_TRUE(fireplace.lit);
  EXPECT_TRUE(world.Object("Flames").ActiveSelf());
  EXPECT_EQ(On<Interactable>("Fireplace").messageId, 1);
  const auto sounds = Take("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["source"], "Flames");
  // The crackle is the source's own looping clip rather than a one-shot, so putting the fire out
  // can stop it.
  EXPECT_FALSE(sounds[0]["oneShot"].get<bool>());
  EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 0.6f);
  EXPECT_TRUE(crackle.loop);
  EXPECT_TRUE(crackle.IsPlaying());

  Use("Fireplace");
  EXPECT_FALSE(fireplace.lit);
  EXPECT_FALSE(world.Object("Flames").ActiveSelf());
  EXPECT_EQ(On<Interactable>("Fireplace").messageId, 0);
  EXPECT_FALSE(crackle.IsPlaying());

  // Lit once more, because a fire that was already out would prove nothing about the new day.
  Use("Fireplace");
  DayManager::initialiseDay.Raise();
  EXPECT_FALSE(fireplace.lit);
  EXPECT_FALSE(world.Object("Flames").ActiveSelf());
  EXPECT_EQ(On<Interactable>("Fireplace").messageId, 0);
}

TEST_F(Doors, TheFireplaceIsLeftAsItIsOnTheFinalDay) {
  // Lit before the final day starts, so a use that still toggled would put the flames out and be
  // noticed.
  Use("Fireplace");
  Objectives().finalDayObjectives = true;
  Use("Fireplace");
  EXPECT_EQ(Messages(),
            std::vector<std::string>{HUDController::Translate("Now's not the time...", world.services.language)});
  EXPECT_TRUE(On<Fireplace>("Fireplace").lit);
  EXPECT_TRUE(world.Object("Flames").ActiveSelf());
  EXPECT_EQ(On<Interactable>("Fireplace").messageId, 1);
}

}  // namespace
