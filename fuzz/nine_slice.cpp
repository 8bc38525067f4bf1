// Panel slices and sizes as layouts give them: "x1,y1,x2,y2" on the first line, "width,height"
// and the tile flags on the second. The slice text goes through getRectIntsFromString; the
// panel is painted at that size (capped) from a 16 × 16 source in both modes. Every slice must
// end in a picture or a vellum::core::Error; any other exception, a crash or a hang is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kite::addons::ui::KtUI9SliceSprite;
  const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
  const size_t newline = text.find('\n');
  const std::string sliceText = text.substr(0, newline);
  const std::string rest = newline == std::string::npos ? std::string() : text.substr(newline + 1);
  KtUI9SliceSprite::resetStatics();
  try {
    auto slice = KtUI9SliceSprite::getRectIntsFromString(sliceText);
    auto size = KtUI9SliceSprite::getRectIntsFromString(rest + ",0,0");
    const double w = size ? std::clamp((*size)[0], -4, 256) : 40;
    const double h = size ? std::clamp((*size)[1], -4, 256) : 30;
    const int32_t tile = size ? ((*size)[2] & KtUI9SliceSprite::TILE_BOTH) : 0;
    auto source = vellum::core::make<vellum::display::BitmapData>(16, 16, true, 0xFF808080u);
    for (bool sub : {false, true}) {
      auto panel = vellum::core::make<KtUI9SliceSprite>(
          0.0, 0.0, kite::system::KtGraphicAsset(source), vellum::geom::Rectangle(0, 0, w, h),
          slice, tile, (tile & 1) != 0, std::string("fuzz"), -1.0, nullptr, 1, false, sub);
      panel->resize(h, w);
      panel->destroy();
    }
  } catch (const vellum::core::Error&) {
  }
  KtUI9SliceSprite::resetStatics();
  return 0;
}
