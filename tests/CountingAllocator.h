#pragma once

// Counts the heap allocations of a whole executable by replacing the global operator new and
// delete. Include it in exactly one source file of a test or benchmark binary; allocations are
// counted while `countingAllocator::enabled` is on (the default).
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

inline void* allocate(std::size_t size, std::size_t alignment = 0) {
  if (enabled.load(std::memory_order_relaxed) && size >= minSize.load(std::memory_order_relaxed))
    allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

// The heap allocations of `frames` calls of `frame`, counting switched on for them only.
template <typename Frame>
uint64_t countOver(int frames, Frame&& frame) {
  allocations = 0;
  enabled = true;
  for (int i = 0; i < frames; ++i) frame();
  enabled = false;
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

void* operator new(std::size_t n) {
  return countingAllocator::allocate(n);
}
void* operator new[](std::size_t n) {
  return countingAllocator::allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return countingAllocator::allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return countingAllocator::allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return countingAllocator::allocateNoThrow(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return countingAllocator::allocateNoThrow(n);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return countingAllocator::allocateNoThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return countingAllocator::allocateNoThrow(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
