#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace host {

class MeshData;

// Vertex and index buffers of the meshes drawn, uploaded on first use and kept while they are drawn:
// an entry unused for kEvictFrames frames is freed (mesh assets can go away with their scene). Needs a
// current context for its whole life.
class GlMeshCache {
 public:
  static constexpr std::uint64_t kEvictFrames = 600;

  // A mesh ready to draw: bind `vertexArray`, draw `indexCount` unsigned-int indices as triangles.
  struct Entry {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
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

 private:
  static std::uint64_t Fingerprint(const MeshData& mesh);
  static void Upload(const MeshData& mesh, Entry& entry);
  static void Free(Entry& entry);

  std::unordered_map<const MeshData*, Entry> entries_;
};

}  // namespace host
