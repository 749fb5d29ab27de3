/*
 * Checks reading JSON into registered objects, and the Euler angle conversions that rotations rely
 * on. ReadJsonObject matches JSON keys to members, converts each value to the member's type and
 * asks the IdContext to turn {"ref": id} into an object pointer. Failures arrive as JsonReadError,
 * whose message puts the path to the bad value before the reason. One test covers accepted forms,
 * a table covers malformed ones, and the last two tests pin down the rotation convention and its
 * inverse.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "RegistryFixtures.h"
#include "host/MathUtil.h"
#include "host/registry/JsonIO.h"
#include "host/registry/Registry.h"

namespace {

using host::JsonReadError;
using host::TypeOf;
using nlohmann::json;

// Resolves {"ref": "id"} to objects registered by id.
class IdContext : public host::JsonReadContext {
 public:
  // The pointers are borrowed, so the objects have to outlive the reads that use this context.
  std::map<std::string, host::Object*> ids;

  // A missing "ref" gives an empty id, which then fails the lookup like an unknown one. The errors
  // thrown here hold just the reason, and the reader adds the path: "no object 'missing'" becomes
  // "buddy: no object 'missing'".
  host::Object* ResolveReference(const json& j, const host::TypeInfo& wanted) override {
    const std::string id = j.value("ref", "");
    auto it = ids.find(id);
    if (it == ids.end()) throw JsonReadError("no object '" + id + "'");
    // An id can exist and still name an object of the wrong class, which must not end up in a
    // typed reference.
    if (!wanted.IsInstance(*it->second)) throw JsonReadError("'" + id + "' is not a " + wanted.Name());
    return it->second;
  }
};

TEST(RegistryJson, ReadsEveryFormatIntoFields) {
  RegBoar buddy;
  RegPig other;
  IdContext context;
  context.ids = {{"buddy", &buddy}, {"other", &other}};
  RegPig pig;
  // The input mixes forms on purpose: 2.0 is a whole number and fits the unsigned age, and weights
  // is a list of pairs because JSON object keys can only be strings.
  const json fields = json::parse(R"({
    "name": "Babe", "legs": 3, "age": 2.0, "Hunger": 2,
    "lines": ["x", "y"],
    "notes": [],
    "labels": {"door": "Porte"},
    "weights": [[2, 1.5], [-1, 3]],
    "grid": [["a", "b", "c"], ["d", "e", "f"]],
    "rows": [[1], [2, 3]],
    "stats": {"level": 4, "tags": ["fat"]},
    "mood": "Angry",
    "buddy": {"ref": "buddy"},
    "herd": [{"ref": "other"}, null],
    "position": [1, 2, 3],
    "rotation": [0, 90, 0],
    "tint": "#ff800080"
  })");
  TypeOf<RegPig>().ReadJsonObject(&pig, fields, context);

  EXPECT_EQ(pig.name, "Babe");
  EXPECT_EQ(pig.legs, 3);
  EXPECT_EQ(pig.age, 2u);
  EXPECT_FLOAT_EQ(pig.Hunger(), 1.0f);  // through the clamping setter
  EXPECT_EQ(pig.lines, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(pig.notes.empty());
  // The default "gate" entry is gone, so a dictionary is replaced as a whole, while the record in
  // stats below is merged field by field.
  EXPECT_EQ(pig.labels, (std::map<std::string, std::string>{{"door", "Porte"}}));
  EXPECT_EQ(pig.weights, (std::map<int, float>{{-1, 3.0f}, {2, 1.5f}}));
  EXPECT_EQ(pig.grid.Dimensions(), (host::MultiArray<std::string, 2>::Index{2, 3}));
  EXPECT_EQ(pig.grid(1, 0), "d");
  EXPECT_EQ(pig.rows, (std::vector<std::vector<int>>{{1}, {2, 3}}));
  EXPECT_EQ(pig.stats.level, 4);
  EXPECT_EQ(pig.stats.label, "pig");  // fields not given keep their value
  EXPECT_EQ(pig.stats.tags, host::List<std::string>{"fat"});
  EXPECT_EQ(pig.mood, RegMood::Angry);
  EXPECT_EQ(pig.buddy.Get(), &buddy);
  ASSERT_EQ(pig.herd.size(), 2u);
  EXPECT_EQ(pig.herd[0].Get(), &other);
  EXPECT_EQ(pig.herd[1], nullptr);
  EXPECT_EQ(pig.position, glm::vec3(1, 2, 3));
  // The three numbers are Euler degrees, and a yaw of 90 turns +z onto +x.
  const glm::vec3 forward = pig.rotation * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
  // The hex pairs are red, green, blue and alpha: ff is 255/255, 80 is 128/255 and 00 is 0.
  EXPECT_EQ(pig.tint, (host::Color{1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f}));

  // Other accepted spellings.
  IdContext none;
  const host::MemberInfo& rotation = *TypeOf<RegPig>().FindMember("rotation");
  // This quaternion has length 2 and is stored normalized, so w comes back as 1.
  rotation.ReadJson(&pig, json::parse(R"({"x": 0, "y": 0, "z": 0, "w": 2})"), none);
  EXPECT_EQ(pig.rotation, glm::quat(1, 0, 0, 0));
  // With three components the alpha becomes 1.
  TypeOf<RegPig>().FindMember("tint")->ReadJson(&pig, json::parse("[0.5, 0.5, 0.5]"), none);
  EXPECT_EQ(pig.tint, (host::Color{0.5f, 0.5f, 0.5f, 1.0f}));
  // Enums accept the number of an enumerator as well as its name.
  TypeOf<RegPig>().FindMember("mood")->ReadJson(&pig, json(0), none);
  EXPECT_EQ(pig.mood, RegMood::Calm);
  TypeOf<RegPig>().FindMember("buddy")->ReadJson(&pig, nullptr, none);
  EXPECT_EQ(pig.buddy, nullptr);
  // The string key "7" is parsed to the int key 7, and the two entries read earlier are dropped.
  TypeOf<RegPig>().FindMember("weights")->ReadJson(&pig, json::parse(R"({"7": 1})"), none);
  EXPECT_EQ(pig.weights, (std::map<int, float>{{7, 1.0f}}));
}

TEST(RegistryJson, MethodArgumentsAreReadAsTheParameterType) {
  RegBoar buddy;
  IdContext context;
  context.ids = {{"buddy", &buddy}};
  const host::TypeInfo& pig = TypeOf<RegPig>();
  // The integer 2 becomes a float Value because Feed takes a float, so the parameter type decides
  // and not the JSON type.
  EXPECT_EQ(pig.FindMethod("Feed")->ReadJsonArgument(json(2), context).Type(), &TypeOf<float>());
  EXPECT_EQ(pig.FindMethod("Rename")->ReadJsonArgument(json("Tom"), context).AsString(), "Tom");
  EXPECT_EQ(pig.FindMethod("SetBuddy")->ReadJsonArgument(json::parse(R"({"ref": "buddy"})"), context).AsObject(),
            &buddy);
  // Sleep has no parameter, so there is no type to read the argument as.
  EXPECT_THROW(pig.FindMethod("Sleep")->ReadJsonArgument(json(1), context), JsonReadError);
  try {
    pig.FindMethod("Feed")->ReadJsonArgument(json("lots"), context);
    FAIL() << "no error";
  } catch (const JsonReadError& error) {
    // An argument is read on its own, so the message has no member path in front.
    EXPECT_STREQ(error.what(), "expected a number, got \"lots\"");
  }
}

struct BadCase {
  const char* fields;
  const char* message;
};

TEST(RegistryJson, MalformedValuesNameThePathAndLeaveTheFieldAlone) {
  // Several inputs fail only after a valid part. In [["a", "b"], ["c"]] the first row sets the
  // width to 2 and the second breaks it, and in {"tags": ["a", 2]} the first tag is fine.
  // 3000000000 is a whole number but exceeds the int maximum of 2147483647. Static constants and
  // methods are reported as if no such field existed, whereas a property without a setter says it
  // cannot be set.
  const std::vector<BadCase> cases = {
      {R"({"legs": 2.5})", "legs: expected an integer, got 2.5"},
      {R"({"legs": "four"})", "legs: expected an integer, got \"four\""},
      {R"({"legs": 3000000000})", "legs: 3000000000 is out of range for int"},
      {R"({"age": -1})", "age: -1 is out of range for uint"},
      {R"({"hunger": true})", "hunger: expected a number, got true"},
      {R"({"name": 5})", "name: expected a string, got 5"},
      {R"({"lines": ["a", 3]})", "lines[1]: expected a string, got 3"},
      {R"({"lines": "a"})", "lines: expected an array, got \"a\""},
      {R"({"notes": [null]})", "notes[0]: expected a string, got null"},
      {R"({"grid": [["a", "b"], ["c"]]})", "grid[1]: expected 2 elements like the first row, got 1"},
      {R"({"grid": ["a", "b"]})", "grid[0]: expected an array, got \"a\""},
      {R"({"rows": [[1], [2, "x"]]})", "rows[1][1]: expected an integer, got \"x\""},
      {R"({"labels": {"door": 1}})", "labels[\"door\"]: expected a string, got 1"},
      {R"({"labels": 3})", "labels: expected an object or an array of [key, value] pairs, got 3"},
      {R"({"weights": {"x": 1}})", "weights[\"x\"]: expected an int key, got \"x\""},
      {R"({"weights": [[1, 2], [1, 3]]})", "weights[1][0]: key 1 appears twice"},
      {R"({"weights": [[1]]})", "weights[0]: expected a [key, value] pair, got [1]"},
      {R"({"stats": {"level": "x"}})", "stats.level: expected an integer, got \"x\""},
      {R"({"stats": {"nope": 1}})", "stats.nope: RegStats has no field of that name"},
      {R"({"stats": {"tags": ["a", 2]}})", "stats.tags[1]: expected a string, got 2"},
      {R"({"stats": [1]})", "stats: expected an object with the fields of RegStats, got [1]"},
      {R"({"mood": "Sad"})", "mood: \"Sad\" is not a RegMood (one of: Calm, Angry)"},
      {R"({"mood": 3})", "mood: 3 is not a RegMood value"},
      {R"({"mood": [1]})", "mood: expected a RegMood name or value, got [1]"},
      {R"({"position": [1, 2]})", "position: expected [x, y, z], got [1,2]"},
      {R"({"position": [1, "2", 3]})", "position[1]: expected a number, got \"2\""},
      {R"({"rotation": [1, 2, 3, 4]})",
       "rotation: expected Euler degrees [x, y, z] or {\"x\", \"y\", \"z\", \"w\"}, got [1,2,3,4]"},
      {R"({"rotation": {"x": 0, "y": 0, "z": 0, "w": 0}})", "rotation: a quaternion of length 0 is not a rotation"},
      {R"({"tint": "#12345"})", "tint: expected [r, g, b], [r, g, b, a] or \"#rrggbb(aa)\", got \"#12345\""},
      {R"({"tint": "#12345g"})", "tint: expected [r, g, b], [r, g, b, a] or \"#rrggbb(aa)\", got \"#12345g\""},
      {R"({"buddy": 5})", "buddy: expected a reference {\"ref\": \"id\"} or null, got 5"},
      {R"({"buddy": {"ref": "missing"}})", "buddy: no object 'missing'"},
      {R"({"buddy": {"ref": "pen"}})", "buddy: 'pen' is not a RegAnimal"},
      {R"({"herd": [{"ref": "missing"}]})", "herd[0]: no object 'missing'"},
      {R"({"kMaxLegs": 3})", "kMaxLegs: RegPig has no field of that name"},
      {R"({"Sleep": 3})", "Sleep: RegPig has no field of that name"},
      {R"({"LegCount": 3})", "LegCount: cannot be set"},
      {R"({"unknown": 3})", "unknown: RegPig has no field of that name"},
  };
  // A plain host::Object resolves by its id but is no RegAnimal, which triggers the wrong-class
  // message.
  host::Object stranger;
  IdContext context;
  context.ids = {{"pen", &stranger}};
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.fields);
    RegPig pig;
    // An untouched pig supplies the default values to compare with after the failed read.
    const RegPig before;
    try {
      TypeOf<RegPig>().ReadJsonObject(&pig, json::parse(c.fields), context);
      // ADD_FAILURE records the problem and carries on, so the remaining cases still run, where
      // FAIL would leave the test.
      ADD_FAILURE() << "no error";
    } catch (const JsonReadError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    // These fields have several parts, so a reader that stored elements before checking them all
    // would leave a visible half-written value.
    EXPECT_EQ(pig.lines, before.lines);
    EXPECT_EQ(pig.grid, before.grid);
    EXPECT_EQ(pig.weights, before.weights);
    EXPECT_EQ(pig.stats.level, before.stats.level);
    EXPECT_EQ(pig.stats.tags, before.stats.tags);
    EXPECT_EQ(pig.position, before.position);
  }
}

TEST(RegistryJson, ErrorsKeepTheirPathApartFromTheReason) {
  RegPig pig;
  IdContext context;
  try {
    // Reading through the member puts its name at the start of the path, followed by ".tags" and
    // "[0]" from the nested levels.
    TypeOf<RegPig>().FindMember("stats")->ReadJson(&pig, json::parse(R"({"tags": [1]})"), context);
    FAIL() << "no error";
  } catch (const JsonReadError& error) {
    EXPECT_EQ(error.Path(), "stats.tags[0]");
    EXPECT_EQ(error.Reason(), "expected a string, got 1");
  }
}

TEST(RegistryEuler, FollowsTheYawPitchRollConvention) {
  const glm::vec3 forward(0, 0, 1);
  const glm::vec3 turned = host::EulerToQuat({0, 90, 0}) * forward;
  EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
  EXPECT_NEAR(turned.z, 0.0f, 1e-5f);

  // A positive pitch looks down: +z tilted by 30 degrees has y = -sin(30) = -0.5.
  const glm::vec3 down = host::EulerToQuat({30, 0, 0}) * forward;
  EXPECT_LT(down.y, 0.0f);
  EXPECT_NEAR(down.y, -0.5f, 1e-5f);

  // Roll is applied first, then pitch, then yaw: the up axis rolled 90 degrees points left (-x).
  const glm::vec3 rolledUp = host::EulerToQuat({0, 0, 90}) * glm::vec3(0, 1, 0);
  EXPECT_NEAR(rolledUp.x, -1.0f, 1e-5f);
  const glm::quat combined = host::EulerToQuat({30, 90, 0});
  // In a product the right-hand rotation acts first, so this pitches the vector and then yaws it.
  const glm::vec3 expected = host::EulerToQuat({0, 90, 0}) * (host::EulerToQuat({30, 0, 0}) * forward);
  EXPECT_NEAR(glm::length(combined * forward - expected), 0.0f, 1e-5f);
}

TEST(RegistryEuler, QuatToEulerInvertsEulerToQuat) {
  // Pitch is the first number. 350 and 300 stand for -10 and -60, so every pitch here lies
  // strictly between -90 and 90, where the angles can be recovered uniquely.
  const std::vector<glm::vec3> angles = {{0, 0, 0}, {10, 20, 30}, {350, 45, 0}, {80, 200, 300}, {300, 10, 170}};
  for (const glm::vec3& degrees : angles) {
    // The sums 0, 60, 395, 580 and 480 all differ, so the trace identifies the entry.
    SCOPED_TRACE(degrees.x + degrees.y + degrees.z);
    const glm::vec3 back = host::QuatToEuler(host::EulerToQuat(degrees));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
      // remainder gives the difference to the nearest full turn, so 359.9999 counts as close to 0.
      EXPECT_NEAR(std::remainder(back[i] - degrees[i], 360.0f), 0.0f, 1e-3f);
    }
  }
  // Straight down: the same rotation comes back, with the turn kept in yaw.
  const glm::quat down = host::EulerToQuat({90, 30, 20});
  // At a pitch of 90 yaw and roll turn about the same axis, so the original angles cannot be told
  // apart and the rotations are compared instead.
  const glm::quat again = host::EulerToQuat(host::QuatToEuler(down));
  // A quaternion and its negative are the same rotation, hence the absolute value: 1 means equal.
  EXPECT_NEAR(std::abs(glm::dot(down, again)), 1.0f, 1e-4f);
}

}  // namespace
