#pragma once

#include <filesystem>
#include <string>

namespace app {

// A digest of the content a session plays on, kept in its replay: a replay plays back only on the same
// content. Hand-made files (scenes, prefabs, resources, input configuration: JSON and text) count
// byte for byte; files made at build time (sounds, textures) by name and size, which is what the game's
// behaviour can depend on, and keeps the digest quick to take.
struct ContentDigest {
  // 16 hex digits over the files under `contentDir`, then `generatedDir` (when not empty), then the
  // scene file `extraFile` (when not empty), in path order.
  static std::string Of(const std::filesystem::path& contentDir, const std::filesystem::path& generatedDir,
                        const std::filesystem::path& extraFile = {});
};

}  // namespace app
