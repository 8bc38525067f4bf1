#include "vellum/render/ScaleShading.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "vellum/core/SpanCheck.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Blend.h"
#include "vellum/render/RowBands.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// What GCC alone is told: its AVX-512 intrinsics start from an undefined vector, which it then
// warns of; a wide target asks it for 512-bit vectors in the plain loops too (clang's is
// min_vector_width); and the mix down may work out its quotients before it knows which it keeps
// (clang leaves the floating-point exceptions unminded unless asked).
#if defined(__GNUC__) && !defined(__clang__)
#define VELLUM_QUIET_UNDEFINED_START \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
#define VELLUM_QUIET_UNDEFINED_END _Pragma("GCC diagnostic pop")
#define VELLUM_WIDE512 \
  __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,prefer-vector-width=512")))
#define MAYSPECULATE __attribute__((optimize("no-trapping-math")))
#else
#define VELLUM_QUIET_UNDEFINED_START
#define VELLUM_QUIET_UNDEFINED_END
#define VELLUM_WIDE512 \
  __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"), min_vector_width(512)))
#define MAYSPECULATE
#endif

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

constexpr uint64_t HALF = 32768;

// A mixing weight in 16-bit fixed point, 0 to 65536.
uint64_t fixedWeight(float w) {
  if (!(w > 0)) return 0;
  if (w >= 1) return 65536;
  return static_cast<uint64_t>(w * 65536.0f + 0.5f);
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

// The widest loops the core has: 0 the baseline's, 1 AVX2, 2 AVX-512.
int coreWidest() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();  // asked during static initialisation, perhaps before libgcc's own
  if (!__builtin_cpu_supports("avx2")) return 0;
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                 __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq")
             ? 2
             : 1;
#else
  return 0;
#endif
}

// The loops the passes take: the widest the core has, unless a test asks otherwise.
std::atomic<int> wide{coreWidest()};

// The taps of n output columns in groups of `lanes` from a multiple of it, for a permute of
// the `lanes` texels from each group's first tap: each tap's step from that first one, and,
// cleared for a group where a step falls outside them or they outside the texel row, whether
// it may be taken so.
void group(const int32_t* taps, int32_t n, int64_t rowLength, int32_t lanes,
           std::vector<uint8_t>& within, std::vector<int32_t>& step) {
  step.resize(static_cast<size_t>(n));
  for (int32_t g = 0; g + lanes <= n; g += lanes) {
    bool fits = taps[g] >= 0 && taps[g] + lanes <= rowLength;
    for (int32_t c = g; c < g + lanes; ++c) {
      step[c] = taps[c] - taps[g];
      fits = fits && step[c] >= 0 && step[c] < lanes;
    }
    if (!fits) within[g / lanes] = 0;
  }
}

// Per output column k (column i0 + k) of a nearest pass, its texel column, and its groups of 8
// and of 16.
struct NearestPass {
  Frame f;
  const int32_t* cols;
  const int32_t* rows;
  const uint8_t* within;
  const int32_t* step;
  const uint8_t* within16;
  const int32_t* step16;
  int32_t n;
};

[[gnu::always_inline]] inline void nearestLoop(const uint32_t* __restrict row,
                                               const int32_t* __restrict cols, uint32_t alphaOr,
                                               int32_t from, int32_t to, uint32_t* __restrict o) {
  for (int32_t k = from; k < to; ++k) o[k] = row[cols[k]] | alphaOr;
}

void nearestBase(const NearestPass& p, const uint32_t* row, uint32_t* o) {
  nearestLoop(row, p.cols, p.f.alphaOr, 0, p.n, o);
}

#if defined(__x86_64__) || defined(__i386__)
// A magnifying pass's texels taken 8 (16) at a time by a permute of the 8 (16) from the first
// one's.
__attribute__((target("avx2"))) void nearestAvx2(const NearestPass& p, const uint32_t* row,
                                                 uint32_t* o) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int32_t>(p.f.alphaOr));
  int32_t k = 0;
  for (; k + 8 <= p.n; k += 8) {
    if (!p.within[k / 8]) {
      nearestLoop(row, p.cols, p.f.alphaOr, k, k + 8, o);
      continue;
    }
    const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + p.cols[k]));
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.step + k));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + k),
                        _mm256_or_si256(_mm256_permutevar8x32_epi32(texels, at), alpha));
  }
  nearestLoop(row, p.cols, p.f.alphaOr, k, p.n, o);
}

VELLUM_QUIET_UNDEFINED_START
__attribute__((target("avx512f"))) void nearestAvx512(const NearestPass& p, const uint32_t* row,
                                                      uint32_t* o) {
  const __m512i alpha = _mm512_set1_epi32(static_cast<int32_t>(p.f.alphaOr));
  int32_t k = 0;
  for (; k + 16 <= p.n; k += 16) {
    if (!p.within16[k / 16]) {
      nearestLoop(row, p.cols, p.f.alphaOr, k, k + 16, o);
      continue;
    }
    const __m512i texels = _mm512_loadu_si512(row + p.cols[k]);
    const __m512i at = _mm512_loadu_si512(p.step16 + k);
    _mm512_storeu_si512(o + k, _mm512_or_si512(_mm512_permutexvar_epi32(at, texels), alpha));
  }
  nearestLoop(row, p.cols, p.f.alphaOr, k, p.n, o);
}
VELLUM_QUIET_UNDEFINED_END
#endif

void nearestRows(const void* context, int32_t b0, int32_t b1) {
  const auto& p = *static_cast<const NearestPass*>(context);
  const Frame& f = p.f;
  auto* scaleRow = nearestBase;  // the widest loops the core has
#if defined(__x86_64__) || defined(__i386__)
  const int widest = wide.load(std::memory_order_relaxed);
  if (widest >= 2)
    scaleRow = nearestAvx512;
  else if (widest == 1)
    scaleRow = nearestAvx2;
#endif
  thread_local std::vector<uint32_t> own;
  for (int32_t j = f.j0 + b0; j < f.j0 + b1; ++j) {
    uint32_t* o = f.line(j, own);
    scaleRow(p, f.texelRow(p.rows[j]), o);
    f.land(j, o, f.i0, f.i1);
  }
}

// Per column: the texels at p.x and p.x + d.x, and the weight fu; per row the same down.
struct Tap {
  int32_t near, far;
  float weight;
  uint64_t fixed;
};

// Columns a scaled row is given its premultiplied colours in, as far as a pixel needs them.
constexpr int32_t CHUNK = 64;
// Pieces alike made in one stretch at most.
constexpr int32_t RUN_CHUNKS = 4;

