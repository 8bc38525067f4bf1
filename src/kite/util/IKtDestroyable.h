#pragma once

namespace kite::util {

// An object that can release what it holds. destroy() never frees the object itself and
// is safe to call twice.
class IKtDestroyable {
 public:
  virtual ~IKtDestroyable() = default;
  virtual void destroy() = 0;
};

}  // namespace kite::util
