#pragma once

#include "kite/util/KtBaseSignal.h"

namespace kite::util {

// A signal whose dispatch passes one argument.
template <typename T1>
class KtSignal1 : public KtBaseSignal<T1> {
 public:
  using Listener = typename KtBaseSignal<T1>::Listener;

  void init() { this->dispatch = Listener::bind(this, &KtSignal1::dispatch1); }

  virtual void dispatch1(T1 a) { this->dispatchToAll(a); }
};

}  // namespace kite::util
