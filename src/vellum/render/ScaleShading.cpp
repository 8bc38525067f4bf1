#include "vellum/render/ScaleShading.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "vellum/display/BitmapData.h"
#include "vellum/display/Blend.h"
#include "vellum/render/RowBands.h"

namespace vellum::render {

using display::BitmapData;
using display::PixelRect;

namespace {

// Scratch larger than this many values is freed after use.
constexpr size_t MAX_KEPT = size_t(1) << 22;

// The texel under a texture coordinate along an axis of n texels; beyond the image (and for
// a coordinate that is not a number) the edge texel.
int32_t texel(float coord, int32_t n) {
  const float v = std::floor(coord * static_cast<float>(n));
  if (!(v >= 0)) return 0;
  if (v >= static_cast<float>(n - 1)) return n - 1;
  return static_cast<int32_t>(v);
}

float fract(float v) {
  return v - std::floor(v);
}

// The texture coordinate of the centre of output pixel i of n.
float centre(int32_t i, int32_t n) {
  return (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
}

struct Premultiplied {
  float a, r, g, b;
};

// v / 255 for every channel value v: the same quotients as dividing each time, without the
// four divisions a texel.
struct Units {
  float of[256];
  constexpr Units() : of() {
    for (int v = 0; v < 256; ++v) of[v] = static_cast<float>(v) / 255.0f;
  }
};
constexpr Units UNITS;

Premultiplied load(uint32_t p) {
  const float a = UNITS.of[p >> 24];
  return {a, UNITS.of[(p >> 16) & 0xFF] * a, UNITS.of[(p >> 8) & 0xFF] * a, UNITS.of[p & 0xFF] * a};
}

Premultiplied mix(const Premultiplied& x, const Premultiplied& y, float w) {
  const float k = 1.0f - w;
  return {x.a * k + y.a * w, x.r * k + y.r * w, x.g * k + y.g * w, x.b * k + y.b * w};
}

uint32_t unit8(float v) {
  if (!(v > 0)) return 0;
  return static_cast<uint32_t>(std::min(v, 1.0f) * 255.0f + 0.5f);
}

uint32_t storeColour(const Premultiplied& c) {
  const uint32_t a = unit8(c.a);
  if (a == 0) return 0;
  return a << 24 | unit8(c.r / c.a) << 16 | unit8(c.g / c.a) << 8 | unit8(c.b / c.a);
}

constexpr uint64_t HALF = 32768;

// A mixing weight in 16-bit fixed point, 0 to 65536.
uint64_t fixedWeight(float w) {
  if (!(w > 0)) return 0;
  if (w >= 1) return 65536;
  return static_cast<uint64_t>(w * 65536.0f + 0.5f);
}

// The bilinear mix of four opaque pixels in integers: exact to the 16-bit weights, rounded
// to the nearest, so within one step of the float mix.
uint32_t opaqueMix(uint32_t p4, uint32_t p2, uint32_t p1, uint32_t p3, uint64_t wu, uint64_t wv) {
  const uint64_t ku = 65536 - wu, kv = 65536 - wv;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint64_t top = ((p4 >> shift) & 0xFF) * ku + ((p2 >> shift) & 0xFF) * wu;
    const uint64_t bottom = ((p1 >> shift) & 0xFF) * ku + ((p3 >> shift) & 0xFF) * wu;
    out |= static_cast<uint32_t>((top * kv + bottom * wv + (uint64_t{1} << 31)) >> 32) << shift;
  }
  return out;
}

// An opaque pixel's channels in 16-bit lanes of a word: blue, red, green.
uint64_t lanes(uint32_t p) {
  return (p & 0x00FF00FFu) | static_cast<uint64_t>(p & 0x0000FF00u) << 24;
}

// Four opaque pixels mixed half and half both ways (the weights of every pixel centre): their
// rounded mean, all channels at once.
uint32_t opaqueMean(uint32_t p4, uint32_t p2, uint32_t p1, uint32_t p3) {
  const uint64_t sum = (lanes(p4) + lanes(p2) + lanes(p1) + lanes(p3) + 0x0000000200020002u) >> 2;
  return 0xFF000000u | static_cast<uint32_t>(sum & 0x00FF00FFu) |
         static_cast<uint32_t>((sum >> 24) & 0x0000FF00u);
}

// Rows of output a band takes at least: fewer are not worth a thread's waking.
constexpr int32_t BAND_ROWS = 32;
// Outputs smaller than this many pixels are done on the caller's thread alone.
constexpr int64_t SPREAD_PIXELS = int64_t(1) << 16;

// What a pass reads and where it writes. Image texel (x, y) is src[(y - row0) * srcStride +
// x - col0]; output pixel (i, j) lands at dst[(j + dy) * dstStride + i + dx]. Only output
// columns [i0, i1) and rows [j0, j1) are inside the target.
struct Frame {
  const uint32_t* src = nullptr;
  size_t srcStride = 0;
  int32_t row0 = 0;
  uint32_t* dst = nullptr;
  size_t dstStride = 0;
  int32_t dx = 0, dy = 0;
  int32_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;
  uint32_t alphaOr = 0;  // an opaque target keeps alpha 255
  bool over = false;     // drawn over the target with the normal blend, not replacing it
  bool dstOpaque = false;

