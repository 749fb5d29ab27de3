// The run's options and state belong to one world: what a world changes reaches neither a world
// beside it nor the next one, which starts from the defaults as a fresh run of the game does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/flow/GameSettings.h"
#include "game/flow/GameState.h"
#include "game/flow/RunOptions.h"
#include "game/presentation/OptionsApplier.h"
#include "host/SceneObject.h"
#include "input/BindingOverrides.h"
#include "input/ControlBindings.h"
#include "input/ModalScreen.h"
#include "input/PlayerInput.h"
#include "support/TestWorld.h"
#include "translation/GameLanguage.h"

namespace {

using testing_support::TestWorld;

// The interact key of an action asset that follows `world`'s binding overrides.
std::string InteractKey(TestWorld& world) {
  // Builds a new input on each call, so the answer follows the overrides as they are now. The
  // asset is borrowed from this local, which has to live until the text is read.
  const PlayerInput input(nullptr, world.engine.FindService<BindingOverrides>());
  return ControlBindings(input.asset.get(), nullptr).Text(host::ActiveInput::KeyboardMouse, {"Player/Interact"}, {});
}

// Covers each setting and piece of state that the test below changes in its first world, so a leak
// of one of them shows here. A change added there needs its check here too.
void ExpectDefaults(TestWorld& world) {
  EXPECT_EQ(GameLanguage::Of(world.engine).Current(), GameLanguage::Id::Chinese);
  EXPECT_TRUE(BindingOverrides::Of(world.engine).Current().empty());
  EXPECT_EQ(InteractKey(world), "E");
  const RunOptions& options = RunOptions::Of(world.engine);
  EXPECT_FALSE(options.captions);
  EXPECT_FALSE(options.largeText);
  EXPECT_FALSE(options.reducedMotion);
  const GameState& state = GameState::Of(world.engine);
  EXPECT_FALSE(state.finishedGame);
  EXPECT_FALSE(state.pendingRestore.has_value());
  EXPECT_FALSE(ModalScreen::WorldInputBlocked(world.engine));
}

TEST(GameServices, AWorldsOptionsAndRunStateReachNoOtherWorldAndANewOneStartsFromTheDefaults) {
  using G = GameSettings;
  // Held by pointer so that it can be destroyed before the next world is made.
  auto first = std::make_unique<TestWorld>();
  for (const char* key : {G::Captions, G::LargeText, G::ReducedMotion}) first->settings.SetInt(key, 1);
  first->settings.SetString(G::Language, "en");
  // Storing a setting doesn't change the running world by itself; Apply carries each key over into
  // its options and language.
  for (const char* key : {G::Captions, G::LargeText, G::ReducedMotion, G::Language})
    OptionsApplier::Apply(first->engine, key);
  first->services.bindings.Set({{"Player/Interact", 0, "<Keyboard>/f"}});
  first->services.state.finishedGame = true;
  first->services.state.pendingRestore = nlohmann::json{{"day", 3}};
  first->engine.CreateObject("Pause Menu").AddComponent<ModalScreen>();
  first->Step(1);

  {
    // Built while the first world is alive and changed, so state shared between worlds would show
    // up.
    TestWorld beside;
    ExpectDefaults(beside);
  }
  // The first world is checked again after the other has come and gone: neither making nor
  // destroying a world may reset its neighbour.
  EXPECT_TRUE(GameLanguage::Of(first->engine).English());
  EXPECT_EQ(InteractKey(*first), "F");
  const RunOptions& options = RunOptions::Of(first->engine);
  EXPECT_TRUE(options.captions && options.largeText && options.reducedMotion);
  EXPECT_TRUE(GameState::Of(first->engine).finishedGame);
  EXPECT_TRUE(ModalScreen::WorldInputBlocked(first->engine));

  // Ends the first world before the next one starts, which is the case of one run following
  // another in the same process.
  first.reset();
  TestWorld next;
  ExpectDefaults(next);
}

}  // namespace
