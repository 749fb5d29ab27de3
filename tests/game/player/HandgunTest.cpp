// The handgun in hand on the shipped farm: every press fires, the ray passes walls and stops only at
// the pig man, and each shot kicks the gun.
#include <gtest/gtest.h>

#include <string>

#include "support/TestWorld.h"
#include "game/creatures/PigManAI.h"
#include "game/player/GLOCK.h"
#include "game/player/ItemManager.h"
#include "game/player/WeaponRecoil.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/input/InputDevices.h"

namespace {

class Handgun : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.Run(4.0f);  // past the morning's transition screen
    ItemManager::instance->PickUpItem(3);
    world.Run(0.1f);
    glock = world.Find("Handgun") ? FindGlock() : nullptr;
    ASSERT_NE(glock, nullptr);
    world.Take("sound");
  }
  GLOCK* FindGlock() {
    for (host::SceneObject* object : world.Objects())
      if (auto* component = object->GetComponent<GLOCK>()) return component;
    return nullptr;
  }
  size_t SoundsOf(const std::string& clip) {
    size_t count = 0;
    for (const auto& sound : world.Take("sound")) count += sound["clip"] == clip;
    return count;
  }

  testing_support::TestWorld world;
  GLOCK* glock = nullptr;
};

TEST_F(Handgun, EveryPressOfTheFireButtonShoots) {
  host::InputDevices& devices = world.input.Devices();
  for (int press = 0; press < 10; ++press) {
    devices.SetMouseButton(host::MouseButton::Left, true);
    world.Run(1.0f / 60.0f);
    devices.SetMouseButton(host::MouseButton::Left, false);
    world.Run(1.0f / 60.0f);
  }
  EXPECT_EQ(SoundsOf("shot"), 10u);
}

TEST_F(Handgun, AKickIsTwiceThePitchAndAMoveBackWithoutSidewaysKicks) {
  WeaponRecoil& recoil = *glock->recoil;
  recoil.recoilX = 2.0f;
  recoil.recoilY = recoil.RecoilZ = 0.0f;
  recoil.ResetRecoil();
  glock->Shoot();
  EXPECT_FLOAT_EQ(recoil.targetRotation.x, 4.0f);
  EXPECT_FLOAT_EQ(recoil.targetRotation.y, 0.0f);
  EXPECT_FLOAT_EQ(recoil.targetRotation.z, 0.0f);
  EXPECT_FLOAT_EQ(recoil.targetKickback.z, -recoil.kickbackZ);
  world.Run(0.05f);
  EXPECT_GT(recoil.currentRotation.x, 0.0f);
  EXPECT_LT(recoil.currentKickback.z, 0.0f);
  EXPECT_FLOAT_EQ(recoil.currentKickback.x, 0.0f);
  world.Run(3.0f);  // back to rest
  EXPECT_NEAR(recoil.currentRotation.x, 0.0f, 1e-2f);
  EXPECT_NEAR(recoil.currentKickback.z, 0.0f, 1e-3f);
}

TEST_F(Handgun, AShotThroughTheFarmhouseWallStillReachesThePigMan) {
  // The player stands in the farmhouse; the pig man is put on the line of sight, beyond the wall.
  PigManAI& pigMan = *world.Find("Pig Man")->GetComponent<PigManAI>();
  const glm::vec3 eye = glock->mainCam->Position(), ahead = glock->mainCam->Forward();
  pigMan.GetTransform().SetPosition(eye + ahead * 25.0f - glm::vec3(0, 1.25f, 0));
  world.Run(1.0f / 60.0f);
  glock->Shoot();
  EXPECT_TRUE(pigMan.killedPigman);
}

TEST_F(Handgun, ShowingTheHandgunAgainLoadsItAgain) {
  host::SceneObject& model = glock->GetOwner();
  model.SetActive(false);
  model.SetActive(true);
  model.SetActive(false);
  model.SetActive(true);
  EXPECT_EQ(SoundsOf("load"), 2u);
}

}  // namespace
