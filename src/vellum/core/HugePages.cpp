/*
 * Shrinks a buffer to the whole 2 MiB pieces inside it and hands those to madvise.
 */
#include "vellum/core/HugePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vellum::core {

bool HugePages::advise(void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (!data || bytes < MIN_BYTES) return false;
  constexpr uintptr_t HUGE = uintptr_t{2} << 20;
  // Rounding inward keeps neighbouring memory out: 5 MiB starting at address 1 MiB gives 2 to 6
  // MiB.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + HUGE - 1) & ~(HUGE - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(HUGE - 1);
  if (to <= from) return false;
  return madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
#else
  (void)data;
  (void)bytes;
  return false;
#endif
}

}  // namespace vellum::core