// Per output column k (column i0 + k) of a bilinear pass: its two texel columns and weights.
struct Columns {
  const int32_t* near;
  const int32_t* far;
  const uint32_t* wu;  // the far texel's weight in 16-bit fixed point, the near's 65536 - wu
  const float* k;  // the float weights, 1 - w and w
  const float* w;
  // For each 8 columns from a multiple of 8: whether the near taps of all lie within the 8
  // texels from the first one's, and the far ones within the 8 from theirs, all inside the
  // texel row; and each tap's step from that first one.
  const uint8_t* within;
  const int32_t* nearStep;
  const int32_t* farStep;
  // The same for each 16 columns from a multiple of 16, within 16 texels.
  const uint8_t* within16;
  const int32_t* nearStep16;
  const int32_t* farStep16;
};

struct BilinearPass {
  Frame f;
  const Tap* rows;
  Columns cols;
  int32_t n;  // output columns, i1 - i0
  int32_t colLo, colHi, rowHi;  // the texels the taps reach (in the copy's columns when in place)
};

// Bits of a scaled row's column: both its texels opaque, both clear.
constexpr uint8_t OPAQUE = 1, CLEAR = 2;

// One texel row scaled across to the output's columns, once for every output row that mixes
// it: per column its two texels, their opaque mix across in 16-bit fixed point, each channel
// exact (near · ku + far · wu, below 2^24), and, made only where a pixel needs them, their
// premultiplied mix in floats, as the program has it.
struct ScaledRow {
  int32_t y = -1;
  bool opaque = false;  // every column's two texels opaque
  bool kinds = false;   // kind is made: at once for a row not opaque, when needed for one that is
  std::vector<uint32_t> n, f;
  std::vector<uint32_t> b, g, r;
  std::vector<uint8_t> kind;
  std::vector<uint8_t> chunkKind;  // per chunk, the bits all its columns' kinds share
  std::vector<uint8_t> chunkAny;   // and those any of them has
  std::vector<float> fa, fr, fg, fb;
  std::vector<uint8_t> premultiplied;  // per chunk, whether its floats are made
  std::vector<uint8_t> across;         // and whether its opaque mix is
};

// A channel value v as a float of 0 to 1, v / 255.0f: through a double the product rounds to
// that same quotient for every v, in a form the compiler widens.
[[gnu::always_inline]] inline float unit(uint32_t v) {
  return static_cast<float>(static_cast<double>(static_cast<int32_t>(v)) * (1.0 / 255.0));
}

// A float of 0 to 1 as a channel value, rounded to the nearest (0 for one that is not above 0),
// without branches.
[[gnu::always_inline]] inline uint32_t unit8Wide(float v) {
  const float m = 1.0f < v ? 1.0f : v;
  const float c = 0.0f < m ? m : 0.0f;  // 0 for a v that is not a number
  return static_cast<uint32_t>(static_cast<int32_t>(c * 255.0f + 0.5f));
}

// The loops of the pass, plain loops the compiler widens: built twice, for the baseline and
// for AVX2, which the pass takes where the core has it.
[[gnu::always_inline]] inline void gatherLoop(const uint32_t* __restrict texels,
                                              const int32_t* __restrict near,
                                              const int32_t* __restrict far, int32_t count,
                                              uint32_t* __restrict n, uint32_t* __restrict f) {
  for (int32_t k = 0; k < count; ++k) {
    n[k] = texels[near[k]];
    f[k] = texels[far[k]];
  }
}

[[gnu::always_inline]] inline uint32_t acrossLoop(const uint32_t* __restrict n,
                                                  const uint32_t* __restrict f,
                                                  const uint32_t* __restrict wu, int32_t count,
                                                  uint32_t* __restrict b, uint32_t* __restrict g,
                                                  uint32_t* __restrict r) {
  uint32_t shared = 0xFFFFFFFFu;
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t x = n[k], y = f[k], wy = wu[k];
    // near · ku + far · wu as near · 65536 + (far - near) · wu, wrapping below 0 and back.
    auto across = [wy](uint32_t p, uint32_t q) { return (p << 16) + (q - p) * wy; };
    b[k] = across(x & 0xFF, y & 0xFF);
    g[k] = across((x >> 8) & 0xFF, (y >> 8) & 0xFF);
    r[k] = across((x >> 16) & 0xFF, (y >> 16) & 0xFF);
    shared &= x & y;
  }
  return shared;
}

// The bits all the texels of a row's columns share.
[[gnu::always_inline]] inline uint32_t sharedLoop(const uint32_t* __restrict n,
                                                  const uint32_t* __restrict f, int32_t count) {
  uint32_t shared = 0xFFFFFFFFu;
  for (int32_t k = 0; k < count; ++k) shared &= n[k] & f[k];
  return shared;
}

// Which columns' two texels are both opaque or both clear: looked at only in a row that is
// not opaque throughout.
[[gnu::always_inline]] inline void kindLoop(const uint32_t* __restrict n,
                                            const uint32_t* __restrict f, int32_t count,
                                            uint8_t* __restrict kind) {
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t x = n[k], y = f[k];
    kind[k] = static_cast<uint8_t>(((x & y) >> 24 == 0xFF ? OPAQUE : 0) |
                                   ((x | y) >> 24 == 0 ? CLEAR : 0));
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The texels of a row's columns taken 8 at a time by a permute of the 8 texels from the
// first one's: a magnifying pass's taps step by a texel or none from column to column.
// Columns [from, from + count), from a multiple of 8.
__attribute__((target("avx2"))) void gatherAvx2(const uint32_t* texels, const Columns& c,
                                                int32_t from, int32_t count, uint32_t* n,
                                                uint32_t* f) {
  int32_t k = from;
  const int32_t end = from + count;
  for (; k + 8 <= end; k += 8) {
    if (!c.within[k / 8]) {
      gatherLoop(texels, c.near + k, c.far + k, 8, n + k, f + k);
      continue;
    }
    const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + c.near[k]));
    const __m256i far = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + c.far[k]));
    const __m256i nearAt = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.nearStep + k));
    const __m256i farAt = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.farStep + k));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(n + k),
                        _mm256_permutevar8x32_epi32(near, nearAt));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(f + k), _mm256_permutevar8x32_epi32(far, farAt));
  }
  gatherLoop(texels, c.near + k, c.far + k, end - k, n + k, f + k);
}

__attribute__((target("avx2"))) void gatherAvx2(const uint32_t* texels, const Columns& c,
                                                int32_t count, uint32_t* n, uint32_t* f) {
  gatherAvx2(texels, c, 0, count, n, f);
}
#endif

void gatherBase(const uint32_t* texels, const Columns& c, int32_t count, uint32_t* n,
                uint32_t* f) {
  gatherLoop(texels, c.near, c.far, count, n, f);
}

