#pragma once

namespace host {

// Which sides of a character controller touched something during a Move (bits; combine with |).
enum class CollisionFlags : int {
  None = 0,
  Sides = 1,  // while moving sideways
  Above = 2,  // while moving up (a ceiling)
  Below = 4,  // while moving down (the ground)
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
// Whether `flags` has any of the bits of `wanted`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags wanted) { return (flags & wanted) != CollisionFlags::None; }

}  // namespace host
