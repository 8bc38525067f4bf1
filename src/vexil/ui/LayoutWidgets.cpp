/*
 * Builds the error for a failed widget lookup; it always throws, so need never returns a null
 * widget.
 */
#include "vexil/ui/LayoutWidgets.h"

#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

void LayoutWidgets::missing(const std::string& layout, const std::string& name) {
  throw vellum::core::Error(layout + ": the layout has no widget \"" + name +
                            "\" of the kind the panel needs");
}

}  // namespace com::corvanta::vexil
