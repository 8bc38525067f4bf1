/*
 * Compares two numbers, or two objects by their y, and signs the answer with the caller's order.
 */
#include "kite/util/KtSort.h"

#include "kite/KtObject.h"
#include "vellum/core/Num.h"

namespace kite::util {

// With ASCENDING (-1), 2 against 5 gives -1 and 5 against 2 gives 1.
int32_t KtSort::byValues(int32_t order, double a, double b) {
  // Negating INT32_MIN would overflow; the wrap gives it back unchanged.
  if (a < b) return order;
  if (a > b) return vellum::core::Num::wrapNeg(order);
  return 0;
}

int32_t KtSort::byY(int32_t order, const KtObject* a, const KtObject* b) {
  if (!a || !b) throw vellum::core::NullReferenceError();
  return byValues(order, a->y, b->y);
}

int32_t KtSort::byY(int32_t order, const vellum::core::Ref<KtObject>& a,
                    const vellum::core::Ref<KtObject>& b) {
  return byY(order, a.get(), b.get());
}

}  // namespace kite::util
