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
  static void clearEntry(T& entry) {
    if constexpr (std::is_same_v<T, vellum::core::Dynamic>) {
      if (entry.kind() == vellum::core::Dynamic::Kind::Array) clearArray(*entry.asArray(), true);
    } else if constexpr (requires { typename T::value_type; } &&
                         std::is_same_v<T, std::vector<typename T::value_type>>) {
      clearArray(entry, true);
    } else if constexpr (vellum::core::IsRef<T>::value) {
      using E = typename vellum::core::IsRef<T>::Element;
      if constexpr (requires { typename E::value_type; } &&
                    std::is_same_v<E, std::vector<typename E::value_type>>) {
        if (entry) clearArray(*entry, true);
      }
    }
  }
};

}  // namespace kite::util
