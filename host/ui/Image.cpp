/*
 * Registers the image type and its three own fields on top of Graphic's.
 */
#include "host/ui/Image.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER_NAMED(host::Image, "Image") {
  type.Base<host::Graphic>()
      .Field("sprite", &host::Image::sprite)
      .Field("preserveAspect", &host::Image::preserveAspect)
      .Field("cornerRadius", &host::Image::cornerRadius);
}
