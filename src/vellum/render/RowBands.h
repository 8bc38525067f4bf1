#pragma once

#include <cstdint>

namespace vellum::render {

// Spreads a pass over the rows of a picture across a few worker threads, the caller's own
// taking the first band: a magnified window's every frame is one such pass, too long for
// one thread. The work must touch only the rows of its band (and read what no band writes);
// the result is then the same however the rows are cut. A pass begun while another thread's
// runs, and a picture too small to be worth cutting, is done on the caller's thread alone.
class RowBands {
 public:
  using Work = void (*)(const void* context, int32_t y0, int32_t y1);

  // Runs work over [0, rows), bands of at least minRows each; returns once every band ended.
  static void run(int32_t rows, int32_t minRows, Work work, const void* context);
  // The threads that take bands besides the caller's.
  static int32_t workers();
};

}  // namespace vellum::render
