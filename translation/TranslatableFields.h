#pragma once

#include <functional>
#include <vector>

#include "translation/TranslatorConfig.h"

// The rows of the translation layer's table: which field of which component or asset type holds
// text to translate. The game declares them, once, from a static initialiser; the translation
// manager reads them when it first builds its table. The layer itself names no game class.
class TranslatableFields {
 public:
  using Rows = std::vector<TranslatorConfig::Row>;

  // Declares the table's rows, made by `rows` when the table is first built (types are registered
  // by then). Returns true, for a namespace-scope constant to hold. std::logic_error when rows are
  // declared already: the table has one place.
  static bool Declare(std::function<Rows()> rows);
  // The declared rows in order, or none when nothing declared them.
  static Rows Declared();
};
