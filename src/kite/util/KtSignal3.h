#pragma once

#include "kite/util/KtBaseSignal.h"

namespace kite::util {

// A signal whose dispatch passes three arguments.
template <typename T1, typename T2, typename T3>
class KtSignal3 : public KtBaseSignal<T1, T2, T3> {
 public:
  using Listener = typename KtBaseSignal<T1, T2, T3>::Listener;

  void init() { this->dispatch = Listener::bind(this, &KtSignal3::dispatch3); }

  virtual void dispatch3(T1 a, T2 b, T3 c) { this->dispatchToAll(a, b, c); }
};

}  // namespace kite::util
