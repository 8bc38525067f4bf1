/*
 * Fills one step's mouse values; the argument order x, y, button, wheel must match the order in
 * which FrameRecord writes them and FrameRecord::load passes them, or replayed clicks and
 * positions get mixed up.
 */
#include "kite/system/replay/MouseRecord.h"

#include "vellum/core/Reflect.h"

namespace kite::system::replay {

void MouseRecord::init(int32_t x_, int32_t y_, int32_t button_, int32_t wheel_) {
  x = x_;
  y = y_;
  button = button_;
  wheel = wheel_;
}

}  // namespace kite::system::replay

VELLUM_DEFINE_CLASS(kite::system::replay::MouseRecord, "kite.system.replay.MouseRecord",
                    vellum::core::Object) {
  using kite::system::replay::MouseRecord;
  c.field("x", &MouseRecord::x)
      .field("y", &MouseRecord::y)
      .field("button", &MouseRecord::button)
      .field("wheel", &MouseRecord::wheel)
      .constructor();
}
