#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "vellum/text/Font.h"

namespace vellum::core {
class ClassInfo;
}

// The display-list font of one font asset, registered with vellum::text::Font so that text
// finds it: rows 0 to 29 are the game fonts of FontAsset's table (found by stored name, id
// or file name; each wrapper loads its file for itself), rows 30 and 31 the engine's own
// fonts "kite/fonts/kitepixel.ttf" and "kite/fonts/kitesans.ttf" (their glyphs and name
// taken from the engine's font, no path, so found by name only). The class registry holds
// one class per row, "__ASSET__VELLUM__" and the flat id.
class FontAssetWrapper : public vellum::text::Font {
  VELLUM_CLASS(FontAssetWrapper)
 public:
  static constexpr size_t COUNT = 32;
  // The asset id of a row.
  static std::string_view idOf(size_t row);
  // The registered classes in table order.
  static const std::vector<const vellum::core::ClassInfo*>& classes();

  void init(size_t row);
  size_t row() const { return _row; }

 private:
  size_t _row = 0;
};
