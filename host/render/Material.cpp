/*
 * Registers the material's members by name. Tiling and roughness go through setters that check the
 * range before assigning, so a refused value leaves the old one in place; the others are plain
 * fields.
 */
#include "host/render/Material.h"

#include <cmath>
#include <sstream>
#include <string>

#include "host/registry/ConversionError.h"
#include "host/registry/TypeBuilder.h"

HOST_REGISTER_ENUM_NAMED(host::UvMode, "UvMode",
                         {{"Auto", host::UvMode::Auto}, {"Mesh", host::UvMode::Mesh}, {"Box", host::UvMode::Box}});

HOST_REGISTER_NAMED(host::Material, "Material") {
  type.Field("color", &host::Material::color)
      .Field("emissionColor", &host::Material::emissionColor)
      .Field("texture", &host::Material::texture)
      .Field("normalMap", &host::Material::normalMap)
      .Property("tiling", &host::Material::Tiling, &host::Material::SetTiling)
      .Property("roughness", &host::Material::Roughness, &host::Material::SetRoughness)
      .Field("uvMode", &host::Material::uvMode);
}

namespace host {

namespace {

std::string Number(float value) {
  // A stream keeps small values readable in the message: 1e-07 stays 1e-07, where std::to_string
  // would print 0.000000.
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

void Material::SetTiling(float value) {
  // NaN compares false with everything, so the range test alone would let it through.
  if (!std::isfinite(value) || value <= 0.0f)
    throw ConversionError("tiling must be above 0 (repeats per metre), got " + Number(value));
  tiling = value;
}

void Material::SetRoughness(float value) {
  if (!std::isfinite(value) || value < 0.0f || value > 1.0f)
    throw ConversionError("roughness must be between 0 and 1, got " + Number(value));
  roughness = value;
}

}  // namespace host
