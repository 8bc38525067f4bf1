/*
 * Fills a plain record of number settings from init's arguments and registers part of it for
 * access by field name. NumberEffect reads the record while it builds its font and outline.
 */
#include "vexil/effects/NumberEffectParams.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

// The strings and the tile arrive by value and are moved into place, so the record keeps its own
// reference to the tile point.
void NumberEffectParams::init(int32_t type_, double size_, std::string asset_,
                              vellum::core::Ref<kite::math::KtPoint> tile_, int32_t stroke_,
                              uint32_t strokeColor_, bool isHD_, std::string chars_,
                              int32_t chopNums_, int32_t chopWide_) {
  type = type_;
  asset = std::move(asset_);
  tile = std::move(tile_);
  stroke = stroke_;
  strokeColor = strokeColor_;
  size = size_;
  isHD = isHD_;
  chars = std::move(chars_);
  chopNums = chopNums_;
  chopWide = chopWide_;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::NumberEffectParams,
                    "com.corvanta.vexil.NumberEffectParams", vellum::core::Object) {
  // Lookup by name covers the fields listed here; tile and strokeColor are reached through the C++
  // members.
  c.field("type", &NumberEffectParams::type)
      .field("size", &NumberEffectParams::size)
      .field("asset", &NumberEffectParams::asset)
      .field("stroke", &NumberEffectParams::stroke)
      .field("isHD", &NumberEffectParams::isHD)
      .field("chars", &NumberEffectParams::chars)
      .field("chopNums", &NumberEffectParams::chopNums)
      .field("chopWide", &NumberEffectParams::chopWide);
}
