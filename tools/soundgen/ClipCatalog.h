#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Random.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

// One clip the generator makes.
struct ClipRecipe {
  std::string name;                     // asset name below the content folder, e.g. "audio/footsteps/stone_1"
  std::string description;              // one line on what it is
  double seconds = 0.0;                 // its length
  bool loop = false;                    // made to loop seamlessly
  float peak = 0.8f;                    // an effect's true peak (other kinds are set by loudness: Loudness.h)
  std::function<Signal(Random&)> make;  // synthesises about `seconds` of sound
};

// Every clip of the game, in a fixed order.
const std::vector<ClipRecipe>& Catalog();
// The clip of that asset name, or null.
const ClipRecipe* FindClip(const std::string& name);
// Synthesises a clip: seeded from its name, trimmed or padded to its length, cleared of rumble,
// faded at the ends unless it loops, and set to the loudness target of its kind (Loudness.h).
Signal Render(const ClipRecipe& clip);
// Renders every clip into `contentDir`/NAME.wav; `progress` (may be empty) hears each name as it
// is written. Throws std::runtime_error naming the clip or file that failed.
void WriteAll(const std::filesystem::path& contentDir, const std::function<void(const ClipRecipe&)>& progress = {});

}  // namespace soundgen
