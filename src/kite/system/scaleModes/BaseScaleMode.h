#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace kite::math {
class KtPoint;
}
namespace kite::util {
// LEFT 0, CENTER 1, RIGHT 2 and TOP 0, CENTER 1, BOTTOM 2.
enum class KtHorizontalAlign : int;
enum class KtVerticalAlign : int;
}  // namespace kite::util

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
  kite::util::KtHorizontalAlign horizontalAlign{};
  kite::util::KtVerticalAlign verticalAlign{};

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