[[gnu::always_inline]] inline bool scaleAcrossLoops(const uint32_t* texels, const Columns& c,
                                                    int32_t count, ScaledRow& s,
                                                    void (*gather)(const uint32_t*, const Columns&,
                                                                   int32_t, uint32_t*, uint32_t*)) {
  gather(texels, c, count, s.n.data(), s.f.data());
  const bool opaque = sharedLoop(s.n.data(), s.f.data(), count) >> 24 == 0xFF;
  if (opaque)
    acrossLoop(s.n.data(), s.f.data(), c.wu, count, s.b.data(), s.g.data(), s.r.data());
  else
    kindLoop(s.n.data(), s.f.data(), count, s.kind.data());
  return opaque;
}

// The opaque mix across of columns [from, to), made in a row not opaque throughout only where
// an opaque pixel needs it.
[[gnu::always_inline]] inline void acrossLoops(const Columns& c, int32_t from, int32_t to,
                                               ScaledRow& s) {
  acrossLoop(s.n.data() + from, s.f.data() + from, c.wu + from, to - from, s.b.data() + from,
             s.g.data() + from, s.r.data() + from);
}

// The premultiplied mix across of columns [from, to): each texel's channels times its alpha,
// then near · (1 - w) + far · w.
[[gnu::always_inline]] inline void premultiplyLoop(
    const uint32_t* __restrict n, const uint32_t* __restrict f, const float* __restrict ck,
    const float* __restrict cw, int32_t from, int32_t to, float* __restrict fa,
    float* __restrict fr, float* __restrict fg, float* __restrict fb) {
  for (int32_t k = from; k < to; ++k) {
    const uint32_t x = n[k], y = f[k];
    const float ax = unit(x >> 24), ay = unit(y >> 24), kk = ck[k], w = cw[k];
    fa[k] = ax * kk + ay * w;
    fr[k] = unit((x >> 16) & 0xFF) * ax * kk + unit((y >> 16) & 0xFF) * ay * w;
    fg[k] = unit((x >> 8) & 0xFF) * ax * kk + unit((y >> 8) & 0xFF) * ay * w;
    fb[k] = unit(x & 0xFF) * ax * kk + unit(y & 0xFF) * ay * w;
  }
}

[[gnu::always_inline]] inline void premultiplyLoops(const Columns& c, int32_t from, int32_t to,
                                                    ScaledRow& s) {
  premultiplyLoop(s.n.data(), s.f.data(), c.k, c.w, from, to, s.fa.data(), s.fr.data(),
                  s.fg.data(), s.fb.data());
}

// Output pixels of opaque texels whose rows mix half and half (the weight of every pixel
// centre, and so of nearly every row): the four texels mixed in 16-bit fixed point, rounded to
// the nearest, the two rows' mixes across added first.
[[gnu::always_inline]] VELLUM_SPAN_CHECKED_WHOLE inline void halfDownLoop(
    const uint32_t* __restrict tb, const uint32_t* __restrict tg, const uint32_t* __restrict tr,
    const uint32_t* __restrict ub, const uint32_t* __restrict ug, const uint32_t* __restrict ur,
    int32_t count, uint32_t* __restrict o) {
  for (int32_t k = 0; k < count; ++k)
    o[k] = 0xFF000000u | (tb[k] + ub[k] + 65536u) >> 17 |
           ((tg[k] + ug[k] + 65536u) >> 17) << 8 | ((tr[k] + ur[k] + 65536u) >> 17) << 16;
}

// Output pixels [from, to).
[[gnu::always_inline]] VELLUM_SPAN_CHECKED_WHOLE inline void halfDownLoops(const ScaledRow& t,
                                                                           const ScaledRow& u,
                                                                           int32_t from, int32_t to,
                                                                           uint32_t* out) {
  halfDownLoop(t.b.data() + from, t.g.data() + from, t.r.data() + from, u.b.data() + from,
               u.g.data() + from, u.r.data() + from, to - from, out + from);
}

// The same for rows mixed by other weights, (top · kv + bottom · wv) / 2^32 rounded.
[[gnu::always_inline]] VELLUM_SPAN_CHECKED_WHOLE inline void weighedDownLoop(
    const uint32_t* __restrict tb, const uint32_t* __restrict tg, const uint32_t* __restrict tr,
    const uint32_t* __restrict ub, const uint32_t* __restrict ug, const uint32_t* __restrict ur,
    uint32_t wv, int32_t count, uint32_t* __restrict o) {
  const uint64_t kv = 65536 - wv, wv64 = wv, round = uint64_t{1} << 31;
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t b = static_cast<uint32_t>((tb[k] * kv + ub[k] * wv64 + round) >> 32);
    const uint32_t g = static_cast<uint32_t>((tg[k] * kv + ug[k] * wv64 + round) >> 32);
    const uint32_t r = static_cast<uint32_t>((tr[k] * kv + ur[k] * wv64 + round) >> 32);
    o[k] = 0xFF000000u | b | g << 8 | r << 16;
  }
}

[[gnu::always_inline]] VELLUM_SPAN_CHECKED_WHOLE inline void weighedDownLoops(
    const ScaledRow& t, const ScaledRow& u, uint32_t wv, int32_t from, int32_t to, uint32_t* out) {
  weighedDownLoop(t.b.data() + from, t.g.data() + from, t.r.data() + from, u.b.data() + from,
                  u.g.data() + from, u.r.data() + from, wv, to - from, out + from);
}

// Output pixels [from, to) not all of opaque texels: clear where all four texels are, else
// the program's premultiplied mix down of the two rows' mixes across, its colour divided by its
// alpha again (clear where that alpha rounds to 0).
[[gnu::always_inline]] inline void mixDownLoop(
    const float* __restrict ta, const float* __restrict tr, const float* __restrict tg,
    const float* __restrict tb, const float* __restrict ua, const float* __restrict ur,
    const float* __restrict ug, const float* __restrict ub, const uint8_t* __restrict tk,
    const uint8_t* __restrict uk, float wv, uint32_t alphaOr, int32_t from, int32_t to,
    uint32_t* __restrict o) {
  const float kv = 1.0f - wv;
  for (int32_t k = from; k < to; ++k) {
    const float a = ta[k] * kv + ua[k] * wv;
    const float r = tr[k] * kv + ur[k] * wv;
    const float g = tg[k] * kv + ug[k] * wv;
    const float b = tb[k] * kv + ub[k] * wv;
    const float rq = r / a, gq = g / a, bq = b / a;
    const uint32_t a8 = unit8Wide(a);
    const uint32_t colour = a8 << 24 | unit8Wide(rq) << 16 | unit8Wide(gq) << 8 | unit8Wide(bq);
    // Chosen by masks, so the loop has no branch to keep it from widening.
    const uint32_t kind = tk[k] & uk[k];
    const uint32_t opaque = 0u - (kind & OPAQUE), clear = 0u - ((kind >> 1) & 1);
    const uint32_t none = 0u - static_cast<uint32_t>(a8 == 0);
    const uint32_t mixed = (colour & ~none) | alphaOr;
    o[k] = (o[k] & opaque) | (~opaque & ((alphaOr & clear) | (mixed & ~clear)));
  }
}

