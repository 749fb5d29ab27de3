/*
 * Holds one row-producing function and runs it on each request for the rows, so nothing is cached
 * here.
 */
#include "translation/TranslatableFields.h"

#include <stdexcept>
#include <utility>

namespace {

// A function-local static is built on first use, so Declare works from any static initialiser
// whatever order those run in.
std::function<TranslatableFields::Rows()>& Declaration() {
  static std::function<TranslatableFields::Rows()> rows;
  return rows;
}

}  // namespace

bool TranslatableFields::Declare(std::function<Rows()> rows) {
  if (Declaration()) throw std::logic_error("the translatable fields are declared twice");
  Declaration() = std::move(rows);
  return true;
}

TranslatableFields::Rows TranslatableFields::Declared() {
  const auto& rows = Declaration();
  return rows ? rows() : Rows{};
}
