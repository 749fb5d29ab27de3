/*
 * Runs whole scenes through an Engine and checks the order of component hooks. Recorder components
 * write a line such as "a:update" to a shared journal for each hook; a test loads a scene or
 * builds objects, steps frames, and compares the lines taken since the last look. Other tests
 * cover what follows from that order: component states, refs to removed objects, singletons that
 * persist across loads, copies of templates, tag lookup and hooks that throw.
 */
#include <gtest/gtest.h>

#include <functional>

#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/platform/Logger.h"
#include "host/RecorderComponents.h"

namespace {

using testing_support::Journal;
using testing_support::Recorder;

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
    engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(PIGFARM_TEST_DATA_DIR));
    // The journal is shared by the whole process, so lines left by an earlier test would show up
    // in this one.
    Journal().clear();
  }

  // Throws on an unknown name, so a wrong name fails the test with a message and callers can use
  // the reference unchecked.
  host::SceneObject& Find(const std::string& name) {
    for (host::SceneObject* object : engine.Objects())
      if (object->name == name) return *object;
    throw std::runtime_error("no object " + name);
  }
  // The object must carry a Recorder, since the result is dereferenced without a check.
  Recorder& RecorderOf(const std::string& name) { return *Find(name).GetComponent<Recorder>(); }

  // Journal lines since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> lines = Journal();
    Journal().clear();
    return lines;
  }

  // Declared before the engine, which is built with it; members are destroyed in reverse order, so
  // the log outlives the engine.
  host::Logger log;
  host::Engine engine{log};
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, SceneLoadRunsCreationInExecutionOrderThenFramesFollowIt) {
  engine.LoadSceneNow("Lifecycle");
  // Each component gets its create and enable together before the next one's turn. No start
  // appears yet: that waits for the first frame. The recorder D is missing because its object is
  // inactive.
  EXPECT_EQ(Take(), (Lines{"c:create", "c:enable", "a:create", "a:enable", "p:create", "p:enable", "q:create",
                           "q:enable", "b:create", "b:enable"}));
  engine.Step(1.0f / 60);
  // Within a frame the hooks go phase by phase: every start, then every update, then every late
  // update, each in the same component order.
  EXPECT_EQ(Take(), (Lines{"c:start", "a:start", "p:start", "q:start", "b:start", "c:update", "a:update", "p:update",
                           "q:update", "b:update", "c:late", "a:late", "p:late", "q:late", "b:late"}));
}

