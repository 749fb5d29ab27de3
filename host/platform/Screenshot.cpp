/*
 * Copies the OpenGL framebuffer into a PixelImage and moves such images to and from PNG files
 * through the stb libraries. An image travels as unpadded RGBA, 4 bytes a pixel with the top row
 * first, so a captured frame can go straight to the PNG writer. A failed PNG read or write is
 * thrown as an exception.
 */
#include "host/platform/Screenshot.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <string>

#include "host/platform/OpenGl.h"
#include <stb_image.h>
#include <stb_image_write.h>

namespace host {

PixelImage Screenshot::ReadFramebuffer(int width, int height) {
  PixelImage image;
  image.width = width;
  image.height = height;
  std::vector<std::uint8_t> bottomFirst(static_cast<size_t>(width) * height * 4);
  // Rows must arrive without padding: an alignment of 8 left set elsewhere would pad rows of an
  // odd width and run past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  image.rgba.resize(bottomFirst.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // OpenGL returns the bottom row first, so with a height of 3 the rows 0, 1, 2 are taken from 2,
  // 1, 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomFirst.data() + row * (height - 1 - y), row, image.rgba.data() + row * y);
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

void Screenshot::WritePng(const std::filesystem::path& file, const PixelImage& image) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  // stb reads width * height * 4 bytes without knowing the vector's size, so a mismatch must stop
  // here.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    throw std::runtime_error(file.string() + ": no image to write");
  // Quick to write (a frame of 1280 x 720 in about 20 ms), a little larger on disk.
  stbi_write_png_compression_level = 2;
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
    throw std::runtime_error(file.string() + ": cannot write the PNG file");
}

PixelImage Screenshot::ReadPng(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) throw std::runtime_error(file.string() + ": cannot read the image (" + stbi_failure_reason() + ")");
  PixelImage image;
  image.width = w;
  image.height = h;
  image.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return image;
}

std::filesystem::path Screenshot::NewFileIn(const std::filesystem::path& folder) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = folder / ("pigfarm-" + std::string(stamp) + ".png");
  // This only tests for the name and creates nothing, so a second call before the file is written
  // returns the same name.
  for (int n = 2; std::filesystem::exists(file); ++n)
    file = folder / ("pigfarm-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return file;
}

}  // namespace host
