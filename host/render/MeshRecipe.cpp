/*
 * Builds one mesh from a JSON tree of parts. Build checks the top level and calls
 * RecipeReader::Parts, which makes each entry with Part, places it with Transform and merges it
 * through a MeshCombiner. Groups and paths call Parts again one level deeper, so each level's
 * transform is applied on top of those inside it. A `where` string grows along the way, so an
 * error can name the exact entry.
 */
#include "host/render/MeshRecipe.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "host/MathUtil.h"
#include "host/render/BevelledBox.h"
#include "host/render/Lathe.h"
#include "host/render/MeshCombiner.h"
#include "host/render/PathInstancer.h"
#include "host/render/ProfileExtrusion.h"

namespace host {

namespace {

// Limits that keep a recipe a low-poly prop.
constexpr int kMaxDepth = 8;
// Also caps the points of a path, which are read by the same Points method.
constexpr size_t kMaxProfilePoints = 256;
// Enforced after each part is merged, and for paths before the copies are made.
constexpr size_t kMaxTriangles = 65536;

using Json = nlohmann::json;

// Keeps nothing but the file name for messages. Place and depth travel as arguments, so nested
// calls share no state that would need restoring.
class RecipeReader {
 public:
  explicit RecipeReader(std::string fileName) : fileName_(std::move(fileName)) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw std::runtime_error(fileName_ + ": " + where + ": " + what);
  }

  // The top list has depth 0, so depth 8 is still accepted and 9 is refused. The test comes first,
  // which bounds the recursion whatever the file holds.
  MeshData Parts(const Json& list, const std::string& where, int depth) {
    if (depth > kMaxDepth) Fail(where, "parts nest deeper than " + std::to_string(kMaxDepth));
    if (!list.is_array() || list.empty()) Fail(where, "expected a non-empty array of parts");
    MeshCombiner combiner;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      combiner.Add(Part(list[i], at, depth), Transform(list[i], at));
      // Checked on every round so that a long list stops at the part that crosses the limit
      // instead of being built to its end.
      if (combiner.Combined().TriangleCount() > kMaxTriangles)
        Fail(at, "more than " + std::to_string(kMaxTriangles) + " triangles");
    }
    return combiner.Take();
  }

 private:
  // Requires exactly one generator key. Transform keys are skipped here, as Parts passes the same
  // entry to Transform.
  MeshData Part(const Json& part, const std::string& where, int depth) {
    if (!part.is_object()) Fail(where, "expected an object");
    static const std::set<std::string> kGenerators = {"box", "lathe", "extrude", "path", "parts"};
    static const std::set<std::string> kTransform = {"position", "rotation", "scale"};
    std::string generator;
    for (const auto& [key, value] : part.items()) {
      if (kTransform.count(key)) continue;
      if (!kGenerators.count(key))
        Fail(where + "." + key,
             "unknown key (a part has one of box, lathe, extrude, path, parts, and position, rotation, scale)");
      if (!generator.empty()) Fail(where, "has both '" + generator + "' and '" + key + "'; one generator a part");
      generator = key;
    }
    if (generator.empty()) Fail(where, "names no generator (box, lathe, extrude, path or parts)");
    const std::string at = where + "." + generator;
    const Json& def = part[generator];
    // Handled before the object check because a group's value is an array.
    if (generator == "parts") return Parts(def, at, depth + 1);
    if (!def.is_object()) Fail(at, "expected an object");
    // Turns a std::invalid_argument into an error with the part's place. Fail throws
    // std::runtime_error, which this does not catch, so an error from a nested part keeps its own,
    // more exact place.
    try {
      if (generator == "box") return Box(def, at);
      if (generator == "lathe") return LatheOf(def, at);
      if (generator == "extrude") return Extrude(def, at);
      return Path(def, at, depth);
    } catch (const std::invalid_argument& error) {
      Fail(at, error.what());
    }
  }

  void OnlyKeys(const Json& def, const std::string& where, const std::set<std::string>& allowed) const {
    for (const auto& [key, value] : def.items())
      if (!allowed.count(key)) Fail(where + "." + key, "unknown key");
  }

