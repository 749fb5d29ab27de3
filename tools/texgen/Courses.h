#pragma once

#include <cstdint>

namespace texgen {

// Rows of boards, shingles or bricks over the unit square, each row cut into pieces. Rows begin
// half a row below the top, so no edge lies on the image's border; the layout repeats with period 1.
struct CourseLayout {
  int rows = 4;
  int piecesPerRow = 2;
  bool staggered = false;  // cuts at even spacing, every other row shifted by half (rows must be even)
  float jitter = 0.3f;     // how far a cut strays from its place, in pieces
};

// Where a point lies in the layout.
struct Piece {
  int row = 0;
  std::uint32_t id = 0;   // a random number of this piece
  float across = 0.0f;    // 0 at the row's top edge, 1 at its bottom edge
  float along = 0.0f;     // 0 at the piece's left cut, 1 at its right cut
  float fromEdge = 0.0f;  // distance to the nearest row edge, in units of the square
  float fromCut = 0.0f;   // distance to the nearest cut, in units of the square
};

Piece PieceAt(float u, float v, const CourseLayout& layout, std::uint32_t seed);

}  // namespace texgen