[[gnu::always_inline]] inline void mixDownLoops(const ScaledRow& t, const ScaledRow& u,
                                                float wv, uint32_t alphaOr, int32_t from,
                                                int32_t to, uint32_t* out) {
  mixDownLoop(t.fa.data(), t.fr.data(), t.fg.data(), t.fb.data(), u.fa.data(), u.fr.data(),
              u.fg.data(), u.fb.data(), t.kind.data(), u.kind.data(), wv, alphaOr, from, to,
              out);
}

#if defined(__x86_64__) || defined(__i386__)
// The premultiplied mix across and the mix down in AVX2's 8 lanes, by the same operations in
// the same order as the loops above, so the same floats to the bit (no operation is fused):
// written out, as the compiler's widening of the loops above keeps their values in memory.
// A channel value's v / 255 here is the float quotient, the same float as unit()'s for every
// v of 0 to 255.
__attribute__((target("avx2"))) inline __m256 unitAvx2(__m256i v) {
  return _mm256_div_ps(_mm256_cvtepi32_ps(v), _mm256_set1_ps(255.0f));
}

// One channel's premultiplied mix across of the 8 columns whose texels are x and y.
__attribute__((target("avx2"))) inline void premultipliedAvx2(__m256i x, __m256i y, __m256 ax,
                                                              __m256 ay, __m256 kk, __m256 w,
                                                              int shift, float* out) {
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256 cx = unitAvx2(_mm256_and_si256(_mm256_srl_epi32(x, _mm_cvtsi32_si128(shift)), byte));
  const __m256 cy = unitAvx2(_mm256_and_si256(_mm256_srl_epi32(y, _mm_cvtsi32_si128(shift)), byte));
  _mm256_storeu_ps(out, _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(cx, ax), kk),
                                      _mm256_mul_ps(_mm256_mul_ps(cy, ay), w)));
}

__attribute__((target("avx2"))) void premultiplyAvx2(const Columns& c, int32_t from, int32_t to,
                                                     ScaledRow& s) {
  int32_t k = from;
  for (; k + 8 <= to; k += 8) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.n.data() + k));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.f.data() + k));
    const __m256 kk = _mm256_loadu_ps(c.k + k), w = _mm256_loadu_ps(c.w + k);
    const __m256 ax = unitAvx2(_mm256_srli_epi32(x, 24)), ay = unitAvx2(_mm256_srli_epi32(y, 24));
    _mm256_storeu_ps(s.fa.data() + k, _mm256_add_ps(_mm256_mul_ps(ax, kk), _mm256_mul_ps(ay, w)));
    premultipliedAvx2(x, y, ax, ay, kk, w, 16, s.fr.data() + k);
    premultipliedAvx2(x, y, ax, ay, kk, w, 8, s.fg.data() + k);
    premultipliedAvx2(x, y, ax, ay, kk, w, 0, s.fb.data() + k);
  }
  premultiplyLoop(s.n.data(), s.f.data(), c.k, c.w, k, to, s.fa.data(), s.fr.data(), s.fg.data(),
                  s.fb.data());
}

// unit8Wide() in lanes: min and max take their second operand where either is not a number,
// as the conditions there do.
__attribute__((target("avx2"))) inline __m256i unit8Avx2(__m256 v) {
  const __m256 c = _mm256_max_ps(_mm256_min_ps(_mm256_set1_ps(1.0f), v), _mm256_setzero_ps());
  return _mm256_cvttps_epi32(
      _mm256_add_ps(_mm256_mul_ps(c, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
}

// 8 columns of two scaled rows mixed down.
__attribute__((target("avx2"))) inline __m256 downAvx2(const float* top, const float* bottom,
                                                       __m256 kv, __m256 w) {
  return _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(top), kv),
                       _mm256_mul_ps(_mm256_loadu_ps(bottom), w));
}

__attribute__((target("avx2"))) void mixDownAvx2(const ScaledRow& t, const ScaledRow& u, float wv,
                                                 uint32_t alphaOr, int32_t from, int32_t to,
                                                 uint32_t* o) {
  const float kvs = 1.0f - wv;
  const __m256 kv = _mm256_set1_ps(kvs), w = _mm256_set1_ps(wv);
  const __m256i orAlpha = _mm256_set1_epi32(static_cast<int32_t>(alphaOr));
  const __m256i one = _mm256_set1_epi32(OPAQUE), two = _mm256_set1_epi32(CLEAR);
  const __m256i zero = _mm256_setzero_si256();
  int32_t k = from;
  for (; k + 8 <= to; k += 8) {
    const __m256 a = downAvx2(t.fa.data() + k, u.fa.data() + k, kv, w);
    const __m256 r = downAvx2(t.fr.data() + k, u.fr.data() + k, kv, w);
    const __m256 g = downAvx2(t.fg.data() + k, u.fg.data() + k, kv, w);
    const __m256 b = downAvx2(t.fb.data() + k, u.fb.data() + k, kv, w);
    const __m256i a8 = unit8Avx2(a);
    const __m256i colour = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(a8, 24),
                        _mm256_slli_epi32(unit8Avx2(_mm256_div_ps(r, a)), 16)),
        _mm256_or_si256(_mm256_slli_epi32(unit8Avx2(_mm256_div_ps(g, a)), 8),
                        unit8Avx2(_mm256_div_ps(b, a))));
    uint64_t tk8, uk8;
    std::memcpy(&tk8, t.kind.data() + k, 8);
    std::memcpy(&uk8, u.kind.data() + k, 8);
    const __m256i kind = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<int64_t>(tk8 & uk8)));
    const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(kind, one), one);
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(kind, two), two);
    const __m256i none = _mm256_cmpeq_epi32(a8, zero);
    const __m256i mixed = _mm256_or_si256(_mm256_andnot_si256(none, colour), orAlpha);
    const __m256i chosen = _mm256_or_si256(_mm256_and_si256(orAlpha, clear),
                                           _mm256_andnot_si256(clear, mixed));
    __m256i* at = reinterpret_cast<__m256i*>(o + k);
    const __m256i was = _mm256_loadu_si256(at);
    _mm256_storeu_si256(at, _mm256_or_si256(_mm256_and_si256(was, opaque),
                                            _mm256_andnot_si256(opaque, chosen)));
  }
  mixDownLoops(t, u, wv, alphaOr, k, to, o);
}
// The same in AVX-512's 16 lanes, where the core has them: twice the pixels an instruction.
VELLUM_QUIET_UNDEFINED_START
#define VELLUM_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))
VELLUM_AVX512 inline __m512 unitAvx512(__m512i v) {
  return _mm512_div_ps(_mm512_cvtepi32_ps(v), _mm512_set1_ps(255.0f));
}

