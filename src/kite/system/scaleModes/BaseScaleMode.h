#pragma once

#include <cstdint>

#include "kite/util/KtHorizontalAlign.h"
#include "kite/util/KtVerticalAlign.h"
#include "vellum/core/Object.h"

namespace kite::math {
class KtPoint;
}

namespace kite::system::scaleModes {

// Fits the game into the window: the size the game takes on screen, the scale from game
// pixels to screen pixels and the offset of the game inside the window. The base mode
// stretches the game over the whole window.
class BaseScaleMode : public vellum::core::Object {
  VELLUM_CLASS(BaseScaleMode)
 public:
  void init();

  vellum::core::Ref<kite::math::KtPoint> deviceSize;
  vellum::core::Ref<kite::math::KtPoint> gameSize;
  vellum::core::Ref<kite::math::KtPoint> scale;
  vellum::core::Ref<kite::math::KtPoint> pointerMultiplier;
  vellum::core::Ref<kite::math::KtPoint> pointerOffset;
  vellum::core::Ref<kite::math::KtPoint> offset;
  kite::util::KtHorizontalAlign horizontalAlign = kite::util::KtHorizontalAlign::CENTER;
  kite::util::KtVerticalAlign verticalAlign = kite::util::KtVerticalAlign::CENTER;

  // The entry point, with the window's size: restores the logical game size, then measures.
  virtual void onMeasure(int32_t width, int32_t height);
  virtual void updateGameSize(int32_t width, int32_t height);
  virtual void updateDeviceSize(int32_t width, int32_t height);
  virtual void updateScaleOffset();
  virtual void updateOffsetX();
  virtual void updateOffsetY();
  virtual void updateGamePosition();
  virtual kite::util::KtHorizontalAlign set_horizontalAlign(kite::util::KtHorizontalAlign value);
  virtual kite::util::KtVerticalAlign set_verticalAlign(kite::util::KtVerticalAlign value);
};

}  // namespace kite::system::scaleModes
