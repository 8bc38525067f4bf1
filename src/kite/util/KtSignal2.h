#pragma once

#include "kite/util/KtBaseSignal.h"

namespace kite::util {

// A signal whose dispatch passes two arguments.
template <typename T1, typename T2>
class KtSignal2 : public KtBaseSignal<T1, T2> {
 public:
  using Listener = typename KtBaseSignal<T1, T2>::Listener;

  void init() { this->dispatch = Listener::bind(this, &KtSignal2::dispatch2); }

  virtual void dispatch2(T1 a, T2 b) { this->dispatchToAll(a, b); }
};

}  // namespace kite::util
