/*
 * Stores a draw's sampled rows end to end in one buffer and, separately, the column runs of a
 * picture that hold any alpha. Rows go in between begin() and finish(), runs between beginRuns()
 * and finishRuns(); each start drops its valid flag, so a half-filled store never matches. A
 * thread-local pointer carries the store from a Keeping to the draw that takes it.
 */
#include "vellum/display/ScaledRows.h"

#include <algorithm>
#include <cstring>

#include "vellum/display/BitmapData.h"

namespace vellum::display {

ScaledRows::Keeping::Keeping(ScaledRows& rows) : _outer(current()) { current() = &rows; }

// Puts back the enclosing Keeping's rows, or null, whether or not a draw took these.
ScaledRows::Keeping::~Keeping() { current() = _outer; }

ScaledRows*& ScaledRows::current() {
  thread_local ScaledRows* rows = nullptr;
  return rows;
}

ScaledRows* ScaledRows::take() {
  // A reference to the thread's slot, so that the null written below empties the slot itself.
  ScaledRows*& rows = current();
  ScaledRows* taken = rows;
  rows = nullptr;
  return taken;
}

// The pixel buffer and its capacity stay for the next begin().
void ScaledRows::clear() {
  _valid = false;
  _drawn.forget();
  _ys.clear();
  _used = 0;
  _runsValid = false;
  _measured.forget();
}

void ScaledRows::beginRuns(const BitmapData& source, const PixelRect& region) {
  _runsValid = false;
  _measured.setPicture(source, region);
  _runStart.assign(1, 0);
  _runs.clear();
}

// With n = 40 and alpha only at column 20, the block 16..31 gives the pair 16, 32.
void ScaledRows::measureRow(const uint32_t* pixels, int32_t n) {
  int32_t open = -1;
  for (int32_t x = 0; x < n; x += RUN_BLOCK) {
    const int32_t e = std::min(x + RUN_BLOCK, n);
    uint32_t any = 0;
    for (int32_t i = x; i < e; ++i) any |= pixels[i];
    if ((any & 0xFF000000u) != 0) {
      if (open < 0) open = x;
    } else if (open >= 0) {
      _runs.push_back(open);
      _runs.push_back(x);
      open = -1;
    }
  }
  if (open >= 0) {
    _runs.push_back(open);
    _runs.push_back(n);
  }
  // Pushed for blank rows too: equal neighbouring starts make an empty run list.
  _runStart.push_back(static_cast<uint32_t>(_runs.size()));
}

void ScaledRows::begin(const BitmapData& source, const PixelRect& region, const geom::Matrix& m,
                       const PixelRect& clip, bool smoothing, int32_t xa, int32_t n,
                       int32_t rows, int32_t widest) {
  _valid = false;
  _drawn.set(source, region, m, clip, smoothing);
  _xa = xa;
  _n = n;
  // Kept stores are reused: a picture drawn anew at its old size allocates nothing.
  _ys.clear();
  _used = 0;
  if (rows > 0 && n > 0) {
    _ys.reserve(static_cast<size_t>(rows));
    const size_t need = static_cast<size_t>(rows) * static_cast<size_t>(std::max(n, widest));
    if (need > _held) {
      // Frees the old buffer first, so the two never coexist; its rows are already dropped.
      _pixels.reset();
      _pixels = std::make_unique_for_overwrite<uint32_t[]>(need);
      _held = need;
    }
  }
}

void ScaledRows::add(int32_t y, const uint32_t* pixels) {
  std::memcpy(addRow(y), pixels, static_cast<size_t>(_n) * sizeof(uint32_t));
}

// The pointer holds only until a later call grows the store.
uint32_t* ScaledRows::addRow(int32_t y) {
  _ys.push_back(y);
  const size_t at = _used, need = at + static_cast<size_t>(_n);
  if (need > _held) {
    // More rows than begun for: the store grows as a vector would, keeping what is in.
    const size_t held = std::max(need, 2 * _held);
    auto grown = std::make_unique_for_overwrite<uint32_t[]>(held);
    if (at > 0) std::memcpy(grown.get(), _pixels.get(), at * sizeof(uint32_t));
    _pixels = std::move(grown);
    _held = held;
  }
  _used = need;
  return _pixels.get() + at;
}

}  // namespace vellum::display
