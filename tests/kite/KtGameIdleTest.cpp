// Idle frames of a running game must not touch the heap. This file replaces the global
// operator new and delete of the whole test binary; they count only while `counting` is on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "kite/GameFixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<uint64_t> allocations{0};

void* allocate(std::size_t size, std::size_t alignment = 0) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void* allocateNoThrow(std::size_t size, std::size_t alignment = 0) noexcept {
  try {
    return allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) {
  return allocate(n);
}
void* operator new[](std::size_t n) {
  return allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return allocateNoThrow(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return allocateNoThrow(n);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateNoThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateNoThrow(n, static_cast<std::size_t>(a));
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

namespace kite::testing {
namespace {

class KtGameIdleTest : public GameFixture {
 protected:
  // One update period a frame: 17, 17, 16 ms, so each frame runs one step and one draw.
  void idleFrame() {
    static const int64_t periods[] = {17, 17, 16};
    frame(periods[_frame++ % 3]);
  }
  uint64_t countOver(int frames) {
    allocations = 0;
    counting = true;
    for (int i = 0; i < frames; ++i) idleFrame();
    counting = false;
    return allocations.load();
  }

 private:
  int _frame = 0;
};

TEST_F(KtGameIdleTest, IdleFramesAllocateNothing) {
  start(&KtState::staticClass());
  // The first frames grow the reusable buffers.
  for (int i = 0; i < 120; ++i) idleFrame();
  EXPECT_EQ(countOver(100), 0u);
}

TEST_F(KtGameIdleTest, TheCounterSeesAllocations) {
  allocations = 0;
  counting = true;
  auto* p = new int(1);
  counting = false;
  delete p;
  EXPECT_EQ(allocations.load(), 1u);
}

}  // namespace
}  // namespace kite::testing
