#pragma once

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"

namespace kite::util {

// What every signal offers, whatever its class: listeners taking Args... are added and
// removed, and `get_dispatch` is the signal's own dispatch, bound to it.
template <typename... Args>
class IKtSignal : public IKtDestroyable {
 public:
  using Listener = vellum::core::Callable<void(Args...)>;

  virtual const Listener& get_dispatch() const = 0;
  virtual void add(const Listener& listener) = 0;
  virtual void addOnce(const Listener& listener) = 0;
  virtual void remove(const Listener& listener) = 0;
  virtual void removeAll() = 0;
  virtual bool has(const Listener& listener) const = 0;
};

}  // namespace kite::util
