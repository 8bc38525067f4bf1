#include "vexil/Character.h"

namespace com::corvanta::vexil {}  // namespace com::corvanta::vexil
