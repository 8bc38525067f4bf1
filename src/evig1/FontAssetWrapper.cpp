/*
 * Registers a display-list font class for each game font and for two engine fonts during static
 * initialisation. An object made by a row's factory takes either a path and a name from
 * FontAsset's table or the glyph source and name of an engine font, and then runs the base
 * construction.
 */
#include "evig1/FontAssetWrapper.h"

#include "evig1/FontAsset.h"
#include "evig1/__ASSET__kite_fonts_kitepixel_ttf.h"
#include "evig1/__ASSET__kite_fonts_kitesans_ttf.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(FontAssetWrapper, "FontAssetWrapper", vellum::text::Font) {}

namespace {

constexpr std::string_view PIXEL_ID = "kite/fonts/kitepixel.ttf";
constexpr std::string_view SANS_ID = "kite/fonts/kitesans.ttf";

[[maybe_unused]] const bool g_rowsRegistered = (FontAssetWrapper::classes(), true);

}  // namespace

// Rows below 30 come from the table, 30 and 31 are the two ids above, and 32 or more throws.
std::string_view FontAssetWrapper::idOf(size_t row) {
  if (row < FontAsset::COUNT) return FontAsset::table()[row].id;
  if (row == FontAsset::COUNT) return PIXEL_ID;
  if (row == FontAsset::COUNT + 1) return SANS_ID;
  throw vellum::core::Error("No font asset row " + std::to_string(row));
}

const std::vector<const vellum::core::ClassInfo*>& FontAssetWrapper::classes() {
  // Never destroyed, as the registry's other classes.
  static const auto* made = [] {
    auto* list = new std::vector<const vellum::core::ClassInfo*>;
    // COUNT is two more than FontAsset::COUNT; a larger value would make idOf throw here, before
    // main starts.
    for (size_t row = 0; row < COUNT; ++row) {
      auto* info = new vellum::core::ClassInfo(FontAsset::classNameOf(idOf(row), true),
                                               &FontAssetWrapper::staticClass());
      info->setFactory(
          [row](const vellum::core::DynamicArray&) -> vellum::core::Ref<vellum::core::Object> {
            return vellum::core::make<FontAssetWrapper>(row);
          });
      vellum::core::Reflect::registerClass(*info);
      list->push_back(info);
    }
    return list;
  }();
  return *made;
}

void FontAssetWrapper::init(size_t row) {
  _row = row;
  if (row < FontAsset::COUNT) {
    _fontPath = std::string(idOf(row));
    name = std::string(FontAsset::table()[row].name);
  } else {
    // Needed only to hand over its source and name; this reference to it ends with the block.
    vellum::core::Ref<loom::text::Font> engine;
    if (row == FontAsset::COUNT)
      engine = vellum::core::make<__ASSET__kite_fonts_kitepixel_ttf>();
    else
      engine = vellum::core::make<__ASSET__kite_fonts_kitesans_ttf>();
    set_src(engine->src());
    name = engine->name;
  }
  vellum::text::Font::init(std::nullopt);
}
