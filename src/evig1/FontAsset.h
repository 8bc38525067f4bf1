#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "loom/text/Font.h"

namespace vellum::core {
class ClassInfo;
}

// The platform font of one of the thirty game fonts, which lie in "assets/fonts/". One class
// serves every row of the font table: the class registry holds one class per row, named
// "__ASSET__" and the id with every "/" and "." replaced by "_" ("__ASSET__assets_fonts_
// verdanaz_ttf"), whose instances are this class made for the row. A new font loads its file
// and keeps the row's stored name, whatever name the file itself gives; a missing file leaves
// it without a glyph source.
class FontAsset : public loom::text::Font {
  VELLUM_CLASS(FontAsset)
 public:
  struct Row {
    std::string_view id;
    std::string_view name;
  };
  static constexpr size_t COUNT = 30;
  static const std::array<Row, COUNT>& table();

  // "__ASSET__" (or "__ASSET__VELLUM__" for a display-list wrapper) and the flat id.
  static std::string classNameOf(std::string_view id, bool wrapper = false);
  // The registered class of a row.
  static const vellum::core::ClassInfo& classOf(size_t row);

  void init(size_t row);
  size_t row() const { return _row; }

 private:
  size_t _row = 0;
};
