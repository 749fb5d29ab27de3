#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "game/creatures/PigManAI.h"
#include "game/flow/ObjectiveManager.h"
#include "game/presentation/AmbienceManager.h"
#include "game/presentation/HuntTension.h"
#include "game/presentation/TimeManager.h"
#include "game/world/Door.h"
#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioReverbZone.h"
#include "host/audio/AudioSource.h"
#include "host/audio/ReverbPreset.h"
#include "host/audio/SignalMeasures.h"
#include "host/physics/CharacterController.h"
#include "support/TestWorld.h"

namespace {

constexpr int kRate = host::AudioService::kLoopbackFrequency;

// The shipped farm as a player hears it: the game's services with a loopback device.
class FarmSound : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.LoadSceneNow("Game");
    Run(5.0);  // the opening transition is over; day 1 in the farmhouse
    player = engine.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
  }
  void Run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      engine.Step(1.0f / 60);
      services.audio.RenderLoopback(kRate / 60);
    }
  }
  host::SceneObject& Find(const std::string& name) {
    for (host::SceneObject* object : engine.Objects())
      if (object->name == name) return *object;
    throw std::runtime_error("no object " + name);
  }
  // Every source of the farm falls silent but `keep`: the measurements hear one thing.
  void SilenceAllBut(const host::AudioSource* keep) {
    for (host::SceneObject* object : engine.Objects())
      for (host::AudioSource* source : object->GetComponents<host::AudioSource>()) source->mute = source != keep;
  }
  void PlacePlayer(const glm::vec3& at) {
    auto* controller = player->GetComponent<host::CharacterController>();
    controller->SetEnabled(false);
    player->GetTransform().SetPosition(at);
    controller->SetEnabled(true);
  }
  // The decay of a knock played on the player's own (2D) step source where the player stands.
  double KnockDecay() {
    host::AudioSource& steps = *player->GetComponents<host::AudioSource>().at(1);
    SilenceAllBut(&steps);
    Run(3.0);  // earlier sounds and any crossfade are over
    steps.PlayOneShot(knock.get());
    engine.Step(1.0f / 60);
    const auto recording = audio_test::Mono(services.audio.RenderLoopback(2 * kRate));
    return audio_test::DecayTime(recording, audio_test::Onset(recording) + kRate / 100, kRate);
  }

  static std::unique_ptr<host::AudioClip> Knock() {
    std::vector<std::int16_t> samples(kRate / 5, 0);
    for (int i = 0; i < 22; ++i)
      samples[static_cast<std::size_t>(kRate / 10 + i)] =
          static_cast<std::int16_t>(24000 * (0.5 - 0.5 * std::cos(2 * M_PI * (i + 0.5) / 22)));
    return host::AudioClip::FromSamples("knock", 1, kRate, std::move(samples));
  }

  testing_support::TestWorld world{{.audio = host::AudioOutput::Loopback}};
  host::Engine& engine = world.engine;
  app::GameServices& services = world.services;
  host::SceneObject* player = nullptr;
  std::unique_ptr<host::AudioClip> knock = Knock();
};

TEST_F(FarmSound, WalkingFromTheYardIntoTheFarmhouseChangesTheRoom) {
  ASSERT_TRUE(services.audio.EffectsActive());
  host::AudioSource& steps = *player->GetComponents<host::AudioSource>().at(1);
  PlacePlayer({0.0f, 0.1f, 0.0f});
  Run(0.5);
  EXPECT_EQ(services.audio.SourcePreset(steps)->name, "YardDay");
  const double yard = KnockDecay();

  PlacePlayer({3.2f, 0.1f, -16.4f});  // by the bed
  Run(0.5);
  EXPECT_EQ(services.audio.SourcePreset(steps)->name, "FarmhouseRoom");
  const double room = KnockDecay();
  EXPECT_GT(room, 1.5 * yard);
  EXPECT_GE(room, host::ReverbPreset::Find("FarmhouseRoom")->MinMeasuredDecay());

  PlacePlayer({-19.0f, 0.1f, 17.0f});
  Run(0.5);
  EXPECT_EQ(services.audio.SourcePreset(steps)->name, "FarmhandHouse");
  PlacePlayer({16.0f, 0.1f, 15.0f});
  Run(0.5);
  EXPECT_EQ(services.audio.SourcePreset(steps)->name, "Graveyard");
}

TEST_F(FarmSound, TheYardTakesItsNightTailWhenNightFalls) {
  host::SceneObject& yard = Find("Yard Zone");
  EXPECT_EQ(yard.GetComponent<host::AudioReverbZone>()->preset, "YardDay");
  TimeManager::instance->TransitionToNight();
  Run(0.1);
  EXPECT_EQ(yard.GetComponent<host::AudioReverbZone>()->preset, "YardNight");
  PlacePlayer({0.0f, 0.1f, 0.0f});
  Run(0.5);
  const double night = KnockDecay();
  EXPECT_GE(night, host::ReverbPreset::Find("YardNight")->MinMeasuredDecay());
}

