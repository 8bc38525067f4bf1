#pragma once

#include "kite/util/KtBaseSignal.h"

namespace kite::util {

// A signal whose dispatch passes no argument.
class KtSignal0 : public KtBaseSignal<> {
 public:
  void init() { dispatch = Listener::bind(this, &KtSignal0::dispatch0); }

  virtual void dispatch0() { dispatchToAll(); }
};

}  // namespace kite::util
