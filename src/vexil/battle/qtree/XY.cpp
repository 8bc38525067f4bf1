/*
 * Stores the four given values unchanged in a point record.
 */
#include "vexil/battle/qtree/XY.h"

namespace com::corvanta::vexil::qtree {

XY::XY(double x_, double y_, int32_t kind, int32_t id_) : x(x_), y(y_), _int(kind), id(id_) {}

}  // namespace com::corvanta::vexil::qtree
