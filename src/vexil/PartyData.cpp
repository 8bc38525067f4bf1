#include "vexil/PartyData.h"

namespace com::corvanta::vexil {}  // namespace com::corvanta::vexil