  // Magnitudes above a million are refused along with infinities, so the cast to float cannot
  // overflow.
  float Number(const Json& value, const std::string& where) const {
    if (!value.is_number()) Fail(where, "expected a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > 1e6) Fail(where, "expected a finite number");
    return static_cast<float>(number);
  }

  template <int N>
  glm::vec<N, float> Vector(const Json& value, const std::string& where) const {
    if (!value.is_array() || value.size() != static_cast<size_t>(N))
      Fail(where, "expected " + std::to_string(N) + " numbers");
    glm::vec<N, float> v{};
    for (int k = 0; k < N; ++k) v[k] = Number(value[static_cast<size_t>(k)], where);
    return v;
  }

  // `least` is the caller's minimum: 2 for a lathe profile, 3 for an extruded outline, 1 for a
  // path. The upper limit is tested before any point is read.
  template <int N>
  std::vector<glm::vec<N, float>> Points(const Json& def, const char* key, const std::string& where,
                                         size_t least) const {
    const std::string at = where + "." + key;
    if (!def.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
    const Json& list = def[key];
    if (!list.is_array() || list.size() < least || list.size() > kMaxProfilePoints)
      Fail(at, "expected " + std::to_string(least) + " to " + std::to_string(kMaxProfilePoints) + " points");
    std::vector<glm::vec<N, float>> points;
    for (size_t i = 0; i < list.size(); ++i) points.push_back(Vector<N>(list[i], at + "[" + std::to_string(i) + "]"));
    return points;
  }

  // The JSON number must be written as an integer: 4.0 is refused even though its value is whole.
  int Whole(const Json& value, const std::string& where) const {
    if (!value.is_number_integer()) Fail(where, "expected a whole number");
    return value.get<int>();
  }

  bool Flag(const Json& value, const std::string& where) const {
    if (!value.is_boolean()) Fail(where, "expected true or false");
    return value.get<bool>();
  }

  // A key left out keeps the default of the definition struct. The lathe, extrusion and path
  // readers do the same for their optional keys.
  MeshData Box(const Json& def, const std::string& where) const {
    OnlyKeys(def, where, {"size", "bevel"});
    BevelledBoxDef box;
    if (def.contains("size")) box.size = Vector<3>(def["size"], where + ".size");
    if (def.contains("bevel")) box.bevel = Number(def["bevel"], where + ".bevel");
    return BuildBevelledBox(box);
  }

  MeshData LatheOf(const Json& def, const std::string& where) const {
    OnlyKeys(def, where, {"profile", "segments", "smooth"});
    LatheDef lathe;
    lathe.profile = Points<2>(def, "profile", where, 2);
    if (def.contains("segments")) lathe.segments = Whole(def["segments"], where + ".segments");
    if (def.contains("smooth")) lathe.smooth = Flag(def["smooth"], where + ".smooth");
    return BuildLathe(lathe);
  }

  MeshData Extrude(const Json& def, const std::string& where) const {
    OnlyKeys(def, where, {"profile", "depth"});
    ProfileExtrusionDef extrusion;
    extrusion.profile = Points<2>(def, "profile", where, 3);
    if (def.contains("depth")) extrusion.depth = Number(def["depth"], where + ".depth");
    return BuildProfileExtrusion(extrusion);
  }

  // Builds the nested parts once as a single piece, then merges one copy of it for each placement.
  MeshData Path(const Json& def, const std::string& where, int depth) {
    OnlyKeys(def, where, {"points", "closed", "spacing", "count", "align", "seed", "jitter", "parts"});
    PathInstancingDef path;
    path.points = Points<3>(def, "points", where, 1);
    if (def.contains("closed")) path.closed = Flag(def["closed"], where + ".closed");
    if (def.contains("spacing")) path.spacing = Number(def["spacing"], where + ".spacing");
    if (def.contains("count")) path.count = Whole(def["count"], where + ".count");
    // The two are equal when both or neither are given, so this one test refuses both mistakes.
    if (def.contains("spacing") == def.contains("count")) Fail(where, "give either \"spacing\" or \"count\"");
    if (def.contains("align")) path.align = Flag(def["align"], where + ".align");
    if (def.contains("seed")) {
      // Tested in 64 bits before narrowing, so a seed that is too large is refused instead of
      // wrapping to another seed.
      if (!def["seed"].is_number_unsigned() || def["seed"].get<std::uint64_t>() > 0xffffffffu)
        Fail(where + ".seed", "expected a whole number from 0 to 4294967295");
      path.seed = def["seed"].get<std::uint32_t>();
    }
    if (def.contains("jitter")) {
      const Json& jitter = def["jitter"];
      const std::string at = where + ".jitter";
      if (!jitter.is_object()) Fail(at, "expected an object");
      OnlyKeys(jitter, at, {"position", "rotation", "scale"});
      if (jitter.contains("position")) path.positionJitter = Vector<3>(jitter["position"], at + ".position");
      if (jitter.contains("rotation")) path.rotationJitter = Vector<3>(jitter["rotation"], at + ".rotation");
      if (jitter.contains("scale")) path.scaleJitter = Number(jitter["scale"], at + ".scale");
    }
    if (!def.contains("parts")) Fail(where, "missing \"parts\" (what to place along the path)");
    // One level deeper, so paths inside paths count towards the nesting limit.
    const MeshData piece = Parts(def["parts"], where + ".parts", depth + 1);
    const std::vector<glm::mat4> placements = PathPlacements(path);
    // Multiplied out before any copying: 1000 placements of a 100-triangle piece would make 100000
    // and are refused without building them.
    if (placements.size() * piece.TriangleCount() > kMaxTriangles)
      Fail(where, std::to_string(placements.size()) + " copies make more than " + std::to_string(kMaxTriangles) +
                      " triangles");
    MeshCombiner combiner;
    for (const glm::mat4& placement : placements) combiner.Add(piece, placement);
    return combiner.Take();
  }

  // Composed as translate * rotate * scale, so a point is scaled first, then turned, then moved.
  // With scale 2 and position [1, 0, 0], the point (1, 0, 0) ends at (3, 0, 0).
  glm::mat4 Transform(const Json& part, const std::string& where) const {
    // Parts calls this and Part as arguments of one call, whose order is unspecified. Returning
    // identity leaves it to Part to report an entry that is not an object.
    if (!part.is_object()) return glm::mat4(1.0f);
    glm::mat4 transform(1.0f);
    if (part.contains("position"))
      transform = glm::translate(transform, Vector<3>(part["position"], where + ".position"));
    if (part.contains("rotation"))
      transform = transform * glm::mat4_cast(EulerToQuat(Vector<3>(part["rotation"], where + ".rotation")));
    if (part.contains("scale")) {
      const Json& scale = part["scale"];
      const glm::vec3 s =
          scale.is_number() ? glm::vec3(Number(scale, where + ".scale")) : Vector<3>(scale, where + ".scale");
      // A zero would also leave the matrix without an inverse, which carrying the normals needs.
      // Negative scales are allowed and mirror the part.
      if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) Fail(where + ".scale", "a scale of 0 flattens the part");
      transform = glm::scale(transform, s);
    }
    return transform;
  }

  std::string fileName_;
};

}  // namespace

bool MeshRecipe::IsRecipe(const nlohmann::json& file) { return file.is_object() && file.contains("parts"); }

// Expects a file that IsRecipe has accepted, since "parts" is looked up without a test of its own.
MeshData MeshRecipe::Build(const nlohmann::json& file, const std::string& fileName) {
  RecipeReader reader(fileName);
  if (!file.is_object()) reader.Fail("top level", "expected an object with \"parts\"");
  // "comment" is accepted with any value and otherwise ignored.
  for (const auto& [key, value] : file.items())
    if (key != "parts" && key != "comment")
      reader.Fail("'" + key + "'", "unknown key (a generated mesh has \"parts\")");
  MeshData mesh = reader.Parts(file["parts"], "parts", 0);
  // Validate accepts a mesh without triangles, so emptiness needs its own check.
  if (mesh.indices.empty()) reader.Fail("parts", "makes no triangles");
  try {
    mesh.Validate();
  } catch (const std::invalid_argument& error) {
    reader.Fail("parts", error.what());
  }
  return mesh;
}

}  // namespace host
