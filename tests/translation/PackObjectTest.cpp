/*
 * Walks member paths such as "lines.[]" over a probe component and checks which containers come
 * out, in what order, and what a write through them does to the probe. The Pack fixture builds a
 * logger, an engine and one object carrying the probe; a test fills the probe, then mostly calls
 * TextsOf to read a pass or MarkAll to write one. Errors from getters and setters are read back
 * from the captured log. The last two tests use no fixture: they check how subclass instances are
 * made, with a shared list recording constructions.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "host/Engine.h"
#include "host/platform/Logger.h"
#include "translation/GSContainer.h"
#include "translation/TranslationFixtures.h"
#include "translation/TranslatorUtils.h"

namespace {

using translation_testing::Probe;
using translation_testing::ProbeNode;
using translation_testing::ProbeStatics;
using Texts = std::vector<std::string>;

class Pack : public ::testing::Test {
 protected:
  Pack() {
    log.SetEcho(false);
    log.SetCapture(true);
  }

  host::Value Start() { return host::Value::Reference(&probe); }

  // The text of every container of one pass, in order.
  Texts TextsOf(const std::string& path) {
    Texts texts;
    for (GSContainer& container : TranslatorUtils::PackObject(Start(), path, log)) {
      std::string text;
      // A slot without a string is recorded as "(none)", which tells a container that yields no
      // text from a walk that yields no container.
      texts.push_back(container.TryGet(text) ? text : "(none)");
    }
    return texts;
  }

  // Writes "<old>!" into every slot, one by one.
  void MarkAll(const std::string& path) {
    for (GSContainer& container : TranslatorUtils::PackObject(Start(), path, log)) {
      std::string text;
      if (container.TryGet(text)) container.SetValue(host::Value::From(text + "!"));
    }
  }

  std::vector<host::LogLine> Logged() const { return log.Captured(); }

  // The order of these four matters: the engine takes the logger, the holder comes from the engine
  // and the probe from the holder.
  host::Logger log;
  host::Engine engine{log};
  host::SceneObject& holder = engine.CreateObject("Holder");
  Probe& probe = holder.AddComponent<Probe>();
};

TEST_F(Pack, OneMemberGivesOneContainerBoundToIt) {
  probe.text = "Open";
  std::vector<GSContainer> all;
  // The containers are copied out of the walk and must stay bound to the member: the write below
  // happens after the walk has ended and still reaches probe.text.
  for (GSContainer& container : TranslatorUtils::PackObject(Start(), "text", log)) all.push_back(container);
  ASSERT_EQ(all.size(), 1u);
  ASSERT_NE(all[0].Info(), nullptr);
  EXPECT_EQ(all[0].Info()->Name(), "text");
  EXPECT_EQ(all[0].Source().AsObject(), &probe);
  EXPECT_EQ(all[0].ToString(), "Source: TranslationProbe on 'Holder', Info: string text");
  all[0].SetValue(host::Value::From("Shut"));
  EXPECT_EQ(probe.text, "Shut");
}

TEST_F(Pack, StringArrayElementsInIndexOrderWrittenInPlace) {
  probe.lines = {"a", "b", "c"};
  EXPECT_EQ(TextsOf("lines.[]"), (Texts{"a", "b", "c"}));
  int position = 0;
  for (GSContainer& container : TranslatorUtils::PackObject(Start(), "lines.[]", log))
    if (position++ == 1) container.SetValue(host::Value::From("B"));
  EXPECT_EQ(probe.lines, (std::vector<std::string>{"a", "B", "c"}));
}

TEST_F(Pack, ArraysOfAnyRankAreRowMajor) {
  probe.grid.Resize({2, 3});
  probe.cube.Resize({2, 2, 2});
  for (size_t i = 0; i < 2; ++i) {
    for (size_t j = 0; j < 3; ++j) probe.grid(i, j) = std::to_string(i) + std::to_string(j);
    for (size_t j = 0; j < 2; ++j)
      for (size_t k = 0; k < 2; ++k) probe.cube(i, j, k) = std::to_string(i) + std::to_string(j) + std::to_string(k);
  }
  // The last index runs fastest: in the 2 by 3 grid, element (1, 2) is the sixth and last text,
  // "12".
  EXPECT_EQ(TextsOf("grid.[]"), (Texts{"00", "01", "02", "10", "11", "12"}));
  EXPECT_EQ(TextsOf("cube.[]"), (Texts{"000", "001", "010", "011", "100", "101", "110", "111"}));
  MarkAll("grid.[]");
  EXPECT_EQ(probe.grid(1, 2), "12!");
}

TEST_F(Pack, ListOfStringsYieldsEachElementOtherListsNothing) {
  probe.names = {"x", "y", "z"};
  probe.numbers = {1, 2};
  EXPECT_EQ(TextsOf("names.[]"), (Texts{"x", "y", "z"}));
  EXPECT_TRUE(TextsOf("numbers.[]").empty());
  // The count is read before each step: shrinking the list while walking ends the walk early.
  Texts seen;
  // From three names, x is read and z popped, leaving two; index 1 is still below 2, so y is read
  // and another name popped; index 2 is not below 1, so the walk stops.
  for (GSContainer& container : TranslatorUtils::PackObject(Start(), "names.[]", log)) {
    std::string text;
    container.TryGet(text);
    seen.push_back(text);
    probe.names.pop_back();
  }
  EXPECT_EQ(seen, (Texts{"x", "y"}));
}

TEST_F(Pack, NonFinalIterVisitsElementsLastFirst) {
  ProbeNode a, b, c;
  a.label = "a";
  b.label = "b";
  c.label = "c";
  probe.nodes = {&a, &b, &c};
  EXPECT_EQ(TextsOf("nodes.[].label"), (Texts{"c", "b", "a"}));
  MarkAll("nodes.[].label");
  EXPECT_EQ(a.label + b.label + c.label, "a!b!c!");
}

TEST_F(Pack, FinalKVReplacesValuesAndKeepsKeys) {
  probe.phrases = {{"door", "Open"}, {"gate", "Shut"}};
  EXPECT_EQ(TextsOf("phrases.{}"), (Texts{"Open", "Shut"}));
  MarkAll("phrases.{}");
  EXPECT_EQ(probe.phrases, (std::map<std::string, std::string>{{"door", "Open!"}, {"gate", "Shut!"}}));
}

TEST_F(Pack, NonFinalKVVisitsValuesLastFirst) {
  ProbeNode a, b;
  a.label = "a";
  b.label = "b";
  probe.nodesByName = {{"first", &a}, {"second", &b}};
  EXPECT_EQ(TextsOf("nodesByName.{}.label"), (Texts{"b", "a"}));
}

TEST_F(Pack, NoneInTheMiddleOfAPathYieldsNothingSilently) {
  EXPECT_TRUE(TextsOf("node.next.label").empty());
  ProbeNode first;
  probe.node = &first;
  EXPECT_TRUE(TextsOf("node.next.label").empty());
  ProbeNode second;
  second.label = "end";
  first.next = &second;
  EXPECT_EQ(TextsOf("node.next.label"), (Texts{"end"}));
  EXPECT_TRUE(Logged().empty());
}

TEST_F(Pack, SlotHoldingNoneIsNotAText) {
  // A none at the end of a path still yields its container, unlike one in the middle, which yields
  // nothing.
  EXPECT_EQ(TextsOf("node"), (Texts{"(none)"}));
  EXPECT_EQ(TextsOf("count"), (Texts{"(none)"}));  // a number is not a string either
}

TEST_F(Pack, FailingGetterIsLoggedAndReadsNone) {
  EXPECT_EQ(TextsOf("Failing"), (Texts{"(none)"}));
  EXPECT_TRUE(TextsOf("Failing.Length").empty());
  const std::string line =
      "TranslationProbe on 'Holder' 调用 getter : get TranslationProbe.Failing 时发生以下错误:\ngetter broke";
  // One line from each of the two walks: the getter runs again for the longer path, which then has
  // nothing to step into.
  EXPECT_EQ(Logged(), (std::vector<host::LogLine>{{host::LogLevel::Plain, line}, {host::LogLevel::Plain, line}}));
}

TEST_F(Pack, FailingSetterIsLoggedAndKeepsTheValue) {
  probe.lines = {"a"};
  for (GSContainer& container : TranslatorUtils::PackObject(Start(), "lines.[]", log))
    container.SetValue(host::Value::From(3));
  EXPECT_EQ(probe.lines, std::vector<std::string>{"a"});
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_EQ(Logged()[0].text.rfind("string[] 调用 setter : set element [0] of string[] 时发生以下错误:\n", 0), 0u)
      << Logged()[0].text;
}

TEST_F(Pack, UnknownMemberEndsTheWalkWithAnError) {
  auto walk = TranslatorUtils::PackObject(Start(), "missing", log);
  // The call above must not throw; the member is looked up when a pass begins.
  EXPECT_THROW(walk.begin(), std::invalid_argument);
}

TEST_F(Pack, EveryPassWalksAgainFromTheStart) {
  probe.lines = {"a"};
  auto walk = TranslatorUtils::PackObject(Start(), "lines.[]", log);
  // std::distance uses up a whole pass, so the later count of 2 shows that begin() restarts and
  // reads the list as it now stands.
  EXPECT_EQ(std::distance(walk.begin(), walk.end()), 1);
  probe.lines = {"a", "b"};
  EXPECT_EQ(std::distance(walk.begin(), walk.end()), 2);
}

TEST_F(Pack, StaticMembersThroughPackTypeAndTheirContainers) {
  ProbeStatics::credits = {"one", "two"};
  Texts texts;
  for (GSContainer& container : TranslatorUtils::PackType(host::TypeOf<ProbeStatics>(), "credits.[]", log)) {
    std::string text;
    container.TryGet(text);
    texts.push_back(text);
  }
  EXPECT_EQ(texts, (Texts{"one", "two"}));
  // PackType refuses this one-step path in the call itself, before any begin(); below, the same
  // member is reached through a container built on the type.
  EXPECT_THROW(TranslatorUtils::PackType(host::TypeOf<ProbeStatics>(), "title", log), std::invalid_argument);

  GSContainer title(log, host::TypeOf<ProbeStatics>(), "title");
  EXPECT_EQ(title.ToString(), "Source: , Info: string title");
  const std::string before = ProbeStatics::title;
  title.SetValue(host::Value::From("标题"));
  EXPECT_EQ(ProbeStatics::title, "标题");
  // Statics outlive the test, so the old title is put back.
  ProbeStatics::title = before;
}

TEST_F(Pack, OnCreatedSeesEveryNewContainer) {
  std::vector<std::string> created;
  GSContainer::OnCreated = [&](GSContainer& container) {
    // Info() is null for an array element, so the walk over "lines.[]" reports "lines" once and
    // then "element" twice.
    created.push_back(container.Info() ? container.Info()->Name() : "element");
  };
  probe.lines = {"a", "b"};
  TextsOf("lines.[]");
  TextsOf("text");
  // The hook is static and its lambda refers to the local vector, so it has to be cleared before
  // the test returns.
  GSContainer::OnCreated = nullptr;
  EXPECT_EQ(created, (std::vector<std::string>{"lines", "element", "element", "text"}));
}

TEST(GetInstanceOfSubClass, MakesEachConcreteSubclassInRegistrationOrder) {
  translation_testing::ProbeMade::Constructed().clear();
  auto made = TranslatorUtils::GetInstanceOfSubClass<translation_testing::ProbeMade>();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(typeid(*made[0]), typeid(translation_testing::ProbeMadeFirst));
  EXPECT_EQ(typeid(*made[1]), typeid(translation_testing::ProbeMadeSecond));
}

TEST(GetInstanceOfSubClass, AFailingConstructorGivesAnEmptyList) {
  translation_testing::ProbeMade::Constructed().clear();
  EXPECT_TRUE(TranslatorUtils::GetInstanceOfSubClass<translation_testing::ProbeFragile>().empty());
  // The record shows that one construction succeeded before the failure, yet the result is empty:
  // a throwing constructor drops what was already made, and the exception doesn't reach the
  // caller.
  EXPECT_EQ(translation_testing::ProbeMade::Constructed(), std::vector<std::string>{"good"});
}

}  // namespace
