// Captions name the sounds that carry meaning, with where they come from, while the setting is on.
#include <gtest/gtest.h>

#include <string>

#include "support/TestWorld.h"
#include "translation/GameLanguage.h"
#include "game/presentation/Captions.h"
#include "host/AssetStore.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"

namespace {

using testing_support::TestWorld;

// Offsets are taken from the listener, and the larger of the forward and right parts picks the
// marker. For (3, 0, 3.5) the 3.5 ahead beats the 3 to the right and gives "^", while (5, 0, 1)
// gives ">".
TEST(CaptionsTest, TheMarkerSaysOnWhichSideASoundIs) {
  const glm::vec3 forward(0, 0, 1), right(1, 0, 0);
  const std::pair<glm::vec3, std::string> table[] = {
      {{0, 0, 5}, "^"},   {{0, 0, -5}, "v"},   {{5, 0, 1}, ">"},
      {{-5, 0, -1}, "<"}, {{3, 0, 3.5f}, "^"}, {{0.2f, 4, 0.2f}, ""},  // overhead, at the listener: no side
  };
  for (const auto& [offset, marker] : table)
    EXPECT_EQ(Captions::Marker(offset, forward, right), marker) << offset.x << " " << offset.z;
}

TEST(CaptionsTest, ASqueakOnTheRightIsCaptionedInTheLanguageOnlyWhileCaptionsAreOn) {
  // Each language gets a world of its own, so the option starts from its default and no caption
  // carries over from the previous pass.
  for (const auto language : {GameLanguage::Id::Chinese, GameLanguage::Id::English}) {
    TestWorld world;
    world.services.language.Set(language);
    world.Load("Game");
    world.Run(0.5f);
    host::SceneObject* camera = world.engine.FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    host::SceneObject& pig = world.engine.CreateObject("Squealing Pig");
    // Placing the pig along the camera's own right vector makes ">" the expected marker whichever
    // way the camera faces.
    pig.GetTransform().SetPosition(camera->GetTransform().Position() + camera->GetTransform().Right() * 6.0f);
    auto& source = pig.AddComponent<host::AudioSource>();
    source.spatialBlend = 1.0f;
    host::Ref<host::AudioClip> squeal = &world.engine.Assets().Get<host::AudioClip>("audio/pigs/squeal_loop");
    ASSERT_FALSE(world.services.options.captions);  // the setting's default
    source.PlayOneShot(squeal);
    world.Run(0.1f);
    EXPECT_TRUE(world.Take("caption").empty());
    // Switched on while the scene runs, so it has to take effect without a reload. The squeal
    // played earlier must not be captioned late either.
    world.services.options.captions = true;
    // A sound of another game beside this one is not this game's to caption.
    TestWorld beside;
    auto& besideSource = beside.engine.CreateObject("Pig Beside").AddComponent<host::AudioSource>();
    besideSource.PlayOneShot(&beside.engine.Assets().Get<host::AudioClip>("audio/pigs/squeal_loop"));
    world.Run(0.1f);
    EXPECT_TRUE(world.Take("caption").empty());
    source.PlayOneShot(squeal);
    world.Run(0.1f);
    const auto captions = world.Take("caption");
    // Both earlier reads were empty, so the one entry comes from the last squeal.
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0]["text"], language == GameLanguage::Id::English ? "Pigs squealing >" : "猪在尖叫 >");
  }
}

}  // namespace
