#include "kite/input/KtSwipe.h"

#include "vellum/core/Reflect.h"

namespace kite::input {

void KtSwipe::init(int32_t id, double sx, double sy, double ex, double ey, int32_t startTicks,
                   int32_t endTicks) {
  ID = id;
  startX = sx;
  startY = sy;
  endX = ex;
  endY = ey;
  startTimeInTicks = startTicks;
  endTimeInTicks = endTicks;
}

}  // namespace kite::input

VELLUM_DEFINE_CLASS(kite::input::KtSwipe, "kite.input.KtSwipe", vellum::core::Object) {
  using kite::input::KtSwipe;
  c.field("ID", &KtSwipe::ID)
      .field("startX", &KtSwipe::startX)
      .field("startY", &KtSwipe::startY)
      .field("endX", &KtSwipe::endX)
      .field("endY", &KtSwipe::endY)
      .constructor();
}