VELLUM_AVX512 inline void premultipliedAvx512(__m512i x, __m512i y, __m512 ax, __m512 ay,
                                              __m512 kk, __m512 w, int shift, float* out) {
  const __m512i byte = _mm512_set1_epi32(0xFF);
  const __m128i by = _mm_cvtsi32_si128(shift);
  const __m512 cx = unitAvx512(_mm512_and_si512(_mm512_srl_epi32(x, by), byte));
  const __m512 cy = unitAvx512(_mm512_and_si512(_mm512_srl_epi32(y, by), byte));
  _mm512_storeu_ps(out, _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(cx, ax), kk),
                                      _mm512_mul_ps(_mm512_mul_ps(cy, ay), w)));
}

VELLUM_AVX512 void premultiplyAvx512(const Columns& c, int32_t from, int32_t to, ScaledRow& s) {
  int32_t k = from;
  for (; k + 16 <= to; k += 16) {
    const __m512i x = _mm512_loadu_si512(s.n.data() + k), y = _mm512_loadu_si512(s.f.data() + k);
    const __m512 kk = _mm512_loadu_ps(c.k + k), w = _mm512_loadu_ps(c.w + k);
    const __m512 ax = unitAvx512(_mm512_srli_epi32(x, 24)),
                 ay = unitAvx512(_mm512_srli_epi32(y, 24));
    _mm512_storeu_ps(s.fa.data() + k,
                     _mm512_add_ps(_mm512_mul_ps(ax, kk), _mm512_mul_ps(ay, w)));
    premultipliedAvx512(x, y, ax, ay, kk, w, 16, s.fr.data() + k);
    premultipliedAvx512(x, y, ax, ay, kk, w, 8, s.fg.data() + k);
    premultipliedAvx512(x, y, ax, ay, kk, w, 0, s.fb.data() + k);
  }
  premultiplyAvx2(c, k, to, s);
}

VELLUM_AVX512 inline __m512i unit8Avx512(__m512 v) {
  const __m512 c = _mm512_max_ps(_mm512_min_ps(_mm512_set1_ps(1.0f), v), _mm512_setzero_ps());
  return _mm512_cvttps_epi32(
      _mm512_add_ps(_mm512_mul_ps(c, _mm512_set1_ps(255.0f)), _mm512_set1_ps(0.5f)));
}

VELLUM_AVX512 inline __m512 downAvx512(const float* top, const float* bottom, __m512 kv,
                                       __m512 w) {
  return _mm512_add_ps(_mm512_mul_ps(_mm512_loadu_ps(top), kv),
                       _mm512_mul_ps(_mm512_loadu_ps(bottom), w));
}

VELLUM_AVX512 void mixDownAvx512(const ScaledRow& t, const ScaledRow& u, float wv,
                                 uint32_t alphaOr, int32_t from, int32_t to, uint32_t* o) {
  const float kvs = 1.0f - wv;
  const __m512 kv = _mm512_set1_ps(kvs), w = _mm512_set1_ps(wv);
  const __m512i orAlpha = _mm512_set1_epi32(static_cast<int32_t>(alphaOr));
  const __m512i one = _mm512_set1_epi32(OPAQUE), two = _mm512_set1_epi32(CLEAR);
  int32_t k = from;
  for (; k + 16 <= to; k += 16) {
    const __m512 a = downAvx512(t.fa.data() + k, u.fa.data() + k, kv, w);
    const __m512 r = downAvx512(t.fr.data() + k, u.fr.data() + k, kv, w);
    const __m512 g = downAvx512(t.fg.data() + k, u.fg.data() + k, kv, w);
    const __m512 b = downAvx512(t.fb.data() + k, u.fb.data() + k, kv, w);
    const __m512i a8 = unit8Avx512(a);
    const __m512i colour = _mm512_or_si512(
        _mm512_or_si512(_mm512_slli_epi32(a8, 24),
                        _mm512_slli_epi32(unit8Avx512(_mm512_div_ps(r, a)), 16)),
        _mm512_or_si512(_mm512_slli_epi32(unit8Avx512(_mm512_div_ps(g, a)), 8),
                        unit8Avx512(_mm512_div_ps(b, a))));
    const __m512i kind = _mm512_cvtepu8_epi32(
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.kind.data() + k)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(u.kind.data() + k))));
    const __mmask16 opaque = _mm512_test_epi32_mask(kind, one);
    const __mmask16 clear = _mm512_test_epi32_mask(kind, two);
    const __mmask16 none = _mm512_cmpeq_epi32_mask(a8, _mm512_setzero_si512());
    // A pixel none of whose alpha is left is clear; one of clear texels is; one of opaque
    // texels keeps the fixed-point mix already there.
    const __m512i mixed = _mm512_or_si512(_mm512_maskz_mov_epi32(~none, colour), orAlpha);
    const __m512i chosen = _mm512_mask_blend_epi32(clear, mixed, orAlpha);
    _mm512_mask_storeu_epi32(o + k, static_cast<__mmask16>(~opaque), chosen);
  }
  mixDownAvx2(t, u, wv, alphaOr, k, to, o);
}
#undef VELLUM_AVX512
VELLUM_QUIET_UNDEFINED_END
#endif

[[gnu::always_inline]] inline void premultiplyBase(const Columns& c, int32_t from, int32_t to, ScaledRow& s) {
  premultiplyLoops(c, from, to, s);
}

[[gnu::always_inline]] inline void mixDownBase(const ScaledRow& t, const ScaledRow& u, float wv,
                                               uint32_t alphaOr, int32_t from, int32_t to,
                                               uint32_t* o) {
  mixDownLoops(t, u, wv, alphaOr, from, to, o);
}

struct Loops {
  bool (*scaleAcross)(const uint32_t*, const Columns&, int32_t, ScaledRow&);
  void (*premultiply)(const Columns&, int32_t, int32_t, ScaledRow&);
  void (*across)(const Columns&, int32_t, int32_t, ScaledRow&);
  void (*halfDown)(const ScaledRow&, const ScaledRow&, int32_t, int32_t, uint32_t*);
  void (*weighedDown)(const ScaledRow&, const ScaledRow&, uint32_t, int32_t, int32_t, uint32_t*);
  void (*mixDown)(const ScaledRow&, const ScaledRow&, float, uint32_t, int32_t, int32_t,
                  uint32_t*);
  // Whether scaleAcross marks the pieces it gave their opaque mix across (else those of an
  // opaque row are).
  bool marksAcross;
};

