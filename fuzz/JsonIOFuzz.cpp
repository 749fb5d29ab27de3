// JSON → reflected values. For any JSON document, reading it as a registered record and as a few
// container and value types must either succeed or throw JsonReadError, and a failed read must
// leave the target exactly as it was. References are not available here (the plain
// JsonReadContext refuses them).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "FuzzComponents.h"
#include "host/platform/JsonDocument.h"
#include "host/registry/JsonIO.h"
#include "host/registry/JsonReadContext.h"
#include "host/registry/JsonReadError.h"

namespace {

using fuzz_support::FuzzMood;
using fuzz_support::FuzzPart;
using fuzz_support::FuzzRecord;

[[noreturn]] void Fail(const char* type, const char* what) {
  std::fprintf(stderr, "json fuzz: reading %s %s\n", type, what);
  std::abort();
}

// Reads `j` into a T that starts as `start`; checks the error contract.
template <class T>
void Check(const char* type, const nlohmann::json& j, const T& start) {
  host::JsonReadContext context;
  T value = start;
  try {
    host::JsonIO<T>::Read(value, j, context);
  } catch (const host::JsonReadError&) {
    if (!(value == start)) Fail(type, "failed but changed the target");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "json fuzz: reading %s threw %s: %s\n", type, typeid(error).name(), error.what());
    std::abort();
  }
}

FuzzRecord StartRecord() {
  FuzzRecord record;
  record.flag = true;
  record.whole = -3;
  record.text = "before";
  record.mood = FuzzMood::Hungry;
  record.numbers = {1, 2, 3};
  record.words = {"a", "b"};
  record.parts = {FuzzPart{"p", 1, {0.5f, 0.5f}}};
  record.grid = host::MultiArray<int, 2>({2, 2});
  record.weights = {{"w", 1.5f}};
  record.names = {{7, "seven"}};
  record.moods = {{FuzzMood::Angry, 2}};
  record.main.label = "main";
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Parsed the way the game parses every file (with its size and depth limits).
  std::string problem;
  const std::optional<nlohmann::json> parsed =
      host::JsonDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size), problem);
  if (!parsed) return 0;
  const nlohmann::json& j = *parsed;
  static const FuzzRecord start = StartRecord();

  Check("FuzzRecord", j, start);
  // The same document as a few other types, and as the record's parts.
  Check("List<FuzzRecord>", j, host::List<FuzzRecord>{start});
  Check("Dictionary<FuzzMood,FuzzPart>", j, std::map<FuzzMood, FuzzPart>{{FuzzMood::Calm, start.main}});
  Check("Dictionary<int,List<int>>", j, std::map<int, host::List<int>>{{1, {2}}});
  Check("float[,,]", j, start.cube);
  Check("int[,]", j, start.grid);
  Check("Quaternion", j, start.turn);
  Check("Color", j, start.tint);
  if (j.is_object())
    for (const auto& item : j.items()) {
      Check("FuzzPart", item.value(), start.main);
      Check("Vector4", item.value(), start.wide);
      Check("unsigned", item.value(), start.count);
      Check("long", item.value(), start.big);
    }
  return 0;
}
