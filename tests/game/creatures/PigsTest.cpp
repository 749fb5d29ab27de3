// The pen's pigs on a small fixture farm with the real navigation mesh, HUD and objectives: wandering,
// pauses, stuck paths, the chosen pig, the slaughter, the pen's noises and the carcass pile.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "support/TestScenes.h"
#include "game/creatures/PigAI.h"
#include "game/creatures/PigGore.h"
#include "game/creatures/PigSounds.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/presentation/AmbienceManager.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/animation/Animator.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/platform/Logger.h"

namespace {

// Length of one step, used to turn frame counts into seconds and as the tolerance when a pause is
// measured.
constexpr float kFrame = 1.0f / 60.0f;

// Base of the suites below. The parameterised ones add a case type through WithParamInterface, and
// Pile adds an active carcass pile. Every test gets a newly loaded pen.
class Pigs : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load(std::string(PIGFARM_SOURCE_CONTENT_DIR) + "/../tests/game/creatures/data/Pen.json");
    // A fatal failure in SetUp makes the test framework skip the test body, so a pen without a
    // mesh shows up here and not as pigs that never walk.
    ASSERT_TRUE(world.services.navigation.HasMesh());
  }
  // Hooks that throw are only logged: an error line other than the HUD's progress note fails the test.
  void TearDown() override {
    // ADD_FAILURE does not stop the loop, so each unexpected error line is reported, even when the
    // test body has already failed.
    for (const host::LogLine& line : world.log.Captured())
      if (line.level == host::LogLevel::Error && line.text != "初始化操作界面")
        ADD_FAILURE() << "error logged: " << line.text;
  }

  // Numbers follow the object names and start at 1. The lookup throws std::out_of_range once a pig
  // has been removed, which the slaughter test relies on.
  PigAI& Pig(int number) { return *world.Object("Pig " + std::to_string(number)).GetComponent<PigAI>(); }
  // Searches below the pig as well, since the interactable may sit on a child object.
  Interactable& Use(int number) {
    return *world.Object("Pig " + std::to_string(number)).GetComponentInChildren<Interactable>();
  }
  // Sends the pig towards a fixed point 5 units north of where it stands.
  void WalkNorth(PigAI& pig) {
    // North is towards negative z. With `walkPointSet` already true the pig takes this point as
    // its goal instead of searching for a random one, which makes its path predictable.
    pig.walkPoint = pig.GetTransform().Position() + glm::vec3(0, 0, -5);
    pig.walkPointSet = true;
  }
  // Seconds of frames until `done` holds (at most `limit`); -1 when it never does.
  template <class Done>
  float SecondsUntil(Done done, float limit) {
    // The condition is tested after each step, so the result is at least one frame long even if it
    // held beforehand. A condition first met on the 60th frame gives 1.0; a limit of 5 s allows
    // about 300 frames.
    for (int frame = 1; frame <= static_cast<int>(limit / kFrame); ++frame) {
      world.Step(1);
      if (done()) return frame * kFrame;
    }
    return -1.0f;
  }
  // Reading events here leaves them in the capture, so counts grow over the whole test. Compare
  // with an earlier count when something may already have been recorded.
  size_t Count(const std::string& type) { return world.Events(type).size(); }
  // Sounds played by the object named `source`.
  std::vector<nlohmann::ordered_json> SoundsOf(const std::string& source) {
    std::vector<nlohmann::ordered_json> found;
    for (const auto& sound : world.Events("sound"))
      if (sound["source"] == source) found.push_back(sound);
    return found;
  }

  testing_support::TestWorld world{testing_support::TestScenes()};
};

// --- Wandering -----------------------------------------------------------------------------------

