#pragma once

#include "kite/util/IKtDestroyable.h"

namespace kite::util {

// An object that belongs to its class's pool: put() hands it back. Implementers carry the
// flag _inPool, true while the object is free in the pool.
class IKtPooled : public IKtDestroyable {
 public:
  virtual void put() = 0;
};

}  // namespace kite::util
