#pragma once

#include <cstdint>
#include <vector>

namespace icongen {

// The game's icon: a pale pig's head under a sickly moon on a dark, fogged night, drawn from a few
// shapes in unit coordinates so that every size is painted afresh (no scaled bitmaps).
class IconPainter {
 public:
  // RGBA pixels, 8 bits a channel, rows from the top, `size` x `size`, transparent outside the
  // rounded tile. Each pixel averages 4x4 samples.
  static std::vector<std::uint8_t> Paint(int size);
};

}  // namespace icongen