#define VELLUM_SCALE_LOOPS(TARGET, NAME)                                                          \
  TARGET bool NAME##ScaleAcross(const uint32_t* x, const Columns& c, int32_t n, ScaledRow& s) {   \
    return scaleAcrossLoops(x, c, n, s, gather##NAME);                                            \
  }                                                                                               \
  TARGET void NAME##Across(const Columns& c, int32_t a, int32_t b, ScaledRow& s) {                \
    acrossLoops(c, a, b, s);                                                                      \
  }                                                                                               \
  TARGET void NAME##Premultiply(const Columns& c, int32_t a, int32_t b, ScaledRow& s) {           \
    premultiply##NAME(c, a, b, s);                                                                \
  }                                                                                               \
  TARGET VELLUM_SPAN_CHECKED_WHOLE void NAME##HalfDown(const ScaledRow& t, const ScaledRow& u,    \
                                                       int32_t a, int32_t b, uint32_t* o) {       \
    halfDownLoops(t, u, a, b, o);                                                                 \
  }                                                                                               \
  TARGET VELLUM_SPAN_CHECKED_WHOLE void NAME##WeighedDown(                                        \
      const ScaledRow& t, const ScaledRow& u, uint32_t w, int32_t a, int32_t b, uint32_t* o) {    \
    weighedDownLoops(t, u, w, a, b, o);                                                           \
  }                                                                                               \
  TARGET MAYSPECULATE void NAME##MixDown(const ScaledRow& t, const ScaledRow& u, float w,         \
                                         uint32_t alphaOr, int32_t a, int32_t b, uint32_t* o) {   \
    mixDown##NAME(t, u, w, alphaOr, a, b, o);                                                     \
  }                                                                                               \
  constexpr Loops NAME##Loops{NAME##ScaleAcross, NAME##Premultiply, NAME##Across, NAME##HalfDown, \
                              NAME##WeighedDown, NAME##MixDown,     false};

// The mix down's quotients and roundings are worked out for every pixel and those kept chosen
// after, which a compiler minding the floating-point exceptions would not do; none is trapped
// (MAYSPECULATE, above).
VELLUM_SCALE_LOOPS(, Base)
#if defined(__x86_64__) || defined(__i386__)
VELLUM_SCALE_LOOPS(__attribute__((target("avx2"))), Avx2)
#endif
#undef VELLUM_SCALE_LOOPS

#if defined(__x86_64__) || defined(__i386__)
// The loops in AVX-512's 16 lanes: the texels taken 16 at a time and mixed across at once, the
// plain loops widened.
VELLUM_QUIET_UNDEFINED_START
VELLUM_WIDE512 inline __m512i acrossChannel(__m512i x, __m512i y, __m512i wu, int shift) {
  const __m512i byte = _mm512_set1_epi32(0xFF);
  const __m512i p = _mm512_and_si512(_mm512_srli_epi32(x, shift), byte);
  const __m512i q = _mm512_and_si512(_mm512_srli_epi32(y, shift), byte);
  // p · 65536 + (q - p) · wu, wrapping below 0 and back, as acrossLoop() has it.
  return _mm512_add_epi32(_mm512_slli_epi32(p, 16),
                          _mm512_mullo_epi32(_mm512_sub_epi32(q, p), wu));
}
// The texels taken and mixed across at once where the row's texels are opaque and where any
// column's two are (a pixel there may keep the opaque mix); groups of no such column are left
// for a pixel that needs them, their pieces marked not made (a row not opaque throughout then
// takes its kinds too).
VELLUM_WIDE512 bool Avx512ScaleAcross(const uint32_t* texels, const Columns& c, int32_t count,
                                      ScaledRow& s) {
  uint32_t* n = s.n.data();
  uint32_t* f = s.f.data();
  const __m512i opaque = _mm512_set1_epi32(static_cast<int32_t>(0xFF000000u));
  std::fill(s.across.begin(), s.across.end(), 1);
  __mmask16 every = 0xFFFF;  // the lanes whose two texels were opaque in every group so far
  int32_t k = 0;
  for (; k + 16 <= count; k += 16) {
    __m512i x, y;
    if (c.within16[k / 16]) {
      x = _mm512_permutexvar_epi32(_mm512_loadu_si512(c.nearStep16 + k),
                                   _mm512_loadu_si512(texels + c.near[k]));
      y = _mm512_permutexvar_epi32(_mm512_loadu_si512(c.farStep16 + k),
                                   _mm512_loadu_si512(texels + c.far[k]));
      _mm512_storeu_si512(n + k, x);
      _mm512_storeu_si512(f + k, y);
    } else {
      gatherAvx2(texels, c, k, 16, n, f);
      x = _mm512_loadu_si512(n + k);
      y = _mm512_loadu_si512(f + k);
    }
    const __mmask16 both = _mm512_cmpge_epu32_mask(_mm512_and_si512(x, y), opaque);
    every &= both;
    if (!both) {
      s.across[k / CHUNK] = 0;
      continue;
    }
    const __m512i wu = _mm512_loadu_si512(c.wu + k);
    _mm512_storeu_si512(s.b.data() + k, acrossChannel(x, y, wu, 0));
    _mm512_storeu_si512(s.g.data() + k, acrossChannel(x, y, wu, 8));
    _mm512_storeu_si512(s.r.data() + k, acrossChannel(x, y, wu, 16));
  }
  gatherAvx2(texels, c, k, count - k, n, f);
  const uint32_t tail = acrossLoop(n + k, f + k, c.wu + k, count - k, s.b.data() + k,
                                   s.g.data() + k, s.r.data() + k);
  const bool all = every == 0xFFFF && tail >> 24 == 0xFF;
  if (!all) kindLoop(n, f, count, s.kind.data());
  return all;
}
VELLUM_WIDE512 void Avx512Across(const Columns& c, int32_t a, int32_t b, ScaledRow& s) {
  acrossLoops(c, a, b, s);
}
VELLUM_WIDE512 VELLUM_SPAN_CHECKED_WHOLE void Avx512HalfDown(const ScaledRow& t, const ScaledRow& u,
                                                             int32_t a, int32_t b, uint32_t* o) {
  halfDownLoops(t, u, a, b, o);
}
VELLUM_WIDE512 VELLUM_SPAN_CHECKED_WHOLE void Avx512WeighedDown(const ScaledRow& t,
                                                                const ScaledRow& u, uint32_t w,
                                                                int32_t a, int32_t b, uint32_t* o) {
  weighedDownLoops(t, u, w, a, b, o);
}
constexpr Loops Avx512Loops{Avx512ScaleAcross, premultiplyAvx512, Avx512Across,
                            Avx512HalfDown,    Avx512WeighedDown, mixDownAvx512, true};
