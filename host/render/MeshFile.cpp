/*
 * Turns the text of a mesh file into MeshData. Read loads the whole file and picks the parser by
 * extension; each parser can also be called directly with text and a name for its messages.
 * ParseObj collects the separate position, texture and normal lists and joins them into shared
 * vertices as faces refer to them. ParseJson copies plain arrays, or hands a file with "parts" to
 * MeshRecipe. The std::invalid_argument that Validate throws is rethrown as std::runtime_error
 * with the file name in front.
 */
#include "host/render/MeshFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/platform/FileReader.h"
#include "host/platform/JsonDocument.h"
#include "host/platform/TextExcerpt.h"
#include "host/render/MeshRecipe.h"
#include "host/platform/FloatChars.h"

namespace host {

namespace {

[[noreturn]] void Fail(const std::string& fileName, size_t line, const std::string& what) {
  throw std::runtime_error(fileName + ":" + std::to_string(line) + ": " + what);
}

// The words are views into the caller's text, so they last only as long as that buffer is left
// unchanged. '\r' counts as a separator, which lets files with Windows line ends through.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole word must be used up: "1.5x" is refused rather than read as 1.5.
float ParseFloat(std::string_view word, const std::string& fileName, size_t line) {
  float value = 0.0f;
  auto [end, error] = host::FromChars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size())
    Fail(fileName, line, "'" + std::string(word) + "' is not a number");
  return value;
}

// A 1-based (or negative, relative) OBJ index turned into a 0-based one; -1 for an empty part.
int ParseIndex(std::string_view part, size_t count, const char* what, const std::string& fileName, size_t line) {
  if (part.empty()) return -1;
  long long value = 0;
  auto [end, error] = host::FromChars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size() || value == 0)
    Fail(fileName, line, "'" + std::string(part) + "' is not a " + what + " index");
  // With 8 defined, "3" gives 2, "-1" gives 7, and "-9" gives -1, which the range check below
  // refuses.
  long long index = value > 0 ? value - 1 : static_cast<long long>(count) + value;
  if (index < 0 || index >= static_cast<long long>(count))
    Fail(fileName, line,
         std::string(what) + " index " + std::to_string(value) + " is out of range (" + std::to_string(count) +
             " defined so far)");
  return static_cast<int>(index);
}

}  // namespace

MeshData MeshFile::Read(const std::filesystem::path& file) {
  std::string text, problem;
  if (!FileReader::Read(file, text, problem)) throw std::runtime_error(file.string() + ": " + problem);
  // The extension is compared as spelled, so ".OBJ" falls through to the error.
  std::string extension = file.extension().string();
  if (extension == ".obj") {
    std::istringstream in(std::move(text));
    return ParseObj(in, file.string());
  }
  if (extension == ".json") return ParseJson(text, file.string());
  throw std::runtime_error(file.string() + ": not a mesh file (.obj or .json)");
}

// Reads statement by statement in one pass. A face can refer only to values defined above it,
// because each index is checked against the lists as they stand at that line.
MeshData MeshFile::ParseObj(std::istream& in, const std::string& fileName) {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  MeshData mesh;
  // One output vertex for each distinct triple, with -1 for a missing part. "1/1/1" used by two
  // faces is shared, while "1/1/1" and "1/1/2" become two vertices at one position, which keeps
  // hard edges and texture seams.
  std::map<std::tuple<int, int, int>, std::uint32_t> corners;  // (v, vt, vn) -> vertex
  bool missingNormal = false;
  bool missingUv = false;
  std::string text;
  size_t lineNumber = 0;
  while (std::getline(in, text)) {
    ++lineNumber;
    std::string_view line(text);
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    std::string_view keyword = words[0];
    auto number = [&](size_t i) { return ParseFloat(words[i], fileName, lineNumber); };
    // `least` does not count the keyword: "v 1 2" has three words and fails need(3). Surplus
    // values on `v`, `vn` and `vt` are ignored.
    auto need = [&](size_t least) {
      if (words.size() < least + 1)
        Fail(fileName, lineNumber, "'" + std::string(keyword) + "' needs " + std::to_string(least) + " values");
    };
    if (keyword == "v") {
      need(3);
      positions.emplace_back(-number(1), number(2), number(3));
    } else if (keyword == "vn") {
      need(3);
      normals.emplace_back(-number(1), number(2), number(3));
    } else if (keyword == "vt") {
      need(2);
      uvs.emplace_back(number(1), number(2));
    } else if (keyword == "f") {
      need(3);
      std::vector<std::uint32_t> polygon;
      for (size_t i = 1; i < words.size(); ++i) {
        std::string_view word = words[i];
        size_t slash1 = word.find('/');
        // For "5//2" the slashes are at 1 and 2, giving vertex "5", an empty texture part and
        // normal "2". "5/3" has no second slash, so its normal part is empty.
        size_t slash2 = slash1 == std::string_view::npos ? std::string_view::npos : word.find('/', slash1 + 1);
        std::string_view vPart = word.substr(0, slash1);
        std::string_view tPart = slash1 == std::string_view::npos
                                     ? std::string_view()
                                     : word.substr(slash1 + 1, slash2 == std::string_view::npos ? std::string_view::npos
                                                                                                : slash2 - slash1 - 1);
        std::string_view nPart = slash2 == std::string_view::npos ? std::string_view() : word.substr(slash2 + 1);
        int v = ParseIndex(vPart, positions.size(), "vertex", fileName, lineNumber);
        if (v < 0) Fail(fileName, lineNumber, "face corner '" + std::string(word) + "' has no vertex index");
        int t = ParseIndex(tPart, uvs.size(), "texture", fileName, lineNumber);
        int n = ParseIndex(nPart, normals.size(), "normal", fileName, lineNumber);
        // A single corner without the value sets the flag for the whole mesh.
        missingUv = missingUv || t < 0;
        missingNormal = missingNormal || n < 0;
        auto [it, added] = corners.try_emplace({v, t, n}, static_cast<std::uint32_t>(mesh.positions.size()));
        if (added) {
          mesh.positions.push_back(positions[static_cast<size_t>(v)]);
          // The zeros are placeholders that keep the arrays as long as the positions; they are
          // replaced or dropped after the loop.
          mesh.normals.push_back(n >= 0 ? normals[static_cast<size_t>(n)] : glm::vec3(0.0f));
          mesh.uvs.push_back(t >= 0 ? uvs[static_cast<size_t>(t)] : glm::vec2(0.0f));
        }
        // Holds output vertices, not file indices. A quad 0 1 2 3 then becomes (0, 2, 1) and (0,
        // 3, 2).
        polygon.push_back(it->second);
      }
      // Fan, with the order reversed for the mirrored x.
      for (size_t i = 1; i + 1 < polygon.size(); ++i)
        mesh.indices.insert(mesh.indices.end(), {polygon[0], polygon[i + 1], polygon[i]});
    } else if (keyword == "o" || keyword == "g" || keyword == "s" || keyword == "usemtl" || keyword == "mtllib" ||
               keyword == "l" || keyword == "p") {
      continue;
    } else {
      Fail(fileName, lineNumber, "unsupported statement '" + std::string(keyword) + "'");
    }
  }
  // The loop ends on a read error just as it does at the end of the text; only bad() tells them
  // apart.
  if (in.bad()) throw std::runtime_error(fileName + ": read failed");
  if (mesh.indices.empty()) throw std::runtime_error(fileName + ": no faces");
  // Uvs are all or nothing, so one incomplete corner drops them for every vertex. Normals
  // likewise: one missing normal replaces those the file did give. Computing them before Validate
  // works here because each index was made from a vertex already added.
  if (missingUv) mesh.uvs.clear();
  if (missingNormal) mesh.RecalculateNormals();
  try {
    mesh.Validate();
  } catch (const std::invalid_argument& error) {
    throw std::runtime_error(fileName + ": " + error.what());
  }
  return mesh;
}

