#include "host/render/Material.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER_NAMED(host::Material, "Material") {
  type.Field("color", &host::Material::color)
      .Field("emissionColor", &host::Material::emissionColor)
      .Field("texture", &host::Material::texture);
}
