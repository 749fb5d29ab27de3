#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TestWorld.h"
#include "host/navigation/NavigationService.h"

namespace {

using nlohmann::json;
using testing_support::TestWorld;

// The shipped farm's footprint with its road, and the gap between copies.
constexpr float kPitchX = 80.0f;
constexpr float kPitchZ = 140.0f;

// Roots of the shipped scene (by id, or by name where they have none) that are the farm's world
// (buildings, fences, fields, pens, graves, trees), as opposed to its managers, player and screens.
const std::set<std::string>& WorldRoots() {
  static const std::set<std::string> roots{
      "ground",    "farmFence",     "farmhouse",      "mailbox",   "pigPen",   "wheatField", "wheatfieldHead",
      "graveyard", "farmhandHouse", "buriedTreasure", "Dead Tree", "farmGate", "roadBounds", "trees"};
  return roots;
}

void CollectIds(const json& node, std::set<std::string>& ids) {
  if (node.is_object()) {
    if (auto id = node.find("id"); id != node.end() && id->is_string()) ids.insert(id->get<std::string>());
    for (const auto& [key, value] : node.items()) CollectIds(value, ids);
  } else if (node.is_array()) {
    for (const json& value : node) CollectIds(value, ids);
  }
}

// Gives every id of the copy, and every reference or callback target naming one, the suffix.
void Rename(json& node, const std::set<std::string>& ids, const std::string& suffix) {
  if (node.is_object()) {
    for (const char* key : {"id", "ref", "target"})
      if (auto value = node.find(key);
          value != node.end() && value->is_string() && ids.count(value->get<std::string>()))
        *value = value->get<std::string>() + suffix;
    for (auto& [key, value] : node.items()) Rename(value, ids, suffix);
  } else if (node.is_array()) {
    for (json& value : node) Rename(value, ids, suffix);
  }
}

// The shipped scene with the farm's world repeated `side` x `side` times (the original at the
// corner), so its area is side² times the shipped one. A copy's one-of-a-kind managers (the
// mailbox, the wheat field's and the graveyard's) remove their objects as in any scene with two.
json ScaledFarm(int side) {
  std::ifstream file(std::filesystem::path(PIGFARM_SOURCE_CONTENT_DIR) / "scenes" / "Game.json");
  json scene = json::parse(file);
  json copies = json::array();
  for (const json& root : scene["objects"]) {
    if (!WorldRoots().count(root.value("id", root.value("name", "")))) continue;
    std::set<std::string> ids;
    CollectIds(root, ids);
    for (int row = 0; row < side; ++row)
      for (int column = 0; column < side; ++column) {
        if (row == 0 && column == 0) continue;
        json copy = root;
        Rename(copy, ids, "@" + std::to_string(row) + "x" + std::to_string(column));
        json& position = copy["transform"]["position"];
        if (!position.is_array()) position = json::array({0.0, 0.0, 0.0});
        position[0] = position[0].get<double>() + kPitchX * column;
        position[2] = position[2].get<double>() + kPitchZ * row;
        copies.push_back(std::move(copy));
      }
  }
  for (json& copy : copies) scene["objects"].push_back(std::move(copy));
  return scene;
}

// Loading the shipped game scene with its farm 1, 4 and 16 times the area (the argument): parsing,
// objects and their creation hooks, the collision world, the navigation mesh, the translation
// marks. Reports the objects, the navigation mesh and the time its build took.
void BM_FarmLoadScaled(benchmark::State& state) {
  const int area = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::lround(std::sqrt(area)));
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pigfarm-bench-farm-" + std::to_string(area) + ".json");
  std::ofstream(path) << ScaledFarm(side).dump();
  TestWorld game{{.capture = false}};
  for (auto _ : state) game.engine.LoadSceneNow(path.string());
  const auto& navigation = game.engine.Service<host::NavigationService>();
  state.counters["objects"] = static_cast<double>(game.engine.Objects().size());
  state.counters["polygons"] = navigation.PolygonCount();
  state.counters["navmesh_ms"] = navigation.LastBuildMilliseconds();
  std::filesystem::remove(path);
}
BENCHMARK(BM_FarmLoadScaled)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