  const uint32_t* texelRow(int32_t y) const {
    return src + static_cast<size_t>(y - row0) * srcStride;
  }
  uint32_t* outRow(int32_t j) const { return dst + static_cast<size_t>(j + dy) * dstStride + dx; }
  // Output row j from column i0 on: the target's own row, or, drawn over it, a row of the
  // calling thread's that land() then blends in.
  uint32_t* line(int32_t j, std::vector<uint32_t>& own) const {
    if (!over) return outRow(j) + i0;
    own.resize(static_cast<size_t>(i1 - i0));
    return own.data();
  }
  // Blends in the row's columns [from, to) (the others are in place already, or clear).
  void land(int32_t j, const uint32_t* row, int32_t from, int32_t to) const {
    if (over && from < to)
      display::Blend::span(display::BlendMode::Normal, outRow(j) + from, row + (from - i0),
                           to - from, dstOpaque);
  }
};

// Sets the frame up for the output clipped to the target. The image texels the pass reads
// are given by their rows [rowLo, rowHi] and columns [colLo, colHi]; when source and target
// are one bitmap those are copied aside first, so no output overwrites a texel still to be
// read, and the column taps are moved to the copy. False when nothing lands.
bool setUp(const BitmapData& source, BitmapData& target, int32_t dx, int32_t dy, int32_t w,
           int32_t h, const PixelRect* blendClip, int32_t rowLo, int32_t rowHi, int32_t colLo,
           int32_t colHi, Frame& f, int32_t& colShift, std::vector<uint32_t>& copy) {
  PixelRect d = PixelRect::ofSize(dx, dy, w, h).intersect(target.bounds());
  if (blendClip) d = d.intersect(*blendClip);
  if (d.empty()) return false;
  f.i0 = d.x0 - dx, f.i1 = d.x1 - dx, f.j0 = d.y0 - dy, f.j1 = d.y1 - dy;
  f.dx = dx, f.dy = dy;
  f.over = blendClip != nullptr;
  f.dstOpaque = !target.transparent();
  f.alphaOr = f.dstOpaque && !f.over ? 0xFF000000u : 0;
  colShift = 0;
  if (&source == &target) {
    const int32_t cw = colHi - colLo + 1, rh = rowHi - rowLo + 1;
    copy.resize(static_cast<size_t>(cw) * rh);
    for (int32_t y = rowLo; y <= rowHi; ++y) {
      const uint32_t* from = source.row(y) + colLo;
      std::copy(from, from + cw, copy.data() + static_cast<size_t>(y - rowLo) * cw);
    }
    f.src = copy.data();
    f.srcStride = static_cast<size_t>(cw);
    f.row0 = rowLo;
    colShift = colLo;
  } else {
    f.src = source.data();
    f.srcStride = static_cast<size_t>(source.width());
    f.row0 = 0;
  }
  f.dst = target.data();
  f.dstStride = static_cast<size_t>(target.width());
  return true;
}

void spread(const Frame& f, RowBands::Work work, const void* pass) {
  const int32_t rows = f.j1 - f.j0;
  if (int64_t(rows) * (f.i1 - f.i0) < SPREAD_PIXELS)
    work(pass, 0, rows);
  else
    RowBands::run(rows, BAND_ROWS, work, pass);
}

void release(std::vector<uint32_t>& copy) {
  if (copy.capacity() > MAX_KEPT) std::vector<uint32_t>().swap(copy);
}

struct NearestPass {
  Frame f;
  const int32_t* cols;
  const int32_t* rows;
};

void nearestRows(const void* context, int32_t b0, int32_t b1) {
  const auto& p = *static_cast<const NearestPass*>(context);
  const Frame& f = p.f;
  thread_local std::vector<uint32_t> own;
  for (int32_t j = f.j0 + b0; j < f.j0 + b1; ++j) {
    const uint32_t* row = f.texelRow(p.rows[j]);
    uint32_t* o = f.line(j, own);
    for (int32_t i = f.i0; i < f.i1; ++i) o[i - f.i0] = row[p.cols[i]] | f.alphaOr;
    f.land(j, o, f.i0, f.i1);
  }
}

// Per column: the texels at p.x and p.x + d.x, and the weight fu; per row the same down.
struct Tap {
  int32_t near, far;
  float weight;
  uint64_t fixed;
};

struct BilinearPass {
  Frame f;
  const Tap* cols;
  const Tap* rows;
  int32_t colLo, colHi;  // the texel columns the taps of output columns [i0, i1) reach
  // Output column i's two taps less colLo, and the nearer and the farther of them as texel
  // columns.
  const int32_t* nearSum;
  const int32_t* farSum;
  const int32_t* lowest;
  const int32_t* reach;
  bool ascends;   // neither lowest nor reach falls from a column to the next (any magnifying pass)
  bool halfCols;  // every output column mixes its texels half and half
};

// How one output row falls into runs of columns: [i0, seen) and [gone, i1) take only clear
// texels, so they are clear; [solid, hole) takes only opaque ones, mixed straight into the
// target; the rest goes through the full mix. A letterboxed picture (the battle's 4:3 field in
// the 16:9 frame) is clear at both ends and opaque between.
struct Runs {
  int32_t seen, solid, hole, gone;
  // The texel columns the mixed and straight runs read.
  int32_t readFrom, readTo;
};

// Bits of a column sum that hold the alpha both its texels share.
constexpr int SHARED_ALPHA = 56;

// The first texel column of [lo, hi] where either row is not opaque; hi + 1 when none is.
// A frame's rows are opaque but for the texel the pass reads past the picture's edge.
int32_t firstHole(const uint32_t* top, const uint32_t* bottom, int32_t lo, int32_t hi) {
  constexpr int32_t CHUNK = 16;
  int32_t x = lo;
  // Whole chunks first, in a loop the compiler can widen; the exact column within the one
  // that holds it.
  for (; x + CHUNK <= hi + 1; x += CHUNK) {
    uint32_t shared = 0xFFFFFFFFu;
    for (int32_t k = 0; k < CHUNK; ++k) shared &= top[x + k] & bottom[x + k];
    if (shared < 0xFF000000u) break;
  }
  while (x <= hi && (top[x] & bottom[x]) >= 0xFF000000u) ++x;
  return x;
}

// The first texel column of [lo, hi] where either row holds anything; hi + 1 when none does.
int32_t firstSeen(const uint32_t* top, const uint32_t* bottom, int32_t lo, int32_t hi) {
  int32_t x = lo;
  while (x <= hi && (top[x] | bottom[x]) < 0x01000000u) ++x;
  return x;
}

// The first texel column of [lo, hi] where both rows are opaque; hi + 1 when none is.
int32_t firstSolid(const uint32_t* top, const uint32_t* bottom, int32_t lo, int32_t hi) {
  int32_t x = lo;
  while (x <= hi && (top[x] & bottom[x]) < 0xFF000000u) ++x;
  return x;
}

// One past the last texel column of [lo, hi] where either row holds anything; lo when none.
int32_t pastLastSeen(const uint32_t* top, const uint32_t* bottom, int32_t lo, int32_t hi) {
  int32_t x = hi;
  while (x >= lo && (top[x] | bottom[x]) < 0x01000000u) --x;
  return x + 1;
}

// The two texel rows of an output row summed column by column over [lo, hi]: the channels in
// lanes(), the alpha both texels share above them.
// Plain loops the compiler widens, for AVX2 where the core has it.
__attribute__((target_clones("avx2", "default"))) void sumColumns(const uint32_t* top,
                                                                  const uint32_t* bottom,
                                                                  int32_t lo, int32_t hi,
                                                                  uint64_t* sums) {
  for (int32_t x = lo; x <= hi; ++x)
    sums[x - lo] = (lanes(top[x]) + lanes(bottom[x])) |
                   static_cast<uint64_t>((top[x] & bottom[x]) >> 24) << SHARED_ALPHA;
}

// Four opaque texels mixed as opaqueMix does with wv = 1/2, from the sums of their columns:
// the same arithmetic with the top and bottom texels added first, in 32 bits.
[[gnu::always_inline]] inline uint32_t halfDown(uint64_t a, uint64_t b, uint64_t wu64) {
  if (wu64 == HALF) {
    const uint64_t mean = (a + b + 0x0000000200020002u) >> 2;
    return 0xFF000000u | static_cast<uint32_t>(mean & 0x00FF00FFu) |
           static_cast<uint32_t>((mean >> 24) & 0x0000FF00u);
  }
  const uint32_t wu = static_cast<uint32_t>(wu64), ku = 65536 - wu;
  auto channel = [&](int lane) {
    const uint32_t x = static_cast<uint32_t>(a >> lane) & 0xFFFFu;
    const uint32_t y = static_cast<uint32_t>(b >> lane) & 0xFFFFu;
    return (x * ku + y * wu + 65536u) >> 17;
  };
  return 0xFF000000u | channel(0) | channel(16) << 16 | channel(32) << 8;
}

// The program's mix of the four texels of one output pixel.
uint32_t mixed(const uint32_t* top, const uint32_t* bottom, const Tap& c, const Tap& r,
               uint32_t alphaOr) {
  const uint32_t p4 = top[c.near], p2 = top[c.far], p1 = bottom[c.near], p3 = bottom[c.far];
  // A whole frame is nearly always opaque, and there premultiplying changes nothing.
  if ((p4 & p2 & p1 & p3) >= 0xFF000000u)
    return r.fixed == HALF && c.fixed == HALF ? opaqueMean(p4, p2, p1, p3)
                                              : opaqueMix(p4, p2, p1, p3, c.fixed, r.fixed);
  // Where the layer holds nothing, nothing mixes in.
  if ((p4 | p2 | p1 | p3) < 0x01000000u) return alphaOr;
  const Premultiplied s4 = load(p4), s2 = load(p2), s1 = load(p1), s3 = load(p3);
  return storeColour(mix(mix(s4, s2, c.weight), mix(s1, s3, c.weight), r.weight)) | alphaOr;
}

// The first output column of [from, i1) whose taps reach `column` (`of` is lowest or reach).
int32_t firstReaching(const BilinearPass& p, const int32_t* of, int32_t from, int32_t column) {
  return static_cast<int32_t>(std::lower_bound(of + from, of + p.f.i1, column) - of);
}

Runs runsOf(const BilinearPass& p, const uint32_t* top, const uint32_t* bottom) {
  const int32_t lo = p.colLo, hi = p.colHi, i0 = p.f.i0, i1 = p.f.i1;
  Runs r{i0, i0, i0, i1, lo, hi};
  if (!p.ascends) {
    // Only the opaque run from the first column is told apart.
    const int32_t hole = firstHole(top, bottom, lo, hi);
    while (r.hole < i1 && p.reach[r.hole] < hole) ++r.hole;
    return r;
  }
  const int32_t seen = firstSeen(top, bottom, lo, hi);
  const int32_t solid = firstSolid(top, bottom, seen, hi);
  const int32_t hole = firstHole(top, bottom, solid, hi);
  const int32_t gone = hole > hi ? hi + 1 : pastLastSeen(top, bottom, hole, hi);
  r.seen = firstReaching(p, p.reach, i0, seen);
  r.solid = std::max(r.seen, firstReaching(p, p.lowest, i0, solid));
  r.hole = std::max(r.solid, firstReaching(p, p.reach, r.solid, hole));
  r.gone = std::max(r.hole, firstReaching(p, p.lowest, r.hole, gone));
  if (r.seen < r.gone)
    r.readFrom = p.lowest[r.seen], r.readTo = p.reach[r.gone - 1];
  else
    r.readTo = r.readFrom - 1;  // nothing to read
  return r;
}

// Output pixels k < count of opaque texels mixed half and half both ways: the rounded mean of
// the column sums n[k] and f[k], all channels at once, as halfDown's with wu = 1/2.
__attribute__((target_clones("avx2", "default"))) void meanRun(const uint64_t* sums,
                                                               const int32_t* n, const int32_t* f,
                                                               int32_t count, uint32_t* out) {
  for (int32_t k = 0; k < count; ++k) {
    const uint64_t mean = (sums[n[k]] + sums[f[k]] + 0x0000000200020002u) >> 2;
    out[k] = 0xFF000000u | static_cast<uint32_t>(mean & 0x00FF00FFu) |
             static_cast<uint32_t>((mean >> 24) & 0x0000FF00u);
  }
}

// A row whose two texel rows mix half and half (the weight of every pixel centre, and so of a
// magnified frame's nearly every row): each column's two texels are summed once for the row,
// and an opaque output pixel reads two sums rather than four texels. The same arithmetic as
// mixed's. The row's opaque run, all of opaque texels, goes straight to `direct`, the
// target's row (drawn over it, an opaque pixel just replaces what lies there), the mixed runs
// to `out`; the clear runs are left to the caller.
void halfRow(const BilinearPass& p, const uint32_t* top, const uint32_t* bottom, const Tap& r,
             const Runs& runs, uint64_t* sums, uint32_t* out, uint32_t* direct) {
  const int32_t lo = p.colLo;
  if (runs.readFrom <= runs.readTo)
    sumColumns(top, bottom, runs.readFrom, runs.readTo, sums + (runs.readFrom - lo));
  const Tap* cols = p.cols;
  const int32_t i0 = p.f.i0;
  if (p.halfCols) {
    meanRun(sums, p.nearSum + runs.solid, p.farSum + runs.solid, runs.hole - runs.solid,
            direct + (runs.solid - i0));
  } else {
    for (int32_t i = runs.solid; i < runs.hole; ++i) {
      const Tap& c = cols[i];
      direct[i - i0] = halfDown(sums[c.near - lo], sums[c.far - lo], c.fixed);
    }
  }
  const uint32_t alphaOr = p.f.alphaOr;
  auto mixRun = [&](int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i) {
      const Tap& c = cols[i];
      const uint64_t a = sums[c.near - lo], b = sums[c.far - lo];
      out[i - i0] = (a & b) >> SHARED_ALPHA == 0xFF ? halfDown(a, b, c.fixed)
                                                    : mixed(top, bottom, c, r, alphaOr);
    }
  };
  mixRun(runs.seen, runs.solid);
  mixRun(runs.hole, runs.gone);
}

// A texel column of a row weighed down: each channel of its two texels mixed by the row's
// weights, not yet rounded; the alpha both texels share.
struct Weighed {
  uint32_t b, g, r, alpha;
};

// A row whose texel rows mix by other weights (a few rows of a magnified frame): each column
// is weighed once for the row, and an opaque output pixel mixes two of them across, exactly
// as opaqueMix mixes its four texels. The runs go where halfRow's go.
void weighedRow(const BilinearPass& p, const uint32_t* top, const uint32_t* bottom, const Tap& r,
                const Runs& runs, Weighed* weighed, uint32_t* out, uint32_t* direct) {
  const int32_t lo = p.colLo;
  const uint32_t wv = static_cast<uint32_t>(r.fixed), kv = 65536 - wv;
  for (int32_t x = runs.readFrom; x <= runs.readTo; ++x) {
    const uint32_t t = top[x], u = bottom[x];
    weighed[x - lo] = {(t & 0xFF) * kv + (u & 0xFF) * wv,
                       ((t >> 8) & 0xFF) * kv + ((u >> 8) & 0xFF) * wv,
                       ((t >> 16) & 0xFF) * kv + ((u >> 16) & 0xFF) * wv, (t & u) >> 24};
  }
  const Tap* cols = p.cols;
  const int32_t i0 = p.f.i0;
  const uint32_t alphaOr = p.f.alphaOr;
  for (int32_t i = runs.seen; i < runs.gone; ++i) {
    const Tap& c = cols[i];
    const Weighed& a = weighed[c.near - lo];
    const Weighed& b = weighed[c.far - lo];
    uint32_t* o = i >= runs.solid && i < runs.hole ? direct : out;
    if ((a.alpha & b.alpha) != 0xFF) {
      o[i - i0] = mixed(top, bottom, c, r, alphaOr);
      continue;
    }
    const uint64_t wu = c.fixed, ku = 65536 - wu;
    auto across = [&](uint32_t x, uint32_t y) {
      return static_cast<uint32_t>((x * ku + y * wu + (uint64_t{1} << 31)) >> 32);
    };
    o[i - i0] = 0xFF000000u | across(a.r, b.r) << 16 | across(a.g, b.g) << 8 | across(a.b, b.b);
  }
}

void bilinearRows(const void* context, int32_t b0, int32_t b1) {
  const auto& p = *static_cast<const BilinearPass*>(context);
  const Frame& f = p.f;
  thread_local std::vector<uint32_t> own;
  thread_local std::vector<uint64_t> sums;
  thread_local std::vector<Weighed> weighed;
  sums.resize(static_cast<size_t>(p.colHi - p.colLo + 1));
  weighed.resize(sums.size());
  for (int32_t j = f.j0 + b0; j < f.j0 + b1; ++j) {
    const Tap& r = p.rows[j];
    const uint32_t* top = f.texelRow(r.near);
    const uint32_t* bottom = f.texelRow(r.far);
    uint32_t* o = f.line(j, own);
    uint32_t* direct = f.outRow(j) + f.i0;
    const Runs runs = runsOf(p, top, bottom);
    if (r.fixed == HALF)
      halfRow(p, top, bottom, r, runs, sums.data(), o, direct);
    else
      weighedRow(p, top, bottom, r, runs, weighed.data(), o, direct);
    if (f.over) {
      // The clear runs leave the target as it is.
      f.land(j, o, runs.seen, runs.solid);
      f.land(j, o, runs.hole, runs.gone);
    } else {
      std::fill(o, o + (runs.seen - f.i0), f.alphaOr);
      std::fill(o + (runs.gone - f.i0), o + (f.i1 - f.i0), f.alphaOr);
    }
  }
}

}  // namespace

