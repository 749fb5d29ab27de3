// Writes the game's icon as OUT_DIR/SIZE/pigfarm.png for each SIZE given:
//   pigfarm_icongen OUT_DIR 16 32 48 64 128 256 512
#include <stb_image_write.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/icongen/IconPainter.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: pigfarm_icongen OUT_DIR SIZE...\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string text = argv[i];
    int size = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The number must use up the whole argument: "48px" parses as 48 but stops at the p, so it is
    // refused.
    if (error != std::errc() || end != text.data() + text.size() || size < 8 || size > 1024) {
      std::cerr << "pigfarm_icongen: '" << text << "' is not a size from 8 to 1024 pixels\n";
      return 2;
    }
    const std::filesystem::path folder = out / std::to_string(size);
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::filesystem::path file = folder / "pigfarm.png";
    // A folder error arrives in `made`, without a throw, and skips the painting. The last argument
    // is the row length in bytes, four a pixel. Icons written for earlier sizes stay in place when
    // a later one fails.
    if (made || !stbi_write_png(file.c_str(), size, size, 4, icongen::IconPainter::Paint(size).data(), size * 4)) {
      std::cerr << "pigfarm_icongen: cannot write " << file.string() << "\n";
      return 1;
    }
  }
  return 0;
}
