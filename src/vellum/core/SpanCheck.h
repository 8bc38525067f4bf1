#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define VELLUM_SPAN_CHECK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLUM_SPAN_CHECK_ASAN 1
#endif
#endif
#if defined(VELLUM_SPAN_CHECK_ASAN)
#include <sanitizer/asan_interface.h>
// A pixel loop whose every access lies in spans SpanCheck checked before it runs. Under the
// sanitizers each of its accesses would be checks of its own (its place, its pointer's null,
// alignment and overflow): most of a large frame's time in the widest kernels and the scaled
// rows.
// The compilers inline none of it into a checked caller (nor a checked function into it), and
// an inline helper of such a loop is marked too: the undefined-behaviour checks of a helper
// inlined unmarked stay in the loop.
#define VELLUM_SPAN_CHECKED_WHOLE \
  __attribute__((no_sanitize("address", "alignment", "null", "pointer-overflow")))
#else
#define VELLUM_SPAN_CHECKED_WHOLE
#endif

namespace vellum::core {

// Under the address sanitizer: the n elements from p that a loop may read or write, checked at
// once. An access to the first byte the sanitizer forbids is made here, checked, so it is
// reported (overflow, use after free, with their stacks) as the loop's own would have been;
// then the first element is read, checked for null and alignment as each of the loop's would
// be (every other lies a whole element on). Elsewhere nothing.
struct SpanCheck {
  template <class T>
  static void span([[maybe_unused]] const T* p, [[maybe_unused]] int64_t n,
                   [[maybe_unused]] bool write) {
#if defined(VELLUM_SPAN_CHECK_ASAN)
    if (n <= 0) return;
    void* bad = __asan_region_is_poisoned(const_cast<T*>(p), static_cast<size_t>(n) * sizeof(T));
    if (bad) {
      volatile uint8_t* at = static_cast<volatile uint8_t*>(bad);
      if (write)
        *at = 0;
      else
        (void)*at;
    }
    (void)*static_cast<const volatile T*>(p);
#endif
  }
};

}  // namespace vellum::core