namespace {

// The taps of every output column and row, and the texels they reach.
struct Taps {
  std::vector<Tap> cols, rows;
  int32_t colLo = INT32_MAX, colHi = INT32_MIN, rowLo = INT32_MAX, rowHi = INT32_MIN;
};

void findTaps(const PixelRect& area, double scaleX, double scaleY, double strength, Taps& t) {
  const int32_t w = area.width(), h = area.height();
  const float sx = static_cast<float>(scaleX), sy = static_cast<float>(scaleY);
  const float st = static_cast<float>(strength);
  const float ddx = st * (1.0f / sx) / static_cast<float>(w);
  const float ddy = st * (1.0f / sy) / static_cast<float>(h);
  t.cols.resize(static_cast<size_t>(w));
  t.rows.resize(static_cast<size_t>(h));
  t.colLo = t.rowLo = INT32_MAX;
  t.colHi = t.rowHi = INT32_MIN;
  // A magnified image shows only its first 1 / scale: past the texel under the last pixel's
  // centre lies what the picture does not fill (the clear row and column beyond the game's
  // picture), so a far tap that reaches beyond it takes that edge texel instead of mixing it in.
  auto across = [](std::vector<Tap>& taps, int32_t n, int32_t origin, float scale, float d,
                   int32_t& lo, int32_t& hi) {
    int32_t edge = INT32_MIN;
    for (int32_t i = 0; i < n; ++i) {
      const float c = centre(i, n), p = c / scale, f = fract(c * static_cast<float>(n));
      taps[i] = {origin + texel(p, n), origin + texel(p + d, n), f, fixedWeight(f)};
      edge = std::max(edge, taps[i].near);
    }
    for (Tap& tap : taps) {
      tap.far = std::min(tap.far, edge);
      lo = std::min({lo, tap.near, tap.far});
      hi = std::max({hi, tap.near, tap.far});
    }
  };
  across(t.cols, w, area.x0, sx, ddx, t.colLo, t.colHi);
  across(t.rows, h, area.y0, sy, ddy, t.rowLo, t.rowHi);
}

}  // namespace

