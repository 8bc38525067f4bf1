#pragma once

#include "kite/system/debug/Window.h"

namespace kite::system::debug::watch {

// The debugger's watch window: a Window in every respect, under its own class.
class Watch : public kite::system::debug::Window {
  VELLUM_CLASS(Watch)
};

}  // namespace kite::system::debug::watch
