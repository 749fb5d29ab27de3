/*
 * Text styles covering the four combinations of bold and italic.
 */
#pragma once

namespace host {

enum class FontStyle {
  Normal,
  Bold,
  Italic,
  BoldAndItalic,
};

}  // namespace host
