#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/render/MeshData.h"

namespace host {

// Vertex and index buffers of the meshes drawn, uploaded on first use and kept while they are drawn:
// an entry unused for kEvictFrames frames is freed (mesh assets can go away with their scene). Needs a
// current context for its whole life.
class GlMeshCache {
 public:
  static constexpr std::uint64_t kEvictFrames = 600;

  // Meshes of at least this many triangles are cut into parts.
  static constexpr std::size_t kPartedTriangles = 64;
  // Parts along the mesh's longest side at most; shorter sides get fewer, in proportion, and each
  // part holds kTrianglesPerPart triangles or more on average.
  static constexpr int kPartsAlongLongestSide = 10;
  static constexpr std::size_t kTrianglesPerPart = 8;

  // A run of a mesh's indices whose triangles lie in one cell of a grid over the mesh, and the box
  // around them (in the mesh's space): the renderer lights and culls a large mesh part by part.
  struct Part {
    int firstIndex = 0;
    int indexCount = 0;
    MeshBounds box;
  };

  // A mesh ready to draw: bind `vertexArray`, draw `indexCount` unsigned-int indices as triangles.
  // Large meshes also have `parts`, which together cover the indices in order.
  struct Entry {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    std::vector<Part> parts;
    std::uint64_t fingerprint = 0;
    std::uint64_t lastUsed = 0;
  };

  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;
  ~GlMeshCache();

  // The buffers of `mesh` (uploaded now when new or changed) for frame `frame`.
  const Entry& Get(const MeshData& mesh, std::uint64_t frame);
  // Frees entries not used since `frame` - kEvictFrames.
  void Evict(std::uint64_t frame);
  size_t Size() const { return entries_.size(); }

  // The mesh's indices ordered by grid cell, and the parts they make (none for small meshes).
  static std::vector<std::uint32_t> PartIndices(const MeshData& mesh, std::vector<Part>& parts);

 private:
  static std::uint64_t Fingerprint(const MeshData& mesh);
  static void Upload(const MeshData& mesh, Entry& entry);

  static void Free(Entry& entry);

  std::unordered_map<const MeshData*, Entry> entries_;
};

}  // namespace host
