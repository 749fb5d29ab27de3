// Any text as a mesh file, read both as JSON (raw triangles or a generated-mesh recipe) and as OBJ.
// Reading must either give a mesh that passes its own checks, within the recipe limits, or throw
// std::runtime_error naming the file; nothing else may escape, crash or leak.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

#include "host/render/MeshFile.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "mesh file fuzz: %s\n", what.c_str());
  std::abort();
}

void Check(const host::MeshData& mesh) {
  try {
    mesh.Validate();
  } catch (const std::exception& error) {
    Fail(std::string("an accepted mesh is inconsistent: ") + error.what());
  }
}

template <typename Read>
void Try(Read read, const char* kind) {
  try {
    Check(read());
  } catch (const std::runtime_error& error) {
    if (std::string(error.what()).rfind("fuzz.", 0) != 0) Fail(std::string(kind) + " error without the file name: " + error.what());
  } catch (const std::exception& error) {
    Fail(std::string(kind) + " threw something other than runtime_error: " + error.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Try([&] { return host::MeshFile::ParseJson(text, "fuzz.json"); }, "json");
  Try([&] {
    std::istringstream in(text);
    return host::MeshFile::ParseObj(in, "fuzz.obj");
  }, "obj");
  return 0;
}
