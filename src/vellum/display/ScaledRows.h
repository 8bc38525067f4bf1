#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vellum/display/DrawKey.h"
#include "vellum/display/PixelRect.h"
#include "vellum/geom/Matrix.h"

namespace vellum::display {

class BitmapData;

// The sampled rows of one scaled (not turned) draw of a bitmap, as they were before the draw's
// tint and blend, so that drawing the same picture the same way again only blends them. They
// stand for the draw while the source is the same living bitmap at the same version, drawn
// through an equal matrix, region, clip and smoothing; any other draw samples afresh and keeps
// its rows instead. A holder keeps one of these per picture it draws every frame unchanged,
// and makes that draw under a Keeping of it. (The tile rasterizer keeps rows of its own, with
// the taps they were sampled with, for the unturned smoothed tiles it meets again.)
class ScaledRows {
 public:
  // While one stands, the next draw of a bitmap on this thread keeps its rows in `rows` (or
  // replays them); the draws after it keep nothing.
  class Keeping {
   public:
    explicit Keeping(ScaledRows& rows);
    ~Keeping();
    Keeping(const Keeping&) = delete;
    Keeping& operator=(const Keeping&) = delete;

   private:
    ScaledRows* _outer;
  };

  void clear();
  bool empty() const { return !_valid; }

 private:
  friend class BitmapData;
  // The rows the next bitmap draw keeps, handed over once.
  static ScaledRows* take();
  static ScaledRows*& current();
  bool matches(const BitmapData& source, const PixelRect& region, const geom::Matrix& m,
               const PixelRect& clip, bool smoothing) const {
    return _valid && _drawn.sameDraw(source, region, m, clip, smoothing);
  }
  // Starts keeping the rows of a draw of `n` pixels a row from column `xa`, with room made
  // at once for `rows` of them (of `widest` pixels, when more): grown row by row, the store
  // would be copied and fault in fresh pages at each doubling.
  void begin(const BitmapData& source, const PixelRect& region, const geom::Matrix& m,
             const PixelRect& clip, bool smoothing, int32_t xa, int32_t n, int32_t rows = 0,
             int32_t widest = 0);
  void add(int32_t y, const uint32_t* pixels);
  // Room for row `y`'s `_n` pixels, to be sampled straight into.
  uint32_t* addRow(int32_t y);
  // Once every row is in: later draws may replay them.
  void finish() { _valid = true; }
  const uint32_t* pixels() const { return _pixels.get(); }

  // For a draw of the picture shifted by whole pixels, source over: the runs of each of its
  // rows that hold a pixel with any alpha, found in blocks of RUN_BLOCK pixels. The rest of a
  // row leaves the destination as it is, so a draw of a sparse layer reads only the runs.
  // Measured while the picture is drawn, kept while it is the same bitmap at the same version.
  static constexpr int32_t RUN_BLOCK = 16;
  bool hasRuns(const BitmapData& source, const PixelRect& region) const {
    return _runsValid && _measured.sameVersion(source, region);
  }
  void beginRuns(const BitmapData& source, const PixelRect& region);
  // Measures the next row of the region, `pixels` its first pixel, `n` wide.
  void measureRow(const uint32_t* pixels, int32_t n);
  void finishRuns() { _runsValid = true; }
  // The runs of the region's row `k`, as pairs of columns from the region's left edge.
  const int32_t* runsBegin(int32_t k) const { return _runs.data() + _runStart[size_t(k)]; }
  const int32_t* runsEnd(int32_t k) const { return _runs.data() + _runStart[size_t(k) + 1]; }

  // The draw these rows were begun for, kept in full or not.
  DrawKey _drawn;
  bool _valid = false;
  int32_t _xa = 0, _n = 0;
  std::vector<int32_t> _ys;
  // The rows one after another, `_used` of `_held` pixels: sampled straight into, so the
  // store is not cleared first.
  std::unique_ptr<uint32_t[]> _pixels;
  size_t _used = 0, _held = 0;

  DrawKey _measured;
  bool _runsValid = false;
  std::vector<uint32_t> _runStart;
  std::vector<int32_t> _runs;
};

}  // namespace vellum::display
