#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace host {

// An RGBA image with 8 bits a channel, rows from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Reading what the window shows and PNG files.
class Screenshot {
 public:
  // The current OpenGL framebuffer's `width` x `height` pixels (opaque), rows from the top. Needs a
  // current context.
  static PixelImage ReadFramebuffer(int width, int height);
  // Writes `image` as a PNG file, making its folder; throws std::runtime_error naming the file.
  static void WritePng(const std::filesystem::path& file, const PixelImage& image);
  // Reads a PNG file as RGBA; throws std::runtime_error naming the file.
  static PixelImage ReadPng(const std::filesystem::path& file);
  // A new file name in `folder` stamped with the local date and time ("pigfarm-20260101-120000.png",
  // with a number added when taken twice in a second).
  static std::filesystem::path NewFileIn(const std::filesystem::path& folder);
};

}  // namespace host
