#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace host {

// A rectangular array of `Rank` (2 or more) dimensions, stored row-major (the last index changes
// fastest). Elements are value-initialised; Resize keeps the elements whose index tuple still fits.
template <class T, size_t Rank>
class MultiArray {
  static_assert(Rank >= 2, "use std::vector for one dimension");
  static_assert(!std::is_same_v<T, bool>, "bool elements have no addresses here: use char or int");

 public:
  using value_type = T;
  using Index = std::array<size_t, Rank>;
  static constexpr size_t kRank = Rank;

  MultiArray() { dims_.fill(0); }
  explicit MultiArray(const Index& dims) : dims_(dims), data_(Count(dims)) {}

  // Lengths of the dimensions, first to last.
  const Index& Dimensions() const { return dims_; }
  size_t Dimension(size_t d) const { return dims_.at(d); }
  // Total number of elements.
  size_t Length() const { return data_.size(); }

  void Resize(const Index& dims) {
    std::vector<T> resized(Count(dims));
    if (!data_.empty() && !resized.empty()) {
      Index index{};
      for (size_t flat = 0; flat < resized.size(); ++flat) {
        size_t rest = flat;
        bool inside = true;
        for (size_t d = Rank; d-- > 0;) {
          index[d] = rest % dims[d];
          rest /= dims[d];
          if (index[d] >= dims_[d]) inside = false;
        }
        if (inside) resized[flat] = std::move(data_[FlatIndex(index)]);
      }
    }
    dims_ = dims;
    data_ = std::move(resized);
  }

  // Element at an index tuple; throws std::out_of_range outside the dimensions.
  T& At(const Index& index) { return data_[Checked(index)]; }
  const T& At(const Index& index) const { return data_[Checked(index)]; }
  template <class... I>
  requires(sizeof...(I) == Rank) T& operator()(I... index) { return At(Index{static_cast<size_t>(index)...}); }
  template <class... I>
  requires(sizeof...(I) == Rank) const T& operator()(I... index) const {
    return At(Index{static_cast<size_t>(index)...});
  }

  // Row-major position of an index tuple (unchecked).
  size_t FlatIndex(const Index& index) const {
    size_t flat = 0;
    for (size_t d = 0; d < Rank; ++d) flat = flat * dims_[d] + index[d];
    return flat;
  }

  // Elements in row-major order.
  T* Data() { return data_.data(); }
  const T* Data() const { return data_.data(); }
  auto begin() { return data_.begin(); }
  auto end() { return data_.end(); }
  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }

  friend bool operator==(const MultiArray&, const MultiArray&) = default;

 private:
  static size_t Count(const Index& dims) {
    size_t count = 1;
    for (size_t d : dims) count *= d;
    return count;
  }

  size_t Checked(const Index& index) const {
    for (size_t d = 0; d < Rank; ++d)
      if (index[d] >= dims_[d])
        throw std::out_of_range("index " + std::to_string(index[d]) + " of dimension " + std::to_string(d) +
                                " is outside its length " + std::to_string(dims_[d]));
    return FlatIndex(index);
  }

  Index dims_;
  std::vector<T> data_;
};

}  // namespace host
