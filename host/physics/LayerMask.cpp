/*
 * Reads a layer mask from any of its JSON forms, writes it back as a number, and registers the
 * type with its bits as field "value". Names go through the context's layer table, or the built-in
 * one when the context has none.
 */
#include "host/physics/LayerMask.h"

#include <stdexcept>

#include "host/physics/LayerTable.h"
#include "host/registry/TypeBuilder.h"

namespace host {

nlohmann::json JsonIO<LayerMask>::Write(const LayerMask& value, JsonWriteContext&) {
  // Signed on purpose: a mask with all 32 bits set is written as -1, not 4294967295.
  return static_cast<std::int64_t>(static_cast<std::int32_t>(value.bits));
}

void JsonIO<LayerMask>::Read(LayerMask& out, const nlohmann::json& j, JsonReadContext& context) {
  const LayerTable builtIn;
  const LayerTable& table = context.Layers() ? *context.Layers() : builtIn;
  if (j.is_number_integer()) {
    const std::int64_t value = j.get<std::int64_t>();
    // Unsigned numbers are compared as uint64, since one above the int64 range would wrap in
    // `value`.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > 0xFFFFFFFFull : value < -2147483648LL)
      throw JsonReadError(detail::DescribeJson(j) + " is out of range for a layer mask (32 bits)");
    // Keeps the low 32 bits, so -1 becomes 0xFFFFFFFF.
    out = LayerMask(static_cast<std::uint32_t>(j.is_number_unsigned() ? j.get<std::uint64_t>()
                                                                      : static_cast<std::uint64_t>(value)));
    return;
  }
  if (j.is_string()) {
    out = LayerMask::Only(table.ReadLayer(j));
    return;
  }
  if (j.is_array()) {
    // An empty list gives no layers, and `out` stays untouched if an entry throws.
    LayerMask mask;
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_string())
        throw JsonReadError("[" + std::to_string(i) + "]", "expected a layer name, got " + detail::DescribeJson(j[i]));
      detail::WithinJsonIndex(i, [&] { mask = mask | LayerMask::Only(table.ReadLayer(j[i])); });
    }
    out = mask;
    return;
  }
  throw JsonReadError("expected a layer mask: an integer, a layer name or a list of names, got " +
                      detail::DescribeJson(j));
}

}  // namespace host

HOST_REGISTER_NAMED(host::LayerMask, "LayerMask") { type.Field("value", &host::LayerMask::bits); }
