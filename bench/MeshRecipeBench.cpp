#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/render/MeshFile.h"

namespace {

// Building every generated prop mesh of the shipped content from its recipe (what the farm's first
// load pays once; later loads share the built meshes). Files are read before timing.
void BM_ShippedMeshRecipes(benchmark::State& state) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(PIGFARM_SOURCE_CONTENT_DIR) / "meshes")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    files.emplace_back(entry.path().string(), text.str());
  }
  size_t triangles = 0;
  for (auto _ : state) {
    triangles = 0;
    for (const auto& [name, text] : files) triangles += host::MeshFile::ParseJson(text, name).TriangleCount();
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["meshes"] = static_cast<double>(files.size());
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_ShippedMeshRecipes)->Unit(benchmark::kMillisecond);

}  // namespace