TEST_F(Pigs, PigWalksToAReachablePointNearItThenPausesOneToCooldownSeconds) {
  PigAI& pig = Pig(2);
  const glm::vec3 start = pig.GetTransform().Position();
  world.Step(1);
  ASSERT_TRUE(pig.walkPointSet);
  // The bound is a square around the start, checked per axis, with one unit of allowance beyond
  // the range.
  EXPECT_LE(std::abs(pig.walkPoint.x - start.x), pig.walkPointRange + 1.0f);
  EXPECT_LE(std::abs(pig.walkPoint.z - start.z), pig.walkPointRange + 1.0f);
  // Complete rules out a partial path that would end short of the point.
  EXPECT_EQ(pig.agent->CalculatePath(pig.walkPoint).status, host::NavMeshPathStatus::Complete);

  // Losing `canWander` marks the arrival. SecondsUntil gives -1 on a timeout, so the comparison
  // with 0 catches a pig that never gets there.
  ASSERT_GT(SecondsUntil([&] { return !pig.canWander; }, 10.0f), 0.0f) << "never arrived";
  EXPECT_FALSE(pig.walkPointSet);
  // Arrival clears the flag but leaves the coordinates in `walkPoint`, so the distance can still
  // be taken. Height is left out because the point and the pig's origin need not share it.
  EXPECT_LT(glm::length(glm::vec2(pig.GetTransform().Position().x - pig.walkPoint.x,
                                  pig.GetTransform().Position().z - pig.walkPoint.z)),
            0.6f);
  const float pause = SecondsUntil([&] { return pig.canWander; }, 5.0f);
  // The pause is counted in whole steps from the frame of arrival, so both bounds give way by one
  // frame: the shortest accepted value is about 0.983 s.
  EXPECT_GE(pause, 1.0f - kFrame);
  EXPECT_LE(pause, pig.wanderCooldown + kFrame);
}

// The two ways a search can fail: a position from which no point can be reached, and a limit that
// allows no attempts at all.
struct NoPointCase {
  const char* name;
  glm::vec3 position;
  int maxSearchAttempts;
};

class PigsWithoutAPoint : public Pigs, public ::testing::WithParamInterface<NoPointCase> {};

TEST_P(PigsWithoutAPoint, StandsForOneToCooldownSecondsBeforeSearchingAgain) {
  PigAI& pig = Pig(2);
  pig.GetTransform().SetPosition(GetParam().position);
  pig.maxSearchAttempts = GetParam().maxSearchAttempts;
  // One frame is enough for the search to fail and the pause to begin, so the pig is left with no
  // point, no path and no permission to wander.
  world.Step(1);
  EXPECT_FALSE(pig.walkPointSet);
  EXPECT_FALSE(pig.canWander);
  EXPECT_FALSE(pig.agent->HasPath());
  const float pause = SecondsUntil([&] { return pig.canWander; }, 5.0f);
  EXPECT_GE(pause, 1.0f - kFrame);
  EXPECT_LE(pause, pig.wanderCooldown + kFrame);
  world.Step(1);  // the next search fails the same way
  EXPECT_FALSE(pig.canWander);
}

