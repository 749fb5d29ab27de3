#pragma once

#include <filesystem>
#include <string>

// A generated farm scene for the benchmarks: yards of pens under one root, each pen with a gate
// (and its hinge), a trough and fence posts, plus one pig prefab instance per yard. With the
// default shape it makes about 300 objects and 600 components besides transforms, with
// references, callback lists, a prefab template reference and repeating calls and routines.
namespace bench_support {

class BenchFarm {
 public:
  struct Shape {
    int yards = 8;
    int pensPerYard = 5;
    int postsPerPen = 3;
  };

  explicit BenchFarm(Shape shape);
  BenchFarm(const BenchFarm&) = delete;
  BenchFarm& operator=(const BenchFarm&) = delete;
  // Removes the scene file, if one was written.
  ~BenchFarm();

  // The scene as JSON text (the layout of docs/scenes.md).
  const std::string& Json() const { return json_; }
  // A file holding Json(), written to a fresh temporary folder on first use; lives as long as this.
  const std::filesystem::path& File();

  // Content folder with the prefabs the scene instantiates (bench/data).
  static std::filesystem::path ContentDir();

 private:
  std::string json_;
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

}  // namespace bench_support
