#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host {

// The 64-bit FNV-1a hash, fed piece by piece: a digest of the event stream and the content, and the
// checksum of replay records. Not a cryptographic hash. Safe in a signal handler.
class Fnv1a {
 public:
  static constexpr std::uint64_t kOffset = 0xcbf29ce484222325ull;
  static constexpr std::uint64_t kPrime = 0x100000001b3ull;

  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * kPrime;
  }
  void Add(std::string_view text) { Add(text.data(), text.size()); }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = kOffset;
};

}  // namespace host
