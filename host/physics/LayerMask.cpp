#include "host/physics/LayerMask.h"

#include <stdexcept>

#include "host/physics/LayerTable.h"
#include "host/registry/TypeBuilder.h"

namespace host {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  const LayerTable& table = LayerTable::Global();
  LayerMask mask;
  for (std::string_view name : names) {
    std::optional<int> layer = table.IndexOf(name);
    if (!layer)
      throw std::invalid_argument("unknown layer '" + std::string(name) + "' (layers: " + table.KnownNames() + ")");
    mask.bits |= 1u << *layer;
  }
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return LayerTable::Global().IndexOf(name).value_or(-1); }

std::string LayerMask::LayerToName(int layer) { return LayerTable::Global().NameOf(layer); }

nlohmann::json JsonIO<LayerMask>::Write(const LayerMask& value, JsonWriteContext&) {
  return static_cast<std::int64_t>(static_cast<std::int32_t>(value.bits));
}

void JsonIO<LayerMask>::Read(LayerMask& out, const nlohmann::json& j, JsonReadContext&) {
  const LayerTable& table = LayerTable::Global();
  if (j.is_number_integer()) {
    const std::int64_t value = j.get<std::int64_t>();
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > 0xFFFFFFFFull : value < -2147483648LL)
      throw JsonReadError(detail::DescribeJson(j) + " is out of range for a layer mask (32 bits)");
    out = LayerMask(static_cast<std::uint32_t>(j.is_number_unsigned() ? j.get<std::uint64_t>()
                                                                       : static_cast<std::uint64_t>(value)));
    return;
  }
  if (j.is_string()) {
    out = LayerMask::Only(table.ReadLayer(j));
    return;
  }
  if (j.is_array()) {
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
