/*
 * Finds the piece under a point in two steps: v picks the row, then that row's cuts are rebuilt
 * from hashes and sorted to find the piece holding u. Nothing is kept between calls. Rows and cuts
 * are wrapped, so a piece stays whole across the square's border.
 */
#include "tools/texgen/Courses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/texgen/Noise.h"

namespace texgen {

Piece PieceAt(float u, float v, const CourseLayout& layout, std::uint32_t seed) {
  Piece piece;
  const float y = v * layout.rows + 0.5f;
  const int row = static_cast<int>(std::floor(y));
  piece.row = ((row % layout.rows) + layout.rows) % layout.rows;
  // Uses the row before wrapping: with 4 rows, v = 0.95 gives y = 4.3, row 0 and 0.3 across.
  piece.across = y - row;
  piece.fromEdge = std::min(piece.across, 1.0f - piece.across) / layout.rows;

  const int count = std::max(1, layout.piecesPerRow);
  std::vector<float> cuts(static_cast<std::size_t>(count));
  for (int j = 0; j < count; ++j) {
    const float shift = layout.staggered ? (piece.row % 2 ? 0.5f : 0.0f) : Hash01(piece.row, 977, seed);
    const float stray = (Hash01(piece.row, j, seed ^ 0xA511E9B3u) - 0.5f) * layout.jitter;
    float cut = (j + shift + stray) / count;
    cuts[static_cast<std::size_t>(j)] = cut - std::floor(cut);
  }
  std::sort(cuts.begin(), cuts.end());
  // The piece between the last cut and the first one wraps round the border.
  int index = count - 1;
  for (int j = 0; j + 1 < count; ++j)
    if (u >= cuts[static_cast<std::size_t>(j)] && u < cuts[static_cast<std::size_t>(j) + 1]) index = j;
  const float start = cuts[static_cast<std::size_t>(index)];
  float end = index + 1 < count ? cuts[static_cast<std::size_t>(index) + 1] : cuts[0] + 1.0f;
  float at = u;
  // With cuts at 0.2 and 0.7, u = 0.1 lies in the wrapped piece 0.7..1.2, so it becomes 1.1 and
  // `along` is 0.8.
  if (at < start) at += 1.0f;
  const float length = std::max(end - start, 1e-4f);
  piece.along = (at - start) / length;
  piece.fromCut = std::min(at - start, end - at);
  piece.id = Hash(piece.row, index, seed ^ 0x68E31DA4u);
  return piece;
}

}  // namespace texgen
