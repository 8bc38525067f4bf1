#pragma once

#include <cstdint>

#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/KtUIRegion.h"

namespace com::corvanta::vexil {

// An invisible rectangle of a layout that the keyboard and gamepad cursor can point at, told
// apart by its engine ID (the map preview's difficulty code of a star, for one).
class CursorRegion : public kite::addons::ui::KtUIRegion,
                     public kite::addons::ui::ICursorPointable {
 public:
  void init(double x = 0, double y = 0, double width = 16, double height = 16);
};

}  // namespace com::corvanta::vexil
