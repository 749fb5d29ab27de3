/*
 * Checks that registered fields can be written as JSON and read back without loss. Fill gives a
 * RegBoar values that are awkward to store, WritableFields lists what has to survive, and IdTable
 * translates object references to ids and back. The tests compare a written, reread and rewritten
 * copy, then the exact JSON forms, then the refusal of values that have no form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "RegistryFixtures.h"
#include "host/MathUtil.h"
#include "host/registry/JsonIO.h"
#include "host/registry/MemberInfo.h"
#include "host/registry/Registry.h"

namespace {

using host::JsonWriteError;
using host::TypeOf;
using nlohmann::json;

// Names objects by id both ways, as the saved game names them by path.
class IdTable : public host::JsonReadContext, public host::JsonWriteContext {
 public:
  // Holds borrowed pointers, and one table serves both directions so that a written id resolves to
  // the same object again.
  std::map<std::string, host::Object*> ids;

  // at() throws when "ref" or the id is missing, so a broken round trip fails instead of giving a
  // null reference.
  host::Object* ResolveReference(const json& j, const host::TypeInfo&) override { return ids.at(j.at("ref")); }
  // Searches by address. Were an object listed under two ids, the first in map order would be
  // used.
  json WriteReference(const host::Object& object) override {
    for (const auto& [id, candidate] : ids)
      if (candidate == &object) return {{"ref", id}};
    throw JsonWriteError("unknown object");
  }
};

// Collects from the given type up through its bases until Base() returns null. Properties are left
// out because they lead to storage that fields already cover, as Hunger does for hunger. Statics
// are skipped since they do not belong to the object.
std::vector<const host::MemberInfo*> WritableFields(const host::TypeInfo& type) {
  std::vector<const host::MemberInfo*> fields;
  for (const host::TypeInfo* level = &type; level; level = level->Base())
    for (const host::MemberInfo* member : level->Members())
      if (member->Kind() == host::MemberKind::Field && !member->IsStatic() && member->CanWrite())
        fields.push_back(member);
  return fields;
}

// A pig whose every field holds something other than its default.
void Fill(RegBoar& pig, RegAnimal& buddy) {
  pig.name = "Babe \"the\" 猪";
  pig.legs = -3;
  // Larger than the int maximum of 2147483647, so a detour through int would change it.
  pig.age = 4000000000u;
  pig.lines = {"x", ""};
  pig.notes = {"n"};
  pig.labels = {{"gate", "Tor"}};
  pig.weights = {{-2, 0.1f}, {7, 1e-30f}};
  // Three rows of one cell, of which only the last gets text, so the empty cells and the shape
  // have to survive too.
  pig.grid = host::MultiArray<std::string, 2>({3, 1});
  pig.grid.Data()[2] = "c";
  pig.rows = {{1, 2}, {}};
  pig.stats.level = 9;
  // One third has no exact binary or short decimal form, which makes lost digits visible.
  pig.stats.weight = 1.0f / 3.0f;
  pig.stats.tags = {"fat", "pink"};
  pig.mood = RegMood::Angry;
  pig.buddy = &buddy;
  pig.herd = {host::Ref<RegAnimal>(&buddy), host::Ref<RegAnimal>()};
  pig.position = {0.1f, -2.5e7f, 3.14159274f};
  pig.rotation = glm::normalize(glm::quat(0.3f, 0.1f, -0.7f, 0.2f));
  pig.tint = {0.2f, 0.4f, 0.6f, 0.8f};
  pig.tusks = 5;
}

TEST(RegistryJsonWrite, EveryFieldReadsBackAsItWasWritten) {
  RegAnimal buddy;
  IdTable table;
  table.ids = {{"buddy", &buddy}};
  RegBoar pig;
  Fill(pig, buddy);
  RegBoar copy;
  for (const host::MemberInfo* field : WritableFields(TypeOf<RegBoar>())) {
    SCOPED_TRACE(field->Name());
    const json written = field->WriteJson(&pig, table);
    field->ReadJson(&copy, written, table);
    // Comparing the two JSON forms works for every field type without needing an equality
    // operator.
    EXPECT_EQ(field->WriteJson(&copy, table), written);
  }
  // Direct comparisons catch what the loop cannot: a writer and a reader that agree on a form
  // which loses data.
  EXPECT_EQ(copy.name, pig.name);
  EXPECT_EQ(copy.age, pig.age);
  EXPECT_EQ(copy.weights, pig.weights);
  EXPECT_EQ(copy.grid.Dimension(0), 3u);
  EXPECT_EQ(copy.grid.Data()[2], "c");
  EXPECT_EQ(copy.stats.weight, pig.stats.weight);  // bit for bit
  EXPECT_EQ(copy.position, pig.position);
  EXPECT_EQ(copy.rotation, pig.rotation);
  EXPECT_EQ(copy.tint.a, pig.tint.a);
  EXPECT_EQ(copy.buddy.Get(), &buddy);
  ASSERT_EQ(copy.herd.size(), 2u);
  EXPECT_EQ(copy.herd[1].Get(), nullptr);
}

TEST(RegistryJsonWrite, WritesTheFormsAPersonReadsInAFile) {
  RegAnimal buddy;
  IdTable table;
  table.ids = {{"buddy", &buddy}};
  RegBoar pig;
  Fill(pig, buddy);
  const host::TypeInfo& type = TypeOf<RegBoar>();
  // The floats are widened to double because the writer keeps the float's exact value, and 0.1f as
  // a double is not 0.1. In the nested braces a list of pairs starting with a string becomes a
  // JSON object, as for labels, while one-element lists become arrays, as for grid.
  const struct {
    const char* field;
    json expected;
  } cases[] = {
      {"mood", "Angry"},
      {"labels", {{"gate", "Tor"}}},
      {"weights", {{"-2", static_cast<double>(0.1f)}, {"7", static_cast<double>(1e-30f)}}},
      {"rows", {{1, 2}, json::array()}},
      {"grid", {{""}, {""}, {"c"}}},
      {"buddy", {{"ref", "buddy"}}},
      {"herd", {{{"ref", "buddy"}}, nullptr}},
      {"tusks", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(type.FindMember(c.field)->WriteJson(&pig, table), c.expected) << c.field;
  // The reader accepts four rotation components only as an object with named parts, since an array
  // means Euler angles.
  const json rotation = type.FindMember("rotation")->WriteJson(&pig, table);
  EXPECT_TRUE(rotation.is_object() && rotation.contains("w")) << rotation;
  EXPECT_EQ(type.FindMember("stats")->WriteJson(&pig, table)["tags"], json({"fat", "pink"}));
}

TEST(RegistryJsonWrite, AValueWithoutAJsonFormIsRefusedWithItsField) {
  RegBoar pig;
  IdTable table;
  // JSON has no notation for infinity, so the writer has to refuse it.
  pig.position.y = std::numeric_limits<float>::infinity();
  try {
    TypeOf<RegBoar>().FindMember("position")->WriteJson(&pig, table);
    FAIL() << "an infinite coordinate was written";
  } catch (const JsonWriteError& error) {
    // Looks just for the field name, leaving the rest of the wording free to change.
    EXPECT_NE(std::string(error.what()).find("position"), std::string::npos) << error.what();
  }
  // This animal is not in the table, so no id can be written for it.
  RegAnimal stranger;
  pig.buddy = &stranger;
  EXPECT_THROW(TypeOf<RegBoar>().FindMember("buddy")->WriteJson(&pig, table), JsonWriteError);
}

}  // namespace
