#include "kite/addons/util/PNGEncoder.h"

#include "vellum/display/BitmapData.h"

namespace kite::addons::util {

std::vector<uint8_t> PNGEncoder::encode(const vellum::display::BitmapData& bitmap) {
  return bitmap.encode(bitmap.rect());
}

}  // namespace kite::addons::util
