/*
 * Generates a farm scene of adjustable size as JSON text and, on request, writes it to a temporary
 * file. The constructor nests the parts from the top down: the farm holds yards, a yard holds pens
 * and a pig prefab, a pen holds a gate, a trough and posts. Objects refer to one another by string
 * ids, so an id and the references to it have to change together. The text is complete once the
 * object is constructed; the file and its folder come into being at the first call of File and go
 * with the object.
 */
#include "BenchFarm.h"

#include <stdlib.h>

#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

namespace bench_support {

namespace {

using JsonValue = nlohmann::ordered_json;

// Explicit arrays and objects: a braced list of one element is ambiguous in nlohmann::json.
JsonValue Array(std::initializer_list<JsonValue> items) {
  // Starting from an explicit array makes an empty list come out as [] rather than null.
  JsonValue array = JsonValue::array();
  for (const JsonValue& item : items) array.push_back(item);
  return array;
}

JsonValue Component(const char* type, JsonValue fields) {
  return JsonValue::object({{"type", type}, {"fields", std::move(fields)}});
}

JsonValue Call(const std::string& target, const char* component, const char* method) {
  return JsonValue::object({{"target", target}, {"component", component}, {"method", method}});
}

JsonValue RefTo(const std::string& id) { return JsonValue::object({{"ref", id}}); }

JsonValue Place(float x, float y, float z, float yaw = 0.0f) {
  return JsonValue::object({{"position", Array({x, y, z})}, {"rotation", Array({0.0f, yaw, 0.0f})}});
}

JsonValue Pen(int yard, int pen, int posts) {
  // The yard number is part of the id, so pens with the same number in different yards stay
  // distinct: yard 1, pen 2 gives "pen1_2".
  const std::string id = "pen" + std::to_string(yard) + "_" + std::to_string(pen);
  const std::string gate = id + "/gate", hinge = id + "/hinge", trough = id + "/trough";
  // Pens stand 6 apart along the yard's x axis, so pen 2 is at 12.
  const float x = static_cast<float>(pen) * 6.0f;

  // The hinge becomes a child of the gate, so it moves along when the gate sways, and its position
  // is relative to the gate.
  JsonValue hingeObject = JsonValue::object(
      {{"id", hinge},
       {"name", "Hinge"},
       {"transform", Place(-1.0f, 0.5f, 0.0f)},
       {"components", Array({Component("BenchSpin", JsonValue::object({{"degreesPerSecond", 5}}))})}});
  JsonValue children = JsonValue::array();
  children.push_back(JsonValue::object(
      {{"id", gate},
       {"name", "Gate"},
       {"transform", Place(0.0f, 0.0f, 2.5f)},
       {"components",
        Array({Component("BenchSway",
                         JsonValue::object({{"axis", Array({1, 0, 0})}, {"amplitude", 0.05}, {"speed", 0.4}})),
               Component("BenchWatch", JsonValue::object({{"watched", RefTo(hinge)}, {"range", 0.2}}))})},
       {"children", Array({hingeObject})}}));
  // Names the component as well as the object, unlike RefTo, so the scene data holds both forms of
  // reference.
  JsonValue gateTransform = JsonValue::object({{"ref", gate}, {"component", "Transform"}});
  children.push_back(JsonValue::object(
      {{"id", trough},
       {"name", "Trough"},
       {"transform", Place(1.0f, 0.0f, -1.5f, 90.0f)},
       {"components",
        Array({Component("BenchTimer", JsonValue::object({{"label", "slop"},
                                                          {"interval", 2.0 + pen * 0.25},
                                                          {"notes", Array({"fill", "empty", "wash"})}})),
               Component("BenchWatch", JsonValue::object({{"watched", gateTransform}, {"range", 0.5}}))})}}));
  // Posts run along x from -2.5 in steps of 2.5: three posts stand at -2.5, 0 and 2.5. Sway speed
  // and spin grow by one per post, so post 2 sways at 4 and turns at 3 degrees per second. Posts
  // have no id, as nothing refers to them.
  for (int post = 0; post < posts; ++post)
    children.push_back(JsonValue::object(
        {{"name", "Post " + std::to_string(post)},
         {"transform", JsonValue::object({{"position", Array({-2.5f + post * 2.5f, 0.0f, -2.5f})},
                                          {"scale", Array({0.2, 1.2, 0.2})}})},
         {"components",
          Array({Component("BenchSway",
                           JsonValue::object({{"axis", Array({0, 1, 0})}, {"amplitude", 0.01}, {"speed", 2.0 + post}})),
                 Component("BenchSpin", JsonValue::object({{"degreesPerSecond", 1 + post}}))})}}));

  // One list with two targets: the pen's own Alarm and the Tick of the trough's timer. Both
  // methods are named by string and must match their registered names.
  JsonValue onNear = Array({Call(id, "BenchWatch", "Alarm"), Call(trough, "BenchTimer", "Tick")});
  return JsonValue::object(
      {{"id", id},
       {"name", "Pen " + std::to_string(pen)},
       {"transform", Place(x, 0.0f, 0.0f)},
       {"components",
        Array(
            {Component("BenchWatch", JsonValue::object({{"watched", RefTo(gate)}, {"range", 1.0}, {"onNear", onNear}})),
             Component("BenchSway",
                       JsonValue::object({{"axis", Array({0, 0, 1})}, {"amplitude", 0.02}, {"speed", 0.3}}))})},
       {"children", std::move(children)}});
}

JsonValue Yard(int yard, const BenchFarm::Shape& shape) {
  JsonValue children = JsonValue::array();
  for (int pen = 0; pen < shape.pensPerYard; ++pen) children.push_back(Pen(yard, pen, shape.postsPerPen));
  // The pig is a prefab instance with changes on top: its own id, name and place, a sway speed
  // that varies by yard (0.7 for yard 2) and a new name for the part called "tail". The prefab
  // therefore needs a part of that name.
  children.push_back(JsonValue::object(
      {{"prefab", "BenchPig"},
       {"id", "pig" + std::to_string(yard)},
       {"name", "Pig " + std::to_string(yard)},
       {"transform", JsonValue::object({{"position", Array({3.0f, 0.0f, 4.0f})}})},
       {"components", Array({Component("BenchSway", JsonValue::object({{"speed", 0.5 + yard * 0.1}}))})},
       {"overrides", JsonValue::object({{"tail", JsonValue::object({{"name", "Curly Tail"}})}})}}));
  // Yards are 12 apart along z and each is turned 3 degrees more than the last, so yard 2 is at z
  // 24 with a yaw of 6. Their timers use the routine, while those of the farm and the troughs keep
  // the repeating call, so a scene exercises both ways.
  return JsonValue::object(
      {{"id", "yard" + std::to_string(yard)},
       {"name", "Yard " + std::to_string(yard)},
       {"transform", Place(0.0f, 0.0f, static_cast<float>(yard) * 12.0f, yard * 3.0f)},
       {"components",
        Array({Component("BenchSpin", JsonValue::object({{"degreesPerSecond", 0.1}})),
               Component("BenchTimer",
                         JsonValue::object({{"label", "yard"}, {"interval", 0.75}, {"useRoutine", true}}))})},
       {"children", std::move(children)}});
}

}  // namespace

// A pen makes 4 objects plus its posts. With 2 yards, 3 pens per yard and 2 posts per pen, that is
// 18 objects in pens per yard, 19 with the yard itself, and 39 for the scene with the farm,
// besides one pig prefab per yard.
BenchFarm::BenchFarm(Shape shape) {
  JsonValue yards = JsonValue::array();
  for (int yard = 0; yard < shape.yards; ++yard) yards.push_back(Yard(yard, shape));
  JsonValue spawn = JsonValue::object({{"prefab", "BenchPig"}});
  JsonValue farm = JsonValue::object(
      {{"id", "farm"},
       {"name", "Farm"},
       {"components",
        Array({Component("BenchTimer", JsonValue::object({{"label", "day"}, {"interval", 1.0}, {"spawn", spawn}}))})},
       {"children", std::move(yards)}});
  JsonValue scene = JsonValue::object({{"name", "BenchFarm"}, {"objects", Array({farm})}});
  json_ = scene.dump(1);
}

BenchFarm::~BenchFarm() {
  // The folder is unset when File was never called, so there is nothing to remove.
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

const std::filesystem::path& BenchFarm::File() {
  // Later calls return the file already written; the path is stored after a successful write, so a
  // failed one is not taken for done.
  if (!file_.empty()) return file_;
  std::string pattern = (std::filesystem::temp_directory_path() / "pigfarm-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
  folder_ = pattern;
  std::filesystem::path file = folder_ / "BenchFarm.json";
  std::ofstream out(file, std::ios::binary);
  out << json_;
  // Flushing here brings out write errors while they can still be reported.
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
  file_ = file;
  return file_;
}

std::filesystem::path BenchFarm::ContentDir() {
  // Takes the content folder's parent, so "/x/content" leads to "/x/bench/data". The configured
  // path must not end in a slash, or parent_path would strip just the slash.
  return std::filesystem::path(PIGFARM_SOURCE_CONTENT_DIR).parent_path() / "bench" / "data";
}

}  // namespace bench_support
