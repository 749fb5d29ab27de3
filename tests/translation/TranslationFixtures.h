#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/player/Interactable.h"
#include "host/Component.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "host/registry/List.h"
#include "host/registry/MultiArray.h"
#include "host/registry/Reflect.h"
#include "support/TempDir.h"
#include "translation/DataAsset.h"

// Registered test types for the translation layer: objects with every kind of slot the walk meets.
namespace translation_testing {

// A plain struct: copied when read.
struct ProbeCaption {
  std::string caption;
  bool operator==(const ProbeCaption&) const = default;
};

// A plain struct holding another one.
struct ProbeFrame {
  ProbeCaption inner;
  bool operator==(const ProbeFrame&) const = default;
};

// A referenced object that is not a component.
class ProbeNode : public DataAsset {
 public:
  std::string label;
  host::Ref<ProbeNode> next;
};

// A component with string slots of every shape, and members the rules reject.
class Probe : public host::Component {
  HOST_REFLECT(Probe)

 public:
  std::string text;
  std::vector<std::string> lines;
  host::MultiArray<std::string, 2> grid;
  host::MultiArray<std::string, 3> cube;
  host::List<std::string> names;
  host::List<int> numbers;
  host::List<host::Ref<ProbeNode>> nodes;
  std::map<std::string, std::string> phrases;
  std::map<std::string, host::Ref<ProbeNode>> nodesByName;
  host::Ref<ProbeNode> node;
  ProbeCaption caption;
  ProbeFrame frame;
  int count = 0;
  const std::string fixed = "fixed";

  const std::string& ReadOnly() const { return text; }
  std::string Failing() const;
  void SetFailing(std::string) {}
  void Poke() {}
};

// Static members carrying the translate mark (valid ones, so the shipped table still passes).
class ProbeStatics {
 public:
  static std::string title;
  static std::vector<std::string> credits;
};

// Static members with a test-only mark, each breaking one rule for marked members.
class ProbeBadStatics {
 public:
  static constexpr const char* kMark = "TranslationTestMark";
  static int count;
  static std::string Banner() { return "banner"; }
  static void Ping() {}
};

// Base of subclasses made by GetInstanceOfSubClass.
class ProbeMade : public host::Object {
 public:
  // Names of the subclasses constructed so far, in order.
  static std::vector<std::string>& Constructed();
};
class ProbeMadeFirst : public ProbeMade {
 public:
  ProbeMadeFirst() { Constructed().push_back("first"); }
};
class ProbeMadeSecond : public ProbeMade {
 public:
  ProbeMadeSecond() { Constructed().push_back("second"); }
};
// A second family whose middle member cannot be made.
class ProbeFragile : public host::Object {};
class ProbeFragileGood : public ProbeFragile {
 public:
  ProbeFragileGood() { ProbeMade::Constructed().push_back("good"); }
};
class ProbeFragileBad : public ProbeFragile {
 public:
  ProbeFragileBad();
};

// Writes, in its creation hook, the hover text of `target` as it is then.
class HoverWitness : public host::Component {
 public:
  host::Ref<Interactable> target;
  static std::vector<std::string>& Seen();
  void OnCreate() override;
};

// A content folder in a temporary directory: scenes, prefabs and Resources.
class Content {
 public:
  Content();
  const std::filesystem::path& Root() const { return dir_.Path(); }
  // Writes a file below the content folder.
  void Write(const std::string& relative, const std::string& text) const;
  // Writes Resources/Translation_Key.txt and Resources/Translation_Chinese.txt.
  void WriteLanguage(const std::string& keys, const std::string& chinese) const;

 private:
  testing_support::TempDir dir_;
};

}  // namespace translation_testing
