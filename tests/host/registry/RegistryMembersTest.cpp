/*
 * Checks single members of registered types: finding them, describing them, reading, writing and
 * invoking them, and the ownership rules of the Value objects that carry the data. Most tests look
 * a member up on RegPig or RegBoar, act through MemberInfo and then compare the C++ object. Error
 * texts are compared in full by way of InvalidArgument, so a change of wording in the registry
 * shows up here. The static references and the created counter are shared by the whole process, so
 * tests that change them affect later ones.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RegistryFixtures.h"
#include "host/registry/Registry.h"

namespace {

using host::MemberInfo;
using host::MemberKind;
using host::TypeOf;
using host::Value;

// Throws on an unknown name, so a typo in a case table fails with that name instead of
// dereferencing null.
const MemberInfo& Member(const host::TypeInfo& type, std::string_view name) {
  const MemberInfo* member = type.FindMember(name);
  if (!member) throw std::runtime_error("no member " + std::string(name));
  return *member;
}

// The message of the std::invalid_argument that `action` throws ("" when it throws nothing).
template <class F>
std::string InvalidArgument(F&& action) {
  // Other exception types pass through and fail the calling test, so a wrong kind of error is not
  // mistaken for no error.
  try {
    action();
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "";
}

TEST(RegistryMembers, LookupFindsDeclaredInheritedAndStaticMembers) {
  const host::TypeInfo& boar = TypeOf<RegBoar>();
  const MemberInfo* name = boar.FindMember("name");
  ASSERT_NE(name, nullptr);
  // Found through RegBoar, yet the member still reports RegAnimal, the class that registered it.
  EXPECT_EQ(&name->DeclaringType(), &TypeOf<RegAnimal>());
  // Passing false limits the search to members the type declares itself, leaving out its bases.
  EXPECT_EQ(boar.FindMember("name", false), nullptr);
  EXPECT_NE(boar.FindMember("tusks", false), nullptr);
  EXPECT_EQ(boar.FindMember("nothing"), nullptr);

  // The instance and static lookups exclude each other's members: "instance" is static and "name"
  // is not.
  EXPECT_EQ(boar.FindInstanceMember("instance"), nullptr);
  ASSERT_NE(boar.FindStaticMember("instance"), nullptr);
  EXPECT_EQ(boar.FindStaticMember("name"), nullptr);
  ASSERT_NE(boar.FindMethod("Feed"), nullptr);
  EXPECT_EQ(boar.FindMethod("name"), nullptr);
  ASSERT_NE(boar.FindMethod("Created"), nullptr);
  EXPECT_TRUE(boar.FindMethod("Created")->IsStatic());

  // Private members can be found too and are merely flagged. Names are case-sensitive, so the
  // field hunger and the property Hunger are separate members.
  const MemberInfo* hunger = boar.FindInstanceMember("hunger");
  ASSERT_NE(hunger, nullptr);
  EXPECT_FALSE(hunger->IsPublic());
  EXPECT_TRUE(boar.FindMember("Hunger")->IsPublic());

  std::vector<std::string> declared;
  for (const MemberInfo* member : TypeOf<RegStats>().Members()) declared.push_back(member->Name());
  // The members come in registration order, not sorted by name.
  EXPECT_EQ(declared, (std::vector<std::string>{"level", "weight", "label", "tags"}));

  ASSERT_NE(TypeOf<猪圈>().FindMember("E键_Btn_OnClick"), nullptr);
  // Library types such as std::string and glm::vec3 have registered members as well.
  EXPECT_NE(TypeOf<std::string>().FindMember("Length"), nullptr);
  EXPECT_NE(TypeOf<glm::vec3>().FindMember("z"), nullptr);
}

// The flags are filled by position in the table below, so their order here must match the rows.
struct MemberCase {
  std::string name;
  MemberKind kind;
  bool isStatic;
  bool constant;
  bool canRead;
  bool canWrite;
  bool reference;
  std::string displayText;
};

TEST(RegistryMembers, FlagsAndDisplayTexts) {
  // Display texts use the registry's own type names: unsigned is uint, a vector is T[], a
  // two-dimensional array is T[,] and a map is Dictionary. Lines cannot be written although its
  // getter returns a mutable reference. The herd is not a reference itself, only its elements are.
  // Methods can be neither read nor written, and their text shows the return type.
  const std::vector<MemberCase> cases = {
      {"name", MemberKind::Field, false, false, true, true, false, "string name"},
      {"age", MemberKind::Field, false, false, true, true, false, "uint age"},
      {"hunger", MemberKind::Field, false, false, true, true, false, "float hunger"},
      {"kMaxLegs", MemberKind::Field, true, true, true, false, false, "int kMaxLegs"},
      {"Kind", MemberKind::Field, true, true, true, false, false, "string Kind"},
      {"instance", MemberKind::Field, true, false, true, true, true, "RegAnimal instance"},
      {"leader", MemberKind::Field, true, false, true, true, true, "RegPig leader"},
      {"Hunger", MemberKind::Property, false, false, true, true, false, "float Hunger"},
      {"LegCount", MemberKind::Property, false, false, true, false, false, "int LegCount"},
      {"Lines", MemberKind::Property, false, false, true, false, false, "string[] Lines"},
      {"lines", MemberKind::Field, false, false, true, true, false, "string[] lines"},
      {"notes", MemberKind::Field, false, false, true, true, false, "List<string> notes"},
      {"labels", MemberKind::Field, false, false, true, true, false, "Dictionary<string,string> labels"},
      {"grid", MemberKind::Field, false, false, true, true, false, "string[,] grid"},
      {"rows", MemberKind::Field, false, false, true, true, false, "int[][] rows"},
      {"stats", MemberKind::Field, false, false, true, true, false, "RegStats stats"},
      {"mood", MemberKind::Field, false, false, true, true, false, "RegMood mood"},
      {"buddy", MemberKind::Field, false, false, true, true, true, "RegAnimal buddy"},
      {"herd", MemberKind::Field, false, false, true, true, false, "List<RegAnimal> herd"},
      {"rotation", MemberKind::Field, false, false, true, true, false, "Quaternion rotation"},
      {"Feed", MemberKind::Method, false, false, false, false, false, "float Feed"},
      {"Sleep", MemberKind::Method, false, false, false, false, false, "void Sleep"},
      {"Buddy", MemberKind::Method, false, false, false, false, true, "RegAnimal Buddy"},
  };
  for (const MemberCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MemberInfo& member = Member(TypeOf<RegPig>(), c.name);
    EXPECT_EQ(member.Kind(), c.kind);
    EXPECT_EQ(member.IsStatic(), c.isStatic);
    EXPECT_EQ(member.IsConstant(), c.constant);
    EXPECT_EQ(member.CanRead(), c.canRead);
    EXPECT_EQ(member.CanWrite(), c.canWrite);
    EXPECT_EQ(member.IsReference(), c.reference);
    EXPECT_EQ(member.DisplayText(), c.displayText);
  }
  const MemberInfo& feed = Member(TypeOf<RegPig>(), "Feed");
  EXPECT_EQ(feed.ParameterCount(), 1);
  EXPECT_EQ(feed.ParameterType(), &TypeOf<float>());
  EXPECT_EQ(&feed.ReturnType(), &TypeOf<float>());
  EXPECT_EQ(Member(TypeOf<RegPig>(), "Sleep").ParameterType(), nullptr);
  // The C++ parameter is a Ref<RegAnimal>, but the registry reports the class it refers to.
  EXPECT_EQ(Member(TypeOf<RegPig>(), "SetBuddy").ParameterType(), &TypeOf<RegAnimal>());
}

TEST(RegistryMembers, AttributesMarkStaticMembersInRegistrationOrder) {
  std::vector<std::string> marked;
  // The prefix check keeps only the fixture classes, so other types registered in the same program
  // with this attribute do not disturb the expected list.
  for (const MemberInfo* member : host::Registry::Global().StaticMembersWithAttribute("RegMark"))
    if (member->DeclaringType().Name().rfind("Reg", 0) == 0) marked.push_back(member->QualifiedName());
  // RegAnimal is registered before RegPig, which decides this order.
  EXPECT_EQ(marked, (std::vector<std::string>{"RegAnimal.instance", "RegPig.leader"}));
  EXPECT_EQ(Member(TypeOf<RegAnimal>(), "instance").Attribute("RegMark"), "name");
  // An attribute without text gives an empty string, while a member lacking the attribute gives
  // nullopt.
  EXPECT_EQ(Member(TypeOf<RegPig>(), "leader").Attribute("RegMark"), "");
  EXPECT_EQ(Member(TypeOf<RegPig>(), "lines").Attribute("RegMark"), std::nullopt);
}

TEST(RegistryMembers, GetReadsFieldsPropertiesAndStatics) {
  RegPig pig;
  pig.name = "Babe";
  pig.SetHunger(0.25f);
  pig.mood = RegMood::Angry;
  const host::TypeInfo& type = TypeOf<RegPig>();
  EXPECT_EQ(Member(type, "name").Get(&pig).AsString(), "Babe");
  EXPECT_FLOAT_EQ(Member(type, "hunger").Get(&pig).AsFloat(), 0.25f);
  EXPECT_FLOAT_EQ(Member(type, "Hunger").Get(&pig).AsFloat(), 0.25f);
  EXPECT_EQ(Member(type, "LegCount").Get(&pig).AsInt(), 4);
  // Static members and constants need no object, so null is passed.
  EXPECT_EQ(Member(type, "kMaxLegs").Get(nullptr).AsInt(), 8);
  EXPECT_EQ(Member(type, "Kind").Get(nullptr).AsString(), "animal");
  EXPECT_EQ(Member(type, "mood").Get(&pig).ToString(), "Angry");
  // As<RegMood> gives a pointer to the stored enum, hence the dereference.
  EXPECT_EQ(*Member(type, "mood").Get(&pig).As<RegMood>(), RegMood::Angry);

  // Value types are copies.
  Value stats = Member(type, "stats").Get(&pig);
  // Writes into the copy held by the Value, so the pig keeps its level of 1. Containers differ in
  // this: they read as views.
  stats.As<RegStats>()->level = 9;
  EXPECT_EQ(pig.stats.level, 1);

  // Reading an instance member without an object throws, and the message names the declaring class
  // RegAnimal although the lookup went through RegPig.
  EXPECT_NE(InvalidArgument([&] { Member(type, "name").Get(nullptr); }).find("RegAnimal.name"), std::string::npos);
}

TEST(RegistryMembers, ReferencesReadAsObjectsAndNullOnceGone) {
  RegPig pig;
  const MemberInfo& buddy = Member(TypeOf<RegPig>(), "buddy");
  EXPECT_TRUE(buddy.Get(&pig).IsNull());
  // Held by unique_ptr so the test can destroy the boar while references to it still exist.
  auto other = std::make_unique<RegBoar>();
  pig.buddy = other.get();
  Value read = buddy.Get(&pig);
  EXPECT_EQ(read.AsObject(), other.get());
  EXPECT_EQ(read.As<RegBoar>(), other.get());
  // As checks the object's real class, so an unrelated class gives null instead of a wrongly typed
  // pointer.
  EXPECT_EQ(read.As<猪圈>(), nullptr);
  // The type is that of the object, RegBoar, and not the declared RegAnimal of the field.
  EXPECT_EQ(read.Type(), &TypeOf<RegBoar>());
  other.reset();
  // The Value was read before the boar was destroyed and still turns null, as does the pig's own
  // reference, so neither keeps a dangling pointer.
  EXPECT_TRUE(read.IsNull());
  EXPECT_EQ(read.AsObject(), nullptr);
  EXPECT_TRUE(buddy.Get(&pig).IsNull());
}

// When fails is true, expected holds the whole error message.
struct SetCase {
  std::string member;
  Value value;
  std::string expected;  // value read back afterwards (ToString), or the error message
  bool fails;
};

TEST(RegistryMembers, SetConvertsNumbersAndRejectsOtherTypes) {
  // A number converts when the target can hold it exactly: 3.0 becomes 3, but 2.5 is not whole, -1
  // does not fit uint and 5000000000 does not fit int. An enum takes the number of one of its
  // values, so 5 is Angry and 3 is refused, while the reverse, from enum to float, is refused too.
  // Hunger given 2 reads back as 1 because the property goes through its setter.
  const std::vector<SetCase> cases = {
      {"legs", Value::From(3.0), "3", false},
      {"legs", Value::From(std::int64_t{-7}), "-7", false},
      {"Hunger", Value::From(2), "1", false},  // the setter clamps
      {"hunger", Value::From(0.75), "0.75", false},
      {"age", Value::From(12.0f), "12", false},
      {"mood", Value::From(5), "Angry", false},
      {"mood", Value::From(RegMood::Angry), "Angry", false},
      {"name", Value::From("Wilbur"), "Wilbur", false},
      {"legs", Value::From(2.5), "RegAnimal.legs: cannot assign double 2.5 to int (not a whole number)", true},
      {"legs", Value::From(std::int64_t{5000000000}),
       "RegAnimal.legs: cannot assign long 5000000000 to int (out of range)", true},
      {"age", Value::From(-1), "RegAnimal.age: cannot assign int -1 to uint (out of range)", true},
      {"legs", Value::From("four"), "RegAnimal.legs: cannot assign string \"four\" to int", true},
      {"name", Value::From(4), "RegAnimal.name: cannot assign int 4 to string", true},
      {"name", Value(), "RegAnimal.name: cannot assign null to string", true},
      {"mood", Value::From(3), "RegPig.mood: cannot assign int 3 to RegMood (no such value)", true},
      {"mood", Value::From(1.5f), "RegPig.mood: cannot assign float 1.5 to RegMood (not a whole number)", true},
      {"hunger", Value::From(RegMood::Angry), "RegAnimal.hunger: cannot assign RegMood Angry to float", true},
      {"stats", Value::From(3), "RegPig.stats: cannot assign int 3 to RegStats", true},
      {"LegCount", Value::From(3), "RegAnimal.LegCount: cannot be written", true},
      {"Kind", Value::From("x"), "RegAnimal.Kind: is constant", true},
      {"Feed", Value::From(1), "RegAnimal.Feed: is a method", true},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.member);
    RegPig pig;
    const MemberInfo& member = Member(TypeOf<RegPig>(), c.member);
    // Methods such as Feed cannot be read, so they have no earlier value to compare.
    const std::string before = member.CanRead() ? member.Get(&pig).ToString() : "";
    const std::string error = InvalidArgument([&] { member.Set(&pig, c.value); });
    if (c.fails) {
      EXPECT_EQ(error, c.expected);
      if (member.CanRead()) {
        // A rejected assignment must leave the old value in place.
        EXPECT_EQ(member.Get(&pig).ToString(), before);
      }
    } else {
      EXPECT_EQ(error, "");
      EXPECT_EQ(member.Get(&pig).ToString(), c.expected);
    }
  }
}

TEST(RegistryMembers, SetChecksReferenceTargets) {
  RegPig pig;
  RegBoar boar;
  // Derives from RegAnimal but not from RegPig, so it suits buddy and must be refused for leader.
  猪圈 pen;
  const MemberInfo& buddy = Member(TypeOf<RegPig>(), "buddy");
  buddy.Set(&pig, Value::Reference(&boar));
  EXPECT_EQ(pig.buddy.Get(), &boar);
  // A null Value clears a reference, whereas a string member rejects it.
  buddy.Set(&pig, Value());
  EXPECT_EQ(pig.buddy, nullptr);

  const MemberInfo& leader = Member(TypeOf<RegPig>(), "leader");
  // The static member takes a null object, so the error concerns the assigned value alone.
  EXPECT_EQ(InvalidArgument([&] { leader.Set(nullptr, Value::Reference(&pen)); }),
            "RegPig.leader: cannot assign 猪圈 object to RegPig");
  EXPECT_EQ(InvalidArgument([&] { leader.Set(nullptr, Value::From(1)); }),
            "RegPig.leader: cannot assign int 1 to RegPig");
  leader.Set(nullptr, Value::Reference(&boar));
  EXPECT_EQ(RegPig::leader.Get(), &boar);
  EXPECT_EQ(leader.Get(nullptr).AsObject(), &boar);
  // leader is static and boar is local, so it is cleared here to keep the state from carrying over
  // into other tests.
  RegPig::leader = nullptr;
}

TEST(RegistryMembers, InvokeCallsMethodsWithConvertedArguments) {
  RegPig pig;
  const host::TypeInfo& type = TypeOf<RegPig>();
  // A null Value stands for no argument, and a void method returns a null Value.
  EXPECT_TRUE(type.FindMethod("Sleep")->Invoke(&pig, Value()).IsNull());
  EXPECT_EQ(pig.sleeps, 1);

  // Hunger starts at 0.5, so feeding 0 leaves 0.5 and feeding 0.25 afterwards leaves 0.25.
  Value left = type.FindMethod("Feed")->Invoke(&pig, Value::From(0));  // int argument for a float
  EXPECT_FLOAT_EQ(left.AsFloat(), 0.5f);
  EXPECT_FLOAT_EQ(type.FindMethod("Feed")->Invoke(&pig, Value::From(0.25f)).AsFloat(), 0.25f);

  type.FindMethod("Rename")->Invoke(&pig, Value::From("Napoleon"));
  EXPECT_EQ(pig.name, "Napoleon");

  RegBoar boar;
  type.FindMethod("SetBuddy")->Invoke(&pig, Value::Reference(&boar));
  EXPECT_EQ(pig.buddy.Get(), &boar);
  EXPECT_EQ(type.FindMethod("Buddy")->Invoke(&pig, Value()).AsObject(), &boar);
  // For a method that takes a reference, the null Value is the argument itself and clears the
  // buddy.
  type.FindMethod("SetBuddy")->Invoke(&pig, Value());
  EXPECT_EQ(pig.buddy, nullptr);

  // Sets the counter directly so the static method has a known number to return. It is called
  // without an object.
  RegAnimal::created = 3;
  EXPECT_EQ(type.FindMethod("Created")->Invoke(nullptr, Value()).AsInt(), 3);

  EXPECT_EQ(InvalidArgument([&] { type.FindMethod("Sleep")->Invoke(&pig, Value::From(1)); }),
            "RegAnimal.Sleep: takes no argument, got 1");
  // Here a missing argument looks like null, which a float parameter cannot accept.
  EXPECT_EQ(InvalidArgument([&] { type.FindMethod("Feed")->Invoke(&pig, Value()); }),
            "RegAnimal.Feed: cannot assign null to float");
  EXPECT_EQ(InvalidArgument([&] { type.FindMethod("Feed")->Invoke(&pig, Value::From("lots")); }),
            "RegAnimal.Feed: cannot assign string \"lots\" to float");
  // Still 1 from the first call, so the Sleep call with a surplus argument was refused before the
  // method ran.
  EXPECT_EQ(pig.sleeps, 1);
}

TEST(RegistryMembers, ValuesOwnCopiesOrViewStorage) {
  Value number = Value::From(3);
  // Copying a Value that owns its data copies the data, so changing the copy leaves the original
  // at 3.
  Value copy = number;
  *copy.As<int>() = 4;
  EXPECT_EQ(number.AsInt(), 3);
  // As asks for the exact stored type and gives null for float, while To converts the int to a
  // double.
  EXPECT_EQ(number.As<float>(), nullptr);
  EXPECT_EQ(number.To<double>(), 3.0);
  EXPECT_EQ(number.Type(), &TypeOf<int>());

  std::vector<std::string> lines{"a"};
  // The view borrows the local vector, which has to stay alive as long as the view is used.
  Value view = Value::View(&lines, TypeOf<std::vector<std::string>>());
  EXPECT_TRUE(view.IsView());
  // Owned breaks the link, so "b" stays in the copy while "c", set through the view, reaches the
  // vector.
  Value owned = view.Owned();
  owned.SetElement(0, Value::From("b"));
  EXPECT_EQ(lines[0], "a");
  view.SetElement(0, Value::From("c"));
  EXPECT_EQ(lines[0], "c");

  Value big = Value::From(RegStats{});  // larger than the inline buffer
  Value moved = std::move(big);
  // The record, including its string, has to arrive intact in the Value it was moved to.
  EXPECT_EQ(moved.As<RegStats>()->label, "pig");
  EXPECT_TRUE(Value().IsNull());
  EXPECT_EQ(Value::From(glm::vec3(1, 2.5f, 3)).ToString(), "(1, 2.5, 3)");
}

}  // namespace
