/*
 * Compiles a vertex and a fragment source into one linked program and sets its uniforms by name.
 * Construction either yields a usable program or throws with the driver's log, after deleting the
 * shaders and program it had made. Each setter finds its location through a two-level cache and
 * writes to whichever program is in use, so Use has to come before Set.
 */
#include "host/render/gl/GlProgram.h"

#include <stdexcept>

#include "host/platform/OpenGl.h"
#include <glm/gtc/type_ptr.hpp>

namespace host {

namespace {

// Passing lengths lets both string_views lack a terminating zero. The prelude goes in as the first
// string because a version line must precede all other code.
GLuint Compile(const std::string& name, GLenum stage, std::string_view source) {
  GLuint shader = glCreateShader(stage);
  const char* parts[] = {kShaderPrelude.data(), source.data()};
  const GLint lengths[] = {static_cast<GLint>(kShaderPrelude.size()), static_cast<GLint>(source.size())};
  glShaderSource(shader, 2, parts, lengths);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    // The log is read before this, since the shader's log goes with it.
    glDeleteShader(shader);
    throw std::runtime_error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log);
  }
  return shader;
}

}  // namespace

// A throwing constructor runs no destructor, so each failure path below deletes what exists by
// then.
GlProgram::GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource)
    : name_(std::move(name)) {
  GLuint vertex = Compile(name_, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Detached, the shaders are freed now with their compiled form; the program keeps its own.
  glDetachShader(program_, vertex);
  glDetachShader(program_, fragment);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    throw std::runtime_error("shader " + name_ + " does not link: " + log);
  }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

void GlProgram::Use() const { glUseProgram(program_); }

// The address is tried first, then the text, then the driver. Two copies of the literal "uTime" at
// different addresses thus cost one driver query. A result of -1 is remembered as well. Reusing a
// buffer for another name would return the location of the name first seen at that address.
int GlProgram::Location(const char* uniform) {
  if (auto known = literalLocations_.find(uniform); known != literalLocations_.end()) return known->second;
  int location = 0;
  if (auto it = locations_.find(uniform); it != locations_.end()) {
    location = it->second;
  } else {
    location = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, location);
  }
  literalLocations_.emplace(uniform, location);
  return location;
}

// glUniform calls act on the program in use, not on program_.
void GlProgram::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
void GlProgram::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
void GlProgram::Set(const char* uniform, const glm::vec2& value) {
  glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::vec3& value) {
  glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::vec4& value) {
  glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat3& value) {
  // GL_FALSE means no transposing: glm stores matrices by column, as OpenGL expects.
  glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat4& value) {
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::SetArray(const char* uniform, const glm::vec4* values, int count) {
  // With a count of 0 there may be no values[0] to take the address of.
  if (count > 0) glUniform4fv(Location(uniform), count, glm::value_ptr(values[0]));
}

}  // namespace host