// The pig man's steps heard from the bedroom: through the back wall they are muffled; from the
// same distance through the open front door they are clear.
TEST_F(FarmSound, ThePigManBehindAWallSoundsBehindAWall) {
  host::SceneObject& pigMan = Find("Pig Man");
  auto* ai = pigMan.GetComponent<PigManAI>();
  ASSERT_NE(ai, nullptr);
  host::AudioSource& footsteps = *ai->footstepsSource;
  SilenceAllBut(&footsteps);
  footsteps.PlayLooped(ai->footstepsClip, 1.0f);
  const auto listen = [&](const glm::vec3& playerAt, const glm::vec3& pigManAt) {
    PlacePlayer(playerAt);
    pigMan.GetTransform().SetPosition(pigManAt);
    Run(1.5);
    const auto sound = audio_test::Mono(services.audio.RenderLoopback(3 * kRate));  // a whole loop of steps
    return std::tuple{audio_test::Rms(sound), audio_test::SpectralCentroid(sound, kRate),
                      services.audio.SourceOcclusion(footsteps)};
  };
  // The farmhouse spans z -18.9..-9.1; its door is in the front wall at x -0.6..0.6.
  const auto [wallLevel, wallCentroid, wallOcclusion] = listen({0.0f, 0.1f, -17.0f}, {0.0f, 0.0f, -24.0f});
  Find("Farmhouse Door").GetComponent<Door>()->OpenDoor(true);
  Run(2.0);
  const auto [doorLevel, doorCentroid, doorOcclusion] = listen({0.0f, 0.1f, -11.0f}, {0.0f, 0.0f, -4.0f});
  EXPECT_GT(wallOcclusion, 0.9f);
  EXPECT_LT(doorOcclusion, 0.1f);
  EXPECT_LT(wallLevel, 0.7 * doorLevel);
  EXPECT_LT(wallCentroid, 0.8 * doorCentroid);
}

// While the pig man hunts, the drone and the heartbeat follow how near it is, through the tension
// group (which feeds the music group), and fade away once it is shot.
TEST_F(FarmSound, TheHuntsDroneAndHeartbeatFollowThePigMansDistance) {
  auto* tension = Find("Hunt Tension").GetComponent<HuntTension>();
  ASSERT_NE(tension, nullptr);
  host::SceneObject& pigMan = Find("Pig Man");
  auto* ai = pigMan.GetComponent<PigManAI>();
  Run(1.0);
  EXPECT_FALSE(tension->droneSource->IsPlaying()) << "quiet before the hunt";

  ObjectiveManager::instance->farmGateOpened = true;
  ai->AwakenPigman2();
  PlacePlayer({0.0f, 0.1f, 20.0f});  // 50 m from the pig man on the road
  Run(2.0);
  EXPECT_TRUE(tension->IsHunting());
  EXPECT_TRUE(tension->droneSource->IsPlaying());
  EXPECT_NEAR(tension->droneLevel, 0.4f, 0.05f);
  EXPECT_LT(tension->heartbeatLevel, 0.05f);
  const float farPitch = tension->heartbeatSource->pitch;

  PlacePlayer(pigMan.GetTransform().Position() + glm::vec3(0.0f, 0.1f, -4.0f));
  Run(1.6);
  EXPECT_GT(tension->closeness, 0.85f);
  EXPECT_GT(tension->heartbeatLevel, 0.85f);
  EXPECT_TRUE(tension->heartbeatSource->IsPlaying());
  EXPECT_GT(tension->heartbeatSource->pitch, farPitch + 0.5f);

  host::AudioMixer& music = engine.Assets().Get<host::AudioMixer>("audio/mixers/Music");
  EXPECT_GT(services.audio.SourceGain(*tension->droneSource), 0.0f);
  music.SetFloat("Volume", -80.0f);
  EXPECT_EQ(services.audio.SourceGain(*tension->droneSource), 0.0f) << "the music level applies";
  music.ClearFloat("Volume");

  ai->GetShot();
  Run(2.0);
  EXPECT_FALSE(tension->droneSource->IsPlaying());
  EXPECT_FALSE(tension->heartbeatSource->IsPlaying());
}

// The scare's sting goes through the stingers group, which feeds the effects group.
TEST_F(FarmSound, StingersHaveAGroupOfTheirOwnUnderTheEffects) {
  host::AudioSource& sting = *Find("Pig Man Note Scare").GetComponent<host::AudioSource>();
  ASSERT_NE(sting.output.Get(), nullptr);
  EXPECT_EQ(sting.output->name, "Stingers");
  host::AudioMixer& effects = engine.Assets().Get<host::AudioMixer>("audio/mixers/Effects");
  const float before = services.audio.SourceGain(sting);
  effects.SetFloat("Volume", -6.0206f);
  EXPECT_NEAR(services.audio.SourceGain(sting), before / 2, before * 0.01f);
  effects.ClearFloat("Volume");
}

}  // namespace
