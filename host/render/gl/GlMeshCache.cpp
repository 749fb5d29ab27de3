#include "host/render/gl/GlMeshCache.h"

#include <cstring>
#include <vector>

#include <epoxy/gl.h>

#include "host/render/MeshData.h"

namespace host {

GlMeshCache::~GlMeshCache() {
  for (auto& [mesh, entry] : entries_) Free(entry);
}

std::uint64_t GlMeshCache::Fingerprint(const MeshData& mesh) {
  // Counts and a few positions: enough to notice a different mesh at a reused address.
  std::uint64_t hash = 1469598103934665603ull;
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
    if (it->second.lastUsed + kEvictFrames < frame) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Upload(const MeshData& mesh, Entry& entry) {
  // Interleaved position, normal, texture coordinate.
  std::vector<float> vertices;
  vertices.reserve(mesh.positions.size() * 8);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3& p = mesh.positions[i];
    glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  glGenVertexArrays(1, &entry.vertexArray);
  glGenBuffers(1, &entry.vertexBuffer);
  glGenBuffers(1, &entry.indexBuffer);
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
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
  entry = Entry{};
}

}  // namespace host
