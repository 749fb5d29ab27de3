#pragma once

#include <vector>

namespace host {

// A growable list. Behaves as std::vector; the registry describes it as a list ("List<T>"), not
// as an array ("T[]"), so reflection-driven code can tell the two apart.
template <class T>
class List : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  List() = default;
  List(const std::vector<T>& items) : std::vector<T>(items) {}
  List(std::vector<T>&& items) : std::vector<T>(std::move(items)) {}
};

}  // namespace host