VELLUM_QUIET_UNDEFINED_END
#endif
#undef VELLUM_WIDE512
#undef MAYSPECULATE
#undef VELLUM_QUIET_UNDEFINED_START
#undef VELLUM_QUIET_UNDEFINED_END


const Loops& loops() {
#if defined(__x86_64__) || defined(__i386__)
  switch (wide.load(std::memory_order_relaxed)) {
    case 2: return Avx512Loops;
    case 1: return Avx2Loops;
    default: break;
  }
#endif
  return BaseLoops;
}

// The kind bits each chunk's columns all share, and those any has: a pixel's are those its two
// rows' columns share, so a chunk's pixels all share those its two rows' chunks do.
void shareKinds(ScaledRow& s, int32_t n) {
  for (int32_t from = 0, c = 0; from < n; from += CHUNK, ++c) {
    const int32_t to = std::min(n, from + CHUNK);
    uint64_t words = ~uint64_t{0}, anyWords = 0;
    int32_t k = from;
    for (; k + 8 <= to; k += 8) {
      uint64_t w;
      std::memcpy(&w, s.kind.data() + k, sizeof w);
      words &= w;
      anyWords |= w;
    }
    uint8_t all = OPAQUE | CLEAR, any = 0;
    for (int b = 0; b < 8; ++b) {
      all &= static_cast<uint8_t>(words >> (8 * b));
      any |= static_cast<uint8_t>(anyWords >> (8 * b));
    }
    for (; k < to; ++k) all &= s.kind[k], any |= s.kind[k];
    s.chunkKind[c] = all;
    s.chunkAny[c] = any;
  }
}

// The scaled rows of texel rows y and z, made where the two kept do not hold them already.
void holdRows(const BilinearPass& p, const Loops& l, int32_t y, int32_t z, ScaledRow (&kept)[2],
              ScaledRow*& top, ScaledRow*& bottom) {
  auto hold = [&](int32_t row, int32_t other) -> ScaledRow& {
    for (ScaledRow& s : kept)
      if (s.y == row) return s;
    ScaledRow& s = kept[0].y == other && other != row ? kept[1] : kept[0];
    s.y = row;
    // The next texel row is most likely the next to be scaled: fetched while this one is, it
    // is not waited for then (a frame's picture is far larger than the caches).
    if (row < p.rowHi) {
      const uint32_t* next = p.f.texelRow(row + 1);
      for (int32_t x = p.colLo; x <= p.colHi; x += 16) __builtin_prefetch(next + x);
    }
    s.opaque = l.scaleAcross(p.f.texelRow(row), p.cols, p.n, s);
    s.kinds = !s.opaque;
    if (s.kinds) shareKinds(s, p.n);
    std::fill(s.premultiplied.begin(), s.premultiplied.end(), 0);
    if (!l.marksAcross) std::fill(s.across.begin(), s.across.end(), s.opaque);
    return s;
  };
  top = &hold(y, z);
  bottom = &hold(z, y);
}

// Pieces [c0, c1) of a scaled row given their opaque mix across, or their premultiplied one,
// where not made yet: each stretch still to make in one call of the loops.
template <typename Make>
void makeStretches(std::vector<uint8_t>& made, int32_t c0, int32_t c1, int32_t n,
                   Make&& loops) {
  for (int32_t c = c0; c < c1;) {
    if (made[c]) {
      ++c;
      continue;
    }
    const int32_t from = c;
    while (c < c1 && !made[c]) made[c++] = 1;
    loops(from * CHUNK, std::min(n, c * CHUNK));
  }
}

void across(const BilinearPass& p, const Loops& l, ScaledRow& s, int32_t c0, int32_t c1) {
  makeStretches(s.across, c0, c1, p.n,
                [&](int32_t from, int32_t to) { l.across(p.cols, from, to, s); });
}

void premultiplied(const BilinearPass& p, const Loops& l, ScaledRow& s, int32_t c0, int32_t c1) {
  makeStretches(s.premultiplied, c0, c1, p.n,
                [&](int32_t from, int32_t to) { l.premultiply(p.cols, from, to, s); });
}

