#pragma once

#include "kite/util/KtBaseSignal.h"

namespace kite::util {

// A signal whose dispatch passes no argument.
class KtSignal0 : public KtBaseSignal<> {
 public:
  void dispatch() { dispatchToAll(); }
};

}  // namespace kite::util
