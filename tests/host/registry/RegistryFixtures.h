#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

#include "host/Color.h"
#include "host/Object.h"
#include "host/Ref.h"
#include "host/registry/List.h"
#include "host/registry/MultiArray.h"
#include "host/registry/Reflect.h"

// Registered classes shared by the registry tests (registered in RegistryFixtures.cpp, in this order).

enum class RegMood { Calm = 0, Angry = 5 };

// A plain record held by value.
struct RegStats {
  int level = 1;
  float weight = 10.0f;
  std::string label = "pig";
  host::List<std::string> tags;
};

class RegAnimal : public host::Object {
  HOST_REFLECT(RegAnimal)

 public:
  static constexpr int kMaxLegs = 8;
  static host::Ref<RegAnimal> instance;
  static int created;

  std::string name = "animal";
  int legs = 4;
  unsigned age = 1;
  int sleeps = 0;

  float Hunger() const { return hunger_; }
  // Keeps hunger in [0, 1].
  void SetHunger(float hunger) { hunger_ = hunger < 0 ? 0 : hunger > 1 ? 1 : hunger; }
  int LegCount() const { return legs; }
  float Feed(float amount) {
    SetHunger(hunger_ - amount);
    return hunger_;
  }
  void Sleep() { ++sleeps; }
  void Rename(const std::string& newName) { name = newName; }
  static int Created() { return created; }

 private:
  float hunger_ = 0.5f;
};

class RegPig : public RegAnimal {
  HOST_REFLECT(RegPig)

 public:
  static host::Ref<RegPig> leader;

  std::vector<std::string> lines{"a", "b", "c"};
  host::List<std::string> notes{"n0", "n1"};
  std::map<std::string, std::string> labels{{"door", "Door"}, {"gate", "Gate"}};
  std::map<int, float> weights;
  host::MultiArray<std::string, 2> grid{{2, 3}};
  std::vector<std::vector<int>> rows;
  RegStats stats;
  RegMood mood = RegMood::Calm;
  host::Ref<RegAnimal> buddy;
  host::List<host::Ref<RegAnimal>> herd;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  host::Color tint;

  void SetBuddy(host::Ref<RegAnimal> animal) { buddy = animal; }
  RegAnimal* Buddy() const { return buddy.Get(); }
  std::vector<std::string>& Lines() { return lines; }
};

class RegBoar : public RegPig {
  HOST_REFLECT(RegBoar)

 public:
  int tusks = 2;
};

// Abstract in C++: registered, never created.
class RegGhost : public RegAnimal {
  HOST_REFLECT(RegGhost)

 public:
  virtual void Haunt() = 0;
};

// A game class with a Chinese name and member.
class 猪圈 : public RegAnimal {
  HOST_REFLECT(猪圈)

 public:
  bool E键_Btn_OnClick = false;
};

// Not registered: its runtime type is its nearest registered base.
class RegPiglet : public RegBoar {};
