#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace host {

// A linked vertex + fragment shader program. Sources are written in the GLSL subset that OpenGL
// ES 3.0 also accepts; the version line is added here. Needs a current context for its whole life.
class GlProgram {
 public:
  // Compiles and links; throws std::runtime_error with `name` and the driver's log on failure.
  GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  void Use() const;
  unsigned Id() const { return program_; }
  // Location of a uniform, -1 when the program has none of that name (setting it then does nothing).
  // Names are remembered by address too: pass string literals (or names that outlive the program).
  int Location(const char* uniform);

  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, const glm::vec2& value);
  void Set(const char* uniform, const glm::vec3& value);
  void Set(const char* uniform, const glm::vec4& value);
  void Set(const char* uniform, const glm::mat3& value);
  void Set(const char* uniform, const glm::mat4& value);
  void SetArray(const char* uniform, const glm::vec4* values, int count);

 private:
  std::string name_;
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
  // The same by the address of the name: the callers pass string literals, so this skips the hashing.
  std::unordered_map<const char*, int> literalLocations_;
};

}  // namespace host
