#pragma once

#include <cstddef>

namespace vellum::core {

// Large pixel stores ask the kernel for huge pages before their first touch: in 4 KiB pages a
// 3840 x 2160 frame's first writing takes some 8,000 page faults, half the first frame's time at
// that size; in 2 MiB pages it takes 16.
class HugePages {
 public:
  HugePages() = delete;

  // Stores of fewer bytes are not worth it (they mostly lie inside the heap's own pages).
  static constexpr size_t MIN_BYTES = size_t{4} << 20;

  // Advises the whole 2 MiB pieces of [data, data + bytes) for huge pages. Whether any was
  // advised: not for a store below MIN_BYTES, nor where the system has no huge pages.
  static bool advise(void* data, size_t bytes);
};

}  // namespace vellum::core
