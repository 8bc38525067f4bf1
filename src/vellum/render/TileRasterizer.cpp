#include "vellum/render/TileRasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "vellum/core/Num.h"
#include "vellum/display/Sampling.h"
#include "vellum/render/PixelMath.h"

namespace vellum::render {

namespace {

using display::Blend;
using display::BlendMode;
using display::PixelRect;
using display::Sampling;
using display::Tilesheet;
using geom::ColorTransform;
using geom::Matrix;

bool finite(const Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

// One side pair of the parallelogram: the target columns of a row whose centres c satisfy
// low <= k·c + base < high, where base = slope·yc + offset moves with the row's centre yc.
// Solved once per tile as two lines in yc, so a row costs two multiply-adds.
// Left unset until set(), which sets every field: a tile's bands are made per tile, and
// clearing them first would cost more than filling them.
struct Band {
  bool flat;     // k == 0: the row is wholly in or out
  bool falling;  // k < 0: the bounds swap and the open end moves to the low side
  double k, slope, offset, low, high;
  // For k != 0: the bound lines t = (bound − offset)/k − (slope/k)·yc.
  double t0, t1, dt;

  void set(double k_, double slope_, double offset_, double low_, double high_) {
    k = k_, slope = slope_, offset = offset_, low = low_, high = high_;
    flat = k == 0;
    falling = k < 0;
    t0 = t1 = dt = 0;
    if (!flat) {
      t0 = (low - offset) / k;
      t1 = (high - offset) / k;
      dt = -slope / k;
    }
  }

  // Narrows [x0, x1) to this band's pixels on the row whose centre is yc.
  void clip(double yc, int32_t& x0, int32_t& x1) const {
    if (flat) {
      const double base = slope * yc + offset;
      if (!(base >= low && base < high)) x1 = x0;
      return;
    }
    const double a = t0 + dt * yc, b = t1 + dt * yc;
    int32_t first, end;
    if (!falling) {
      // a <= c < b: pixels from ceil(a − ½) up to ceil(b − ½).
      first = ceilAt(a - 0.5, x0, x1);
      end = ceilAt(b - 0.5, x0, x1);
    } else {
      // b < c <= a: pixels after floor(b − ½) up to floor(a − ½), both inclusive of the step.
      first = floorAt(b - 0.5, x0 - 1, x1) + 1;
      end = floorAt(a - 0.5, x0 - 1, x1) + 1;
    }
    x0 = std::max(x0, first);
    x1 = std::min(x1, end);
  }

  static int32_t ceilAt(double v, int32_t lo, int32_t hi) {
    if (!(v > lo)) return lo;  // also NaN
    if (v >= hi) return hi;
    return ceilToInt(v);
  }
  static int32_t floorAt(double v, int32_t lo, int32_t hi) {
    if (!(v > lo)) return lo;
    if (v >= hi) return hi;
    return floorToInt(v);
  }
};

// The bands walked down the rows in 32.32 fixed point, so that a row's columns cost two adds
// and shifts per edge and no branch: an edge's column is (X + round) >> 32, the rounding
// giving the pixel-centre rule of Band::clip. A flat band limits the rows instead. When an
// edge runs too far out for the fixed point (a tile nearly edge-on), `ok` is false and the
// bands serve.
template <int BANDS>
struct EdgeWalk {
  // Per band its first and end column, each with its rounding; every slot set by add().
  int64_t X[2 * BANDS], dX[2 * BANDS];
  int32_t rowStart = 0, rowEnd = 0;
  bool ok = true;

  EdgeWalk(const Band* bands, int32_t rows0, int32_t rows1) : rowStart(rows0), rowEnd(rows1) {
    for (int i = 0; i < BANDS; ++i) add(bands[i], 2 * i);
  }

  void add(const Band& b, int slot) {
    constexpr int64_t FAR_OUT = int64_t(1) << 61;
    if (b.flat) {
      // The rows whose centres pass: the band's test with the row for the column.
      Band rows;
      rows.set(b.slope, 0, b.offset, b.low, b.high);
      rows.clip(0, rowStart, rowEnd);
      X[slot] = -FAR_OUT, X[slot + 1] = FAR_OUT;
      dX[slot] = dX[slot + 1] = 0;
      return;
    }
    constexpr double LIMIT = 1 << 29;
    const double y0 = rowStart + 0.5, y1 = rowEnd + 0.5;
    const double lo0 = (b.falling ? b.t1 : b.t0) + b.dt * y0 - 0.5;
    const double hi0 = (b.falling ? b.t0 : b.t1) + b.dt * y0 - 0.5;
    const double lo1 = (b.falling ? b.t1 : b.t0) + b.dt * y1 - 0.5;
    const double hi1 = (b.falling ? b.t0 : b.t1) + b.dt * y1 - 0.5;
    for (double v : {lo0, hi0, lo1, hi1})
      if (!(std::fabs(v) <= LIMIT)) ok = false;
    if (!ok) {
      X[slot] = X[slot + 1] = dX[slot] = dX[slot + 1] = 0;
      return;
    }
    // Rising: ceil(t − ½); falling: floor(t − ½) + 1. The rounding is added once here.
    const int64_t r = b.falling ? int64_t(1) << 32 : (int64_t(1) << 32) - 1;
    X[slot] = Sampling::toFixed(lo0) + r, X[slot + 1] = Sampling::toFixed(hi0) + r;
    dX[slot] = dX[slot + 1] = Sampling::toFixed(b.dt);
  }

  // The columns of the current row within [x0, x1); then steps to the next row.
  void row(int32_t x0, int32_t x1, int32_t& xa, int32_t& xb) {
    int64_t f = X[0] >> 32, e = X[1] >> 32;
    for (int i = 1; i < BANDS; ++i) {
      f = std::max(f, X[2 * i] >> 32);
      e = std::min(e, X[2 * i + 1] >> 32);
    }
    xa = static_cast<int32_t>(std::clamp<int64_t>(f, x0, x1));
    xb = static_cast<int32_t>(std::clamp<int64_t>(e, x0, x1));
    for (int i = 0; i < 2 * BANDS; ++i) X[i] += dX[i];
  }
};

#if defined(__x86_64__) || defined(__i386__)
#define VELLUM_TILES_X86 1

bool haveAvx2() {
  static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return yes;
}

// The high halves of four 64-bit lanes each of lo and hi, as eight 32-bit lanes: lo's low
// pair, hi's low pair, lo's high pair, hi's high pair.
__attribute__((target("avx2"), always_inline)) inline __m256i highHalves(__m256i lo, __m256i hi) {
  return _mm256_castps_si256(
      _mm256_shuffle_ps(_mm256_castsi256_ps(lo), _mm256_castsi256_ps(hi), _MM_SHUFFLE(3, 1, 3, 1)));
}

// j · d in 64-bit lanes for small j, by 32-bit halves (AVX2 has no 64-bit multiply).
__attribute__((target("avx2"), always_inline)) inline __m256i timesRows(__m256i j, __m256i d) {
  return _mm256_add_epi64(_mm256_mul_epu32(j, d),
                          _mm256_slli_epi64(_mm256_mul_epu32(j, _mm256_srli_epi64(d, 32)), 32));
}

// EdgeWalk::row for `count` rows at once, eight a step: starts[j] and ends[j] (room for count
// rounded up to eight) take row j's columns, held to [x0, x1]. Each edge's positions of eight
// rows lie in two registers, rows 0, 1, 4, 5 and 2, 3, 6, 7, so that their high halves, the
// columns, interleave in order. One pass a band, both its edges.
template <int BANDS>
__attribute__((target("avx2"))) void edgeColumnsAvx2(const int64_t* X, const int64_t* dX,
                                                     int32_t count, int32_t x0, int32_t x1,
                                                     int32_t* starts, int32_t* ends) {
  const int32_t groups = (count + 7) / 8;
  const __m256i lowest = _mm256_set1_epi32(x0), highest = _mm256_set1_epi32(x1);
  for (int b = 0; b < BANDS; ++b) {
    // Unsigned, so that the rows past the end (made, never read) may wrap.
    const auto xs = static_cast<uint64_t>(X[2 * b]), xe = static_cast<uint64_t>(X[2 * b + 1]);
    const auto d = static_cast<uint64_t>(dX[2 * b]);  // both edges of a band are parallel
    const __m256i rows0 = _mm256_setr_epi64x(0, 1, 4, 5), rows1 = _mm256_setr_epi64x(2, 3, 6, 7);
    const __m256i dv = _mm256_set1_epi64x(static_cast<long long>(d));
    const __m256i off0 = timesRows(rows0, dv), off1 = timesRows(rows1, dv);
    __m256i s0 = _mm256_add_epi64(_mm256_set1_epi64x(static_cast<long long>(xs)), off0);
    __m256i s1 = _mm256_add_epi64(_mm256_set1_epi64x(static_cast<long long>(xs)), off1);
    __m256i e0 = _mm256_add_epi64(_mm256_set1_epi64x(static_cast<long long>(xe)), off0);
    __m256i e1 = _mm256_add_epi64(_mm256_set1_epi64x(static_cast<long long>(xe)), off1);
    const __m256i step = _mm256_set1_epi64x(static_cast<long long>(8 * d));
    for (int32_t g = 0; g < groups; ++g) {
      auto* ps = reinterpret_cast<__m256i*>(starts + 8 * g);
      auto* pe = reinterpret_cast<__m256i*>(ends + 8 * g);
      __m256i cs = highHalves(s0, s1), ce = highHalves(e0, e1);
      if (b > 0) {
        cs = _mm256_max_epi32(cs, _mm256_loadu_si256(ps));
        ce = _mm256_min_epi32(ce, _mm256_loadu_si256(pe));
      }
      if (b == BANDS - 1) {
        cs = _mm256_min_epi32(_mm256_max_epi32(cs, lowest), highest);
        ce = _mm256_min_epi32(_mm256_max_epi32(ce, lowest), highest);
      }
      _mm256_storeu_si256(ps, cs);
      _mm256_storeu_si256(pe, ce);
      s0 = _mm256_add_epi64(s0, step), s1 = _mm256_add_epi64(s1, step);
      e0 = _mm256_add_epi64(e0, step), e1 = _mm256_add_epi64(e1, step);
    }
  }
}
#endif

// The coverage of a pixel near an edge: its centre's distance inside the edge (in target
// pixels) plus a half, clamped to 0..1.
inline double edgeCover(double inside) {
  return std::clamp(inside + 0.5, 0.0, 1.0);
}

// The inverse of a tile's placement and the tile's extent on the target, from its corners;
// false when the tile covers no pixel centre worth drawing.
bool mapTile(const Matrix& F, const PixelRect& R, Matrix& inv, double& x0, double& x1,
             double& y0, double& y1) {
  const double det = F.a * F.d - F.b * F.c;
  if (!(det != 0) || !std::isfinite(det)) return false;
  inv = F;
  inv.invert();
  if (!finite(inv)) return false;
  // A tile squeezed to under 1/4096 of its size along an axis covers almost no pixel centre;
  // leaving it out keeps every fixed-point position below this far within range.
  constexpr double SQUEEZE = 4096;
  if (std::fabs(inv.a) > SQUEEZE || std::fabs(inv.b) > SQUEEZE || std::fabs(inv.c) > SQUEEZE ||
      std::fabs(inv.d) > SQUEEZE)
    return false;
  x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  for (double u : {double(R.x0), double(R.x1)})
    for (double v : {double(R.y0), double(R.y1)}) {
      const double x = F.a * u + F.c * v + F.tx, y = F.b * u + F.d * v + F.ty;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  return true;
}

// The steps of a tile's nearest samples through `inv`, each held inside its region R. A
// picture whose pixels are counted in 32 bits is sampled by offsets from its start, which the
// vector kernel makes eight at once; a larger one through a table of its rows.
Sampling::NearestSteps nearestStepsFor(const display::BitmapData& source,
                                       std::vector<const uint32_t*>& rowTable, const PixelRect& R,
                                       const Matrix& inv) {
  const display::BitmapData::Rows rows = source.readRows();
  const auto stride = static_cast<int32_t>(rows.step);
  const int64_t dU = Sampling::toFixed(inv.a), dV = Sampling::toFixed(inv.b);
  if (static_cast<uint64_t>(stride) * static_cast<uint64_t>(source.height()) <= INT32_MAX)
    return Sampling::nearestSteps(rows.base, stride, dU, dV, R.x0, R.y0, R.x1, R.y1);
  if (rowTable.size() < static_cast<size_t>(R.height()))
    rowTable.resize(static_cast<size_t>(R.height()));
  for (int32_t r = R.y0; r < R.y1; ++r) rowTable[static_cast<size_t>(r - R.y0)] = rows.row(r);
  // Indexed by source row.
  return Sampling::nearestSteps(rowTable.data() - R.y0, dU, dV, R.x0, R.y0, R.x1, R.y1);
}

// The rows of a nearest tile from rowStart to rowEnd within columns [cx0, cx1): `row(y, x, n,
// U, V)` for each row with pixels, U and V the 32.32 position its first pixel's centre samples.
// Positions step in fixed point along the row and from row to row, so a row costs its two
// edges; the samples are made later, many rows to a call. A pixel whose centre lies inside the
// tile but whose fixed-point position rounds past the region's edge takes the edge pixel (the
// steps hold every sample inside).
template <int BANDS, typename Row>
void walkNearestRows(const Matrix& inv, int32_t cx0, int32_t cx1, int32_t rowStart,
                     int32_t rowEnd, const Band* bands, std::vector<int32_t>& columns,
                     Row&& row) {
  const int64_t dU = Sampling::toFixed(inv.a), dV = Sampling::toFixed(inv.b);
  const int64_t dUy = Sampling::toFixed(inv.c), dVy = Sampling::toFixed(inv.d);
  EdgeWalk<BANDS> walk(bands, rowStart, rowEnd);
  const int32_t first = walk.ok ? walk.rowStart : rowStart;
  const int32_t last = walk.ok ? walk.rowEnd : rowEnd;
  const double yc0 = first + 0.5;
  // Where the centre of column 0 of the first row samples.
  int64_t Urow = Sampling::toFixed(inv.a * 0.5 + inv.c * yc0 + inv.tx);
  int64_t Vrow = Sampling::toFixed(inv.b * 0.5 + inv.d * yc0 + inv.ty);
#if defined(VELLUM_TILES_X86)
  if (walk.ok && first < last && haveAvx2()) {
    // The edges of all rows first, eight rows a step; then the rows.
    const int32_t count = last - first;
    const auto room = static_cast<size_t>((count + 7) & ~7);
    if (columns.size() < 2 * room) columns.resize(2 * room);
    int32_t* const starts = columns.data();
    int32_t* const ends = starts + room;
    edgeColumnsAvx2<BANDS>(walk.X, walk.dX, count, cx0, cx1, starts, ends);
    for (int32_t j = 0; j < count; ++j, Urow += dUy, Vrow += dVy) {
      const int32_t xa = starts[j], xb = ends[j];
      if (xa < xb) row(first + j, xa, xb - xa, Urow + dU * xa, Vrow + dV * xa);
    }
    return;
  }
#else
  (void)columns;
#endif
  for (int32_t y = first; y < last; ++y, Urow += dUy, Vrow += dVy) {
    int32_t xa = cx0, xb = cx1;
    if (walk.ok) {
      walk.row(cx0, cx1, xa, xb);
    } else {
      for (int i = 0; i < BANDS; ++i) bands[i].clip(y + 0.5, xa, xb);
    }
    if (xa < xb) row(y, xa, xb - xa, Urow + dU * xa, Vrow + dV * xa);
  }
}

}  // namespace

bool TileRasterizer::placeRecord(const Tilesheet& sheet, const double* r,
                                 const Tilesheet::RecordLayout& layout,
                                 const PixelRect& sourceBounds, const Matrix& m,
                                 const ColorTransform* objectTint, Tile& t) {
  // The region and the point of it that lands on (x, y).
  double rx, ry, rw, rh, ox = 0, oy = 0;
  if (layout.rect >= 0) {
    rx = r[layout.rect], ry = r[layout.rect + 1];
    rw = r[layout.rect + 2], rh = r[layout.rect + 3];
    if (layout.origin >= 0) ox = r[layout.origin], oy = r[layout.origin + 1];
  } else {
    const int32_t id = core::Num::toInt(r[layout.tileId]);
    const auto rect = sheet.getTileRect(id);
    if (!rect) return false;
    rx = rect->x, ry = rect->y, rw = rect->width, rh = rect->height;
    const auto centre = sheet.getTileCenter(id);
    ox = centre->x, oy = centre->y;
  }
  const PixelRect whole = PixelRect::fromRect({rx, ry, rw, rh});
  t.region = whole.intersect(sourceBounds);
  if (t.region.empty()) return false;

  double a, b, c, d;
  if (layout.matrix >= 0) {
    a = r[layout.matrix], b = r[layout.matrix + 1];
    c = r[layout.matrix + 2], d = r[layout.matrix + 3];
  } else {
    const double s = layout.scale >= 0 ? r[layout.scale] : 1.0;
    const double turn = layout.rotation >= 0 ? r[layout.rotation] : 0.0;
    const double cs = turn == 0 ? 1.0 : std::cos(turn), sn = turn == 0 ? 0.0 : std::sin(turn);
    a = s * cs, b = s * sn, c = -b, d = a;
  }
  // Source pixels to the drawing's space: the region's corner, less the origin, at (x, y).
  const double px = whole.x0 + ox, py = whole.y0 + oy;
  const double e = r[0] - (a * px + c * py), f = r[1] - (b * px + d * py);
  t.toTarget.setTo(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
                   e * m.a + f * m.c + m.tx, e * m.b + f * m.d + m.ty);
  if (!finite(t.toTarget)) return false;

  if (layout.rgb >= 0 || layout.alpha >= 0 || layout.colorOffset >= 0 || objectTint) {
    ColorTransform ct;
    if (layout.rgb >= 0) {
      ct.redMultiplier = r[layout.rgb];
      ct.greenMultiplier = r[layout.rgb + 1];
      ct.blueMultiplier = r[layout.rgb + 2];
    }
    if (layout.alpha >= 0) ct.alphaMultiplier = r[layout.alpha];
    if (layout.colorOffset >= 0) {
      ct.redOffset = r[layout.colorOffset];
      ct.greenOffset = r[layout.colorOffset + 1];
      ct.blueOffset = r[layout.colorOffset + 2];
      ct.alphaOffset = r[layout.colorOffset + 3];
    }
    if (objectTint) ct.concat(*objectTint);
    t.tint = Blend::prepare(ct);
  } else {
    t.tint = Blend::Tint();
  }
  return true;
}

bool TileRasterizer::coversOpaque(const display::BitmapData& target, const PixelRect& clipIn,
                                  const Tilesheet& sheet, std::span<const double> data,
                                  int32_t flags, const Matrix& matrix,
                                  const ColorTransform* colorTransform, BlendMode mode,
                                  const PixelRect& rect) {
  const auto& bitmap = sheet.get_bitmapData();
  const PixelRect clip = clipIn.intersect(target.bounds());
  const PixelRect want = rect.intersect(clip);
  if (want.empty()) return true;
  if (!bitmap || bitmap.get() == &target || bitmap->width() <= 0 || bitmap->height() <= 0 ||
      !finite(matrix))
    return false;
  const BlendMode bits = Tilesheet::blendModeOf(flags);
  if (((flags & Tilesheet::TILE_BLEND_MASK) ? bits : mode) != BlendMode::Normal) return false;
  const Tilesheet::RecordLayout layout = Tilesheet::recordLayout(flags);
  const auto len = static_cast<size_t>(layout.length);
  const bool objectTint = colorTransform && !colorTransform->isIdentity();
  // The records before the covering one blend over the fill only inside `rect`, where that
  // one then paints over them too: any record of the batch may hide the fill. A backdrop's
  // picture comes early in its batch (small ones often go first), so only the first few are
  // asked.
  constexpr size_t ASKED = 64;
  Tile t;
  for (size_t at = 0, n = 0; at + len <= data.size() && n < ASKED; at += len, ++n) {
    if (!placeRecord(sheet, data.data() + at, layout, bitmap->bounds(), matrix,
                     objectTint ? colorTransform : nullptr, t) ||
        !t.tint.identity)
      continue;
    // Unturned and unflipped: a target pixel is the tile's when its centre maps inside the
    // region. Each edge is held well inside, far beyond the rounding of the rows' walk.
    const Matrix& F = t.toTarget;
    if (F.b != 0 || F.c != 0 || !(F.a > 0) || !(F.d > 0)) continue;
    constexpr double INSIDE = 1.0 / 1024;
    const PixelRect& R = t.region;
    const double u0 = (want.x0 + 0.5 - F.tx) / F.a, u1 = (want.x1 - 0.5 - F.tx) / F.a;
    const double v0 = (want.y0 + 0.5 - F.ty) / F.d, v1 = (want.y1 - 0.5 - F.ty) / F.d;
    if (u0 >= R.x0 + INSIDE && u1 <= R.x1 - INSIDE && v0 >= R.y0 + INSIDE &&
        v1 <= R.y1 - INSIDE && opaqueRegion(*bitmap, R))
      return true;
  }
  return false;
}

bool TileRasterizer::opaqueRegion(const display::BitmapData& source, const PixelRect& R) {
  // A bitmap no one owns could give its place and version to another unseen.
  if (source.weak_from_this().expired()) return false;
  // An opaque bitmap keeps alpha 255 in every pixel (a picture decoded from a file without
  // alpha, such as the HD map's ground pieces): nothing to read or keep.
  if (!source.transparent()) return true;
  Opaque& o = _opaqueSeen;
  if (o.measured.sameVersion(source, R)) return o.opaque;
  o.measured.setPicture(source, R);
  // The cover's search may have measured the region this frame: its block is the whole
  // region just when every pixel is opaque.
  for (const Core& c : _cores)
    if (c.measured.sameVersion(source, R)) return o.opaque = c.core == R;
  uint32_t all = 0xFF000000u;
  const display::BitmapData::Rows rows = source.readRows();
  // The rows of a plain bitmap are one.
  const int32_t last = source.plain() ? std::min(R.y0 + 1, R.y1) : R.y1;
  for (int32_t y = R.y0; y < last && all == 0xFF000000u; ++y) {
    const uint32_t* p = rows.row(y);
    for (int32_t x = R.x0; x < R.x1; ++x) all &= p[x];
  }
  o.opaque = (all & 0xFF000000u) == 0xFF000000u;
  return o.opaque;
}

PixelRect TileRasterizer::opaqueCover(const display::BitmapData& target, const PixelRect& clipIn,
                                      const Tilesheet& sheet, std::span<const double> data,
                                      int32_t flags, bool smooth, const Matrix& matrix,
                                      const ColorTransform* colorTransform, BlendMode mode) {
  PixelRect best;
  const auto& bitmap = sheet.get_bitmapData();
  const PixelRect clip = clipIn.intersect(target.bounds());
  if (clip.empty() || !bitmap || bitmap.get() == &target || bitmap->width() <= 0 ||
      bitmap->height() <= 0 || !finite(matrix))
    return best;
  const BlendMode bits = Tilesheet::blendModeOf(flags);
  if (((flags & Tilesheet::TILE_BLEND_MASK) ? bits : mode) != BlendMode::Normal) return best;
  const Tilesheet::RecordLayout layout = Tilesheet::recordLayout(flags);
  const auto len = static_cast<size_t>(layout.length);
  const bool objectTint = colorTransform && !colorTransform->isIdentity();
  // A cover is one large record among few; a record under a sixteenth of the clip would
  // save little, and measuring its region could cost more.
  constexpr size_t ASKED = 16;
  constexpr int64_t SHARE = 16;
  const int64_t least = clip.area() / SHARE;
  constexpr double INSIDE = 1.0 / 1024;
  constexpr double LIMIT = 1 << 28;
  Tile t;
  for (size_t at = 0, n = 0; at + len <= data.size() && n < ASKED; at += len, ++n) {
    if (!placeRecord(sheet, data.data() + at, layout, bitmap->bounds(), matrix,
                     objectTint ? colorTransform : nullptr, t))
      continue;
    // An opaque source pixel stays opaque through the tint (tintPixel's alpha of 255).
    if (!(255.0f * t.tint.mul[3] + t.tint.off[3] >= 255.0f)) continue;
    const Matrix& F = t.toTarget;
    if (F.b != 0 || F.c != 0 || !(F.a > 0) || !(F.d > 0)) continue;
    const PixelRect& R = t.region;
    if (!(R.width() * F.a * R.height() * F.d >= double(least))) continue;
    const PixelRect C = opaqueCore(*bitmap, R);
    if (C.empty()) continue;
    // A pixel is the record's when its centre maps inside the region, and shows the source
    // pixel it maps into (nearest) or a blend of the two nearest on each axis, folded inside
    // the region (smooth): held a pixel inside where the block ends within the region, and
    // well inside everywhere, beyond the rounding of the rows' walk.
    auto inner = [&](int32_t c, int32_t r) { return INSIDE + (smooth && c != r ? 1.0 : 0.0); };
    const double u0 = C.x0 + inner(C.x0, R.x0), u1 = C.x1 - inner(C.x1, R.x1);
    const double v0 = C.y0 + inner(C.y0, R.y0), v1 = C.y1 - inner(C.y1, R.y1);
    if (!(u0 < u1 && v0 < v1)) continue;
    // Pixel x is covered when its centre's u = (x + ½ − tx) / a lies in [u0, u1].
    auto lo = [&](double v) { return PixelRect::coord(std::ceil(std::clamp(v - 0.5, -LIMIT, LIMIT))); };
    auto hi = [&](double v) {
      return PixelRect::coord(std::floor(std::clamp(v - 0.5, -LIMIT, LIMIT))) + 1;
    };
    const PixelRect cover = PixelRect(lo(u0 * F.a + F.tx), lo(v0 * F.d + F.ty),
                                      hi(u1 * F.a + F.tx), hi(v1 * F.d + F.ty))
                                .intersect(clip);
    if (cover.area() > best.area()) best = cover;
  }
  return best;
}

PixelRect TileRasterizer::opaqueCore(const display::BitmapData& source, const PixelRect& R) {
  // A bitmap no one owns could give its place and version to another unseen.
  if (source.weak_from_this().expired() || R.empty()) return {};
  // Any region of an opaque bitmap is its own block, and takes no place among those kept.
  if (!source.transparent()) return R;
  for (const Core& c : _cores)
    if (c.measured.sameVersion(source, R)) return c.core;
  Core& c = _cores[_nextCore];
  _nextCore = (_nextCore + 1) % CORES;
  c.measured.setPicture(source, R);
  // A region already found opaque all over is its own block.
  if (const Opaque& o = _opaqueSeen; o.opaque && o.measured.sameVersion(source, R)) {
    c.core = R;
    return c.core;
  }
  // The longest runs of rows opaque across the region and of columns opaque down it; a
  // picture opaque all over (the usual backdrop) is found by the first pass alone.
  constexpr uint32_t ALPHA = 0xFF000000u;
  const auto w = static_cast<size_t>(R.width());
  uint32_t whole = ALPHA;
  // Read as held: a plain picture is not given a store for every row.
  const display::BitmapData::Rows held = source.readRows();
  for (int32_t y = R.y0; y < R.y1 && whole == ALPHA; ++y) {
    const uint32_t* p = held.row(y) + R.x0;
    uint32_t all = ALPHA;
    for (size_t x = 0; x < w; ++x) all &= p[x];
    whole = all & ALPHA;
  }
  if (whole == ALPHA) {
    c.core = R;
    return c.core;
  }
  _columnAlpha.assign(w, ALPHA);
  uint32_t* columns = _columnAlpha.data();
  int32_t bestRow = R.y0, bestRows = 0, runRow = R.y0, runRows = 0;
  for (int32_t y = R.y0; y < R.y1; ++y) {
    const uint32_t* p = held.row(y) + R.x0;
    uint32_t all = ALPHA;
    for (size_t x = 0; x < w; ++x) all &= p[x];
    for (size_t x = 0; x < w; ++x) columns[x] &= p[x];
    if ((all & ALPHA) != ALPHA) {
      runRows = 0;
      continue;
    }
    if (runRows++ == 0) runRow = y;
    if (runRows > bestRows) bestRows = runRows, bestRow = runRow;
  }
  int32_t bestCol = 0, bestCols = 0, runCol = 0, runCols = 0;
  for (int32_t x = 0; x < R.width(); ++x) {
    if ((columns[x] & ALPHA) != ALPHA) {
      runCols = 0;
      continue;
    }
    if (runCols++ == 0) runCol = x;
    if (runCols > bestCols) bestCols = runCols, bestCol = runCol;
  }
  if (int64_t(bestCols) * R.height() >= int64_t(bestRows) * R.width())
    c.core = bestCols > 0 ? PixelRect(R.x0 + bestCol, R.y0, R.x0 + bestCol + bestCols, R.y1)
                          : PixelRect();
  else
    c.core = PixelRect(R.x0, bestRow, R.x1, bestRow + bestRows);
  return c.core;
}

const Blend::Run* TileRasterizer::shownRuns(const Blend::Run* runs, int32_t& count) {
  if (_hidden.empty() || count <= 0) return runs;
  // A run cut through its middle gives two.
  if (_shown.size() < 2 * static_cast<size_t>(count)) _shown.resize(2 * static_cast<size_t>(count));
  const uint32_t* const base = _target->data();
  const auto stride = static_cast<int64_t>(_target->width());
  int32_t m = 0;
  for (int32_t i = 0; i < count; ++i) {
    const Blend::Run& r = runs[i];
    const int64_t at = r.dst - base;
    const auto y = static_cast<int32_t>(at / stride), x = static_cast<int32_t>(at % stride);
    shownPieces(y, x, r.count, [&](int32_t px, int32_t n) {
      _shown[static_cast<size_t>(m++)] = {r.dst + (px - x), r.src + (px - x), n};
    });
  }
  count = m;
  return _shown.data();
}

void TileRasterizer::draw(display::BitmapData& target, const PixelRect& clipIn,
                          const Tilesheet& sheet, std::span<const double> data, int32_t flags,
                          bool smooth, const Matrix& matrix, const ColorTransform* colorTransform,
                          BlendMode mode, const PixelRect& hidden) {
  const auto& bitmap = sheet.get_bitmapData();
  const PixelRect clip = clipIn.intersect(target.bounds());
  if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0 || clip.empty() || !finite(matrix))
    return;
  // Everything hidden: nothing of the draw would show.
  if (clip.intersect(hidden) == clip) return;
  const display::BitmapData* source = bitmap.get();
  if (source == &target) {
    // Drawing a sheet onto its own bitmap reads the pixels as they were before the draw.
    if (!_selfCopy) _selfCopy = core::make<display::BitmapData>(0, 0);
    _selfCopy->init(source->width(), source->height(), true, 0);
    std::memcpy(_selfCopy->data(), source->data(),
                static_cast<size_t>(source->width()) * source->height() * sizeof(uint32_t));
    source = _selfCopy.get();
  }

  _target = &target;
  _source = source;
  _from = source->readRows();
  // The source may have changed since the last draw.
  _sampled.valid = false;
  forgetGoneKept();
  checkHulls();
  _clip = clip;
  _hidden = hidden.intersect(clip);
  _smooth = smooth;
  _opaque = !target.transparent();
  const BlendMode bits = Tilesheet::blendModeOf(flags);
  _mode = (flags & Tilesheet::TILE_BLEND_MASK) ? bits : mode;
  // Room for a row across the clip, and for the rows of a few tiles at once.
  const size_t width = std::max<size_t>(static_cast<size_t>(clip.width()) + 2, 4096);
  if (_row.size() < width) {
    _row.resize(width);
    _taps.resize(width);
    _fx.resize(width);
    _fy.resize(width);
  }

  const Tilesheet::RecordLayout layout = Tilesheet::recordLayout(flags);
  const size_t len = static_cast<size_t>(layout.length);
  const PixelRect sourceBounds = source->bounds();
  const bool objectTint = colorTransform && !colorTransform->isIdentity();
  Tile t;
  for (size_t at = 0; at + len <= data.size(); at += len) {
    if (!placeRecord(sheet, data.data() + at, layout, sourceBounds, matrix,
                     objectTint ? colorTransform : nullptr, t))
      continue;
    // A clear source changes nothing, except where alpha mode multiplies by it.
    if (t.tint.clear && _mode != BlendMode::Alpha) continue;

    const Matrix& F = t.toTarget;
    constexpr double SHIFT_LIMIT = 1 << 28;
    if (F.a == 1 && F.b == 0 && F.c == 0 && F.d == 1 && std::fabs(F.tx) < SHIFT_LIMIT &&
        std::fabs(F.ty) < SHIFT_LIMIT &&
        (!smooth || (F.tx == std::floor(F.tx) && F.ty == std::floor(F.ty)))) {
      // Column i's centre samples floor(i + ½ − tx): a whole-pixel shift of the source.
      drawAligned(t, static_cast<int32_t>(std::floor(0.5 - F.tx)),
                  static_cast<int32_t>(std::floor(0.5 - F.ty)));
    } else {
      drawMapped(t);
    }
  }
  _hidden = PixelRect();
  _target->touch();
  _target = nullptr;
  _source = nullptr;
  _from = {};
}

void TileRasterizer::drawRegion(display::BitmapData& target, const PixelRect& clipIn,
                                const display::BitmapData& source, const PixelRect& regionIn,
                                const Matrix& toTarget, const ColorTransform* colorTransform,
                                BlendMode mode, bool smooth) {
  const PixelRect clip = clipIn.intersect(target.bounds());
  Tile t;
  t.region = regionIn.intersect(source.bounds());
  // The caller reads a copy when the source is the target.
  if (&source == &target || clip.empty() || t.region.empty() || !finite(toTarget)) return;
  t.toTarget = toTarget;
  t.tint = colorTransform && !colorTransform->isIdentity() ? Blend::prepare(*colorTransform)
                                                           : Blend::Tint();
  if (t.tint.clear && mode != BlendMode::Alpha) return;
  _target = &target;
  _source = &source;
  _from = source.readRows();
  _sampled.valid = false;
  forgetGoneKept();
  checkHulls();
  _clip = clip;
  _hidden = PixelRect();
  _smooth = smooth;
  _opaque = !target.transparent();
  _mode = mode;
  const size_t width = std::max<size_t>(static_cast<size_t>(clip.width()) + 2, 4096);
  if (_row.size() < width) {
    _row.resize(width);
    _taps.resize(width);
    _fx.resize(width);
    _fy.resize(width);
  }
  drawMapped(t);
  _target->touch();
  _target = nullptr;
  _source = nullptr;
  _from = {};
}

void TileRasterizer::drawAligned(const Tile& t, int32_t sx, int32_t sy) {
  // Target pixel (x, y) shows source pixel (x + sx, y + sy).
  const PixelRect d = t.region.offset(-sx, -sy).intersect(_clip);
  if (d.empty()) return;
  d.forEachOutside(_hidden, [&](const PixelRect& p) {
    Blend::tintedRows(_mode, t.tint, _target->row(p.y0) + p.x0,
                      static_cast<size_t>(_target->width()), _from.row(p.y0 + sy) + (p.x0 + sx),
                      _from.step, p.width(), p.height(), _opaque);
  });
}

void TileRasterizer::drawMapped(const Tile& t) {
  if (!_smooth && drawNearestSmall(t)) return;
  const Matrix& F = t.toTarget;
  const PixelRect& R = t.region;
  Matrix inv;
  double x0, x1, y0, y1;
  if (!mapTile(F, R, inv, x0, x1, y0, y1)) return;
  const bool aa = _smooth && (F.b != 0 || F.c != 0);
  // Rows whose centres lie in [y0, y1), with half a pixel to spare for rounding (the edges
  // themselves decide), a pixel more for soft edges.
  const double margin = aa ? 1.0 : 0.5;
  const int32_t rowStart = Band::ceilAt(y0 - 0.5 - margin, _clip.y0, _clip.y1);
  const int32_t rowEnd = Band::ceilAt(y1 - 0.5 + margin, _clip.y0, _clip.y1);
  if (rowStart >= rowEnd) return;

  // u = ia·x + ic·y + itx and v = ib·x + id·y + ity give the source position of a target
  // point; the tile's pixels keep u in [x0, x1) and v in [y0, y1).
  Band bu, bv;
  bu.set(inv.a, inv.c, inv.tx, R.x0, R.x1);
  bv.set(inv.b, inv.d, inv.ty, R.y0, R.y1);
  // Soft edges: the pixels within half a pixel of an edge, outside (outer) and inside
  // (inner); a pixel's distance to an edge is its u (or v) distance over |∇u| (or |∇v|).
  double gu = 0, gv = 0;
  Band ou{}, ov{}, iu{}, iv{};  // set only with soft edges
  if (aa) {
    gu = std::hypot(inv.a, inv.c), gv = std::hypot(inv.b, inv.d);
    const double pu = 0.5 * gu, pv = 0.5 * gv;
    ou.set(inv.a, inv.c, inv.tx, R.x0 - pu, R.x1 + pu);
    ov.set(inv.b, inv.d, inv.ty, R.y0 - pv, R.y1 + pv);
    iu.set(inv.a, inv.c, inv.tx, R.x0 + pu, R.x1 - pu);
    iv.set(inv.b, inv.d, inv.ty, R.y0 + pv, R.y1 - pv);
  }

  // The rows of a small tile lie far apart in a large target: fetch a few rows ahead while
  // this one is drawn.
  const int32_t colStart = Band::floorAt(x0 - 1, _clip.x0, _clip.x1);
  const int32_t colEnd = Band::ceilAt(x1 + 1, _clip.x0, _clip.x1);
  auto prefetch = [&](int32_t y) {
    if (y >= rowEnd || colStart >= colEnd) return;
    const uint32_t* p = _target->row(y);
    for (int32_t x = colStart; x < colEnd; x += 16) __builtin_prefetch(p + x, 1);
    __builtin_prefetch(p + colEnd - 1, 1);
  };
  for (int32_t y = rowStart; y < rowStart + 4; ++y) prefetch(y);

  const Blend::TintedSpan blend = Blend::tintedSpanFor(_mode, t.tint, _opaque);
  uint32_t* buf = _row.data();

  if (!_smooth) {
    uint32_t* const targetPx = _target->data();
    const auto targetStride = static_cast<size_t>(_target->width());
    // The rows are sampled one after another into the buffer and blended together, in one
    // call that keeps its constants for all of them.
    if (_runs.size() < static_cast<size_t>(rowEnd - rowStart))
      _runs.resize(static_cast<size_t>(rowEnd - rowStart));
    Blend::Run* const runs = _runs.data();
    int32_t runCount = 0;
    uint32_t* const bufStart = _row.data();
    uint32_t* const bufEnd = bufStart + _row.size();
    const Sampling::NearestSteps steps = nearestStepsFor(*_source, _rows, t.region, inv);
    if (_spans.size() < _runs.size()) _spans.resize(_runs.size());
    Sampling::NearestSpan* const spans = _spans.data();
    int32_t spanCount = 0;
    // A row that samples the same source row from the same place as the row before, as the
    // rows of a picture stretched down do, blends that row's samples again. Along a row the
    // source row stays put only when the tile is unturned.
    const bool rowsAlong = Sampling::toFixed(inv.b) == 0;
    const uint32_t* lastSamples = nullptr;
    int64_t lastU = 0, lastRow = 0;
    int32_t lastN = 0;
    // The spans' samples are made before the runs are blended.
    auto flush = [&] {
      Sampling::nearestSpans(steps, spans, spanCount);
      int32_t shown = runCount;
      const Blend::Run* list = shownRuns(runs, shown);
      blend.runs(list, shown);
      runCount = spanCount = 0;
      buf = bufStart;
      lastSamples = nullptr;
    };
    const Band bands[2] = {bu, bv};
    walkNearestRows<2>(inv, _clip.x0, _clip.x1, rowStart, rowEnd, bands, _columns,
                    [&](int32_t y, int32_t xa, int32_t n, int64_t U, int64_t V) {
                      // The row is blended once the tile is sampled: fetching it now hides
                      // the wait.
                      uint32_t* out = targetPx + static_cast<size_t>(y) * targetStride + xa;
                      __builtin_prefetch(out, 1);
                      __builtin_prefetch(out + n - 1, 1);
                      if (rowsAlong && lastSamples && U == lastU && n == lastN &&
                          (V >> 32) == lastRow) {
                        runs[runCount++] = {out, lastSamples, n};
                        return;
                      }
                      if (bufEnd - buf < n) flush();
                      spans[spanCount++] = {U, V, buf, n};
                      runs[runCount++] = {out, buf, n};
                      lastSamples = buf, lastU = U, lastN = n, lastRow = V >> 32;
                      buf += n;
                    });
    flush();
    return;
  }

  // Soft edges take the bands row by row; hard ones walk them.
  const Band bands[2] = {bu, bv};
  EdgeWalk<2> walk(bands, rowStart, rowEnd);
  const bool walked = !aa && walk.ok;
  const int32_t first = walked ? walk.rowStart : rowStart;
  const int32_t last = walked ? walk.rowEnd : rowEnd;
  // An unturned tile samples the same columns on every row: they are worked out once.
  const bool unturned = !aa && inv.b == 0 && inv.c == 0 && R.width() >= 2 && R.height() >= 2;
  _columnsFor.valid = false;
  // Its samples are kept when it is met again unchanged, and blended again after that.
  Kept* keeping = nullptr;
  Span span{0, 0, 0, 0};
  int32_t off = 0, stride = 0;
  if (unturned && _source != _selfCopy.get() && !_source->weak_from_this().expired()) {
    // The rows it draws, as the loop below finds them: kept rows share their columns and
    // follow one another.
    bool even = true;
    EdgeWalk<2> rows = walk;
    for (int32_t y = first; y < last && even; ++y) {
      int32_t xa = _clip.x0, xb = _clip.x1;
      if (walked) {
        rows.row(_clip.x0, _clip.x1, xa, xb);
      } else {
        bu.clip(y + 0.5, xa, xb);
        bv.clip(y + 0.5, xa, xb);
      }
      if (xa >= xb) continue;
      if (span.first == span.last)
        span = {y, y + 1, xa, xb};
      else if (span.last == y && span.xa == xa && span.xb == xb)
        span.last = y + 1;
      else
        even = false;
    }
    // Room for the tile's whole width, where it is no wider than the clip: one sliding in
    // from an edge adds the columns it shows to the rows it keeps.
    int32_t fa = -(1 << 29), fb = 1 << 29;
    bu.clip(first + 0.5, fa, fb);
    if (fa <= span.xa && span.xb <= fb && fb - fa <= _clip.width()) {
      off = span.xa - fa, stride = fb - fa;
    } else {
      off = 0, stride = span.xb - span.xa;
    }
    const double across = std::min<double>(x1, _clip.x1) - std::max<double>(x0, _clip.x0);
    if (replayKept(t, inv, blend, keeping, even ? &span : nullptr,
                   static_cast<int64_t>(std::max(0.0, across)) * (last - first)))
      return;
    if (keeping) {
      keeping->rows.reserve(span.first, span.last - span.first, span.xa, span.xb - span.xa, off,
                            stride);
    }
  }
  for (int32_t y = first; y < last; ++y) {
    prefetch(y + 4);
    const double yc = y + 0.5;
    int32_t xa = _clip.x0, xb = _clip.x1;
    int32_t ia = 0, ib = 0;  // the inner (fully covered) columns, with soft edges
    if (walked) {
      walk.row(_clip.x0, _clip.x1, xa, xb);
    } else if (aa) {
      ou.clip(yc, xa, xb);
      ov.clip(yc, xa, xb);
      ia = _clip.x0, ib = _clip.x1;
      iu.clip(yc, ia, ib);
      iv.clip(yc, ia, ib);
      if (ia >= ib) ia = ib = xa;
    } else {
      bu.clip(yc, xa, xb);
      bv.clip(yc, xa, xb);
    }
    if (xa >= xb) continue;
    const int32_t n = xb - xa;
    const double uRow = inv.c * yc + inv.tx, vRow = inv.d * yc + inv.ty;
    // A row kept is sampled straight into the kept store and blended from there.
    uint32_t* out = buf;
    int32_t* iy = nullptr;
    uint32_t* fy = nullptr;
    if (keeping) {
      KeptRows& rows = keeping->rows;
      if (y >= span.first && y < span.last && xa == span.xa && xb == span.xb) {
        const auto k = static_cast<size_t>(y - span.first);
        out = rows.row(static_cast<int32_t>(k));
        iy = &rows.iy[k], fy = &rows.fy[k];
      } else {
        keeping = nullptr, rows.begin(*_source, t.region, F, _clip, _smooth);
      }
    }
    if (unturned)
      sampleScaledRow(t, inv, uRow, vRow, xa, n, out, iy, fy);
    else
      sampleRow(t, inv, uRow, vRow, xa, n, out);
    if (!aa) {
      shownPieces(y, xa, n, [&](int32_t x, int32_t k) { blend(_target->row(y) + x, out + (x - xa), k); });
      continue;
    }
    Blend::tint(t.tint, buf, buf, n);
    {
      auto soften = [&](int32_t from, int32_t to) {
        for (int32_t x = from; x < to; ++x) {
          const double cx = x + 0.5;
          const double u = inv.a * cx + uRow, v = inv.b * cx + vRow;
          const double cover = edgeCover((u - R.x0) / gu) * edgeCover((R.x1 - u) / gu) *
                               edgeCover((v - R.y0) / gv) * edgeCover((R.y1 - v) / gv);
          uint32_t& p = buf[x - xa];
          const auto c8 = static_cast<uint32_t>(cover * 255 + 0.5);
          p = (p & 0x00FFFFFFu) | (Blend::scaleAlpha(p >> 24, c8) << 24);
        }
      };
      soften(xa, std::clamp(ia, xa, xb));
      soften(std::clamp(ib, xa, xb), xb);
    }
    shownPieces(y, xa, n, [&](int32_t x, int32_t k) {
      Blend::span(_mode, _target->row(y) + x, buf + (x - xa), k, _opaque);
    });
  }
  if (keeping && _columnsFor.valid && _columnsFor.x == span.xa &&
      _columnsFor.n == span.xb - span.xa) {
    // Every row is in, sampled with the columns' taps found once.
    KeptRows& rows = keeping->rows;
    const auto n = static_cast<size_t>(rows.n);
    std::copy_n(_columnsFor.col.data(), n, rows.ix.data() + rows.off);
    std::copy_n(_fx.data(), n, rows.fx.data() + rows.off);
    rows.valid = true;
    rows.shown = {span.xa, span.first, span.xb, span.last};
  }
}

TileRasterizer::Kept& TileRasterizer::keptFor(const Tile& t, bool& metBefore, bool& moved) {
  Kept* slot = nullptr;
  Kept* from = nullptr;
  for (Kept& k : _kept) {
    if (k.begun && k.rows.drawn.sameDraw(*_source, t.region, t.toTarget, _clip, _smooth)) {
      k.used = ++_uses;
      k.pass = _pass;
      metBefore = true;
      moved = false;
      return k;
    }
    // The same picture drawn elsewhere in an earlier pass: it moved (drawn elsewhere in this
    // pass, it is another copy of it, whose rows stay).
    if (k.begun && k.pass != _pass && k.rows.drawn.samePicture(*_source, t.region)) from = &k;
    if (!slot || (slot->begun && (!k.begun || k.used < slot->used))) slot = &k;
  }
  metBefore = false;
  moved = from != nullptr;
  if (moved) {
    // A moved picture takes its old slot, with the rows it kept there: the draw may take
    // them, or else begins anew in their store.
    slot = from;
  } else {
    // The slot's rows go with their memory: a draw met once keeps none yet.
    slot->rows = KeptRows();
    slot->rows.begin(*_source, t.region, t.toTarget, _clip, _smooth);
  }
  slot->begun = true;
  slot->used = ++_uses;
  slot->pass = _pass;
  return *slot;
}

void TileRasterizer::forgetGoneKept() {
  for (Kept& k : _kept)
    if (k.begun && k.rows.drawn.gone()) k = Kept();
}

bool TileRasterizer::roomToKeep(int64_t pixels, const Kept& keeping) {
  const int64_t limit = KEPT_FRAMES * _target->width() * int64_t{_target->height()};
  if (pixels > limit) return false;
  for (;;) {
    int64_t kept = 0;
    Kept* oldest = nullptr;
    for (Kept& k : _kept) {
      if (&k == &keeping || k.rows.empty()) continue;
      kept += static_cast<int64_t>(k.rows.heldPixels());
      if (!oldest || k.used < oldest->used) oldest = &k;
    }
    if (kept + pixels <= limit) return true;
    oldest->rows = KeptRows();
    oldest->begun = false;
  }
}

bool TileRasterizer::fitsAsIs(int64_t pixels, const Kept& keeping) const {
  int64_t kept = pixels;
  for (const Kept& k : _kept)
    if (&k != &keeping && !k.rows.empty()) kept += static_cast<int64_t>(k.rows.heldPixels());
  return kept <= KEPT_FRAMES * _target->width() * int64_t{_target->height()};
}

bool TileRasterizer::replayKept(const Tile& t, const Matrix& inv, const Blend::TintedSpan& blend,
                                Kept*& keeping, const Span* span, int64_t area) {
  bool metBefore = false, moved = false;
  Kept& k = keptFor(t, metBefore, moved);
  KeptRows& kept = k.rows;
  if (metBefore && kept.valid) {
    blendKept(kept, kept.shown, blend);
    return true;
  }
  if (moved) {
    if (kept.valid && span && replayMoved(kept, t, inv, *span, blend)) return true;
    kept.begin(*_source, t.region, t.toTarget, _clip, _smooth);
  }
  // Met before: this draw keeps its rows, where they fit. The tile's rows are at most as
  // wide as the clip.
  if (!span || span->first >= span->last) return false;
  const int64_t pixels = int64_t{span->last - span->first} * _clip.width();
  bool keep = metBefore && roomToKeep(pixels, k);
  if (moved) {
    // A large picture that moved keeps its rows where it stands now, in the store it had,
    // where they fit beside those kept: a portrait sliding in is sampled once in the frame it
    // stops, not again in the next. A small one lets its store go, as a new draw does.
    if (area * LARGE_SHARE >= _target->width() * int64_t{_target->height()} &&
        fitsAsIs(pixels, k)) {
      keep = true;
    } else {
      kept = KeptRows();
      kept.begin(*_source, t.region, t.toTarget, _clip, _smooth);
    }
  }
  if (keep) keeping = &k;
  return false;
}

bool TileRasterizer::replayMoved(KeptRows& kept, const Tile& t, const Matrix& inv,
                                 const Span& span, const Blend::TintedSpan& blend) {
  const Matrix& F = t.toTarget;
  const Matrix& P = kept.drawn.matrix;
  if (kept.drawn.version != _source->version() || kept.drawn.smooth != _smooth || F.a != P.a ||
      F.b != P.b || F.c != P.c || F.d != P.d)
    return false;
  const double dx = F.tx - P.tx, dy = F.ty - P.ty;
  constexpr double SHIFT_LIMIT = 1 << 28;
  if (!(std::fabs(dx) < SHIFT_LIMIT && std::fabs(dy) < SHIFT_LIMIT) || dx != std::floor(dx) ||
      dy != std::floor(dy))
    return false;
  // The kept rows and columns where the tile stands now.
  const int32_t y0 = kept.y0 + static_cast<int32_t>(dy);
  const int32_t x0 = kept.x0 + static_cast<int32_t>(dx);
  const int32_t x1 = x0 + kept.n;
  if (span.first < y0 || span.last > y0 + kept.rows || span.xb < x0 || span.xa > x1) return false;
  // Columns shown anew lie beside the kept ones, within their rows' room.
  const int32_t left = std::max(0, x0 - span.xa), right = std::max(0, span.xb - x1);
  if (kept.off < left || kept.off + kept.n + right > kept.stride) return false;
  // The rows' taps must be those the kept samples were made with.
  for (int32_t y = span.first; y < span.last; ++y) {
    int32_t iy;
    uint32_t fy;
    scaledRowTap(t, inv, span.xa, y, iy, fy);
    const auto k = static_cast<size_t>(y - y0);
    if (iy != kept.iy[k] || fy != kept.fy[k]) return false;
  }
  // A column is sampled again where its taps are not those it was kept with (a draw finds
  // its columns' taps stepping from its first, so a column's may change by a rounding), and
  // the columns shown anew are sampled: into every kept row, which this draw then shows all.
  const int32_t n = span.xb - span.xa;
  scaledColumns(t, inv, inv.c * (span.first + 0.5) + inv.tx, span.xa, n);
  const int32_t* col = _columnsFor.col.data();
  const uint32_t* fx = _fx.data();
  const int32_t base = kept.off - (x0 - span.xa);  // the store column of the span's first
  const bool allRows = span.first == y0 && span.last == y0 + kept.rows;
  bool changed = left > 0 || right > 0;
  for (int32_t i = left; i < n - right && !changed; ++i) {
    const auto at = static_cast<size_t>(base + i);
    changed = col[i] != kept.ix[at] || fx[i] != kept.fx[at];
  }
  if (changed) {
    if (!allRows) return false;
    for (int32_t i = 0; i < n;) {
      auto stale = [&](int32_t j) {
        const auto at = static_cast<size_t>(base + j);
        return j < left || j >= n - right || col[j] != kept.ix[at] || fx[j] != kept.fx[at];
      };
      if (!stale(i)) {
        ++i;
        continue;
      }
      int32_t end = i + 1;
      while (end < n && stale(end)) ++end;
      const int32_t count = end - i;
      // The rows lie far apart in the store and in the source: fetched a few ahead.
      const uint32_t* src = _from.base;
      const size_t sw = _from.step;
      const int32_t c0 = col[i], c1 = col[end - 1] + 1;
      auto fetch = [&](int32_t r) {
        if (r >= kept.rows) return;
        uint32_t* to = kept.row(r) - kept.off + base + i;
        for (int32_t x = 0; x < count; x += 16) __builtin_prefetch(to + x, 1);
        __builtin_prefetch(to + count - 1, 1);
        const uint32_t* top = src + static_cast<size_t>(kept.iy[static_cast<size_t>(r)]) * sw;
        for (const uint32_t* p : {top, top + sw}) {
          for (int32_t x = c0; x <= c1; x += 16) __builtin_prefetch(p + x);
          __builtin_prefetch(p + c1);
        }
      };
      constexpr int32_t AHEAD = 8;
      for (int32_t r = 0; r < AHEAD; ++r) fetch(r);
      for (int32_t r = 0; r < kept.rows; ++r) {
        fetch(r + AHEAD);
        sampleTaps(col + i, fx + i, count, kept.iy[static_cast<size_t>(r)],
                   kept.fy[static_cast<size_t>(r)], kept.row(r) - kept.off + base + i);
      }
      std::copy_n(col + i, count, kept.ix.data() + base + i);
      std::copy_n(fx + i, count, kept.fx.data() + base + i);
      i = end;
    }
  }
  kept.off -= left;
  kept.n += left + right;
  kept.x0 = x0 - left;
  kept.y0 = y0;
  kept.drawn.matrix = F;
  kept.drawn.clip = _clip;
  kept.shown = {span.xa, span.first, span.xb, span.last};
  blendKept(kept, kept.shown, blend);
  return true;
}

void TileRasterizer::blendKept(const KeptRows& kept, const PixelRect& part,
                               const Blend::TintedSpan& blend) {
  const int32_t rows = part.height(), n = part.width();
  if (rows <= 0 || n <= 0) return;
  if (_runs.size() < static_cast<size_t>(rows)) _runs.resize(static_cast<size_t>(rows));
  const size_t stride = static_cast<size_t>(kept.stride);
  const uint32_t* from = kept.pixels.get() + static_cast<size_t>(part.y0 - kept.y0) * stride +
                         static_cast<size_t>(kept.off + (part.x0 - kept.x0));
  for (int32_t r = 0; r < rows; ++r)
    _runs[static_cast<size_t>(r)] = {_target->row(part.y0 + r) + part.x0,
                                     from + static_cast<size_t>(r) * stride, n};
  int32_t shown = rows;
  const Blend::Run* list = shownRuns(_runs.data(), shown);
  blend.runs(list, shown);
}

void TileRasterizer::KeptRows::begin(const display::BitmapData& bitmap, const PixelRect& r,
                                     const Matrix& m, const PixelRect& c, bool smoothing) {
  drawn.set(bitmap, r, m, c, smoothing);
  valid = false;
  rows = n = 0;
}

void TileRasterizer::KeptRows::reserve(int32_t firstRow, int32_t count, int32_t firstColumn,
                                       int32_t columns, int32_t offset, int32_t rowPixels) {
  y0 = firstRow, rows = count, x0 = firstColumn, n = columns, off = offset, stride = rowPixels;
  // Kept stores are reused: a picture drawn anew at its old size allocates nothing. The
  // store is sampled straight into, so it is not cleared first.
  const size_t need = static_cast<size_t>(count) * static_cast<size_t>(rowPixels);
  if (need > held) {
    pixels.reset();
    pixels = std::make_unique_for_overwrite<uint32_t[]>(need);
    held = need;
  }
  iy.resize(static_cast<size_t>(count));
  fy.resize(static_cast<size_t>(count));
  ix.resize(static_cast<size_t>(rowPixels));
  fx.resize(static_cast<size_t>(rowPixels));
}

bool TileRasterizer::drawNearestSmall(const Tile& t) {
  // A placement is taken apart into a whole-pixel shift and a fraction held to 2^-24 of a
  // pixel, and a tile is sampled for its fraction alone: so a tile placed a whole number of
  // pixels from the last one of the same region and shape (a crowd of sprites turned alike,
  // the tiles of a zoomed map) reuses its samples, and both give one picture.
  const Matrix& F = t.toTarget;
  constexpr double PLACE_LIMIT = 1 << 28, STEPS = 1 << 24;
  if (!(std::fabs(F.tx) < PLACE_LIMIT && std::fabs(F.ty) < PLACE_LIMIT)) return false;
  double wx = std::floor(F.tx), wy = std::floor(F.ty);
  double fx = std::floor((F.tx - wx) * STEPS + 0.5), fy = std::floor((F.ty - wy) * STEPS + 0.5);
  if (fx == STEPS) wx += 1, fx = 0;
  if (fy == STEPS) wy += 1, fy = 0;
  const double shape[6] = {F.a, F.b, F.c, F.d, fx / STEPS, fy / STEPS};
  uint64_t bits[6];
  for (int i = 0; i < 6; ++i) bits[i] = std::bit_cast<uint64_t>(shape[i]);
  // A clear source pixel leaves the target as it is unless the tint gives it alpha or the
  // mode works on the target's alpha: then the pixels over a clear corner need not be drawn.
  // (tintPixel's alpha of a clear pixel: 0 unless its offset reaches 1.)
  const bool skipClear = _mode != BlendMode::Alpha && _mode != BlendMode::Erase &&
                         !(0.0f * t.tint.mul[3] + t.tint.off[3] >= 1.0f);
  Sampled& S = _sampled;
  if (!S.valid || S.region != t.region || std::memcmp(bits, S.shape, sizeof bits) != 0 ||
      (S.skippedClear && !skipClear)) {
    S.valid = false;
    if (!sampleNearest(t.region,
                       Matrix(shape[0], shape[1], shape[2], shape[3], shape[4], shape[5]),
                       skipClear))
      return false;
    S.valid = true;
    S.region = t.region;
    std::memcpy(S.shape, bits, sizeof bits);
  }
  const int32_t count = S.count;
  if (count == 0) return true;

  const auto sx = static_cast<int32_t>(wx), sy = static_cast<int32_t>(wy);
  if (_runs.size() < static_cast<size_t>(count)) _runs.resize(static_cast<size_t>(count));
  Blend::Run* const runs = _runs.data();
  int32_t m = 0;
  uint32_t* const targetPx = _target->data();
  const auto targetStride = static_cast<size_t>(_target->width());
  const uint32_t* const px = S.pixels.data();
  const SampledRow* const rows = S.rows.data();
  const PixelRect box = S.box.offset(sx, sy);
  if (box.intersect(_clip) == box) {
    // The clip takes the whole tile, as it does most sprites: every row as it is.
    const int64_t shift = int64_t(sy) * static_cast<int64_t>(targetStride) + sx;
    for (; m < count; ++m) {
      const SampledRow& r = rows[m];
      runs[m] = {targetPx + (r.place + shift), px + r.at, r.n};
    }
  } else {
    const int32_t cx0 = _clip.x0, cx1 = _clip.x1, cy0 = _clip.y0, cy1 = _clip.y1;
    for (int32_t i = 0; i < count; ++i) {
      const SampledRow& r = rows[i];
      const int32_t y = r.y + sy;
      if (y < cy0 || y >= cy1) continue;
      const int32_t x = r.x + sx;
      const int32_t a = std::max(x, cx0), b = std::min(x + r.n, cx1);
      if (a >= b) continue;
      runs[m++] = {targetPx + static_cast<size_t>(y) * targetStride + a, px + r.at + (a - x),
                   b - a};
    }
  }
  const Blend::Run* list = shownRuns(runs, m);
  if (m > 0) Blend::tintedSpanFor(_mode, t.tint, _opaque).runs(list, m);
  return true;
}

bool TileRasterizer::sampleNearest(const PixelRect& R, const Matrix& F, bool skipClear) {
  Sampled& S = _sampled;
  S.count = 0;
  S.skippedClear = false;
  Matrix inv;
  double x0, x1, y0, y1;
  if (!mapTile(F, R, inv, x0, x1, y0, y1)) return true;  // nothing to draw, at any shift
  // Only a tile small enough to keep is sampled whole; a larger one is drawn through the
  // clip alone.
  constexpr double SIDE = 2048, AREA = 1 << 16;
  if (!(x1 - x0 <= SIDE && y1 - y0 <= SIDE && (x1 - x0 + 4) * (y1 - y0 + 4) <= AREA)) return false;
  // Every pixel whose centre the tile can reach, and one more on each side.
  const int32_t bx0 = floorToInt(x0) - 1, bx1 = ceilToInt(x1) + 1;
  const int32_t by0 = floorToInt(y0) - 1, by1 = ceilToInt(y1) + 1;
  // Rows whose centres lie in [y0, y1), with half a pixel to spare for rounding.
  const int32_t rowStart = Band::ceilAt(y0 - 1.0, by0, by1);
  const int32_t rowEnd = Band::ceilAt(y1, by0, by1);
  if (rowStart >= rowEnd) return true;
  const size_t room = static_cast<size_t>(bx1 - bx0) * static_cast<size_t>(by1 - by0);
  if (S.pixels.size() < room) S.pixels.resize(room);
  // The region's bands decide which pixels are the tile's; a turned tile over a picture with
  // clear corners narrows them to its hull. A pixel left out maps farther than SLACK outside
  // the hull, far more than the fixed-point steps stray, so its sample would have been clear.
  const Hull* hull = skipClear && (F.b != 0 || F.c != 0) ? hullOf(R) : nullptr;
  if (hull && hull->clear) {
    S.skippedClear = true;
    return true;
  }
  constexpr double SLACK = 1.0 / 256;
  Band bands[4];
  int bandCount = 2;
  if (hull) {
    S.skippedClear = true;
    bands[0].set(inv.a, inv.c, inv.tx, std::max<double>(R.x0, hull->u0 - SLACK),
                 std::min<double>(R.x1, hull->u1 + SLACK));
    bands[1].set(inv.b, inv.d, inv.ty, std::max<double>(R.y0, hull->v0 - SLACK),
                 std::min<double>(R.y1, hull->v1 + SLACK));
    // The diagonals only where they cut a corner: otherwise they cost a row without saving.
    if (hull->s0 > R.x0 + R.y0 || hull->s1 < R.x1 + R.y1 || hull->d0 > R.x0 - R.y1 ||
        hull->d1 < R.x1 - R.y0) {
      bands[2].set(inv.a + inv.b, inv.c + inv.d, inv.tx + inv.ty, hull->s0 - SLACK,
                   hull->s1 + SLACK);
      bands[3].set(inv.a - inv.b, inv.c - inv.d, inv.tx - inv.ty, hull->d0 - SLACK,
                   hull->d1 + SLACK);
      bandCount = 4;
    }
  } else {
    bands[0].set(inv.a, inv.c, inv.tx, R.x0, R.x1);
    bands[1].set(inv.b, inv.d, inv.ty, R.y0, R.y1);
  }
  const auto most = static_cast<size_t>(rowEnd - rowStart);
  if (S.rows.size() < most) S.rows.resize(most);
  if (_spans.size() < most) _spans.resize(most);
  const Sampling::NearestSteps steps = nearestStepsFor(*_source, _rows, R, inv);
  // Locals, so that the stores of the rows cannot alias what the loop reads.
  SampledRow* const rows = S.rows.data();
  Sampling::NearestSpan* const spans = _spans.data();
  uint32_t* const px = S.pixels.data();
  int32_t count = 0;
  uint32_t at = 0;
  const auto width = static_cast<int64_t>(_target->width());
  auto row = [&](int32_t y, int32_t x, int32_t n, int64_t U, int64_t V) {
    rows[count] = {y, x, n, at, y * width + x};
    spans[count++] = {U, V, px + at, n};
    at += static_cast<uint32_t>(n);
  };
  if (bandCount == 4)
    walkNearestRows<4>(inv, bx0, bx1, rowStart, rowEnd, bands, _columns, row);
  else
    walkNearestRows<2>(inv, bx0, bx1, rowStart, rowEnd, bands, _columns, row);
  Sampling::nearestSpans(steps, spans, count);
  S.count = count;
  S.box = {bx0, by0, bx1, by1};
  return true;
}

void TileRasterizer::checkHulls() {
  const core::WeakRef<const core::Object> of = _source->weak_from_this();
  // A bitmap no one owns could give its place and version to another unseen.
  // The copy of a sheet drawn onto itself is written without a new version.
  _hullsKnown = !of.expired() && _source != _selfCopy.get();
  for (Hull& h : _hulls)
    if (h.at == _source && (h.of.owner_before(of) || of.owner_before(h.of))) h.at = nullptr;
}

const TileRasterizer::Hull* TileRasterizer::hullOf(const PixelRect& R) {
  if (!_hullsKnown) return nullptr;
  const auto key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(_source) >> 4) ^
                   static_cast<uint32_t>(R.x0) * 0x9E3779B1u ^
                   static_cast<uint32_t>(R.y0) * 0x85EBCA77u ^
                   static_cast<uint32_t>(R.x1) * 0xC2B2AE3Du ^ static_cast<uint32_t>(R.y1);
  Hull& h = _hulls[(key * 0x27D4EB2Fu) >> 26];
  static_assert(HULLS == 64);
  if (h.at == _source && h.version == _source->version() && h.region == R) return &h;
  h.of = _source->weak_from_this();
  h.at = _source;
  h.version = _source->version();
  h.region = R;
  h.clear = true;
  for (int32_t y = R.y0; y < R.y1; ++y) {
    const uint32_t* p = _from.row(y);
    int32_t a = R.x0, b = R.x1 - 1;
    while (a < R.x1 && (p[a] >> 24) == 0) ++a;
    if (a == R.x1) continue;
    while ((p[b] >> 24) == 0) --b;
    // Pixels a..b of row y, as unit squares.
    const int32_t s0 = a + y, s1 = b + y + 2, d0 = a - y - 1, d1 = b - y + 1;
    if (h.clear) {
      h.clear = false;
      h.u0 = a, h.u1 = b + 1, h.v0 = y, h.s0 = s0, h.s1 = s1, h.d0 = d0, h.d1 = d1;
    } else {
      h.u0 = std::min(h.u0, a), h.u1 = std::max(h.u1, b + 1);
      h.s0 = std::min(h.s0, s0), h.s1 = std::max(h.s1, s1);
      h.d0 = std::min(h.d0, d0), h.d1 = std::max(h.d1, d1);
    }
    h.v1 = y + 1;
  }
  return &h;
}

void TileRasterizer::scaledColumns(const Tile& t, const Matrix& inv, double uRow, int32_t x,
                                   int32_t n) {
  ScaledColumns& c = _columnsFor;
  if (c.valid && c.x == x && c.n == n && c.uRow == uRow) return;
  // The taps sampleRow finds along the row, in the same fixed point.
  const PixelRect& R = t.region;
  const double cx = x + 0.5;
  c.valid = true, c.x = x, c.n = n, c.uRow = uRow;
  c.col.resize(static_cast<size_t>(n));
  int64_t U = Sampling::toFixed(inv.a * cx + uRow - 0.5);
  const int64_t dU = Sampling::toFixed(inv.a);
  int32_t* col = c.col.data();
  uint32_t* fxs = _fx.data();
  for (int32_t i = 0; i < n; ++i, U += dU) {
    int32_t ix = static_cast<int32_t>(U >> 32);
    uint32_t fx = Sampling::fixedWeight(U);
    Sampling::foldTaps(ix, fx, R.x0, R.x1);
    col[i] = ix;
    fxs[i] = fx;
  }
  // A row that spans at most about twice its samples' count of source columns
  // interpolates each column down once and then across.
  c.lo = n > 0 ? *std::min_element(col, col + n) : 0;
  c.hi = n > 0 ? *std::max_element(col, col + n) + 1 : -1;
  c.byColumns = n > 0 && c.hi - c.lo + 1 <= 2 * n + 2;
  if (c.byColumns) c.scratch.resize(2 * static_cast<size_t>(c.hi - c.lo + 1) + 4);
}

void TileRasterizer::scaledRowTap(const Tile& t, const Matrix& inv, int32_t x, int32_t y,
                                  int32_t& iy, uint32_t& fy) {
  // As sampleScaledRow finds it for the row's first column x.
  const double vRow = inv.d * (y + 0.5) + inv.ty;
  const int64_t V = Sampling::toFixed(inv.b * (x + 0.5) + vRow - 0.5);
  iy = static_cast<int32_t>(V >> 32);
  fy = Sampling::fixedWeight(V);
  Sampling::foldTaps(iy, fy, t.region.y0, t.region.y1);
}

void TileRasterizer::sampleScaledRow(const Tile& t, const Matrix& inv, double uRow, double vRow,
                                     int32_t x, int32_t n, uint32_t* out, int32_t* iyOut,
                                     uint32_t* fyOut) {
  const PixelRect& R = t.region;
  const auto sw = static_cast<int32_t>(_from.step);
  const double cx = x + 0.5;
  ScaledColumns& c = _columnsFor;
  scaledColumns(t, inv, uRow, x, n);
  const int64_t V = Sampling::toFixed(inv.b * cx + vRow - 0.5);
  int32_t iy = static_cast<int32_t>(V >> 32);
  uint32_t fy = Sampling::fixedWeight(V);
  Sampling::foldTaps(iy, fy, R.y0, R.y1);
  if (iyOut) *iyOut = iy, *fyOut = fy;
  const uint32_t* top = _from.row(iy);
  if (c.byColumns && Sampling::bilinearScaledRow(top, sw, fy, c.col.data(), _fx.data(), c.lo,
                                                 c.hi, n, c.scratch.data(), out))
    return;
  // No kernel for it: the four-tap rows for the rest of the tile.
  c.byColumns = false;
  const uint32_t** taps = _taps.data();
  uint32_t* fys = _fy.data();
  const int32_t* col = c.col.data();
  for (int32_t i = 0; i < n; ++i) taps[i] = top + col[i], fys[i] = fy;
  Sampling::bilinearRow(taps, _fx.data(), fys, sw, n, out);
}

void TileRasterizer::sampleTaps(const int32_t* col, const uint32_t* fx, int32_t count,
                                int32_t iy, uint32_t fy, uint32_t* out) {
  const auto sw = static_cast<int32_t>(_from.step);
  const uint32_t* top = _from.row(iy);
  const int32_t lo = *std::min_element(col, col + count);
  const int32_t hi = *std::max_element(col, col + count) + 1;
  if (hi - lo + 1 <= 2 * count + 2) {
    const size_t need = 2 * static_cast<size_t>(hi - lo + 1) + 4;
    if (_tapScratch.size() < need) _tapScratch.resize(need);
    if (Sampling::bilinearScaledRow(top, sw, fy, col, fx, lo, hi, count, _tapScratch.data(), out))
      return;
  }
  const uint32_t** taps = _taps.data();
  uint32_t* fys = _fy.data();
  for (int32_t i = 0; i < count; ++i) taps[i] = top + col[i], fys[i] = fy;
  Sampling::bilinearRow(taps, fx, fys, sw, count, out);
}

void TileRasterizer::sampleRow(const Tile& t, const Matrix& inv, double uRow, double vRow,
                               int32_t x, int32_t n, uint32_t* out) {
  const PixelRect& R = t.region;
  const uint32_t* spx = _from.base;
  const auto sw = static_cast<int32_t>(_from.step);
  const double cx = x + 0.5;
  const int64_t dU = Sampling::toFixed(inv.a), dV = Sampling::toFixed(inv.b);

  if (R.width() >= 2 && R.height() >= 2) {
    // Tap pairs folded inside the region, as the bitmap draw samples.
    int64_t U = Sampling::toFixed(inv.a * cx + uRow - 0.5);
    int64_t V = Sampling::toFixed(inv.b * cx + vRow - 0.5);
    const uint32_t** taps = _taps.data();
    uint32_t* fxs = _fx.data();
    uint32_t* fys = _fy.data();
    for (int32_t i = 0; i < n; ++i, U += dU, V += dV) {
      int32_t ix = static_cast<int32_t>(U >> 32), iy = static_cast<int32_t>(V >> 32);
      uint32_t fx = Sampling::fixedWeight(U), fy = Sampling::fixedWeight(V);
      Sampling::foldTaps(ix, fx, R.x0, R.x1);
      Sampling::foldTaps(iy, fy, R.y0, R.y1);
      fxs[i] = fx;
      fys[i] = fy;
      taps[i] = spx + static_cast<size_t>(iy) * sw + ix;
    }
    Sampling::bilinearRow(taps, fxs, fys, sw, n, out);
    return;
  }
  // A region one pixel wide or high has no tap pairs: clamp each tap instead.
  for (int32_t i = 0; i < n; ++i) {
    const double us = inv.a * (cx + i) + uRow - 0.5, vs = inv.b * (cx + i) + vRow - 0.5;
    const double fu = std::floor(us), fv = std::floor(vs);
    // NaN (a degenerate matrix) passes std::clamp: it samples the first texel instead.
    const int32_t ix = std::isnan(fu) ? 0 : static_cast<int32_t>(std::clamp(fu, -1e9, 1e9));
    const int32_t iy = std::isnan(fv) ? 0 : static_cast<int32_t>(std::clamp(fv, -1e9, 1e9));
    const int32_t x0 = std::clamp(ix, R.x0, R.x1 - 1), x1 = std::clamp(ix + 1, R.x0, R.x1 - 1);
    const uint32_t* r0 = spx + static_cast<size_t>(std::clamp(iy, R.y0, R.y1 - 1)) * sw;
    const uint32_t* r1 = spx + static_cast<size_t>(std::clamp(iy + 1, R.y0, R.y1 - 1)) * sw;
    out[i] = Sampling::bilinear(r0[x0], r0[x1], r1[x0], r1[x1], Sampling::weight(us - fu),
                                Sampling::weight(vs - fv));
  }
}

}  // namespace vellum::render
