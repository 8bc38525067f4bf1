#pragma once

#include "kite/system/debug/watch/Watch.h"

namespace kite::system::debug::watch {

// A tracker window, which shows an object's variables by its TrackerProfile: a Watch in every
// respect, under its own class.
class Tracker : public Watch {
  VELLUM_CLASS(Tracker)
};

}  // namespace kite::system::debug::watch
