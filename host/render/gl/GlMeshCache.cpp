/*
 * Keeps GL buffers for meshes, keyed by the mesh's address. Get compares a fingerprint to tell
 * whether the buffers still match, uploads again if not, and stamps the entry with the frame;
 * Evict later frees entries by that stamp. Upload interleaves the vertices and lets PartIndices
 * reorder the triangles of large meshes by grid cell, so that each part is one unbroken run of the
 * index buffer.
 */
#include "host/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <glm/common.hpp>

#include "host/platform/OpenGl.h"

#include "host/render/MeshData.h"

namespace host {

GlMeshCache::~GlMeshCache() {
  for (auto& [mesh, entry] : entries_) Free(entry);
}

std::uint64_t GlMeshCache::Fingerprint(const MeshData& mesh) {
  // Counts and a few positions: enough to notice a different mesh at a reused address.
  std::uint64_t hash = 1469598103934665603ull;
  // Multiplying after each xor makes the order count: the same values mixed in another order give
  // another hash.
  auto mix = [&](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
  mix(mesh.positions.size());
  mix(mesh.indices.size());
  for (size_t i = 0; i < mesh.positions.size() && i < 4; ++i) {
    std::uint32_t bits[3];
    std::memcpy(bits, &mesh.positions[i], sizeof bits);
    for (std::uint32_t b : bits) mix(b);
  }
  return hash;
}

const GlMeshCache::Entry& GlMeshCache::Get(const MeshData& mesh, std::uint64_t frame) {
  // A mesh not seen before gets an empty entry here, whose zero vertexArray makes the test below
  // upload it. The reference returned stays good until Evict erases the entry, as a rehash does
  // not move the map's elements.
  Entry& entry = entries_[&mesh];
  std::uint64_t fingerprint = Fingerprint(mesh);
  if (entry.vertexArray == 0 || entry.fingerprint != fingerprint) {
    Free(entry);
    Upload(mesh, entry);
    entry.fingerprint = fingerprint;
  }
  entry.lastUsed = frame;
  return entry;
}

void GlMeshCache::Evict(std::uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Added on the left because the values are unsigned: frame - kEvictFrames would wrap round
    // during the first 600 frames. An entry last used at frame 100 stays through 700 and goes at
    // 701.
    if (it->second.lastUsed + kEvictFrames < frame) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<std::uint32_t> GlMeshCache::PartIndices(const MeshData& mesh, std::vector<Part>& parts) {
  parts.clear();
  const std::size_t triangles = mesh.TriangleCount();
  if (triangles < kPartedTriangles) return mesh.indices;
  const MeshBounds bounds = mesh.Bounds();
  const glm::vec3 size = bounds.Size();
  const float longest = std::max({size.x, size.y, size.z});
  // All points coincide, so there is nothing to divide; written negated so that a NaN size ends
  // here too.
  if (!(longest > 0.0f)) return mesh.indices;
  glm::ivec3 cells(1);
  // Tries the finest grid first and coarsens until there are enough triangles per cell. A 10 x 5 x
  // 1 box with 300 triangles: 10 x 5 x 1 cells need 400, 9 x 5 x 1 need 360, 8 x 4 x 1 need 256,
  // so it stops at 8.
  for (int along = kPartsAlongLongestSide; along > 1; --along) {
    for (int axis = 0; axis < 3; ++axis)
      cells[axis] = std::clamp(static_cast<int>(std::lround(size[axis] / longest * along)), 1, along);
    if (static_cast<std::size_t>(cells.x * cells.y * cells.z) * kTrianglesPerPart <= triangles) break;
    // If no grid fits, the loop ends with a single cell and the mesh stays whole.
    cells = glm::ivec3(1);
  }
  const int cellCount = cells.x * cells.y * cells.z;
  if (cellCount == 1) return mesh.indices;
  // Each triangle goes to the cell of its centre; a counting sort keeps their order within a cell.
  std::vector<int> cellOf(triangles);
  // Tallies sit one place up, so the running sum turns counts[c] into the first slot of cell c:
  // tallies 2, 0, 3 become 0, 2, 2, 5.
  std::vector<int> counts(cellCount + 1, 0);
  for (std::size_t t = 0; t < triangles; ++t) {
    const glm::vec3 centre = (mesh.positions[mesh.indices[3 * t]] + mesh.positions[mesh.indices[3 * t + 1]] +
                              mesh.positions[mesh.indices[3 * t + 2]]) /
                             3.0f;
    glm::ivec3 at;
    // A centre on the far side would land one cell too far, hence the clamp; a flat axis has no
    // size to divide by.
    for (int axis = 0; axis < 3; ++axis)
      at[axis] = size[axis] > 0.0f
                     ? std::clamp(static_cast<int>((centre[axis] - bounds.min[axis]) / size[axis] * cells[axis]), 0,
                                  cells[axis] - 1)
                     : 0;
    cellOf[t] = (at.z * cells.y + at.y) * cells.x + at.x;
    ++counts[cellOf[t] + 1];
  }
  for (int c = 0; c < cellCount; ++c) counts[c + 1] += counts[c];
  std::vector<std::uint32_t> ordered(mesh.indices.size());
  // A copy to advance, since counts must still hold the starts when the parts are made.
  std::vector<int> next(counts.begin(), counts.end() - 1);
  for (std::size_t t = 0; t < triangles; ++t) {
    const int slot = next[cellOf[t]]++;
    std::copy_n(mesh.indices.begin() + 3 * t, 3, ordered.begin() + 3 * slot);
  }
  for (int c = 0; c < cellCount; ++c) {
    if (counts[c + 1] == counts[c]) continue;
    // Slots count triangles and parts count indices: slots 2 to 5 give firstIndex 6 and indexCount
    // 9.
    Part part{3 * counts[c], 3 * (counts[c + 1] - counts[c]), {}};
    for (int i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
      const glm::vec3& p = mesh.positions[ordered[i]];
      // The box fits whole triangles, so it may reach beyond the cell that holds their centres.
      part.box.min = i == part.firstIndex ? p : glm::min(part.box.min, p);
      part.box.max = i == part.firstIndex ? p : glm::max(part.box.max, p);
    }
    parts.push_back(part);
  }
  return ordered;
}

void GlMeshCache::Upload(const MeshData& mesh, Entry& entry) {
  // Interleaved position, normal, texture coordinate.
  std::vector<float> vertices;
  vertices.reserve(mesh.positions.size() * 8);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3& p = mesh.positions[i];
    // Missing normals and texture coordinates are filled in to keep each vertex at eight floats.
    glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  glGenVertexArrays(1, &entry.vertexArray);
  glGenBuffers(1, &entry.vertexBuffer);
  glGenBuffers(1, &entry.indexBuffer);
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound first, and unbound before the index
  // buffer is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  const std::vector<std::uint32_t> indices = PartIndices(mesh, entry.parts);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  entry.indexCount = static_cast<int>(mesh.indices.size());
}

void GlMeshCache::Free(Entry& entry) {
  if (entry.vertexArray) glDeleteVertexArrays(1, &entry.vertexArray);
  if (entry.vertexBuffer) glDeleteBuffers(1, &entry.vertexBuffer);
  if (entry.indexBuffer) glDeleteBuffers(1, &entry.indexBuffer);
  // Zeroes the names and drops the parts, so a second Free deletes nothing and Upload starts from
  // an empty entry.
  entry = Entry{};
}

}  // namespace host
