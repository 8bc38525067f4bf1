/*
 * Defines the cursor button's destructor out of line, with default cleanup.
 */
#include "vexil/ui/CursorButton.h"

namespace com::corvanta::vexil {

CursorButton::~CursorButton() = default;

}  // namespace com::corvanta::vexil
