#pragma once

#include <cstdint>

#include "kite/KtBasic.h"

namespace kite::math {
class KtPoint;
}

namespace kite {

// The view onto the game world. So far it carries what positioned objects read: the view
// size, the scroll position, whole-pixel drawing and the background colour.
class KtCamera : public KtBasic {
  VELLUM_CLASS(KtCamera)

 public:
  // What every object without cameras of its own draws to. The camera front end publishes
  // its own list here. Constant-initialised (null until then), so it is safe to assign from
  // any static initialiser.
  static vellum::core::Ref<KtCameraList> defaultCameras;
  // The zoom of cameras made without one.
  static double defaultZoom;

  // A width or height below 1 means the game's size; a zoom of 0 the default zoom.
  void init(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);

  double x = 0;
  double y = 0;
  // The view's size in game pixels.
  int32_t width = 0;
  int32_t height = 0;
  double zoom = 0;
  // The world position shown at the view's top-left corner.
  vellum::core::Ref<kite::math::KtPoint> scroll;
  // Objects that leave their own choice unset are drawn at whole pixels when true.
  bool pixelPerfectRender = false;
  // ARGB.
  uint32_t bgColor = 0xFF000000;

  void destroy() override;
};

}  // namespace kite
