#pragma once

#include <exception>

namespace kite {
class KtState;
}

namespace com::corvanta::vexil {

// A dialog whose building failed (its layout unreadable, or lacking a widget its code needs)
// is taken off the screen or dialog that opened it, and the error is told on the error screen,
// as a screen's own layout error is: the run goes on.
class BrokenDialog {
 public:
  BrokenDialog() = delete;

  // `parent` holds the broken dialog as its sub-state.
  static void takeOff(kite::KtState& parent, const std::exception& error);
};

}  // namespace com::corvanta::vexil