// The lambda turns the case name into the test's suffix. Such names must be unique and made of
// letters, digits or underscores, so new cases may not contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PigsWithoutAPoint,
                         ::testing::Values(NoPointCase{"OffTheMesh", {100, 0, 100}, 10},
                                           NoPointCase{"NoAttempts", {0, 0, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pigs, PigHeldStillOnItsPathDropsItAfterForceResetCooldown) {
  PigAI& pig = Pig(2);
  // Zero speed leaves the pig with a goal and a path but no movement, which is what counts as
  // stuck.
  pig.agent->speed = 0.0f;
  WalkNorth(pig);
  const glm::vec3 walkPoint = pig.walkPoint;
  // Stops 0.2 s before the reset is due; the 0.4 s run afterwards ends 0.2 s past it. The pending
  // call is looked up by name, so the string must follow any renaming of the method.
  world.Run(pig.forceResetCooldown - 0.2f);
  EXPECT_TRUE(pig.walkPointSet);
  EXPECT_EQ(pig.walkPoint, walkPoint);
  EXPECT_TRUE(pig.IsCallPending("ResetIfStuck"));
  world.Run(0.4f);
  // Compares the coordinates and not `walkPointSet`, because a new search may already have set the
  // flag again by now.
  EXPECT_NE(pig.walkPoint, walkPoint) << "the path was not dropped for a new search";
}

TEST_F(Pigs, PigThatMovesAgainBeforeTheResetKeepsItsWalkPoint) {
  PigAI& pig = Pig(2);
  const float speed = pig.agent->speed;
  pig.agent->speed = 0.0f;
  WalkNorth(pig);
  const glm::vec3 walkPoint = pig.walkPoint;
  // The pig is freed 1 s before the reset is due. Half a second later the call must be cancelled,
  // and the further second ends 0.5 s after the time at which it would have fired.
  world.Run(pig.forceResetCooldown - 1.0f);
  ASSERT_TRUE(pig.IsCallPending("ResetIfStuck"));
  pig.agent->speed = speed;
  world.Run(0.5f);
  EXPECT_FALSE(pig.IsCallPending("ResetIfStuck"));
  world.Run(1.0f);  // past the first reset's time
  EXPECT_TRUE(pig.walkPointSet);
  EXPECT_EQ(pig.walkPoint, walkPoint);
  EXPECT_TRUE(pig.agent->HasPath());
}

// Two flags in and the expected behaviour out. The suite covers both flags together and each one
// alone.
struct ChosenCase {
  const char* name;
  bool theChosenOne;
  bool activated;
  bool facesPlayer;
};

class ChosenPigs : public Pigs, public ::testing::WithParamInterface<ChosenCase> {};

TEST_P(ChosenPigs, OnlyAChosenActivatedPigStopsToFaceThePlayer) {
  PigAI& pig = Pig(2);
  pig.theChosenOne = GetParam().theChosenOne;
  pig.activated = GetParam().activated;
  // The expected direction has equal x and z parts of about 0.707, a 45 degree turn. That holds
  // only while Pig 2 stands equally far from this spot along x and z, so moving it in the scene
  // changes the expectation.
  world.Object("Player").GetTransform().SetPosition({6, 1, 6});
  // Every case gets the same goal, so a pig that stays put does so because of its flags and not
  // for want of somewhere to go.
  WalkNorth(pig);
  const glm::vec3 start = pig.GetTransform().Position();
  world.Run(0.5f);
  const glm::vec3 forward = pig.GetTransform().Rotation() * glm::vec3(0, 0, 1);
  if (GetParam().facesPlayer) {
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-3f);
    EXPECT_FALSE(pig.agent->HasPath());  // the agent is left alone
    EXPECT_EQ(pig.GetTransform().Position(), start);
  } else {
    EXPECT_TRUE(pig.agent->HasPath());
    EXPECT_LT(pig.GetTransform().Position().z, start.z - 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChosenPigs,
                         ::testing::Values(ChosenCase{"ChosenAndActivated", true, true, true},
                                           ChosenCase{"ChosenNotActivated", true, false, false},
                                           ChosenCase{"ActivatedNotChosen", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pigs, CheckIfMovingSetsTheAnimatorsIsMoving) {
  PigAI& pig = Pig(2);
  host::Animator& animator = *world.Object("Pig 2").GetComponentInChildren<host::Animator>();
  ASSERT_EQ(pig.animator.Get(), &animator);
  WalkNorth(pig);
  world.Run(0.5f);
  // Called directly, so the animator's flag is sampled at a known moment: once while walking, and
  // once after a second at zero speed.
  pig.CheckIfMoving();
  EXPECT_TRUE(animator.GetBool("IsMoving"));
  pig.agent->speed = 0.0f;
  world.Run(1.0f);
  pig.CheckIfMoving();
  EXPECT_FALSE(animator.GetBool("IsMoving"));
}

// --- Slaughter -----------------------------------------------------------------------------------

TEST_F(Pigs, SlaughterClosesTheOtherPigsPlaysTheSoundAndRemovesThePigOncePerDay) {
  // Leaves a chore open after the slaughter. Without it the slaughter alone finishes the day's
  // work, as the next test shows.
  ObjectiveManager::instance->feedPigs = true;  // not the last chore
  world.Step(1);
  Use(1).Interact();
  world.Step(1);
  EXPECT_TRUE(ObjectiveManager::instance->slaughteredPig);
  // The pig is gone after one more step, so its name can no longer be found.
  EXPECT_THROW(world.Object("Pig 1"), std::out_of_range);
  EXPECT_FALSE(Use(2).canInteract);
  EXPECT_FALSE(Use(3).canInteract);
  const auto sounds = SoundsOf("Player");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["clip"], "slaughter");
  EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 0.9f);

  // Goes round the closed interactable and calls the method itself, which shows that the limit of
  // one pig a day does not depend on `canInteract` alone.
  Pig(2).SlaughterPig();
  world.Step(1);
  EXPECT_EQ(SoundsOf("Player").size(), 1u);
  EXPECT_NO_THROW(world.Object("Pig 2"));
}

// Finishing the day's objectives must not reopen the pigs that the slaughter has just closed; only
// the dinner at the end does that.
TEST_F(Pigs, LastChoreSlaughterStillClosesTheOthersAndDinnerOpensThemAgain) {
  world.Step(1);
  Use(1).Interact();
  world.Step(1);
  ASSERT_TRUE(ObjectiveManager::instance->DayObjectivesDone());
  EXPECT_FALSE(Use(2).canInteract);
  EXPECT_FALSE(Use(3).canInteract);

  // The pile has to be active for a frame before `PigGore::instance` can be used.
  world.Object("Carcass Pile").SetActive(true);
  world.Step(1);
  PigGore::instance->EatSomeBacon();
  EXPECT_TRUE(ObjectiveManager::instance->ateDinner);
  EXPECT_TRUE(Use(2).canInteract);
  EXPECT_TRUE(Use(3).canInteract);
}

// --- Pen noises ----------------------------------------------------------------------------------

TEST_F(Pigs, PenNoisesLoopTheirClipsOverTheirRange) {
  world.Step(1);
  const PigSounds& sounds = *world.Object("Pig Noises").GetComponent<PigSounds>();
  for (const host::AudioSource* source : {sounds.source1.Get(), sounds.source2.Get()}) {
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->maxDistance, 12.0f);
  }
  EXPECT_EQ(sounds.source1->clip->Name(), "pen_grunts");
  EXPECT_EQ(sounds.source2->clip->Name(), "pen_snuffles");
}

// An `indoorFactor` of 0 means the component keeps its own value, while `factor` is the multiplier
// expected on both volumes.
struct IndoorCase {
  const char* name;
  bool indoors;
  float indoorFactor;
  float factor;
};

class PenNoises : public Pigs, public ::testing::WithParamInterface<IndoorCase> {};

TEST_P(PenNoises, VolumesFollowTheIndoorState) {
  PigSounds& sounds = *world.Object("Pig Noises").GetComponent<PigSounds>();
  if (GetParam().indoorFactor > 0) sounds.indoorFactor = GetParam().indoorFactor;
  AmbienceManager::instance->isIndoors = GetParam().indoors;
  world.Step(2);
  // The outdoor volumes are 0.4 and 0.3. Indoors the default factor of 2 gives 0.8 and 0.6, and a
  // factor of 1.5 gives 0.6 and 0.45.
  EXPECT_FLOAT_EQ(sounds.source1->volume, 0.4f * GetParam().factor);
  EXPECT_FLOAT_EQ(sounds.source2->volume, 0.3f * GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Cases, PenNoises,
                         ::testing::Values(IndoorCase{"Outdoors", false, 0, 1},
                                           IndoorCase{"IndoorsByDefault", true, 0, 2},
                                           IndoorCase{"IndoorsSceneFactor", true, 1.5f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Carcass pile --------------------------------------------------------------------------------

class Pile : public Pigs {
 protected:
  // Overriding SetUp replaces the base version, so it is called first: the scene must be loaded
  // before the pile can be switched on.
  void SetUp() override {
    Pigs::SetUp();
    world.Object("Carcass Pile").SetActive(true);
    world.Step(1);
    pile = PigGore::instance.Get();
    ASSERT_NE(pile, nullptr);
  }
  PigGore* pile = nullptr;
};

TEST_F(Pile, EnabledPileIsTheInstanceAndASecondOneRemovesItself) {
  EXPECT_TRUE(pile->activated);
  EXPECT_EQ(&pile->GetOwner(), &world.Object("Carcass Pile"));
  // The newcomer must give way, leaving the first pile as the instance, so code holding that
  // pointer stays valid.
  world.Object("Second Pile").SetActive(true);
  world.Step(1);
  EXPECT_THROW(world.Object("Second Pile"), std::out_of_range);
  EXPECT_EQ(PigGore::instance.Get(), pile);
}

TEST_F(Pile, LookingShowsTheLookTextAndANewDayReopensIt) {
  pile->interactable->Interact();
  ASSERT_EQ(Count("message"), 1u);
  EXPECT_EQ(world.Events("message")[0]["text"], "Torn apart.");
  pile->interactable->canInteract = false;
  pile->interactable->messageId = 1;
  // Raises the event alone, without advancing the day, so the changes seen come from the pile's
  // own handler. The handler reopens the pile but keeps the message chosen, here 1.
  DayManager::initialiseDay.Raise();
  EXPECT_TRUE(pile->interactable->canInteract);
  EXPECT_EQ(pile->interactable->messageId, 1);
}

// Three objective flags in, and the message and the meal expected out. A case that neither shows a
// message nor eats stands for a silent refusal.
struct BaconCase {
  const char* name;
  bool finalDay;
  bool choresDone;
  bool ateDinner;
  const char* message;  // as shown (fixed messages go through the HUD's table); null: none
  bool eats;
};

class Bacon : public Pile, public ::testing::WithParamInterface<BaconCase> {};

TEST_P(Bacon, EatingFromThePile) {
  ObjectiveManager& objectives = *ObjectiveManager::instance;
  objectives.finalDayObjectives = GetParam().finalDay;
  // In this pen the slaughter is the only chore needed, so this one flag stands for the whole
  // day's work.
  objectives.slaughteredPig = GetParam().choresDone;
  objectives.ateDinner = GetParam().ateDinner;
  // Taken before the call because events accumulate; the message check looks for exactly one more,
  // or none.
  const size_t messages = Count("message");
  pile->EatSomeBacon();
  world.Step(1);

  const auto shown = world.Events("message");
  if (GetParam().message) {
    ASSERT_EQ(shown.size(), messages + 1);
    EXPECT_EQ(shown.back()["text"], GetParam().message);
  } else {
    EXPECT_EQ(shown.size(), messages);
  }
  const auto sounds = SoundsOf("Player");
  const auto objectivesDone = world.Events("objective");
  if (GetParam().eats) {
    EXPECT_TRUE(objectives.ateDinner);
    ASSERT_EQ(objectivesDone.size(), 1u);
    EXPECT_EQ(objectivesDone[0]["name"], "eatdinner");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "stew");
    EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 0.7f);
    EXPECT_FALSE(pile->interactable->canInteract);
  } else {
    // A refusal must leave the flag as the case set it, which is true for AfterDinner and false
    // for the two cases before the chores.
    EXPECT_EQ(objectives.ateDinner, GetParam().ateDinner);
    EXPECT_TRUE(objectivesDone.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(pile->interactable->canInteract);
  }
}

// The first two cases differ only in the final-day flag, which selects the other refusal text. The
// last two differ only in `ateDinner`: still false, it lets the meal happen; already true, nothing
// happens.
INSTANTIATE_TEST_SUITE_P(Cases, Bacon,
                         ::testing::Values(BaconCase{"BeforeTheChores", false, false, false, "Not hungry yet.", false},
                                           BaconCase{"BeforeTheChoresOnTheFinalDay", true, false, false,
                                                     "现在不是时候...", false},
                                           BaconCase{"AfterDinner", false, true, true, nullptr, false},
                                           BaconCase{"Dinner", false, true, false, nullptr, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pile, FliesStartAtTheFirstCallOnly) {
  EXPECT_FALSE(pile->canMakeNoise);
  EXPECT_FALSE(pile->audioSource->IsPlaying());
  pile->EnableSound();
  // The second call must not start the clip again, so the count below expects a single sound event
  // from the pile.
  pile->EnableSound();
  EXPECT_TRUE(pile->canMakeNoise);
  EXPECT_TRUE(pile->audioSource->IsPlaying());
  EXPECT_TRUE(pile->audioSource->loop);
  EXPECT_FLOAT_EQ(pile->audioSource->volume, 0.6f);
  EXPECT_EQ(pile->audioSource->clip->Name(), "flies");
  EXPECT_EQ(SoundsOf("Carcass Pile").size(), 1u);
}

}  // namespace
