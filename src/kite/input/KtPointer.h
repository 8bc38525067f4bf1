#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace kite {
class KtBasic;
class KtCamera;
}  // namespace kite
namespace kite::math {
class KtPoint;
}

namespace kite::input {

// The position half of the mouse and of touch points: one position in game pixels, from which
// screen and world positions in any camera follow, cached for the default camera as integers.
class KtPointer : public vellum::core::Object {
  VELLUM_CLASS(KtPointer)
 public:
  void init();

  // World position in the default camera, truncated toward zero.
  int32_t x = 0;
  int32_t y = 0;
  // Position inside the default camera's view, truncated toward zero.
  int32_t screenX = 0;
  int32_t screenY = 0;
  // Game pixels, before any camera.
  int32_t _globalScreenX = 0;
  int32_t _globalScreenY = 0;

  // With no camera the default one; with no point a new one from the pool, which the caller
  // owns. A given point is overwritten and returned.
  virtual vellum::core::Ref<kite::math::KtPoint> getWorldPosition(
      const vellum::core::Ref<KtCamera>& camera = nullptr,
      vellum::core::Ref<kite::math::KtPoint> point = nullptr) const;
  virtual vellum::core::Ref<kite::math::KtPoint> getScreenPosition(
      const vellum::core::Ref<KtCamera>& camera = nullptr,
      vellum::core::Ref<kite::math::KtPoint> point = nullptr) const;
  // getWorldPosition's inverse: the game pixel at which the camera (none: the default one)
  // shows the world point (worldX, worldY) of a thing drawn with that scroll factor, which
  // follows only its share of the scroll. A pointer placed there reads the point back.
  static vellum::core::Ref<kite::math::KtPoint> getGlobalScreenPositionOf(
      double worldX, double worldY, const vellum::core::Ref<KtCamera>& camera = nullptr,
      double scrollFactorX = 1, double scrollFactorY = 1,
      vellum::core::Ref<kite::math::KtPoint> point = nullptr);
  // The cached (x, y).
  virtual vellum::core::Ref<kite::math::KtPoint> getPosition(
      vellum::core::Ref<kite::math::KtPoint> point = nullptr) const;
  // Over the object, or over any existing member of the group, in the camera's screen space.
  virtual bool overlaps(const vellum::core::Ref<KtBasic>& objectOrGroup,
                        const vellum::core::Ref<KtCamera>& camera = nullptr) const;
  // From a position relative to the game's display object, through the scale mode.
  virtual void setGlobalScreenPositionUnsafe(double newX, double newY);
  virtual void updatePositions();
  // "(x: 12 | y: 40)"
  std::string toString() override;
  // Game pixels back to a position on the game's display object (toGlobalX's inverse).
  static double fromGlobalX(double globalX);
  static double fromGlobalY(double globalY);

 protected:
  // The scale mode's conversion of a position on the game's display object to game pixels.
  static int32_t toGlobalX(double localX);
  static int32_t toGlobalY(double localY);
};

}  // namespace kite::input
