#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

// Images for materials and UI sprites by asset name ("textures/wood": content/textures/wood.png, or
// .jpg), looked up in the content folders in order, loaded on first use with their mipmaps and kept
// for the cache's life: every surface naming one image shares one texture. The sprites "ui/crosshair"
// and "ui/circle" are made here when the content has no such file. A name that cannot be loaded is
// reported once through the warning callback and then drawn untextured. Needs a current context for
// its life.
class GlTextureCache {
 public:
  struct Texture {
    unsigned id = 0;
    int width = 0;
    int height = 0;
  };

  explicit GlTextureCache(std::filesystem::path contentDir, std::function<void(const std::string&)> warn = {});
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;
  ~GlTextureCache();

  // The texture named `name`, or null when there is none. Rows are stored top first (v = 0 is the
  // top row, as UI drawing expects; meshes flip v).
  const Texture* Get(const std::string& name);
  // A white texel and a flat normal (a surface without its own texture or normal map in a shader
  // that samples one); made on first use.
  const Texture& White();
  const Texture& FlatNormal();
  // Adds a folder searched after the ones before it (the textures generated at build time).
  void AddContentDir(std::filesystem::path contentDir);
  // The sampler of material textures: repeating, the nearest texel of the nearest mipmap (texels
  // show as squares, the game's style, at half the cost of filtering on a software renderer); made
  // on first use.
  unsigned SurfaceSampler();

 private:
  static Texture Upload(int width, int height, const unsigned char* rgba);

  std::vector<std::filesystem::path> contentDirs_;
  unsigned surfaceSampler_ = 0;
  Texture white_;
  Texture flatNormal_;
  std::function<void(const std::string&)> warn_;
  std::unordered_map<std::string, Texture> textures_;  // id 0: could not be loaded
};

}  // namespace host
