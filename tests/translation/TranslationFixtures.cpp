/*
 * Gives the translation test types their storage and out-of-line behaviour, then registers them
 * with the host so that tests can reach their members by name. A path segment such as "lines" or
 * "next" finds a C++ member through the strings given here, and the registered type names turn up
 * in rule messages and asset lists. The static members and the function-local lists live as long
 * as the process, so a test that depends on their contents has to set or clear them first.
 */
#include "translation/TranslationFixtures.h"

#include <stdexcept>

#include "host/registry/TypeBuilder.h"

namespace translation_testing {

std::string ProbeStatics::title = "Main Menu";
std::vector<std::string> ProbeStatics::credits = {" Thanks ", "Bye"};

int ProbeBadStatics::count = 0;

std::string Probe::Failing() const { throw std::runtime_error("getter broke"); }

std::vector<std::string>& ProbeMade::Constructed() {
  // Made on the first call, so a constructor may append at any time, even during static
  // initialisation. Entries stay until someone clears them.
  static std::vector<std::string> names;
  return names;
}

ProbeFragileBad::ProbeFragileBad() { throw std::runtime_error("cannot be made"); }

std::vector<std::string>& HoverWitness::Seen() {
  static std::vector<std::string> seen;
  return seen;
}

// Reads the text at creation time, so a later change to the target does not show. A null target is
// recorded as "(none)" instead of being dereferenced.
void HoverWitness::OnCreate() { Seen().push_back(target ? target->hoverMessage : "(none)"); }

// The empty scene list is in place as soon as the object exists, before a scene catalog is opened
// on the folder.
Content::Content() { Write("scenes/build.json", R"({"scenes": []})"); }

void Content::Write(const std::string& relative, const std::string& text) const {
  testing_support::WriteFile(dir_.Path() / relative, text);
}

void Content::WriteLanguage(const std::string& keys, const std::string& chinese) const {
  Write("Resources/Translation_Key.txt", keys);
  Write("Resources/Translation_Chinese.txt", chinese);
}

}  // namespace translation_testing

using namespace translation_testing;

HOST_REGISTER_NAMED(ProbeCaption, "TranslationProbeCaption") { type.Field("caption", &ProbeCaption::caption); }

HOST_REGISTER_NAMED(ProbeFrame, "TranslationProbeFrame") { type.Field("inner", &ProbeFrame::inner); }

HOST_REGISTER_NAMED(ProbeNode, "TranslationProbeNode") {
  type.Base<DataAsset>().Field("label", &ProbeNode::label).Field("next", &ProbeNode::next);
}

// `fixed` is const and ReadOnly has only a getter. They are registered all the same, so a path to
// them is refused as not writable rather than as not found.
HOST_REGISTER_NAMED(Probe, "TranslationProbe") {
  type.Base<host::Component>()
      .Field("text", &Probe::text)
      .Field("lines", &Probe::lines)
      .Field("grid", &Probe::grid)
      .Field("cube", &Probe::cube)
      .Field("names", &Probe::names)
      .Field("numbers", &Probe::numbers)
      .Field("nodes", &Probe::nodes)
      .Field("phrases", &Probe::phrases)
      .Field("nodesByName", &Probe::nodesByName)
      .Field("node", &Probe::node)
      .Field("caption", &Probe::caption)
      .Field("frame", &Probe::frame)
      .Field("count", &Probe::count)
      .Field("fixed", &Probe::fixed)
      .Property("ReadOnly", &Probe::ReadOnly)
      .Property("Failing", &Probe::Failing, &Probe::SetFailing)
      .Method("Poke", &Probe::Poke);
}

// Attribute marks the member named just before it, so the order of the calls matters. The "[]"
// leads from the vector to its elements, while `title` is a string already and needs no path.
HOST_REGISTER_NAMED(ProbeStatics, "TranslationProbeStatics") {
  type.StaticField("title", &ProbeStatics::title)
      .Attribute("Translate")
      .StaticField("credits", &ProbeStatics::credits)
      .Attribute("Translate", "[]");
}

// Uses a mark of its own, because these members break the rules and would make the shipped
// configuration fail if they carried "Translate".
HOST_REGISTER_NAMED(ProbeBadStatics, "TranslationProbeBadStatics") {
  type.Constant("Motto", "steady")
      .Attribute(ProbeBadStatics::kMark)
      .StaticProperty("Banner", &ProbeBadStatics::Banner)
      .Attribute(ProbeBadStatics::kMark)
      .Method("Ping", &ProbeBadStatics::Ping)
      .Attribute(ProbeBadStatics::kMark)
      .StaticField("count", &ProbeBadStatics::count)
      .Attribute(ProbeBadStatics::kMark);
}

HOST_REGISTER_NAMED(ProbeMade, "TranslationProbeMade") { type.Base<host::Object>().Abstract(); }
HOST_REGISTER_NAMED(ProbeMadeFirst, "TranslationProbeMadeFirst") { type.Base<ProbeMade>(); }
HOST_REGISTER_NAMED(ProbeMadeSecond, "TranslationProbeMadeSecond") { type.Base<ProbeMade>(); }
HOST_REGISTER_NAMED(ProbeFragile, "TranslationProbeFragile") { type.Base<host::Object>().Abstract(); }
HOST_REGISTER_NAMED(ProbeFragileGood, "TranslationProbeFragileGood") { type.Base<ProbeFragile>(); }
HOST_REGISTER_NAMED(ProbeFragileBad, "TranslationProbeFragileBad") { type.Base<ProbeFragile>(); }

HOST_REGISTER_NAMED(HoverWitness, "TranslationHoverWitness") {
  type.Base<host::Component>().Field("target", &HoverWitness::target);
}
