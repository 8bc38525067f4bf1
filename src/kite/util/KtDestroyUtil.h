#pragma once

#include <memory>

namespace kite::util {

// Helpers that release objects and containers.
class KtDestroyUtil {
 public:
  KtDestroyUtil() = delete;

  // Gives a pooled object back to its pool; nothing for none. Returns none, so a field can
  // be cleared in the same statement: `velocity = KtDestroyUtil::put(velocity);`.
  template <typename T>
  static std::nullptr_t put(const std::shared_ptr<T>& obj) {
    if (obj) obj->put();
    return nullptr;
  }
};

}  // namespace kite::util
