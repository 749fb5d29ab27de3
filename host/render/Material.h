#pragma once

#include <string>

#include "host/Color.h"

namespace host {

// How a surface looks: a base colour (alpha below 1 blends), a colour it glows with regardless of
// light, and an optional texture image named like an asset ("textures/wood", below content/, without
// extension). A plain value: mesh renderers hold their own copy.
struct Material {
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
  std::string texture;

  friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace host
