#pragma once

#include <cstdint>

// What an asset translator works on: the running scenes, or the asset list from the resources folder.
enum class TranslatorType : std::int32_t {
  Runtime = 0,
  Resources = 1,
};