void bilinearRows(const void* context, int32_t b0, int32_t b1) {
  const auto& p = *static_cast<const BilinearPass*>(context);
  const Frame& f = p.f;
  const Loops& l = loops();
  thread_local std::vector<uint32_t> own;
  thread_local ScaledRow kept[2];
  const size_t n = static_cast<size_t>(p.n), chunks = (n + CHUNK - 1) / CHUNK;
  for (ScaledRow& s : kept) {
    s.y = -1;
    for (auto* v : {&s.n, &s.f, &s.b, &s.g, &s.r}) v->resize(n);
    for (auto* v : {&s.fa, &s.fr, &s.fg, &s.fb}) v->resize(n);
    s.kind.resize(n);
    s.premultiplied.resize(chunks);
    s.across.resize(chunks);
    s.chunkKind.resize(chunks);
    s.chunkAny.resize(chunks);
  }
  for (int32_t j = f.j0 + b0; j < f.j0 + b1; ++j) {
    const Tap& r = p.rows[j];
    ScaledRow *t = nullptr, *u = nullptr;
    holdRows(p, l, r.near, r.far, kept, t, u);
    const bool opaque = t->opaque && u->opaque;
    // A row of opaque pixels goes straight to the target's row (drawn over it, an opaque
    // pixel just replaces what lies there).
    uint32_t* o = opaque ? f.outRow(j) + f.i0 : f.line(j, own);
    // The opaque mix of output pixels [from, to), its loops unchecked access by access under
    // the sanitizers (a fifth of a magnified frame's time, checked so): its spans checked here.
    auto fixedDown = [&](int32_t from, int32_t to) {
      for (const ScaledRow* s : {t, u})
        for (const auto* v : {&s->b, &s->g, &s->r})
          core::SpanCheck::span(v->data() + from, to - from, false);
      core::SpanCheck::span(o + from, to - from, true);
      if (r.fixed == HALF)
        l.halfDown(*t, *u, from, to, o);
      else
        l.weighedDown(*t, *u, static_cast<uint32_t>(r.fixed), from, to, o);
    };
    if (opaque) {
      fixedDown(0, p.n);
      continue;
    }
    // The same in pieces [c0, c1), their rows' opaque mixes across made first.
    auto fixedPieces = [&](int32_t c0, int32_t c1, int32_t from, int32_t to) {
      across(p, l, *t, c0, c1);
      across(p, l, *u, c0, c1);
      fixedDown(from, to);
    };
    for (ScaledRow* s : {t, u})
      if (!s->kinds) {
        std::fill(s->kind.begin(), s->kind.end(), OPAQUE);
        std::fill(s->chunkKind.begin(), s->chunkKind.end(), OPAQUE);
        std::fill(s->chunkAny.begin(), s->chunkAny.end(), OPAQUE);
        s->kinds = true;
      }
    // Drawn over the target, the pieces go in as they are made: one of opaque pixels copied,
    // one of clear ones left as the target has it, the others blended in. Pieces alike are
    // put in together.
    enum class Put { Copy, Leave, Blend } run = Put::Leave;
    int32_t runFrom = 0;
    auto put = [&](Put next, int32_t at) {
      if (!f.over || next == run) return;
      if (run == Put::Copy)
        std::copy(o + runFrom, o + at, f.outRow(j) + f.i0 + runFrom);
      else if (run == Put::Blend)
        f.land(j, o, f.i0 + runFrom, f.i0 + at);
      run = next, runFrom = at;
    };
    // A piece's pixels: all of opaque texels, all of clear ones, or mixed, some of opaque ones
    // or none (only a pixel of opaque texels keeps the opaque mix).
    enum Class : uint8_t { Opaque, Clear, Mixed, MixedNoneOpaque };
    auto classOf = [&](int32_t c) {
      const uint8_t all = t->chunkKind[c] & u->chunkKind[c];
      if (all & OPAQUE) return Opaque;
      if (all & CLEAR) return Clear;
      return t->chunkAny[c] & u->chunkAny[c] & OPAQUE ? Mixed : MixedNoneOpaque;
    };
    // Pieces alike are made together, a few at a time: one call of the loops for each stretch,
    // not each piece, its rows still in the first-level cache.
    const int32_t count = static_cast<int32_t>(chunks);
    for (int32_t c0 = 0; c0 < count;) {
      const Class kind = classOf(c0);
      int32_t c1 = c0 + 1;
      while (c1 < count && c1 - c0 < RUN_CHUNKS && classOf(c1) == kind) ++c1;
      const int32_t from = c0 * CHUNK, to = std::min(p.n, c1 * CHUNK);
      if (kind == Opaque) {
        fixedPieces(c0, c1, from, to);
        put(Put::Copy, from);
      } else if (kind == Clear) {
        if (f.over)
          put(Put::Leave, from);
        else
          std::fill(o + from, o + to, f.alphaOr);
      } else {
        put(Put::Blend, from);
        if (kind == Mixed) fixedPieces(c0, c1, from, to);
        premultiplied(p, l, *t, c0, c1);
        premultiplied(p, l, *u, c0, c1);
        l.mixDown(*t, *u, r.weight, f.alphaOr, from, to, o);
      }
      c0 = c1;
    }
    put(Put::Leave, p.n);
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

ScaleShading::Picture ScaleShading::pictureFor(int32_t width, int32_t height, int32_t rows) {
  if (rows < 1 || height <= rows) return {width, height, 1, 1};
  // In whole numbers: the quotient of doubles falls a hair short of a whole width or height
  // (1080 rows of 2185 came out 1079).
  const int64_t across = std::max<int64_t>(1, static_cast<int64_t>(width) * rows / height);
  return {static_cast<int32_t>(across), rows, static_cast<double>(width) / across,
          static_cast<double>(height) / rows};
}

PixelRect ScaleShading::sampled(const PixelRect& area, double scaleX, double scaleY,
                                double strength) {
  if (area.width() <= 0 || area.height() <= 0) return {};
  thread_local Taps taps;
  findTaps(area, scaleX, scaleY, strength, taps);
  return {taps.colLo, taps.rowLo, taps.colHi + 1, taps.rowHi + 1};
}

bool ScaleShading::useWideLoops(bool on, bool avx512) {
  wide = on ? std::min(coreWidest(), avx512 ? 2 : 1) : 0;
  return wide > 0;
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
  const int32_t n = pass.f.i1 - pass.f.i0;
  cols.resize(static_cast<size_t>(n));
  rows.resize(static_cast<size_t>(h));
  for (int32_t k = 0; k < n; ++k) cols[k] = taps.cols[pass.f.i0 + k].near - shift;
  for (int32_t j = 0; j < h; ++j) rows[j] = taps.rows[j].near;
  thread_local std::vector<uint8_t> within, within16;
  thread_local std::vector<int32_t> step, step16;
  const int64_t rowLength = static_cast<int64_t>(pass.f.srcStride);
  within.assign(static_cast<size_t>(n / 8), 1);
  within16.assign(static_cast<size_t>(n / 16), 1);
  group(cols.data(), n, rowLength, 8, within, step);
  group(cols.data(), n, rowLength, 16, within16, step16);
  pass.cols = cols.data();
  pass.rows = rows.data();
  pass.within = within.data();
  pass.step = step.data();
  pass.within16 = within16.data();
  pass.step16 = step16.data();
  pass.n = n;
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
  const int32_t n = pass.f.i1 - pass.f.i0;
  thread_local std::vector<int32_t> near, far;
  thread_local std::vector<uint32_t> wu;
  thread_local std::vector<float> k, wf;
  for (auto* v : {&near, &far}) v->resize(static_cast<size_t>(n));
  wu.resize(static_cast<size_t>(n));
  for (auto* v : {&k, &wf}) v->resize(static_cast<size_t>(n));
  for (int32_t c = 0; c < n; ++c) {
    const Tap& tap = taps.cols[pass.f.i0 + c];
    near[c] = tap.near - shift;
    far[c] = tap.far - shift;
    wu[c] = static_cast<uint32_t>(tap.fixed);
    wf[c] = tap.weight;
    k[c] = 1.0f - tap.weight;
  }
  thread_local std::vector<uint8_t> within, within16;
  thread_local std::vector<int32_t> nearStep, farStep, nearStep16, farStep16;
  const int64_t rowLength = static_cast<int64_t>(pass.f.srcStride);
  within.assign(static_cast<size_t>(n / 8), 1);
  within16.assign(static_cast<size_t>(n / 16), 1);
  group(near.data(), n, rowLength, 8, within, nearStep);
  group(far.data(), n, rowLength, 8, within, farStep);
  group(near.data(), n, rowLength, 16, within16, nearStep16);
  group(far.data(), n, rowLength, 16, within16, farStep16);
  pass.rows = taps.rows.data();
  pass.cols = {near.data(),     far.data(),      wu.data(),         k.data(),
               wf.data(),       within.data(),   nearStep.data(),   farStep.data(),
               within16.data(), nearStep16.data(), farStep16.data()};
  pass.n = n;
  pass.colLo = std::min(*std::min_element(near.begin(), near.begin() + n),
                        *std::min_element(far.begin(), far.begin() + n));
  pass.colHi = std::max(*std::max_element(near.begin(), near.begin() + n),
                        *std::max_element(far.begin(), far.begin() + n));
  pass.rowHi = taps.rowHi;
  spread(pass.f, bilinearRows, &pass);
  release(copy);
  target.touch();
}

}  // namespace vellum::render