PixelRect ScaleShading::sampled(const PixelRect& area, double scaleX, double scaleY,
                                double strength) {
  if (area.width() <= 0 || area.height() <= 0) return {};
  thread_local Taps taps;
  findTaps(area, scaleX, scaleY, strength, taps);
  return {taps.colLo, taps.rowLo, taps.colHi + 1, taps.rowHi + 1};
}

void ScaleShading::nearest(const BitmapData& source, const PixelRect& area, BitmapData& target,
                           int32_t dx, int32_t dy, double scaleX, double scaleY,
                           const PixelRect* blendClip) {
  const int32_t w = area.width(), h = area.height();
  if (w <= 0 || h <= 0) return;
  thread_local Taps taps;
  thread_local std::vector<int32_t> cols, rows;
  findTaps(area, scaleX, scaleY, 0, taps);
  thread_local std::vector<uint32_t> copy;
  NearestPass pass;
  int32_t shift = 0;
  if (!setUp(source, target, dx, dy, w, h, blendClip, taps.rowLo, taps.rowHi, taps.colLo,
             taps.colHi, pass.f, shift, copy))
    return;
  cols.resize(static_cast<size_t>(w));
  rows.resize(static_cast<size_t>(h));
  for (int32_t i = 0; i < w; ++i) cols[i] = taps.cols[i].near - shift;
  for (int32_t j = 0; j < h; ++j) rows[j] = taps.rows[j].near;
  pass.cols = cols.data();
  pass.rows = rows.data();
  spread(pass.f, nearestRows, &pass);
  release(copy);
  target.touch();
}

