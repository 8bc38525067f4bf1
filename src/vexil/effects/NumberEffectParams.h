#pragma once

#include <cstdint>
#include <string>

#include "kite/math/KtPoint.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One kind of floating battle number (damage, healing, a miss...): the glyph image, its tile
// size, outline and scale.
class NumberEffectParams : public vellum::core::Object {
  VELLUM_CLASS(NumberEffectParams)

 public:
  // The outline's thickness comes before its colour here, unlike the fields.
  void init(int32_t type = -1, double size = 1, std::string asset = std::string(),
            vellum::core::Ref<kite::math::KtPoint> tile = nullptr, int32_t stroke = 0,
            uint32_t strokeColor = 0xff000000u, bool isHD = false,
            std::string chars = std::string(), int32_t chopNums = 0, int32_t chopWide = 0);

  // A DamageSignal code; -1 for none.
  int32_t type = -1;
  double size = 1;
  std::string asset;
  // None when the definition gives no tile size.
  vellum::core::Ref<kite::math::KtPoint> tile;
  uint32_t strokeColor = 0xff000000u;
  int32_t stroke = 0;
  bool isHD = false;
  std::string chars;
  int32_t chopNums = 0;
  int32_t chopWide = 0;
};

}  // namespace com::corvanta::vexil
