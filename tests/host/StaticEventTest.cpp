/*
 * Checks how StaticEvent keeps and calls its handlers: in order of subscription, from a snapshot
 * taken when a raise begins, and with several threads changing the list at once. Handlers are
 * lambdas, removed by the id that Add returns, or an object with a member function, removed by
 * naming the same pair again. Most tests let handlers write to a log and compare its order; the
 * threaded one counts hits in atomics.
 */
#include "host/StaticEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace host {
namespace {

using Log = std::vector<std::string>;

struct Listener {
  Log* log;
  std::string name;
  void OnDay() { log->push_back(name); }
  void OnOther() { log->push_back(name + " other"); }
  void OnValue(int value) { log->push_back(name + " " + std::to_string(value)); }
};

struct DerivedListener : Listener {};

// Holds a pointer to the atomic, so many counters can add to one total while each remains a
// separate owner for Remove.
struct Counter {
  std::atomic<int>* hits;
  void Hit() { ++*hits; }
};

// Constant-initialised, like the game's class-level events.
constinit StaticEvent<> globalEvent;

TEST(StaticEventTest, CallsHandlersInSubscriptionOrder) {
  Log log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  StaticEvent<> event;
  event.Add(&b, &Listener::OnDay);
  event.Add(&a, &Listener::OnDay);
  const auto id = event.Add([&] { log.push_back("lambda"); });
  event.Add(&a, &Listener::OnOther);
  event.Raise();
  EXPECT_EQ(log, (Log{"b", "a", "lambda", "a other"}));
  EXPECT_EQ(event.Count(), 4u);

  log.clear();
  EXPECT_TRUE(event.Remove(id));
  // An id works once; a second removal reports false and leaves the list alone.
  EXPECT_FALSE(event.Remove(id));
  event.Raise();
  EXPECT_EQ(log, (Log{"b", "a", "a other"}));

  event.Clear();
  EXPECT_EQ(event.Count(), 0u);
  event.Raise();
  // Still the three entries from the raise before Clear, so the empty event called nothing.
  EXPECT_EQ(log.size(), 3u);
}

TEST(StaticEventTest, RemoveMatchesOwnerAndMethod) {
  Log log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  StaticEvent<> event;
  event.Add(&a, &Listener::OnDay);
  event.Add(&a, &Listener::OnOther);
  event.Add(&b, &Listener::OnDay);
  EXPECT_TRUE(event.Remove(&a, &Listener::OnDay));
  EXPECT_FALSE(event.Remove(&a, &Listener::OnDay));
  event.Raise();
  EXPECT_EQ(log, (Log{"a other", "b"}));
}

TEST(StaticEventTest, DuplicateIsCalledTwiceAndRemoveTakesTheLastOne) {
  Log log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  StaticEvent<> event;
  event.Add(&a, &Listener::OnDay);
  event.Add(&b, &Listener::OnDay);
  event.Add(&a, &Listener::OnDay);
  event.Raise();
  EXPECT_EQ(log, (Log{"a", "b", "a"}));
  log.clear();
  // With a, b, a in the list, removing the last match leaves a, b; removing the first would leave
  // b, a.
  event.Remove(&a, &Listener::OnDay);
  event.Raise();
  EXPECT_EQ(log, (Log{"a", "b"}));
}

TEST(StaticEventTest, PassesArgumentsAndAcceptsInheritedMethods) {
  Log log;
  DerivedListener d;
  d.log = &log;
  d.name = "d";
  StaticEvent<int> event;
  event.Add(&d, &DerivedListener::OnValue);
  event.Raise(8);
  EXPECT_EQ(log, Log{"d 8"});
  // The method added through DerivedListener is declared in Listener, so both spellings give the
  // same member pointer and the removal finds it.
  EXPECT_TRUE(event.Remove(&d, &Listener::OnValue));
  EXPECT_EQ(event.Count(), 0u);
}

TEST(StaticEventTest, RaiseUsesASnapshot) {
  Log log;
  Listener late{&log, "late"};
  Listener victim{&log, "victim"};
  StaticEvent<> event;
  event.Add([&] {
    log.push_back("first");
    event.Add(&late, &Listener::OnDay);       // joins from the next raise
    event.Remove(&victim, &Listener::OnDay);  // still called in this raise
  });
  event.Add(&victim, &Listener::OnDay);
  event.Raise();
  EXPECT_EQ(log, (Log{"first", "victim"}));
  log.clear();
  event.Raise();
  EXPECT_EQ(log, (Log{"first", "late"}));
}

TEST(StaticEventTest, HandlerExceptionPropagatesAndSkipsTheRest) {
  Log log;
  StaticEvent<> event;
  event.Add([] { throw std::runtime_error("bad handler"); });
  event.Add([&] { log.push_back("after"); });
  EXPECT_THROW(event.Raise(), std::runtime_error);
  EXPECT_TRUE(log.empty());
  // A throwing handler stays subscribed, and so does the one that was skipped.
  EXPECT_EQ(event.Count(), 2u);
  // An empty function is refused when added, not when the event is raised.
  EXPECT_THROW(event.Add(std::function<void()>()), std::invalid_argument);
}

TEST(StaticEventTest, ConcurrentAddAndRemoveLoseNoUpdates) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 60;
  std::atomic<int> lambdaHits{0};
  std::atomic<int> memberHits{0};
  std::atomic<bool> stop{false};
  // Filled to full size before the threads start, so the addresses passed to Add stay valid.
  // Separate counters keep one Remove from matching another thread's handler.
  std::vector<std::vector<Counter>> counters(kThreads, std::vector<Counter>(kPerThread, {&memberHits}));

  std::thread raiser([&] {
    while (!stop) globalEvent.Raise();
  });
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      std::vector<StaticEvent<>::HandlerId> ids;
      for (int i = 0; i < kPerThread; ++i) {
        ids.push_back(globalEvent.Add([&lambdaHits] { ++lambdaHits; }));
        globalEvent.Add(&counters[t][i], &Counter::Hit);
      }
      // Keep one in three of each kind.
      for (int i = 0; i < kPerThread; ++i) {
        if (i % 3 == 0) continue;
        EXPECT_TRUE(globalEvent.Remove(ids[i]));
        EXPECT_TRUE(globalEvent.Remove(&counters[t][i], &Counter::Hit));
      }
    });
  }
  for (auto& worker : workers) worker.join();
  // Set only after the workers have finished, so that raising goes on during their changes.
  stop = true;
  raiser.join();

  // 20 of 60 stay per thread, so 8 threads keep 160 lambdas and 160 member handlers, 320 in total.
  constexpr int kKept = kThreads * kPerThread / 3;
  EXPECT_EQ(globalEvent.Count(), static_cast<std::size_t>(2 * kKept));
  // The number of raises so far depends on timing, so the counts start again for one exact raise.
  lambdaHits = 0;
  memberHits = 0;
  globalEvent.Raise();
  EXPECT_EQ(lambdaHits, kKept);
  EXPECT_EQ(memberHits, kKept);
  // The event outlives this test, while its handlers refer to local counters.
  globalEvent.Clear();
}

}  // namespace
}  // namespace host
