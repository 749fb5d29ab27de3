/*
 * Checks that delayed calls, repeating calls and coroutine sequences run on game time, by stepping
 * an engine in fixed frames of a sixtieth of a second. The fixture puts a Recorder and a Sequencer
 * on one object; both write lines to the shared Journal, which the tests read back through Steps
 * and Pings. The journal outlives a single test, so SetUp has to empty it first.
 */
#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/RecorderComponents.h"
#include "host/platform/Logger.h"

namespace {

using testing_support::Journal;
using testing_support::Recorder;

class Sequencer : public host::Component {
  HOST_REFLECT(Sequencer)

 public:
  host::Routine Run() {
    Journal().push_back("step0");
    // The wait counts from the call that starts the routine: 0.5 s is 30 frames, which gives
    // step1@30 and, one frame later, step2@31.
    co_await host::Wait(0.5f);
    Journal().push_back("step1@" + std::to_string(Time().FrameCount()));
    co_await host::NextFrame();
    Journal().push_back("step2@" + std::to_string(Time().FrameCount()));
  }
};

}  // namespace

HOST_REGISTER(Sequencer) { type.Base<host::Component>(); }

namespace {

constexpr float kStep = 1.0f / 60;

class TimedWork : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
    Journal().clear();
    recorder = &engine.CreateObject("Timer").AddComponent<Recorder>();
    recorder->label = "t";
    sequencer = &recorder->GetOwner().AddComponent<Sequencer>();
    // Cleared again so that lines written while the components were being added don't count in a
    // test.
    Journal().clear();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kStep);
  }
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const auto& line : Journal())
      if (line.rfind("step", 0) == 0) steps.push_back(line);
    return steps;
  }
  int Pings() const { return static_cast<int>(std::count(Journal().begin(), Journal().end(), "t:ping")); }

  // Must stay declared above engine, which is constructed from it: members are initialised in
  // declaration order.
  host::Logger log;
  host::Engine engine{log};
  Recorder* recorder = nullptr;
  Sequencer* sequencer = nullptr;
};

TEST_F(TimedWork, DelayedCallRunsOnceItsGameTimeHasPassed) {
  recorder->CallLater("Ping", 0.5f);
  EXPECT_TRUE(recorder->IsCallPending("Ping"));
  // 29 frames make about 0.483 s, just short of the delay; the 30th reaches it.
  Run(29);
  EXPECT_EQ(Pings(), 0);
  Run(1);
  EXPECT_EQ(Pings(), 1);
  EXPECT_FALSE(recorder->IsCallPending("Ping"));
}

TEST_F(TimedWork, RepeatingCallKeepsItsIntervalUntilCancelled) {
  recorder->CallRepeating("Ping", 0.1f, 0.2f);
  Run(60);  // 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(Pings(), 5);
  recorder->CancelCall("Ping");
  EXPECT_FALSE(recorder->IsCallPending("Ping"));
  // Without the cancel these frames would add pings at 1.1, 1.3, 1.5, 1.7 and 1.9 s.
  Run(60);
  EXPECT_EQ(Pings(), 5);
}

TEST_F(TimedWork, TimeScaleZeroHoldsCallsAndSequences) {
  engine.Time().SetTimeScale(0.0f);
  recorder->CallLater("Ping", 0.1f);
  sequencer->StartRoutine(sequencer->Run());
  Run(120);
  EXPECT_EQ(Pings(), 0);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"step0"}));
  engine.Time().SetTimeScale(1.0f);
  // Six frames at scale 1 are the full 0.1 s, so the 120 held frames counted for nothing.
  Run(6);
  EXPECT_EQ(Pings(), 1);
}

TEST_F(TimedWork, UnknownMethodIsLoggedAndNothingIsScheduled) {
  recorder->CallLater("Explode", 0.1f);
  EXPECT_FALSE(recorder->IsCallPending("Explode"));
  ASSERT_FALSE(log.Captured().empty());
  EXPECT_NE(log.Captured().back().text.find("Explode"), std::string::npos);
}

TEST_F(TimedWork, SequenceRunsItsFirstStepAtOnceThenWaitsGameTime) {
  sequencer->StartRoutine(sequencer->Run());
  EXPECT_EQ(Steps(), (std::vector<std::string>{"step0"}));
  Run(31);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"step0", "step1@30", "step2@31"}));
}

TEST_F(TimedWork, DeactivatingTheObjectStopsItsSequencesButNotItsCalls) {
  sequencer->StartRoutine(sequencer->Run());
  recorder->CallLater("Ping", 0.2f);
  // Ten frames are 0.167 s: the call and the sequence are both still waiting when the object is
  // toggled.
  Run(10);
  recorder->GetOwner().SetActive(false);
  recorder->GetOwner().SetActive(true);
  Run(60);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "step0"), 1);
  EXPECT_EQ(Pings(), 1);
  for (const auto& line : Journal()) EXPECT_EQ(line.find("step1"), std::string::npos);
}

TEST_F(TimedWork, DestroyingTheObjectDropsItsCalls) {
  recorder->CallLater("Ping", 0.2f);
  engine.Destroy(recorder->GetOwner());
  Run(30);
  EXPECT_EQ(Pings(), 0);
}

}  // namespace