MeshData MeshFile::ParseJson(const std::string& text, const std::string& fileName) {
  std::string problem;
  const std::optional<nlohmann::json> parsed = JsonDocument::Parse(text, problem);
  if (!parsed) throw std::runtime_error(fileName + ": " + problem);
  const nlohmann::json& j = *parsed;
  auto fail = [&](const std::string& where, const std::string& what) -> void {
    throw std::runtime_error(fileName + ": " + where + ": " + what);
  };
  // Must come before the key check below, which would refuse "parts" as unknown.
  if (MeshRecipe::IsRecipe(j)) return MeshRecipe::Build(j, fileName);
  if (!j.is_object()) fail("top level", "expected an object with \"positions\" and \"indices\" (or \"parts\")");
  for (const auto& [key, value] : j.items())
    if (key != "positions" && key != "normals" && key != "uvs" && key != "indices")
      fail("'" + Excerpt(key) + "'", "unknown key");
  // The element type comes from `out`, so one body fills both vec3 and vec2 lists. An absent key
  // leaves the list empty; positions are required separately below.
  auto readVectors = [&](const char* key, int size, auto& out) {
    if (!j.contains(key)) return;
    const nlohmann::json& list = j[key];
    if (!list.is_array()) fail(key, "expected an array");
    for (size_t i = 0; i < list.size(); ++i) {
      const nlohmann::json& item = list[i];
      std::string where = std::string(key) + "[" + std::to_string(i) + "]";
      if (!item.is_array() || item.size() != static_cast<size_t>(size))
        fail(where, "expected " + std::to_string(size) + " numbers");
      typename std::decay_t<decltype(out)>::value_type v{};
      for (int k = 0; k < size; ++k) {
        if (!item[static_cast<size_t>(k)].is_number()) fail(where, "expected numbers");
        // Tested as a double before narrowing, so 1e39 is refused instead of overflowing a float.
        // The negated comparison refuses NaN as well.
        if (!(std::fabs(item[static_cast<size_t>(k)].get<double>()) <= std::numeric_limits<float>::max()))
          fail(where, "a number beyond the range of float");
        v[k] = item[static_cast<size_t>(k)].get<float>();
      }
      out.push_back(v);
    }
  };
  if (!j.contains("positions")) fail("top level", "missing \"positions\"");
  if (!j.contains("indices")) fail("top level", "missing \"indices\"");
  MeshData mesh;
  readVectors("positions", 3, mesh.positions);
  readVectors("normals", 3, mesh.normals);
  readVectors("uvs", 2, mesh.uvs);
  const nlohmann::json& indices = j["indices"];
  if (!indices.is_array()) fail("indices", "expected an array");
  for (size_t i = 0; i < indices.size(); ++i) {
    // Compared in 64 bits, so 4294967296 is refused rather than wrapped to 0. Negative numbers and
    // fractions such as 1.5 are not unsigned and fail too.
    if (!indices[i].is_number_unsigned() || indices[i].get<std::uint64_t>() > 0xffffffffu)
      fail("indices[" + std::to_string(i) + "]", "expected a whole number from 0 to 4294967295");
    mesh.indices.push_back(indices[i].get<std::uint32_t>());
  }
  // Has to run before RecalculateNormals, since these indices come straight from the file and may
  // point past the positions.
  try {
    mesh.Validate();
  } catch (const std::invalid_argument& error) {
    throw std::runtime_error(fileName + ": " + error.what());
  }
  if (mesh.normals.empty()) mesh.RecalculateNormals();
  return mesh;
}

}  // namespace host
