#include "evig1/__ASSET__kite_fonts_kitepixel_ttf.h"

#include "kite/system/KtAssets.h"
#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/DefaultFonts.h"

VELLUM_DEFINE_CLASS(__ASSET__kite_fonts_kitepixel_ttf, "__ASSET__kite_fonts_kitepixel_ttf",
                    loom::text::Font) {
  c.constructor();
}

namespace {

[[maybe_unused]] const bool g_resource =
    kite::system::KtResources::add(__ASSET__kite_fonts_kitepixel_ttf::resourceName, [] {
      auto face = vellum::text::DefaultFonts::embeddedFace(vellum::text::DefaultFonts::PIXEL);
      return std::vector<uint8_t>(face.begin(), face.end());
    });

}  // namespace

void __ASSET__kite_fonts_kitepixel_ttf::init() {
  loom::text::Font::init(std::nullopt);
  // The face's own family name is DejaVu's; the engine's text asks for its own name.
  name = kite::system::KtAssets::FONT_DEFAULT;
  // Copied once, straight from the program's copy: the resource table would copy it twice
  // before the first frame (every font is registered at the start) and keep a copy besides.
  const auto face = vellum::text::DefaultFonts::embeddedFace(vellum::text::DefaultFonts::PIXEL);
  loadBytes(std::vector<uint8_t>(face.begin(), face.end()));
}
