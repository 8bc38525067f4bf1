#include "vellum/display/ScaledRows.h"

#include <algorithm>
#include <cstring>

#include "vellum/display/BitmapData.h"

namespace vellum::display {

namespace {

bool sameRect(const PixelRect& a, const PixelRect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

bool sameMatrix(const geom::Matrix& a, const geom::Matrix& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

ScaledRows::Keeping::Keeping(ScaledRows& rows) : _outer(current()) { current() = &rows; }

ScaledRows::Keeping::~Keeping() { current() = _outer; }

ScaledRows*& ScaledRows::current() {
  thread_local ScaledRows* rows = nullptr;
  return rows;
}

ScaledRows* ScaledRows::take() {
  ScaledRows*& rows = current();
  ScaledRows* taken = rows;
  rows = nullptr;
  return taken;
}

void ScaledRows::clear() {
  _valid = false;
  _source.reset();
  _sourceAt = nullptr;
  _ys.clear();
  _used = 0;
}

bool ScaledRows::sameDraw(const BitmapData& source, const PixelRect& region,
                          const geom::Matrix& m, const PixelRect& clip, bool smoothing) const {
  if (_sourceAt != &source || _version != source.version() ||
      _smoothing != smoothing || !sameRect(_region, region) || !sameRect(_clip, clip) ||
      !sameMatrix(_matrix, m))
    return false;
  // Another bitmap made where a freed one stood is not the one these rows came from.
  const auto alive = _source.lock();
  return alive && alive.get() == &source;
}

void ScaledRows::begin(const BitmapData& source, const PixelRect& region, const geom::Matrix& m,
                       const PixelRect& clip, bool smoothing, int32_t xa, int32_t n,
                       int32_t rows, int32_t widest) {
  _valid = false;
  _source = source.weak_from_this();
  _sourceAt = &source;
  _version = source.version();
  _region = region;
  _clip = clip;
  _matrix = m;
  _smoothing = smoothing;
  _xa = xa;
  _n = n;
  // Kept stores are reused: a picture drawn anew at its old size allocates nothing.
  _ys.clear();
  _used = 0;
  if (rows > 0 && n > 0) {
    _ys.reserve(static_cast<size_t>(rows));
    const size_t need = static_cast<size_t>(rows) * static_cast<size_t>(std::max(n, widest));
    if (need > _held) {
      _pixels.reset();
      _pixels = std::make_unique_for_overwrite<uint32_t[]>(need);
      _held = need;
    }
  }
}

void ScaledRows::add(int32_t y, const uint32_t* pixels) {
  std::memcpy(addRow(y), pixels, static_cast<size_t>(_n) * sizeof(uint32_t));
}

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
