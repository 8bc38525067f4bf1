#pragma once

#include "kite/util/KtBaseSignal.h"

namespace kite::util {

// A signal whose dispatch passes one argument.
template <typename T1>
class KtSignal1 : public KtBaseSignal<T1> {
 public:
  void dispatch(T1 a) { this->dispatchToAll(a); }
};

}  // namespace kite::util
