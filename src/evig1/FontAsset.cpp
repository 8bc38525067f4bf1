/*
 * Holds the fixed table of the game's fonts and puts one class per row into the class registry
 * while the program's static objects are set up. Each class has a factory that remembers its row,
 * so an object made through it is a FontAsset initialised for that row. The row index ties the
 * parts together: the table, the list of classes and classOf all count in the same order.
 */
#include "evig1/FontAsset.h"

#include <vector>

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(FontAsset, "FontAsset", loom::text::Font) {}

namespace {

// The index of an entry is its identity here and in FontAssetWrapper, so moving one renumbers it
// for both. An entry too many does not compile, while one too few leaves an empty row at the end.
constexpr std::array<FontAsset::Row, FontAsset::COUNT> TABLE{{
    {"assets/fonts/jhenghei.ttf", "Microsoft JhengHei"},
    {"assets/fonts/jhengheib.ttf", "Microsoft JhengHei Bold"},
    {"assets/fonts/mplus2c.ttf", "M+ 2c regular"},
    {"assets/fonts/mplus2cb.ttf", "M+ 2c bold"},
    {"assets/fonts/nanumgothic.ttf", "NanumGothic"},
    {"assets/fonts/nanumgothicb.ttf", "NanumGothic Bold"},
    {"assets/fonts/georgia.ttf", "Georgia"},
    {"assets/fonts/georgiab.ttf", "Georgia Bold"},
    {"assets/fonts/georgiai.ttf", "Georgia Italic"},
    {"assets/fonts/georgiaz.ttf", "Georgia Bold Italic"},
    {"assets/fonts/glagolitsa.ttf", "Glagolitsa"},
    {"assets/fonts/moolboran.ttf", "MoolBoran"},
    {"assets/fonts/myriadpro.otf", "Myriad Pro"},
    {"assets/fonts/myriadprob.otf", "Myriad Pro Bold"},
    {"assets/fonts/myriadproi.otf", "Myriad Pro Italic"},
    {"assets/fonts/myriadproz.otf", "Myriad Pro Bold Italic"},
    {"assets/fonts/vera.ttf", "Bitstream Vera Sans"},
    {"assets/fonts/verab.ttf", "Bitstream Vera Sans Bold"},
    {"assets/fonts/verai.ttf", "Bitstream Vera Sans Oblique"},
    {"assets/fonts/veramono.ttf", "Bitstream Vera Sans Mono"},
    {"assets/fonts/veramonob.ttf", "Bitstream Vera Sans Mono Bold"},
    {"assets/fonts/veramonoi.ttf", "Bitstream Vera Sans Mono Oblique"},
    {"assets/fonts/veramonoz.ttf", "Bitstream Vera Sans Mono Bold Oblique"},
    {"assets/fonts/veraserif.ttf", "Bitstream Vera Serif"},
    {"assets/fonts/veraserifb.ttf", "Bitstream Vera Serif Bold"},
    {"assets/fonts/veraz.ttf", "Bitstream Vera Sans Bold Oblique"},
    {"assets/fonts/verdana.ttf", "Verdana"},
    {"assets/fonts/verdanab.ttf", "Verdana Bold"},
    {"assets/fonts/verdanai.ttf", "Verdana Italic"},
    {"assets/fonts/verdanaz.ttf", "Verdana Bold Italic"},
}};

// One registered class per row; they live for the process (never destroyed, as the
// registry's other classes).
const std::vector<const vellum::core::ClassInfo*>& rowClasses() {
  // Built by whichever call comes first, the static below or classOf from another file, and only
  // once, so no row is registered twice.
  static const auto* classes = [] {
    auto* made = new std::vector<const vellum::core::ClassInfo*>;
    for (size_t row = 0; row < TABLE.size(); ++row) {
      auto* info = new vellum::core::ClassInfo(FontAsset::classNameOf(TABLE[row].id),
                                               &FontAsset::staticClass());
      // The row is captured by value because the loop variable is gone when the factory runs; the
      // arguments are ignored.
      info->setFactory(
          [row](const vellum::core::DynamicArray&) -> vellum::core::Ref<vellum::core::Object> {
            return vellum::core::make<FontAsset>(row);
          });
      vellum::core::Reflect::registerClass(*info);
      made->push_back(info);
    }
    return made;
  }();
  return *classes;
}

[[maybe_unused]] const bool g_rowsRegistered = (rowClasses(), true);

}  // namespace

const std::array<FontAsset::Row, FontAsset::COUNT>& FontAsset::table() {
  return TABLE;
}

// For example "assets/fonts/vera.ttf" gives "__ASSET__VELLUM__assets_fonts_vera_ttf" with the
// wrapper flag set.
std::string FontAsset::classNameOf(std::string_view id, bool wrapper) {
  std::string flat(id);
  for (auto& c : flat)
    if (c == '/' || c == '.') c = '_';
  return (wrapper ? "__ASSET__VELLUM__" : "__ASSET__") + flat;
}

const vellum::core::ClassInfo& FontAsset::classOf(size_t row) {
  // A row of 30 or more throws std::out_of_range.
  return *rowClasses().at(row);
}

void FontAsset::init(size_t row) {
  _row = row;
  // at() rejects a row outside the table, so the plain index on the next line is in range.
  _fontPath = std::string(TABLE.at(row).id);
  name = std::string(TABLE[row].name);
  // The stored name is set, so the file's own family name does not replace it.
  loom::text::Font::init(std::nullopt);
}
