#include "kite/GraphicDefault.h"

#include <cmath>

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"

namespace kite {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

constexpr uint32_t BACKGROUND = 0xFF262A33;
constexpr uint32_t DIAMOND = 0xFF3FB950;
constexpr uint32_t DIAMOND_EDGE = 0xFF1F7A32;
// Top-left, top-right, bottom-right, bottom-left.
constexpr uint32_t CORNERS[4] = {0xFFE5484D, 0xFF3E7BFA, 0xFFF5C542, 0xFFB45AE6};
constexpr uint32_t CORNER_PIXEL_ALPHA = 229;

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicDefault::resourceName, GraphicDefault::draw);

}  // namespace

Ref<BitmapData> GraphicDefault::draw() {
  constexpr int32_t N = SIZE;
  auto picture = make<BitmapData>(N, N, true, BACKGROUND);
  const double centre = (N - 1) / 2.0;
  for (int32_t y = 0; y < N; ++y) {
    for (int32_t x = 0; x < N; ++x) {
      // Manhattan distance from the centre of the picture, in pixel centres.
      const double d = std::abs(x - centre) + std::abs(y - centre);
      uint32_t c = BACKGROUND;
      if (d <= 4.0)
        c = DIAMOND;
      else if (d <= 5.0)
        c = DIAMOND_EDGE;
      // A corner piece: the triangle of pixels within four steps of its corner.
      const int32_t cx = x < N / 2 ? x : N - 1 - x;
      const int32_t cy = y < N / 2 ? y : N - 1 - y;
      if (cx + cy <= 3) c = CORNERS[(y < N / 2 ? 0 : 2) + ((x < N / 2) == (y < N / 2) ? 0 : 1)];
      if (cx == 0 && cy == 0) c = (c & 0x00FFFFFFu) | (CORNER_PIXEL_ALPHA << 24);
      picture->setPixel32(x, y, c);
    }
  }
  return picture;
}

void GraphicDefault::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  // Without the picture the base construction stays as it is.
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::GraphicDefault, "kite._KtSprite.GraphicDefault",
                    vellum::display::BitmapData) {
  using kite::GraphicDefault;
  c.constructor([](const vellum::core::DynamicArray& args) {
    auto arg = [&](size_t i) { return i < args.size() ? args[i].as<int32_t>() : 0; };
    return vellum::core::make<GraphicDefault>(arg(0), arg(1));
  });
}
