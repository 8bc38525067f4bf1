#pragma once

#include "kite/KtState.h"

namespace displayDemo {

// Three extended sprites under the mouse-control plugin, moved by the scene's script: a red
// square dragged and snapped to a 16-pixel grid on release, a green one thrown and gliding to
// a stop, and a blue one pulled on a spring while held. Each prints "drag <name> <x>,<y>"
// when the mouse lets it go.
class DragState : public kite::KtState {
  VELLUM_CLASS(DragState)
 public:
  void create() override;
};

}  // namespace displayDemo
