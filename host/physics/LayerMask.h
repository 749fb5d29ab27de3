#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/registry/JsonIO.h"

namespace host {

// A set of layers, one bit per layer (bit i = layer i). Queries take one to say which layers they see.
// In data files a mask is an integer (the bits; -1 for every layer), a layer name, or a list of names.
struct LayerMask {
  std::uint32_t bits = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t maskBits) : bits(maskBits) {}

  // Every layer.
  static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
  // No layer.
  static constexpr LayerMask None() { return LayerMask(0u); }
  // Every layer but "Ignore Raycast" (2): what a ray sees when no mask is given.
  static constexpr LayerMask DefaultRaycastLayers() { return LayerMask(~(1u << 2)); }
  // Just `layer` (0..31; none outside).
  static constexpr LayerMask Only(int layer) { return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask(); }
  // (The layers named: LayerTable::Mask; a name's index: LayerTable::IndexOf.)

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0; }
  constexpr LayerMask operator|(LayerMask other) const { return LayerMask(bits | other.bits); }
  constexpr LayerMask operator&(LayerMask other) const { return LayerMask(bits & other.bits); }
  constexpr LayerMask operator~() const { return LayerMask(~bits); }
  constexpr bool operator==(const LayerMask&) const = default;
};

// Scene files: 256, -1, "Ground", ["Ground", "Player"].
template <>
struct JsonIO<LayerMask> {
  static void Read(LayerMask& out, const nlohmann::json& j, JsonReadContext& context);
  // The bits as a number.
  static nlohmann::json Write(const LayerMask& value, JsonWriteContext& context);
};

}  // namespace host
