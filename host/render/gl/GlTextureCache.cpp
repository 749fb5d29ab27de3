/*
 * Turns image names into GL textures and keeps them until the cache is destroyed. Get() searches
 * the folders the first time a name is asked for, decodes the file or draws a built-in sprite, and
 * passes the pixels to Upload(), which builds the mipmaps on the CPU. The outcome, failure
 * included, is stored in textures_, so later calls are a single map lookup. An id of 0 means "not
 * made" throughout, for named textures, the shared texels and the sampler.
 */
#include "host/render/gl/GlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/platform/OpenGl.h"
#include <stb_image.h>

#include "host/render/gl/GlTextureSetup.h"

namespace host {

namespace {

// A round dot with a thin ring: the aiming mark in the middle of the screen.
std::vector<unsigned char> Crosshair(int size) {
  // Every byte starts at 255, so the colour stays white and the loop writes only alpha.
  std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4, 255);
  float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the centre in units of the half width: 1 at the middle of an edge, about
      // 1.41 in the corners.
      float d = std::hypot(x - c, y - c) / c;
      float dot = std::clamp((0.28f - d) * 12.0f, 0.0f, 1.0f);
      // The ring is centred on 0.8 and reaches 0.08 to each side. Its peak is 0.08 * 12 = 0.96,
      // then * 0.8, so its alpha stays below about 196 while the dot reaches 255.
      float ring = std::clamp((0.08f - std::abs(d - 0.8f)) * 12.0f, 0.0f, 1.0f);
      rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<unsigned char>(std::max(dot, ring * 0.8f) * 255);
    }
  return rgba;
}

// A filled circle with a soft edge (touch sticks and buttons).
std::vector<unsigned char> Circle(int size) {
  std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4, 255);
  float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x - c, y - c);
      // The edge fades over one pixel: at size 128, c is 63.5, so alpha is full up to a distance
      // of 62.5 and zero from 63.5.
      rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] =
          static_cast<unsigned char>(std::clamp(c - d, 0.0f, 1.0f) * 255);
    }
  return rgba;
}

}  // namespace

GlTextureCache::GlTextureCache(std::filesystem::path contentDir, std::function<void(const std::string&)> warn)
    : contentDirs_{std::move(contentDir)}, warn_(std::move(warn)) {}

GlTextureCache::~GlTextureCache() {
  for (auto& [name, texture] : textures_)
    if (texture.id) glDeleteTextures(1, &texture.id);
  if (surfaceSampler_) glDeleteSamplers(1, &surfaceSampler_);
  for (const Texture* texture : {&white_, &flatNormal_})
    if (texture->id) glDeleteTextures(1, &texture->id);
}

const GlTextureCache::Texture& GlTextureCache::White() {
  static constexpr unsigned char kWhite[4] = {255, 255, 255, 255};
  if (!white_.id) white_ = Upload(1, 1, kWhite);
  return white_;
}

const GlTextureCache::Texture& GlTextureCache::FlatNormal() {
  // 128 decodes to 128 / 255 * 2 - 1, about 0.004, so this texel leaves the surface normal
  // practically unchanged.
  static constexpr unsigned char kOut[4] = {128, 128, 255, 255};
  if (!flatNormal_.id) flatNormal_ = Upload(1, 1, kOut);
  return flatNormal_;
}

void GlTextureCache::AddContentDir(std::filesystem::path contentDir) {
  // Names already looked up keep their result, even a failed one, so a folder must be added before
  // the names it should serve are first asked for.
  if (std::find(contentDirs_.begin(), contentDirs_.end(), contentDir) == contentDirs_.end())
    contentDirs_.push_back(std::move(contentDir));
}

unsigned GlTextureCache::SurfaceSampler() {
  if (!surfaceSampler_) {
    glGenSamplers(1, &surfaceSampler_);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  return surfaceSampler_;
}

GlTextureCache::Texture GlTextureCache::Upload(int width, int height, const unsigned char* rgba) {
  Texture texture{0, width, height};
  glGenTextures(1, &texture.id);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Mipmaps are averaged here: glGenerateMipmap costs a shader compile on software renderers.
  std::vector<unsigned char> level(rgba, rgba + static_cast<size_t>(width) * height * 4);
  int w = width, h = height, index = 0;
  // Runs down to 1x1 because a mipmapped filter needs the full chain for the texture to be
  // complete: 4x2 gives levels 4x2, 2x1 and 1x1.
  while (true) {
    glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    if (w == 1 && h == 1) break;
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<unsigned char> next(static_cast<size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int sx, int sy) {
            // Clamping matters once one side has shrunk to 1: the second sample would lie outside
            // the level, so the only row or column is read twice.
            return level[(static_cast<size_t>(std::min(sy, h - 1)) * w + std::min(sx, w - 1)) * 4 + c];
          };
          int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
          // Adding 2 rounds to nearest: a sum of 1019 gives 255 where plain division would give
          // 254. The largest sum, 1020, still gives 255.
          next[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<unsigned char>((sum + 2) / 4);
        }
    level = std::move(next);
    w = nw;
    h = nh;
    ++index;
  }
  SetTextureSampling(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

const GlTextureCache::Texture* GlTextureCache::Get(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = textures_.find(name);
  if (it == textures_.end()) {
    Texture texture;
    // Names stay below the content folder.
    bool safe = name.find("..") == std::string::npos && name.front() != '/';
    std::filesystem::path file;
    for (const std::filesystem::path& dir : contentDirs_) {
      for (const char* extension : {".png", ".jpg"}) {
        // Leaves only the inner loop, but the test repeats for each later folder, so the first
        // match wins, with .png before .jpg in the same folder. A rejected name leaves `file`
        // empty and is reported as missing below.
        if (!safe || !file.empty()) break;
        if (std::error_code missing; std::filesystem::exists(dir / (name + extension), missing))
          file = dir / (name + extension);
      }
    }
    if (!file.empty()) {
      int w = 0, h = 0, channels = 0;
      // The final 4 asks for RGBA whatever the file holds, which is the layout Upload() reads.
      if (stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4)) {
        texture = Upload(w, h, data);
        stbi_image_free(data);
      } else if (warn_) {
        warn_(file.string() + ": cannot read the image (" + stbi_failure_reason() + ")");
      }
    }
    if (!texture.id && name == "ui/crosshair") texture = Upload(64, 64, Crosshair(64).data());
    if (!texture.id && name == "ui/circle") texture = Upload(128, 128, Circle(128).data());
    // Testing `file` prevents a second warning for an image that was found but could not be
    // decoded.
    if (!texture.id && file.empty() && warn_) {
      std::string dirs;
      for (const std::filesystem::path& dir : contentDirs_) dirs += (dirs.empty() ? "" : ", ") + dir.string();
      warn_("no image '" + name + "' in " + dirs + " (drawn without it)");
    }
    // Failures are stored as well, so they are neither searched for nor reported again. Rehashing
    // an unordered_map does not move its elements, so pointers returned earlier stay valid.
    it = textures_.emplace(name, texture).first;
  }
  return it->second.id ? &it->second : nullptr;
}

}  // namespace host
