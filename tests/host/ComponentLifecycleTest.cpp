/*
 * Checks the component state machine alone, without an engine or a real component. One table lists
 * step sequences with the state they must end in, the other lists a step that must be refused
 * after a legal lead-in. Both tables build their starting point by applying steps to a fresh
 * lifecycle, and the name in each row becomes the test's name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ComponentLifecycle.h"

namespace {

using host::ComponentLifecycle;
using host::LifecycleError;
using host::LifecycleState;
using host::LifecycleStep;
using Steps = std::vector<LifecycleStep>;
using enum host::LifecycleStep;

// Replays the steps on a new lifecycle and returns it by value. An illegal step throws out of
// here, so a wrong lead-in fails the test instead of passing unnoticed.
ComponentLifecycle After(const Steps& steps) {
  ComponentLifecycle lifecycle;
  for (LifecycleStep step : steps) lifecycle.Apply(step);
  return lifecycle;
}

// The name must be unique in its table and use only letters, digits or underscores, because
// GoogleTest builds the test name from it.
struct Path {
  const char* name;
  Steps steps;
  LifecycleState reached;
};

class LifecyclePaths : public ::testing::TestWithParam<Path> {};

TEST_P(LifecyclePaths, EndInTheirState) { EXPECT_EQ(After(GetParam().steps).State(), GetParam().reached); }

// Whether Start has run decides where Disable leads. Before Start it goes back to Created, so the
// next Enable still owes a Start; after Start it goes to Disabled, and Enable leads straight to
// Running. A destroy request likewise depends on what is owed: nothing before Create, a Disable
// and a Destroy while running, only a Destroy while disabled.
INSTANTIATE_TEST_SUITE_P(
    Moves, LifecyclePaths,
    ::testing::Values(
        Path{"Fresh", {}, LifecycleState::Constructed},
        Path{"CreatedOnAnInactiveObject", {Create}, LifecycleState::Created},
        Path{"EnabledAwaitsItsStart", {Create, Enable}, LifecycleState::Enabled},
        Path{"StartedRuns", {Create, Enable, Start}, LifecycleState::Running},
        Path{"DisabledBeforeItsStartStartsLater", {Create, Enable, Disable}, LifecycleState::Created},
        Path{"DisabledAfterItsStart", {Create, Enable, Start, Disable}, LifecycleState::Disabled},
        Path{"ReEnabledRunsWithoutStartingAgain", {Create, Enable, Start, Disable, Enable}, LifecycleState::Running},
        Path{"DestroyedBeforeCreationIsDoneAtOnce", {RequestDestroy}, LifecycleState::Destroyed},
        Path{"DestroyedWhileRunningOwesItsDisable",
             {Create, Enable, Start, RequestDestroy},
             LifecycleState::DestroyingEnabled},
        Path{"DestroyedWhileRunningEndsDestroyed",
             {Create, Enable, Start, RequestDestroy, Disable, Destroy},
             LifecycleState::Destroyed},
        Path{"DestroyedWhileDisabledOwesOnlyItsDestroy",
             {Create, Enable, Start, Disable, RequestDestroy},
             LifecycleState::Destroying}),
    [](const ::testing::TestParamInfo<Path>& info) { return std::string(info.param.name); });

// The message leaves out the common prefix, which the test adds before comparing.
struct Illegal {
  const char* name;
  Steps before;
  LifecycleStep step;
  const char* message;
};

class IllegalSteps : public ::testing::TestWithParam<Illegal> {};

TEST_P(IllegalSteps, ThrowNamingTheStepAndTheStateAndChangeNothing) {
  ComponentLifecycle lifecycle = After(GetParam().before);
  // Taken before the refused step, so the last check proves that a throw leaves the state as it
  // was.
  const LifecycleState before = lifecycle.State();
  try {
    lifecycle.Apply(GetParam().step);
    FAIL() << "no error";
  } catch (const LifecycleError& error) {
    EXPECT_EQ(std::string(error.what()), std::string("component lifecycle: ") + GetParam().message);
  }
  EXPECT_EQ(lifecycle.State(), before);
}

// Destroy is accepted neither without a request nor while a Disable is still owed, hence the
// refusals in Enabled and DestroyingEnabled. In the last row the request alone already ends in
// Destroyed, so even Create is refused.
INSTANTIATE_TEST_SUITE_P(
    Moves, IllegalSteps,
    ::testing::Values(
        Illegal{"StartBeforeCreation", {}, Start, "cannot Start in state Constructed"},
        Illegal{"CreateTwice", {Create}, Create, "cannot Create in state Created"},
        Illegal{"StartWhileDisabled", {Create}, Start, "cannot Start in state Created"},
        Illegal{"StartTwice", {Create, Enable, Start}, Start, "cannot Start in state Running"},
        Illegal{"EnableTwice", {Create, Enable}, Enable, "cannot Enable in state Enabled"},
        Illegal{"DisableWhileDisabled", {Create}, Disable, "cannot Disable in state Created"},
        Illegal{"DestroyHookWithoutARequest", {Create, Enable}, Destroy, "cannot Destroy in state Enabled"},
        Illegal{"DestroyHookBeforeTheDisable",
                {Create, Enable, RequestDestroy},
                Destroy,
                "cannot Destroy in state DestroyingEnabled"},
        Illegal{"EnableWhileBeingDestroyed", {Create, RequestDestroy}, Enable, "cannot Enable in state Destroying"},
        Illegal{"AnythingAfterTheEnd", {RequestDestroy}, Create, "cannot Create in state Destroyed"}),
    [](const ::testing::TestParamInfo<Illegal>& info) { return std::string(info.param.name); });

TEST(ComponentLifecycle, ASecondDestroyRequestChangesNothing) {
  ComponentLifecycle lifecycle = After({Create, Enable, Start});
  EXPECT_TRUE(lifecycle.RequestDestroy());
  // A repeated request is reported by returning false rather than by throwing, and the Disable
  // owed since the first request stays owed.
  EXPECT_FALSE(lifecycle.RequestDestroy());
  EXPECT_EQ(lifecycle.State(), LifecycleState::DestroyingEnabled);
}

}  // namespace
