/*
 * Checks how containers held by a registered class behave when reached through Value. A test
 * builds a RegPig, fetches a container member with Read, edits the returned Value and then
 * compares the C++ field, so a view that had silently become a copy would show up. The same calls
 * cover arrays, lists, multi-dimensional arrays, nested rows and dictionaries, along with their
 * range and type errors. The last test takes the opposite path: it detaches a container with Owned
 * and assigns it back through the member.
 */
#include <gtest/gtest.h>

#include "RegistryFixtures.h"
#include "host/registry/Registry.h"

namespace {

using host::TypeOf;
using host::Value;

// The lookup result is dereferenced directly, so the name has to be registered on RegPig or a
// base. For container members the Value is a view into the pig, which must therefore outlive it.
Value Read(RegPig& pig, std::string_view member) { return TypeOf<RegPig>().FindMember(member)->Get(&pig); }

TEST(RegistryContainers, ArrayFieldsReadAsLiveViews) {
  RegPig pig;
  Value lines = Read(pig, "lines");
  ASSERT_TRUE(lines.IsView());
  EXPECT_EQ(lines.Length(), 3u);
  EXPECT_EQ(lines.Dimensions(), std::vector<size_t>{3});
  EXPECT_EQ(lines.GetElement(1).AsString(), "b");
  lines.SetElement(1, Value::From("B"));
  EXPECT_EQ(pig.lines, (std::vector<std::string>{"a", "B", "c"}));

  // The same through the type, on the field's address.
  const host::TypeInfo& type = *lines.Type();
  // Address gives the raw location of the field, and the type's own functions take that location
  // plus an index list, so no Value is needed for the container.
  void* address = TypeOf<RegPig>().FindMember("lines")->Address(&pig);
  type.SetElement(address, {2}, Value::From("C"));
  EXPECT_EQ(pig.lines[2], "C");
  // Index 3 is one past the last of three lines. The next check passes two indices to a
  // one-dimensional array, which is reported as out of range too.
  EXPECT_THROW(type.GetElement(address, {3}), std::out_of_range);
  EXPECT_THROW(type.GetElement(address, {0, 0}), std::out_of_range);
  // An int does not turn into a string, so the element must still hold "a" afterwards.
  EXPECT_THROW(lines.SetElement(0, Value::From(1)), std::invalid_argument);
  EXPECT_EQ(pig.lines[0], "a");

  // A read-only property returning a reference to a container is a view too.
  Read(pig, "Lines").SetElement(0, Value::From("A"));
  EXPECT_EQ(pig.lines[0], "A");
}

TEST(RegistryContainers, ListsResizeAndHoldReferences) {
  RegPig pig;
  Value notes = Read(pig, "notes");
  ASSERT_TRUE(notes.Type()->IsList());
  // Growing from two to three elements keeps "n0" and "n1", and the new last slot is then filled
  // through the same view.
  notes.Resize({3});
  notes.SetElement(2, Value::From("n2"));
  EXPECT_EQ(pig.notes, (host::List<std::string>{"n0", "n1", "n2"}));

  RegBoar boar;
  Value herd = Read(pig, "herd");
  // Both new elements start as empty references, so element 0 reads as null until something is
  // assigned.
  herd.Resize({2});
  herd.SetElement(1, Value::Reference(&boar));
  EXPECT_TRUE(herd.GetElement(0).IsNull());
  EXPECT_EQ(herd.GetElement(1).AsObject(), &boar);
  EXPECT_EQ(pig.herd[1].Get(), &boar);
  EXPECT_THROW(herd.SetElement(0, Value::From("boar")), std::invalid_argument);
}

TEST(RegistryContainers, MultiArraysAreRowMajorWithDimensions) {
  RegPig pig;
  // Gives each cell the text of its own index, (1, 2) holding "12", so a mixed-up row and column
  // is visible in the result.
  for (size_t i = 0; i < 2; ++i)
    for (size_t j = 0; j < 3; ++j) pig.grid(i, j) = std::to_string(i) + std::to_string(j);
  Value grid = Read(pig, "grid");
  EXPECT_EQ(grid.Type()->Rank(), 2);
  EXPECT_EQ(grid.Length(), 6u);
  EXPECT_EQ(grid.Dimensions(), (std::vector<size_t>{2, 3}));
  EXPECT_EQ(grid.GetElement({1, 2}).AsString(), "12");
  grid.SetElement({0, 1}, Value::From("x"));
  EXPECT_EQ(pig.grid(0, 1), "x");
  EXPECT_THROW(grid.GetElement({2, 0}), std::out_of_range);
  // One index is not enough for a rank of two and counts as out of range.
  EXPECT_THROW(grid.GetElement({1}), std::out_of_range);

  grid.Resize({3, 2});  // keeps the elements whose index still fits
  EXPECT_EQ(pig.grid.Dimensions(), (host::MultiArray<std::string, 2>::Index{3, 2}));
  // In row-major order cell (1, 1) moves from flat position 4 to 3 when the rows shrink from three
  // columns to two. Copying the flat storage unchanged would leave "10" here, so elements must be
  // moved by index.
  EXPECT_EQ(pig.grid(1, 1), "11");
  EXPECT_EQ(pig.grid(2, 0), "");
}

TEST(RegistryContainers, NestedContainersAreViewsIntoTheOuterOne) {
  RegPig pig;
  pig.rows = {{1, 2}, {3}};
  Value rows = Read(pig, "rows");
  Value second = rows.GetElement(1);
  ASSERT_TRUE(second.IsView());
  // Resizes the inner vector in place: {3} gains a second element, and the whole double 4.0 is
  // then stored as int 4.
  second.Resize({2});
  second.SetElement(1, Value::From(4.0));
  EXPECT_EQ(pig.rows[1], (std::vector<int>{3, 4}));
}

TEST(RegistryContainers, DictionariesReadAndReplaceValuesByKey) {
  RegPig pig;
  Value labels = Read(pig, "labels");
  ASSERT_TRUE(labels.Type()->IsDictionary());
  EXPECT_EQ(labels.Count(), 2u);
  std::vector<std::string> keys;
  for (const Value& key : labels.Keys()) keys.push_back(key.AsString());
  // The keys follow the order of the std::map, so they come out sorted.
  EXPECT_EQ(keys, (std::vector<std::string>{"door", "gate"}));
  EXPECT_EQ(labels.Values()[1].AsString(), "Gate");
  EXPECT_EQ(labels.Get(Value::From("door")).AsString(), "Door");

  // Replacing every value while walking the copied keys leaves the keys alone.
  for (const Value& key : labels.Keys()) labels.Set(key, Value::From("[" + labels.Get(key).AsString() + "]"));
  EXPECT_EQ(pig.labels, (std::map<std::string, std::string>{{"door", "[Door]"}, {"gate", "[Gate]"}}));

  // Setting a key that is not there yet adds the entry.
  labels.Set(Value::From("well"), Value::From("Well"));
  EXPECT_EQ(pig.labels.at("well"), "Well");
  EXPECT_THROW(labels.Set(Value::From("pond"), Value::From(1)), std::invalid_argument);
  EXPECT_EQ(pig.labels.count("pond"), 0u);  // a rejected value adds no entry
  EXPECT_THROW(labels.Get(Value::From("pond")), std::out_of_range);
  EXPECT_TRUE(labels.Remove(Value::From("well")));
  EXPECT_FALSE(labels.ContainsKey(Value::From("well")));

  Value weights = Read(pig, "weights");
  weights.Set(Value::From(3.0), Value::From(7));  // keys and values convert like members
  EXPECT_FLOAT_EQ(pig.weights.at(3), 7.0f);
  // The key 0.5 has no int equivalent, whereas 3.0 above became key 3.
  EXPECT_THROW(weights.Set(Value::From(0.5), Value::From(1)), std::invalid_argument);
}

TEST(RegistryContainers, WholeContainersCanBeSetBack) {
  RegPig pig;
  const host::MemberInfo& lines = *TypeOf<RegPig>().FindMember("lines");
  // Owned detaches the copy from the pig, so the edit below reaches the pig only once Set assigns
  // it back.
  Value copy = lines.Get(&pig).Owned();
  copy.SetElement(0, Value::From("z"));
  EXPECT_EQ(pig.lines[0], "a");
  lines.Set(&pig, copy);
  EXPECT_EQ(pig.lines[0], "z");
  lines.Set(&pig, Value::From(std::vector<std::string>{"only"}));
  EXPECT_EQ(pig.lines, std::vector<std::string>{"only"});
  // A List of strings is a different registered type from a vector of strings, and equal element
  // types do not make them assignable.
  EXPECT_THROW(lines.Set(&pig, Value::From(host::List<std::string>{"list"})), std::invalid_argument);
}

}  // namespace
