#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <vector>

#include "host/CallbackList.h"
#include "host/Color.h"
#include "host/Component.h"
#include "host/Transform.h"
#include "host/registry/List.h"
#include "host/registry/MultiArray.h"

// Registered types that the fuzz targets feed with arbitrary JSON: a component with a field of
// every kind a scene can set (FuzzProbe) and plain records held by value (FuzzRecord, FuzzPart).
namespace fuzz_support {

enum class FuzzMood { Calm = 0, Hungry = 3, Angry = -7 };

// A small record held by value inside FuzzRecord.
struct FuzzPart {
  std::string label;
  int count = 0;
  glm::vec2 offset{0.0f};

  friend bool operator==(const FuzzPart&, const FuzzPart&) = default;
};

// A record with a field of every value kind JsonIO reads.
struct FuzzRecord {
  bool flag = false;
  int whole = 0;
  unsigned count = 0;
  std::int64_t big = 0;
  float real = 0.0f;
  double precise = 0.0;
  std::string text;
  FuzzMood mood = FuzzMood::Calm;
  glm::vec3 point{0.0f};
  glm::vec4 wide{0.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  host::Color tint;
  std::vector<int> numbers;
  host::List<std::string> words;
  host::List<FuzzPart> parts;
  std::vector<std::vector<float>> rows;
  host::MultiArray<int, 2> grid;
  host::MultiArray<float, 3> cube;
  std::map<std::string, float> weights;
  std::map<int, std::string> names;
  std::map<FuzzMood, int> moods;
  FuzzPart main;

  friend bool operator==(const FuzzRecord&, const FuzzRecord&) = default;
};

// A component with fields of every kind a scene file can set, and methods for callback lists and
// delayed calls. Each update raises `onPoke`; each start schedules `callLater` when it names a method.
class FuzzProbe : public host::Component, public host::Updates, public host::LateUpdates {
 public:
  std::string label;
  float weight = 1.0f;
  glm::vec3 offset{0.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  host::Color tint;
  FuzzMood mood = FuzzMood::Calm;
  std::vector<float> samples;
  host::List<std::string> notes;
  host::Ref<host::SceneObject> other;
  host::Ref<FuzzProbe> partner;
  host::Ref<host::Transform> anchor;
  host::List<host::Ref<host::SceneObject>> crowd;
  std::map<std::string, host::Ref<FuzzProbe>> named;
  host::CallbackList onPoke;
  FuzzRecord record;
  std::string callLater;
  int pokes = 0;
  int lastAmount = 0;

  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  // Targets for callback lists and delayed calls.
  void Poke() { ++pokes; }
  void Add(int amount) { lastAmount = amount; }
  void Rename(const std::string& text) { label = text; }
  void Follow(FuzzProbe& probe) { partner = &probe; }
  void SetMood(FuzzMood value) { mood = value; }
  // Destroys `other` (at the end of the frame).
  void DestroyOther();
  // Copies `other` (a template or a live object) into the world, a few times at most per probe
  // and its copies, so a scene cannot grow without bound.
  void SpawnOther();
  // Moves this object under `anchor`.
  void Adopt();

 private:
  static constexpr int kMaxSpawns = 4;
  int spawns_ = 0;
};

}  // namespace fuzz_support
