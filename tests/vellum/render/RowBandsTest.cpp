/*
 * Checks that RowBands::run hands each row to the work function exactly once and has finished them
 * all when it returns. Counters per row, passed through the untyped context pointer, record what
 * was done. The second test starts passes from inside a band and from two threads at once.
 */
#include "vellum/render/RowBands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using vellum::render::RowBands;

namespace {

// Counts how often each row was done.
struct Rows {
  // Atomic because bands may run on different threads, and mutable because the context arrives as
  // a pointer to const.
  mutable std::vector<std::atomic<int>> done;
  explicit Rows(int n) : done(static_cast<size_t>(n)) {}
  // The band is half-open: y1 belongs to the next one.
  static void work(const void* context, int32_t y0, int32_t y1) {
    const auto& self = *static_cast<const Rows*>(context);
    for (int32_t y = y0; y < y1; ++y) ++self.done[static_cast<size_t>(y)];
  }
  bool eachOnce() const {
    for (const auto& d : done)
      if (d != 1) return false;
    return true;
  }
};

}  // namespace

TEST(RowBands, EveryRowIsDoneOnceHoweverTheRowsAreCut) {
  struct Case {
    int rows, minRows;
  };
  for (const Case c :
       {Case{1000, 7}, Case{1440, 32}, Case{5, 1}, Case{1, 1}, Case{40, 100}, Case{97, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.rows << " rows, bands of " << c.minRows);
    Rows rows(c.rows);
    RowBands::run(c.rows, c.minRows, Rows::work, &rows);
    EXPECT_TRUE(rows.eachOnce());
  }
  RowBands::run(0, 1, Rows::work, nullptr);  // nothing to do, nothing touched
  EXPECT_GE(RowBands::workers(), 0);
}

TEST(RowBands, APassBegunWhileAnotherRunsIsDoneWhole) {
  // A pass inside a band, and passes of two threads at once: each still ends with its rows.
  struct Outer {
    mutable std::atomic<int> inner{0};
    static void work(const void* context, int32_t y0, int32_t y1) {
      const auto& self = *static_cast<const Outer*>(context);
      for (int32_t y = y0; y < y1; ++y) {
        Rows rows(64);
        // The counters are a local of this band, so the nested pass must be complete before run
        // returns.
        RowBands::run(64, 1, Rows::work, &rows);
        if (rows.eachOnce()) ++self.inner;
      }
    }
  } outer;
  RowBands::run(16, 1, Outer::work, &outer);
  EXPECT_EQ(outer.inner, 16);

  Rows a(3000), b(3000);
  std::thread other([&] {
    for (int k = 0; k < 20; ++k) RowBands::run(150, 1, Rows::work, &a);
  });
  for (int k = 0; k < 20; ++k) RowBands::run(150, 1, Rows::work, &b);
  // The thread writes to a by reference, so it has to end before the counts are read.
  other.join();
  int fromA = 0, fromB = 0;
  for (int y = 0; y < 150; ++y) fromA += a.done[y], fromB += b.done[y];
  EXPECT_EQ(fromA, 20 * 150);
  EXPECT_EQ(fromB, 20 * 150);
}
