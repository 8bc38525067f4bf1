/*
 * Forwards both pointer calls to loom::ui::Mouse and keeps no state.
 */
#include "vellum/ui/Mouse.h"

#include "loom/ui/Mouse.h"

namespace vellum::ui {

void Mouse::show() {
  loom::ui::Mouse::show();
}

void Mouse::hide() {
  loom::ui::Mouse::hide();
}

}  // namespace vellum::ui
