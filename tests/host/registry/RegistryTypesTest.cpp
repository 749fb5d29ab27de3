/*
 * Checks how C++ types are described at run time: what TypeOf<T>() reports about a type, and how
 * the global registry finds those descriptions by name or from a live object. Descriptions are
 * compared by address, so the tests rely on TypeOf giving the same object for a type each time and
 * on lookups returning that very object. The Reg classes and 猪圈 are the shared sample types, and
 * their registration order is part of what is expected. The tests only read the registry, so they
 * do not depend on running in a particular order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RegistryFixtures.h"
#include "host/registry/Registry.h"

class RegUnseen;  // never defined nor registered: still has a stable description

namespace {

using host::Registry;
using host::TypeInfo;
using host::TypeOf;

// Keeps the order of the input, so comparing the result also checks ordering. Each pointer is
// dereferenced unchecked, so the list must hold no nulls.
std::vector<std::string> Names(const std::vector<const TypeInfo*>& types) {
  std::vector<std::string> names;
  for (const TypeInfo* type : types) names.push_back(type->Name());
  return names;
}

TEST(RegistryTypes, FindsRegisteredTypesByNameAndKeepsRegistrationOrder) {
  const Registry& registry = Registry::Global();
  EXPECT_EQ(registry.FindType("RegPig"), &TypeOf<RegPig>());
  EXPECT_EQ(registry.FindType("RegMood"), &TypeOf<RegMood>());
  EXPECT_EQ(registry.FindType("猪圈"), &TypeOf<猪圈>());
  EXPECT_EQ(registry.FindType("Object"), &TypeOf<host::Object>());
  // RegPiglet is a real class, used further down, but it is not registered, so lookup gives null.
  // The next line shows that names are case-sensitive.
  EXPECT_EQ(registry.FindType("RegPiglet"), nullptr);
  EXPECT_EQ(registry.FindType("regpig"), nullptr);

  std::vector<std::string> ours;
  // The global registry also holds types such as Object, so only the sample types are kept. rfind
  // with position 0 is a prefix test, so registering another type whose name starts with "Reg" in
  // this program changes the expected list.
  for (const std::string& name : Names(registry.Types()))
    if (name.rfind("Reg", 0) == 0 || name == "猪圈") ours.push_back(name);
  EXPECT_EQ(ours,
            (std::vector<std::string>{"RegMood", "RegStats", "RegAnimal", "RegPig", "RegBoar", "RegGhost", "猪圈"}));
}

TEST(RegistryTypes, ClassFactsFollowTheirRegistration) {
  const TypeInfo& animal = TypeOf<RegAnimal>();
  const TypeInfo& pig = TypeOf<RegPig>();
  const TypeInfo& boar = TypeOf<RegBoar>();
  EXPECT_EQ(boar.Base(), &pig);
  EXPECT_EQ(pig.Base(), &animal);
  EXPECT_EQ(animal.Base(), &TypeOf<host::Object>());
  EXPECT_TRUE(boar.DerivesFrom(boar));
  EXPECT_TRUE(boar.DerivesFrom(animal));
  EXPECT_FALSE(animal.DerivesFrom(boar));
  EXPECT_FALSE(TypeOf<猪圈>().DerivesFrom(pig));

  EXPECT_TRUE(animal.IsAbstract());              // declared
  EXPECT_TRUE(TypeOf<RegGhost>().IsAbstract());  // abstract in C++
  EXPECT_FALSE(pig.IsAbstract());
  EXPECT_FALSE(animal.CanCreate());
  EXPECT_THROW(animal.Create(), std::logic_error);

  EXPECT_EQ(pig.ExecutionOrder(), -100);
  EXPECT_EQ(boar.ExecutionOrder(), 0);  // not inherited
  EXPECT_TRUE(pig.IsObject());
  EXPECT_FALSE(pig.IsValueType());
  EXPECT_TRUE(TypeOf<RegStats>().IsValueType());
  EXPECT_FALSE(TypeOf<RegStats>().IsObject());
}

TEST(RegistryTypes, ConcreteSubclassesAreNonAbstractDescendantsInRegistrationOrder) {
  EXPECT_EQ(Names(TypeOf<RegAnimal>().ConcreteSubclasses()), (std::vector<std::string>{"RegPig", "RegBoar", "猪圈"}));
  // RegPig is not abstract yet is missing from its own list: a type does not count as its own
  // subclass here, although DerivesFrom is true for a type and itself.
  EXPECT_EQ(Names(TypeOf<RegPig>().ConcreteSubclasses()), (std::vector<std::string>{"RegBoar"}));
  EXPECT_TRUE(TypeOf<RegBoar>().ConcreteSubclasses().empty());
}

TEST(RegistryTypes, CreateAndCloneMakeObjectsOfTheType) {
  std::unique_ptr<host::Object> made = TypeOf<RegBoar>().Create();
  auto* boar = dynamic_cast<RegBoar*>(made.get());
  ASSERT_NE(boar, nullptr);
  boar->tusks = 7;
  boar->lines = {"x"};

  std::unique_ptr<host::Object> copy = TypeOf<RegBoar>().Clone(*boar);
  auto* copied = dynamic_cast<RegBoar*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->tusks, 7);
  EXPECT_EQ(copied->lines, std::vector<std::string>{"x"});
  EXPECT_NE(copied->Token(), boar->Token());  // a fresh identity

  // Clone wants an object of exactly its own type: a RegPig is too basic for RegBoar, and a
  // RegBoar is too derived for RegPig.
  RegPig pig;
  EXPECT_THROW(TypeOf<RegBoar>().Clone(pig), std::invalid_argument);
  EXPECT_THROW(TypeOf<RegPig>().Clone(*boar), std::invalid_argument);  // would slice
}

TEST(RegistryTypes, RuntimeTypeIsTheMostDerivedRegisteredType) {
  RegBoar boar;
  RegPiglet piglet;
  猪圈 pen;
  // The static type is RegAnimal, so the expected RegBoar can only come from the object's dynamic
  // type.
  const RegAnimal* asAnimal = &boar;
  const Registry& registry = Registry::Global();
  EXPECT_EQ(registry.RuntimeType(*asAnimal), &TypeOf<RegBoar>());
  // RegPiglet has no registration, so the answer falls back to its nearest registered ancestor,
  // RegBoar.
  EXPECT_EQ(registry.RuntimeType(piglet), &TypeOf<RegBoar>());
  EXPECT_EQ(registry.RuntimeType(pen), &TypeOf<猪圈>());
  EXPECT_TRUE(TypeOf<RegPig>().IsInstance(piglet));
  EXPECT_FALSE(TypeOf<猪圈>().IsInstance(piglet));
}

// One row of expected answers. Rows are filled by position, so a field added or moved here shifts
// the meaning of the values in the table.
struct TypeCase {
  const TypeInfo* type;
  std::string name;
  bool valueType;
  bool isString;
  bool isArray;
  // Dimensions of one array, not nesting depth: "string[,]" has rank 2, while "int[][]" has rank 1
  // and the element "int[]". It is 0 for anything that is not an array.
  int rank;
  bool isList;
  bool isDictionary;
  std::vector<std::string> typeArguments;
  std::string element;  // "" for none
};

TEST(RegistryTypes, BuiltInAndContainerTypesDescribeThemselves) {
  const std::vector<TypeCase> cases = {
      {&TypeOf<int>(), "int", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<unsigned>(), "uint", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<std::int64_t>(), "long", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<float>(), "float", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<double>(), "double", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<bool>(), "bool", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<std::string>(), "string", false, true, false, 0, false, false, {}, ""},
      {&TypeOf<glm::vec2>(), "Vector2", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<glm::vec3>(), "Vector3", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<glm::vec4>(), "Vector4", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<glm::quat>(), "Quaternion", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<host::Color>(), "Color", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<RegMood>(), "RegMood", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<RegStats>(), "RegStats", true, false, false, 0, false, false, {}, ""},
      {&TypeOf<RegPig>(), "RegPig", false, false, false, 0, false, false, {}, ""},
      {&TypeOf<std::vector<std::string>>(), "string[]", false, false, true, 1, false, false, {}, "string"},
      {&TypeOf<host::MultiArray<std::string, 2>>(), "string[,]", false, false, true, 2, false, false, {}, "string"},
      {&TypeOf<host::MultiArray<int, 3>>(), "int[,,]", false, false, true, 3, false, false, {}, "int"},
      {&TypeOf<std::vector<std::vector<int>>>(), "int[][]", false, false, true, 1, false, false, {}, "int[]"},
      {&TypeOf<host::List<std::string>>(), "List<string>", false, false, false, 0, true, false, {"string"}, "string"},
      {&TypeOf<host::List<host::Ref<RegAnimal>>>(),
       "List<RegAnimal>",
       false,
       false,
       false,
       0,
       true,
       false,
       {"RegAnimal"},
       "RegAnimal"},
      {&TypeOf<std::map<std::string, int>>(),
       "Dictionary<string,int>",
       false,
       false,
       false,
       0,
       false,
       true,
       {"string", "int"},
       ""},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.type->Name(), c.name);
    EXPECT_EQ(c.type->IsValueType(), c.valueType);
    EXPECT_EQ(c.type->IsString(), c.isString);
    EXPECT_EQ(c.type->IsArray(), c.isArray);
    EXPECT_EQ(c.type->Rank(), c.rank);
    EXPECT_EQ(c.type->IsList(), c.isList);
    EXPECT_EQ(c.type->IsDictionary(), c.isDictionary);
    EXPECT_EQ(Names(c.type->TypeArguments()), c.typeArguments);
    // ElementType() is null for types without a single element, dictionaries included, and is
    // turned into "" to match the table.
    EXPECT_EQ(c.type->ElementType() ? c.type->ElementType()->Name() : "", c.element);
    EXPECT_TRUE(c.type->IsRegistered());
  }
  // A Ref shares the description of its target, which is why the list above is named
  // "List<RegAnimal>". That the elements are references is still known, through
  // ElementIsReference().
  EXPECT_EQ(&TypeOf<host::Ref<RegPig>>(), &TypeOf<RegPig>());
  EXPECT_TRUE(TypeOf<host::List<host::Ref<RegAnimal>>>().ElementIsReference());
}

TEST(RegistryTypes, EnumsMapNamesAndValues) {
  const TypeInfo& mood = TypeOf<RegMood>();
  ASSERT_TRUE(mood.IsEnum());
  // Stops the test here if the count is wrong, since the next line indexes entry 1.
  ASSERT_EQ(mood.EnumEntries().size(), 2u);
  EXPECT_EQ(mood.EnumEntries()[1].name, "Angry");
  EXPECT_EQ(mood.EnumValue("Angry"), 5);
  EXPECT_EQ(mood.EnumValue("Sad"), std::nullopt);
  ASSERT_NE(mood.EnumName(0), nullptr);
  EXPECT_EQ(*mood.EnumName(0), "Calm");
  // Values are not positions: Calm is 0 and Angry, the second entry, is 5, so 3 falls in the gap
  // and has no name.
  EXPECT_EQ(mood.EnumName(3), nullptr);
}

TEST(RegistryTypes, UnregisteredTypesAreDescribedButNotRegistered) {
  const TypeInfo& unseen = TypeOf<host::Ref<RegUnseen>>();
  EXPECT_EQ(&unseen, &TypeOf<RegUnseen>());
  EXPECT_FALSE(unseen.IsRegistered());
  EXPECT_EQ(unseen.Name(), "RegUnseen");
  // A container of an unregistered element is itself unregistered, whereas the containers in the
  // table above, built from registered types, count as registered.
  EXPECT_FALSE(TypeOf<std::vector<host::Ref<RegUnseen>>>().IsRegistered());
}

}  // namespace
