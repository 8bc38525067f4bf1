#pragma once

#include <cstdint>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Ref.h"

namespace kite::util {

// A pool seen without its element type.
class IKtPool {
 public:
  virtual ~IKtPool() = default;
  // Builds `count` new elements and adds them as free; nothing for 0 or less.
  virtual void preAllocate(int32_t count) = 0;
  // Empties the pool and returns its old storage, stale slots included.
  virtual std::vector<vellum::core::Ref<IKtDestroyable>> clear() = 0;
};

}  // namespace kite::util
