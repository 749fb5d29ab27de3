#pragma once

#include <cstdint>

// The ad template a hook is meant for, as the publisher names it. Kept on the hooks for the
// publisher's tools; the requests themselves carry no type.
enum class CustomType_E : std::int32_t {
  正常模板 = 0,
  设置签到 = 1,
  结算模板 = 2,
  自弹模板 = 3,
  其他模板 = 4,
};