struct Case {
  const char* name;
  std::function<void(Lifecycle&)> action;  // runs after the load and one frame
  Lines expected;                          // journal of the action and one more frame
  // Lets GoogleTest print a failing case by its name, since the std::function member has no
  // readable form.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// Case is defined before this class, so its actions take a Lifecycle& and cast it down. The cast
// is valid because the object running them is a LifecycleCases. The using declarations make the
// protected helpers public, which the lambdas need.
class LifecycleCases : public Lifecycle, public ::testing::WithParamInterface<Case> {
 public:
  using Lifecycle::Find;
  using Lifecycle::RecorderOf;
  host::Engine& World() { return engine; }
};

TEST_P(LifecycleCases, JournalMatches) {
  engine.LoadSceneNow("Lifecycle");
  engine.Step(1.0f / 60);
  // Throws away the lines of the load and of the first frame, so only the action and the next
  // frame are compared.
  Take();
  GetParam().action(*this);
  engine.Step(1.0f / 60);
  Lines lines = Take();
  // Only the objects a case touches matter; the steady a/b/c updates are left out unless named.
  Lines relevant;
  // Keeps every line whose label, the part before the colon, occurs in the expected list.
  // Expecting only "p:disable" therefore still fails if a "p:update" follows. Labels that are not
  // named go unchecked.
  for (const auto& line : lines)
    for (const auto& wanted : GetParam().expected)
      if (line.substr(0, line.find(':')) == wanted.substr(0, wanted.find(':'))) {
        relevant.push_back(line);
        // One match is enough; without the break a line would be added once for each expected line
        // with its label.
        break;
      }
  EXPECT_EQ(relevant, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LifecycleCases,
    ::testing::Values(Case{"DeactivatingAParentDisablesItsChildrenAndStopsTheirFrames",
                           [](Lifecycle& t) { static_cast<LifecycleCases&>(t).Find("P").SetActive(false); },
                           {"p:disable", "q:disable"}},
                      Case{"ReactivatingEnablesWithoutCreatingAgain",
                           [](Lifecycle& t) {
                             auto& p = static_cast<LifecycleCases&>(t).Find("P");
                             // Both calls run their hooks at once, so the disables and enables
                             // come before the frame. No start follows, as both recorders started
                             // in the first frame.
                             p.SetActive(false);
                             p.SetActive(true);
                           },
                           {"p:disable", "q:disable", "p:enable", "q:enable", "p:update", "q:update", "p:late",
                            "q:late"}},
                      Case{"FirstActivationCreatesThenStartsNextFrame",
                           [](Lifecycle& t) { static_cast<LifecycleCases&>(t).Find("D").SetActive(true); },
                           {"d:create", "d:enable", "d:start", "d:update", "d:late"}},
                      Case{"ReparentingUnderAnInactiveParentDisables",
                           [](Lifecycle& t) {
                             auto& self = static_cast<LifecycleCases&>(t);
                             self.Find("D").SetActive(false);
                             // Q is disabled as soon as it moves under the inactive D. Activating
                             // Q afterwards has no effect on its hooks while its parent stays
                             // inactive.
                             self.Find("Q").GetTransform().SetParent(&self.Find("D").GetTransform());
                             self.Find("Q").SetActive(true);
                           },
                           {"q:disable"}},
                      Case{"DisablingAComponentStopsItsFrames",
                           [](Lifecycle& t) { static_cast<LifecycleCases&>(t).RecorderOf("A").SetEnabled(false); },
                           {"a:disable"}},
                      Case{"ReEnablingAComponentDoesNotStartItAgain",
                           [](Lifecycle& t) {
                             auto& a = static_cast<LifecycleCases&>(t).RecorderOf("A");
                             a.SetEnabled(false);
                             a.SetEnabled(true);
                           },
                           {"a:disable", "a:enable", "a:update", "a:late"}},
                      Case{"DestroyDuringAFrameSkipsLaterHooksAndRemovesAtTheEnd",
                           [](Lifecycle& t) {
                             auto& self = static_cast<LifecycleCases&>(t);
                             // C updates before P, so P and its child Q are marked in time to lose
                             // this frame's update and late update. Their hooks run after C's late
                             // update, both disables before the first destroy.
                             self.RecorderOf("C").destroyOnUpdate = &self.Find("P");
                           },
                           {"c:update", "c:late", "p:disable", "q:disable", "p:destroy", "q:destroy"}},
                      Case{"DestroyingAComponentKeepsItsObject",
                           [](Lifecycle& t) {
                             auto& self = static_cast<LifecycleCases&>(t);
                             // Passes the component, not its object, so only the recorder is taken
                             // down.
                             self.World().Destroy(self.RecorderOf("Q"));
                           },
                           {"q:disable", "q:destroy"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, AComponentsStateFollowsItsHooks) {
  engine.LoadSceneNow("Lifecycle");
  Recorder& a = RecorderOf("A");
  // Enabled rather than Running: loading has created and enabled it, but its start comes with the
  // first frame.
  EXPECT_EQ(a.Lifecycle(), host::LifecycleState::Enabled);
  EXPECT_EQ(RecorderOf("D").Lifecycle(), host::LifecycleState::Constructed);  // its object starts inactive
  engine.Step(1.0f / 60);
  EXPECT_EQ(a.Lifecycle(), host::LifecycleState::Running);
  a.SetEnabled(false);
  EXPECT_EQ(a.Lifecycle(), host::LifecycleState::Disabled);
  engine.Destroy(a);
  // The reference is still usable here because removal waits for the end of a frame. No Disable is
  // owed, as the component was already disabled.
  EXPECT_EQ(a.Lifecycle(), host::LifecycleState::Destroying);
  EXPECT_TRUE(a.IsDestroyed());
}

TEST_F(Lifecycle, RefsReadNullOnceTheFrameRemovesTheTarget) {
  engine.LoadSceneNow("Lifecycle");
  host::Ref<host::SceneObject> p = &Find("P");
  // Q is a child of P, so destroying P must clear this ref too, although it points to a component
  // and not to the destroyed object.
  host::Ref<Recorder> q = Find("Q").GetComponent<Recorder>();
  engine.Destroy(*p);
  EXPECT_TRUE(p);  // still there until the frame ends
  EXPECT_TRUE(p->IsDestroyed());
  engine.Step(1.0f / 60);
  EXPECT_FALSE(p);
  EXPECT_EQ(q, nullptr);
  // Using an empty ref raises an error that can be caught, where a plain pointer would be
  // undefined behaviour.
  EXPECT_THROW(q->Ping(), host::NullReferenceError);
}

TEST_F(Lifecycle, SingletonDuplicateDestroysItsObjectFromItsCreationHook) {
  engine.LoadSceneNow("Singletons");
  // The second singleton destroys its object inside its creation hook, so it is never enabled.
  // That is why the next frame brings its destroy without a disable before it.
  EXPECT_EQ(Take(), (Lines{"s1:create", "s1:enable", "s2:create"}));
  engine.Step(1.0f / 60);
  EXPECT_EQ(Take(), (Lines{"s1:start", "s1:update", "s1:late", "s2:destroy"}));
  ASSERT_EQ(engine.Objects().size(), 1u);
  EXPECT_EQ(testing_support::SingletonRecorder::instance->label, "s1");
}

TEST_F(Lifecycle, PersistingObjectSurvivesTheNextLoadAndItsDuplicateGoes) {
  engine.LoadSceneNow("Singletons");
  engine.Step(1.0f / 60);
  host::Ref<host::SceneObject> first = &Find("First");
  std::vector<std::string> loaded;
  // The handler refers to a local vector, which is gone before the fixture's engine is, so it is
  // removed again by its id.
  auto id = engine.sceneLoaded.Add([&loaded](const std::string& name) { loaded.push_back(name); });
  engine.LoadScene("Singletons");
  Take();
  // Two frames leave time for both the requested load and the removal of the duplicate; the checks
  // do not depend on which frame does which.
  engine.Step(1.0f / 60);
  engine.Step(1.0f / 60);
  engine.sceneLoaded.Remove(id);
  EXPECT_EQ(loaded, std::vector<std::string>{"Singletons"});
  EXPECT_TRUE(first);
  EXPECT_EQ(engine.CurrentSceneName(), "Singletons");
  int firsts = 0;
  for (host::SceneObject* object : engine.Objects()) firsts += object->name == "First";
  EXPECT_EQ(firsts, 1);  // the newly loaded copy destroyed itself
  // The static ref must still name the first object's component, not the copy that came with the
  // second load.
  EXPECT_EQ(testing_support::SingletonRecorder::instance.Get(),
            first->GetComponent<testing_support::SingletonRecorder>());
}

TEST_F(Lifecycle, InstantiatedCopiesRunCreationAtOnceInExecutionOrder) {
  host::SceneObject templ("Template");  // outside the world: no hooks of its own
  // The recorder added first is expected to be created second: execution order decides, not the
  // order of adding.
  templ.AddComponent<Recorder>().label = "late-added";
  auto& early = templ.AddComponent<testing_support::EarlyRecorder>();
  early.label = "early";
  EXPECT_TRUE(Take().empty());
  host::SceneObject& copy = engine.Instantiate(templ);
  EXPECT_EQ(Take(), (Lines{"early:create", "early:enable", "late-added:create", "late-added:enable"}));
  EXPECT_NE(&copy, &templ);
  // Asking for Recorder also finds the derived EarlyRecorder, hence two.
  EXPECT_EQ(copy.GetComponents<Recorder>().size(), 2u);
}

TEST_F(Lifecycle, InstantiateRetargetsRefsInsideTheCopy) {
  host::SceneObject& templ = engine.CreateObject("Template");
  // Deactivated before the recorders are added, so the template does not run their creation hooks;
  // only the refs matter here.
  templ.SetActive(false);
  host::SceneObject& child = engine.CreateObject("Child", &templ.GetTransform());
  host::SceneObject& outside = engine.CreateObject("Outside");
  auto& inner = templ.AddComponent<Recorder>();
  // One ref points inside the template's own tree and the other outside it. Copying must redirect
  // the first to the copied child and leave the second on the original target, or a copy would act
  // on its template's children.
  inner.destroyOnUpdate = &child;
  auto& other = child.AddComponent<Recorder>();
  other.destroyOnUpdate = &outside;
  host::SceneObject& copy = engine.Instantiate(templ);
  host::SceneObject& copiedChild = copy.GetTransform().GetChild(0)->GetOwner();
  EXPECT_EQ(copy.GetComponent<Recorder>()->destroyOnUpdate.Get(), &copiedChild);
  EXPECT_EQ(copiedChild.GetComponent<Recorder>()->destroyOnUpdate.Get(), &outside);
}

TEST_F(Lifecycle, FindByTagSkipsInactiveAndKeepsSceneOrder) {
  auto& one = engine.CreateObject("One");
  auto& two = engine.CreateObject("Two");
  auto& three = engine.CreateObject("Three");
  one.tag = two.tag = three.tag = "Pig";
  // Two keeps the tag but is inactive, so the search must pass over it without disturbing the
  // order of the others.
  two.SetActive(false);
  EXPECT_EQ(engine.FindAllWithTag("Pig"), (std::vector<host::SceneObject*>{&one, &three}));
  EXPECT_EQ(engine.FindWithTag("Pig"), &one);
  EXPECT_EQ(engine.FindWithTag("Cow"), nullptr);
}

TEST_F(Lifecycle, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
  struct Thrower : host::Component, host::Updates {
    void OnUpdate() override { throw std::runtime_error("boom"); }
  };
  auto& object = engine.CreateObject("Bad");
  object.AddComponent<Thrower>();
  // Added after the throwing component, so its update can only appear if the frame continues past
  // the exception.
  object.AddComponent<Recorder>().label = "after";
  Take();
  engine.Step(1.0f / 60);
  Lines lines = Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "after:update"), lines.end());
  bool logged = false;
  // Reads the captured log lines, which exist because SetUp turned capture on.
  for (const auto& line : log.Captured()) logged |= line.text.find("boom") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
