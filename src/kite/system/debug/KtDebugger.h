#pragma once

#include "vellum/display/Sprite.h"

namespace kite::system::debug {

// The shell of the visual debugger overlay: an empty sprite. Nothing creates one; the
// debugger front end keeps its settings without it.
class KtDebugger : public vellum::display::Sprite {
  VELLUM_CLASS(KtDebugger)
};

}  // namespace kite::system::debug
