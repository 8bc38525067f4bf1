#pragma once

// The counts of the counting allocator: CountingAllocator.h, which replaces the global operator
// new, includes this; a second source of the same binary reads the counts through it alone.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace countingAllocator {

inline std::atomic<bool> enabled{true};
inline std::atomic<uint64_t> allocations{0};
// Only allocations of at least this many bytes count: set to a widget's size, the count is
// of the widgets made (each one at least that big), not of the strings and records around.
inline std::atomic<std::size_t> minSize{0};
// While set, only that thread's allocations count (see countOver).
inline std::atomic<const void*> countedThread{nullptr};
inline const void* threadTag() {
  static thread_local char tag;
  return &tag;
}

inline void* allocate(std::size_t size, std::size_t alignment = 0) {
  const void* only = countedThread.load(std::memory_order_relaxed);
  if (enabled.load(std::memory_order_relaxed) && size >= minSize.load(std::memory_order_relaxed) &&
      (!only || only == threadTag()))
    allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

// The heap allocations of `frames` calls of `frame`, counting switched on for them only, and
// for the calling thread only: a writer or decoder thread still busy with an earlier test's
// work is not the frame's.
template <typename Frame>
uint64_t countOver(int frames, Frame&& frame) {
  allocations = 0;
  countedThread = threadTag();
  enabled = true;
  for (int i = 0; i < frames; ++i) frame();
  enabled = false;
  countedThread = nullptr;
  return allocations.load();
}

inline void* allocateNoThrow(std::size_t size, std::size_t alignment = 0) noexcept {
  try {
    return allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace countingAllocator
