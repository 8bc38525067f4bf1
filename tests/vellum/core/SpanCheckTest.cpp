#include "vellum/core/SpanCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using vellum::core::SpanCheck;

namespace {

// Every span a loop left unchecked may touch is checked whole: a span over a buffer's end or
// start, into freed memory or off its elements' alignment is reported as the sanitizers report
// the access itself, reading or writing; a span inside its buffer passes.
TEST(SpanCheck, ASpanPastItsBufferFreedOrSkewedIsReportedAsItsAccessWouldBe) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the address sanitizer's build checks the spans";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<uint32_t> pixels(40, 7u);
  SpanCheck::span(pixels.data(), 40, false);
  SpanCheck::span(pixels.data() + 39, 1, true);
  SpanCheck::span(pixels.data() + 40, 0, true);
  struct Case {
    const char* name;
    int64_t from, count;
    bool write;
    const char* report;
  };
  for (const Case& c : {Case{"one past the end, read", 0, 41, false, "heap-buffer-overflow"},
                        Case{"one past the end, written", 8, 33, true, "WRITE of size"},
                        Case{"one before the start", -1, 4, false, "heap-buffer-overflow"},
                        Case{"far past the end", 30, 400, false, "heap-buffer-overflow"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(SpanCheck::span(pixels.data() + c.from, c.count, c.write), c.report);
  }
  EXPECT_DEATH(
      {
        auto gone = std::make_unique<std::vector<uint32_t> >(16, 1u);
        const uint32_t* at = gone->data();
        gone.reset();
        SpanCheck::span(at, 16, false);
      },
      "heap-use-after-free");
  std::vector<uint32_t> wide(9);
  const auto* skewed =
      reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(wide.data()) + 2);
  EXPECT_DEATH(SpanCheck::span(skewed, 4, false), "misaligned address");
#endif
}

}  // namespace
