#pragma once

#include <type_traits>
#include <vector>

#include "vellum/core/Dynamic.h"

namespace kite::util {

// Array helpers.
class KtArrayUtil {
 public:
  KtArrayUtil() = delete;

  // Removes the entries one by one from the end; with `recursive`, entries that are lists
  // themselves are cleared first.
  template <typename T>
  static void clearArray(std::vector<T>& list, bool recursive = false) {
    while (!list.empty()) {
      if (recursive) clearEntry(list.back());
      list.pop_back();
    }
  }

 private:
  template <typename T>
  struct IsVector : std::false_type {};
  template <typename E>
  struct IsVector<std::vector<E>> : std::true_type {};

  template <typename T>
  static void clearEntry(T& entry) {
    if constexpr (std::is_same_v<T, vellum::core::Dynamic>) {
      if (entry.kind() == vellum::core::Dynamic::Kind::Array) clearArray(*entry.asArray(), true);
    } else if constexpr (IsVector<T>::value) {
      clearArray(entry, true);
    } else if constexpr (vellum::core::IsRef<T>::value) {
      if constexpr (IsVector<typename vellum::core::IsRef<T>::Element>::value)
        if (entry) clearArray(*entry, true);
    }
  }
};

}  // namespace kite::util
