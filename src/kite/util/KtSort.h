#pragma once

#include <cstdint>

#include "vellum/core/Ref.h"

namespace kite {
class KtObject;
}

namespace kite::util {

// Three-way comparators of the engine's sorts: the order comes first, then the two items; a
// negative answer puts the first item first.
class KtSort {
 public:
  KtSort() = delete;

  static constexpr int32_t ASCENDING = -1;
  static constexpr int32_t DESCENDING = 1;

  // The order when a < b, its negation when a > b, else 0 (also when either is NaN).
  static int32_t byValues(int32_t order, double a, double b);
  // byValues of the objects' y; an absent object raises the null-reference error.
  static int32_t byY(int32_t order, const KtObject* a, const KtObject* b);
  static int32_t byY(int32_t order, const vellum::core::Ref<KtObject>& a,
                     const vellum::core::Ref<KtObject>& b);
};

}  // namespace kite::util
