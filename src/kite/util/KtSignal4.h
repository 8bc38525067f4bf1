/*
 * Hands four values to the signal's listeners through the base's dispatchToAll.
 */
#pragma once

#include "kite/util/KtBaseSignal.h"

namespace kite::util {

// A signal whose dispatch passes four arguments.
template <typename T1, typename T2, typename T3, typename T4>
class KtSignal4 : public KtBaseSignal<T1, T2, T3, T4> {
 public:
  using Listener = typename KtBaseSignal<T1, T2, T3, T4>::Listener;

  // Binds the virtual dispatch4, so calling dispatch reaches an override in a derived class.
  void init() { this->dispatch = Listener::bind(this, &KtSignal4::dispatch4); }

  virtual void dispatch4(T1 a, T2 b, T3 c, T4 d) { this->dispatchToAll(a, b, c, d); }
};

}  // namespace kite::util
