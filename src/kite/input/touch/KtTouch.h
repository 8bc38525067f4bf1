#pragma once

#include <cstdint>

#include "kite/input/IKtInput.h"
#include "kite/input/KtInput.h"
#include "kite/input/KtPointer.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/geom/Point.h"

namespace kite::math {
class KtPoint;
}

namespace kite::input::touch {

// One finger on the surface: a pointer with an input record that remembers where and when its
// latest press was first seen and reports each release as a swipe. Reused for later touches.
class KtTouch : public KtPointer, public kite::util::IKtDestroyable, public IKtInput {
  VELLUM_CLASS(KtTouch)
 public:
  void init(int32_t x = 0, int32_t y = 0, int32_t pointID = 0);

  vellum::core::Ref<KtInput> input;
  // The stage position of the latest move, converted to the game object's space.
  vellum::geom::Point flashPoint;
  vellum::core::Ref<kite::math::KtPoint> justPressedPosition;
  double justPressedTimeInTicks = -1;

  void destroy() override;
  // Serves another touch point: moved there, with a released record of the new id.
  virtual void recycle(int32_t x, int32_t y, int32_t pointID);
  virtual void update();
  // Moves the touch to a stage position.
  virtual void setXY(int32_t x, int32_t y);
  virtual int32_t get_touchPointID() const;
  bool get_justReleased() const override;
  bool get_released() const override;
  bool get_pressed() const override;
  bool get_justPressed() const override;
};

}  // namespace kite::input::touch