void ScaleShading::bilinear(const BitmapData& source, const PixelRect& area, BitmapData& target,
                            int32_t dx, int32_t dy, double scaleX, double scaleY, double strength,
                            const PixelRect* blendClip) {
  const int32_t w = area.width(), h = area.height();
  if (w <= 0 || h <= 0) return;
  thread_local Taps taps;
  findTaps(area, scaleX, scaleY, strength, taps);
  thread_local std::vector<uint32_t> copy;
  BilinearPass pass;
  int32_t shift = 0;
  if (!setUp(source, target, dx, dy, w, h, blendClip, taps.rowLo, taps.rowHi, taps.colLo,
             taps.colHi, pass.f, shift, copy))
    return;
  if (shift != 0)
    for (auto& c : taps.cols) c.near -= shift, c.far -= shift;
  pass.cols = taps.cols.data();
  pass.rows = taps.rows.data();
  pass.colLo = INT32_MAX, pass.colHi = INT32_MIN;
  for (int32_t i = pass.f.i0; i < pass.f.i1; ++i) {
    const Tap& c = taps.cols[i];
    pass.colLo = std::min({pass.colLo, c.near, c.far});
    pass.colHi = std::max({pass.colHi, c.near, c.far});
  }
  thread_local std::vector<int32_t> nearSum, farSum, lowest, reach;
  nearSum.resize(static_cast<size_t>(w));
  farSum.resize(nearSum.size());
  lowest.resize(nearSum.size());
  reach.resize(nearSum.size());
  pass.ascends = true;
  pass.halfCols = true;
  for (int32_t i = pass.f.i0; i < pass.f.i1; ++i) {
    const Tap& c = taps.cols[i];
    nearSum[i] = c.near - pass.colLo;
    farSum[i] = c.far - pass.colLo;
    lowest[i] = std::min(c.near, c.far);
    reach[i] = std::max(c.near, c.far);
    if (i > pass.f.i0 && (reach[i] < reach[i - 1] || lowest[i] < lowest[i - 1]))
      pass.ascends = false;
    if (c.fixed != HALF) pass.halfCols = false;
  }
  pass.nearSum = nearSum.data();
  pass.farSum = farSum.data();
  pass.lowest = lowest.data();
  pass.reach = reach.data();
  spread(pass.f, bilinearRows, &pass);
  release(copy);
  target.touch();
}

}  // namespace vellum::render
