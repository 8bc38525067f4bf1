#include "vellum/display/Sampling.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "vellum/core/SpanCheck.h"

namespace vellum::display {

namespace {

// One interpolation step per channel: round(((255 − f)·p + f·q) / 255), f in 0..255.
inline uint32_t lerpExact(uint32_t p, uint32_t q, uint32_t f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t a = (p >> shift) & 0xFF, b = (q >> shift) & 0xFF;
    out |= ((((255 - f) * a + f * b + 128) * 257) >> 16) << shift;
  }
  return out;
}

// i / 255 for every weight, correctly rounded as the division gives it, without dividing.
constexpr auto WEIGHTS = [] {
  std::array<float, 256> w{};
  for (int i = 0; i < 256; ++i) w[i] = static_cast<float>(i) / 255.0f;
  return w;
}();

// Bilinear sample of four straight pixels; fx, fy in 0..255 weigh the right and bottom taps.
// Taps of one alpha interpolate directly, vertically then horizontally (the SIMD kernel does
// exactly this); otherwise colours are weighted by alpha, so that the colour of transparent
// pixels does not bleed into the edge.
inline uint32_t bilerpOne(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx,
                          uint32_t fy) {
  const uint32_t a00 = p00 >> 24, a10 = p10 >> 24, a01 = p01 >> 24, a11 = p11 >> 24;
  if (a00 == a10 && a00 == a01 && a00 == a11) {
    if (a00 == 0) return 0;
    return lerpExact(lerpExact(p00, p01, fy), lerpExact(p10, p11, fy), fx);
  }
  const float gx = WEIGHTS[fx], gy = WEIGHTS[fy];
  const float k00 = (1 - gx) * (1 - gy) * a00, k10 = gx * (1 - gy) * a10, k01 = (1 - gx) * gy * a01,
              k11 = gx * gy * a11;
  const float A = k00 + k10 + k01 + k11;
  const uint32_t alpha = static_cast<uint32_t>(std::min(A + 0.5f, 255.0f));
  if (alpha == 0) return 0;
  const float inv = 1.0f / A;
  uint32_t out = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const float C = ((p00 >> shift) & 0xFF) * k00 + ((p10 >> shift) & 0xFF) * k10 +
                    ((p01 >> shift) & 0xFF) * k01 + ((p11 >> shift) & 0xFF) * k11;
    out |= static_cast<uint32_t>(std::min(C * inv + 0.5f, 255.0f)) << shift;
  }
  return out;
}

#if defined(__x86_64__) || defined(__i386__)
#define VELLUM_SAMPLING_X86 1
// Two bilinear samples at once, when their eight taps are all opaque (or all clear, which
// gives 0): a0 and b0 point at the samples' top-left taps, a1 and b1 at their bottom-left
// ones; each right tap follows its left one. Returns false, writing nothing, for other taps.
// Both steps are lerpExact: bytes interleaved and biased to signed, one multiply-add per
// channel pair, a multiply by 257 to divide by 255.
__attribute__((target("ssse3"), always_inline)) inline bool bilerpPair(
    const uint32_t* a0, const uint32_t* a1, uint32_t fxA, uint32_t fyA, const uint32_t* b0,
    const uint32_t* b1, uint32_t fxB, uint32_t fyB, uint32_t* out) {
  const __m128i amask = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  __m128i top = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a0)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b0)));
  __m128i bot = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a1)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b1)));
  const __m128i all = _mm_and_si128(_mm_and_si128(top, bot), amask);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, amask)) != 0xFFFF) {
    const __m128i any = _mm_and_si128(_mm_or_si128(top, bot), amask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) return false;
    out[0] = out[1] = 0;
    return true;
  }
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(128 * 255 + 128));
  const __m128i by257 = _mm_set1_epi16(257);
  const __m128i pairs = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  auto weights = [](uint32_t f) {
    return _mm_set1_epi16(static_cast<int16_t>(f << 8 | (255 - f)));
  };
  const __m128i tb = _mm_xor_si128(top, bias), bb = _mm_xor_si128(bot, bias);
  // Down each column: A's left and right columns, then B's.
  __m128i vA = _mm_mulhi_epu16(
      _mm_add_epi16(_mm_maddubs_epi16(weights(fyA), _mm_unpacklo_epi8(tb, bb)), offset), by257);
  __m128i vB = _mm_mulhi_epu16(
      _mm_add_epi16(_mm_maddubs_epi16(weights(fyB), _mm_unpackhi_epi8(tb, bb)), offset), by257);
  // Across: the left and right values of each channel side by side.
  __m128i h = _mm_xor_si128(_mm_shuffle_epi8(_mm_packus_epi16(vA, vB), pairs), bias);
  __m128i wx = _mm_unpacklo_epi64(weights(fxA), weights(fxB));
  __m128i r = _mm_mulhi_epu16(_mm_add_epi16(_mm_maddubs_epi16(wx, h), offset), by257);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(r, r));
  return true;
}

// bilerp with its alpha-weighted branch four channels a register: the same float
// operations in the same order, so the pixels are the same.
__attribute__((target("ssse3"), always_inline)) inline uint32_t bilerpVector(const uint32_t* a,
                                                                             int32_t sw,
                                                                             uint32_t fx,
                                                                             uint32_t fy) {
  const uint32_t p00 = a[0], p10 = a[1], p01 = a[sw], p11 = a[sw + 1];
  const uint32_t a00 = p00 >> 24, a10 = p10 >> 24, a01 = p01 >> 24, a11 = p11 >> 24;
  if (a00 == a10 && a00 == a01 && a00 == a11) return bilerpOne(p00, p10, p01, p11, fx, fy);
  const float gx = WEIGHTS[fx], gy = WEIGHTS[fy];
  const float k00 = (1 - gx) * (1 - gy) * a00, k10 = gx * (1 - gy) * a10, k01 = (1 - gx) * gy * a01,
              k11 = gx * gy * a11;
  const __m128i zero = _mm_setzero_si128();
  // Each tap's channels as floats, with 1 in the alpha lane so that it sums the weights.
  const __m128 one = _mm_setr_ps(0, 0, 0, 1);
  const __m128 rgb = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), zero);
  const __m128i bot =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + sw)), zero);
  auto tap = [&](__m128i px16, bool high) {
    __m128 f =
        _mm_cvtepi32_ps(high ? _mm_unpackhi_epi16(px16, zero) : _mm_unpacklo_epi16(px16, zero));
    return _mm_or_ps(_mm_and_ps(f, rgb), one);
  };
  __m128 acc = _mm_mul_ps(tap(top, false), _mm_set1_ps(k00));
  acc = _mm_add_ps(acc, _mm_mul_ps(tap(top, true), _mm_set1_ps(k10)));
  acc = _mm_add_ps(acc, _mm_mul_ps(tap(bot, false), _mm_set1_ps(k01)));
  acc = _mm_add_ps(acc, _mm_mul_ps(tap(bot, true), _mm_set1_ps(k11)));
  const float A = _mm_cvtss_f32(_mm_shuffle_ps(acc, acc, _MM_SHUFFLE(3, 3, 3, 3)));
  const uint32_t alpha = static_cast<uint32_t>(std::min(A + 0.5f, 255.0f));
  if (alpha == 0) return 0;
  __m128 c = _mm_add_ps(_mm_mul_ps(acc, _mm_set1_ps(1.0f / A)), _mm_set1_ps(0.5f));
  __m128i r = _mm_cvttps_epi32(_mm_min_ps(c, _mm_set1_ps(255.0f)));
  r = _mm_packus_epi16(_mm_packs_epi32(r, r), r);
  return (static_cast<uint32_t>(_mm_cvtsi128_si32(r)) & 0x00FFFFFFu) | alpha << 24;
}

bool haveSsse3() {
  static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
  return yes;
}

bool haveAvx2() {
  static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return yes;
}

// The alpha-weighted branch of bilerpOne eight lanes at once, for taps p00 .. p11 weighed by
// gx and gy (i / 255 correctly rounded, as the table of weights holds it): the same
// single-precision operations in the same order (no fused multiply-adds), so the pixels are
// the same for lanes whose taps differ in alpha.
__attribute__((target("avx2"), always_inline)) inline __m256i weighedLanes(__m256i p00, __m256i p10,
                                                                          __m256i p01, __m256i p11,
                                                                          __m256 gx, __m256 gy) {
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i i00 = _mm256_srli_epi32(p00, 24), i10 = _mm256_srli_epi32(p10, 24);
  const __m256i i01 = _mm256_srli_epi32(p01, 24), i11 = _mm256_srli_epi32(p11, 24);
  const __m256 one = _mm256_set1_ps(1.0f), half = _mm256_set1_ps(0.5f),
               top = _mm256_set1_ps(255.0f);
  const __m256 hx = _mm256_sub_ps(one, gx), hy = _mm256_sub_ps(one, gy);
  const __m256 k00 = _mm256_mul_ps(_mm256_mul_ps(hx, hy), _mm256_cvtepi32_ps(i00));
  const __m256 k10 = _mm256_mul_ps(_mm256_mul_ps(gx, hy), _mm256_cvtepi32_ps(i10));
  const __m256 k01 = _mm256_mul_ps(_mm256_mul_ps(hx, gy), _mm256_cvtepi32_ps(i01));
  const __m256 k11 = _mm256_mul_ps(_mm256_mul_ps(gx, gy), _mm256_cvtepi32_ps(i11));
  const __m256 A = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(k00, k10), k01), k11);
  const __m256i alpha = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_add_ps(A, half), top));
  const __m256 inv = _mm256_div_ps(one, A);
  __m256i px = _mm256_slli_epi32(alpha, 24);
  for (int shift = 0; shift < 24; shift += 8) {
    const __m256 c00 = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p00, shift), byte));
    const __m256 c10 = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p10, shift), byte));
    const __m256 c01 = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p01, shift), byte));
    const __m256 c11 = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p11, shift), byte));
    __m256 C = _mm256_mul_ps(c00, k00);
    C = _mm256_add_ps(C, _mm256_mul_ps(c10, k10));
    C = _mm256_add_ps(C, _mm256_mul_ps(c01, k01));
    C = _mm256_add_ps(C, _mm256_mul_ps(c11, k11));
    const __m256 c = _mm256_min_ps(_mm256_add_ps(_mm256_mul_ps(C, inv), half), top);
    px = _mm256_or_si256(px, _mm256_slli_epi32(_mm256_cvttps_epi32(c), shift));
  }
  // No alpha: the sample is clear, whatever its colour lanes hold.
  return _mm256_andnot_si256(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()), px);
}

// Eight samples of mixed alphas, listed by `at`, by weighedLanes; a sample whose taps share
// one alpha takes bilerpOne itself. The taps and weights are gathered in q00 .. q11, wx and
// wy, in the order of `at`.
__attribute__((target("avx2"), always_inline)) inline void weighted8(
    const uint32_t* q00, const uint32_t* q10, const uint32_t* q01, const uint32_t* q11,
    const uint32_t* wx, const uint32_t* wy, const int32_t* at, uint32_t* out) {
  alignas(32) uint32_t res[8];
  const __m256i p00 = _mm256_load_si256(reinterpret_cast<const __m256i*>(q00)),
                p10 = _mm256_load_si256(reinterpret_cast<const __m256i*>(q10)),
                p01 = _mm256_load_si256(reinterpret_cast<const __m256i*>(q01)),
                p11 = _mm256_load_si256(reinterpret_cast<const __m256i*>(q11));
  const __m256i i00 = _mm256_srli_epi32(p00, 24), i10 = _mm256_srli_epi32(p10, 24);
  const __m256i i01 = _mm256_srli_epi32(p01, 24), i11 = _mm256_srli_epi32(p11, 24);
  const int uniform = _mm256_movemask_ps(_mm256_castsi256_ps(
      _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi32(i00, i10), _mm256_cmpeq_epi32(i00, i01)),
                       _mm256_cmpeq_epi32(i00, i11))));
  const __m256 top = _mm256_set1_ps(255.0f);
  const __m256 gx = _mm256_div_ps(
      _mm256_cvtepi32_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(wx))), top);
  const __m256 gy = _mm256_div_ps(
      _mm256_cvtepi32_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(wy))), top);
  _mm256_store_si256(reinterpret_cast<__m256i*>(res), weighedLanes(p00, p10, p01, p11, gx, gy));
  for (int j = 0; j < 8; ++j)
    out[at[j]] =
        (uniform >> j) & 1 ? bilerpOne(q00[j], q10[j], q01[j], q11[j], wx[j], wy[j]) : res[j];
}

__attribute__((target("avx2"))) void bilerpWeighted8(const uint32_t* const* taps,
                                                     const uint32_t* fx, const uint32_t* fy,
                                                     int32_t sw, const int32_t* at, uint32_t* out) {
  alignas(32) uint32_t q00[8], q10[8], q01[8], q11[8], wx[8], wy[8];
  for (int j = 0; j < 8; ++j) {
    const uint32_t* a = taps[at[j]];
    q00[j] = a[0], q10[j] = a[1], q01[j] = a[sw], q11[j] = a[sw + 1];
    wx[j] = fx[at[j]], wy[j] = fy[at[j]];
  }
  weighted8(q00, q10, q01, q11, wx, wy, at, out);
}

// Eight values from[c0 + lanes] (the lanes within 0..7) of a run read at once, or else
// from[lanes] gathered one by one.
__attribute__((target("avx2"), always_inline)) inline __m256i pickLanes(const int* from, int32_t c0,
                                                                       bool run, __m256i lanes) {
  return run ? _mm256_permutevar8x32_epi32(
                   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + c0)), lanes)
             : _mm256_i32gather_epi32(from, lanes, 4);
}

// After a column-first row: the samples whose four taps share their alpha keep the
// interpolation made, or are clear when that alpha is 0; the others (their columns' keys
// differ) are weighed by their taps' alphas, eight lanes at once with their taps gathered.
// Sample i's taps are top[col[i]], the pixel right of it and the two `sw` below.
__attribute__((target("avx2"))) void weighMixedAvx2(const uint32_t* top, int32_t sw,
                                                    const int32_t* col, const uint32_t* fx,
                                                    uint32_t fy, const uint32_t* keys, int32_t lo,
                                                    int32_t hi, int32_t n, uint32_t* out) {
  const auto* base = reinterpret_cast<const int*>(top);
  const auto* below = reinterpret_cast<const int*>(top + sw);
  const auto* key = reinterpret_cast<const int*>(keys - lo);
  const __m256 gy = _mm256_set1_ps(WEIGHTS[fy]);
  const __m256 full = _mm256_set1_ps(255.0f);
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(col + i));
    // The eight samples' columns within seven of each other (an enlarged row) are read as
    // one run of eight pixels and moved into their lanes; others are gathered.
    __m256i least = _mm256_min_epi32(c, _mm256_permute2x128_si256(c, c, 1));
    __m256i most = _mm256_max_epi32(c, _mm256_permute2x128_si256(c, c, 1));
    least = _mm256_min_epi32(least, _mm256_shuffle_epi32(least, _MM_SHUFFLE(1, 0, 3, 2)));
    most = _mm256_max_epi32(most, _mm256_shuffle_epi32(most, _MM_SHUFFLE(1, 0, 3, 2)));
    least = _mm256_min_epi32(least, _mm256_shuffle_epi32(least, _MM_SHUFFLE(2, 3, 0, 1)));
    most = _mm256_max_epi32(most, _mm256_shuffle_epi32(most, _MM_SHUFFLE(2, 3, 0, 1)));
    const int32_t c0 = _mm256_cvtsi256_si32(least), c1 = _mm256_cvtsi256_si32(most);
    const bool run = c1 - c0 <= 6 && c0 + 7 <= hi;
    const __m256i at = _mm256_sub_epi32(c, _mm256_set1_epi32(run ? c0 : 0));
    const __m256i next = _mm256_add_epi32(at, one);
    const __m256i k0 = pickLanes(key, c0, run, at), k1 = pickLanes(key, c0, run, next);
    const __m256i same = _mm256_cmpeq_epi32(k0, k1);
    const __m256i clear = _mm256_and_si256(same, _mm256_cmpeq_epi32(k0, zero));
    __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
    o = _mm256_andnot_si256(clear, o);
    if (!_mm256_testc_si256(same, _mm256_set1_epi32(-1))) {
      const __m256 gx = _mm256_div_ps(
          _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(fx + i))), full);
      o = _mm256_blendv_epi8(
          weighedLanes(pickLanes(base, c0, run, at), pickLanes(base, c0, run, next),
                       pickLanes(below, c0, run, at), pickLanes(below, c0, run, next), gx, gy),
          o, same);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), o);
  }
  for (; i < n; ++i) {
    const int32_t c = col[i];
    const uint32_t k = keys[c - lo];
    if (k == keys[c - lo + 1]) {
      if (k == 0) out[i] = 0;
      continue;
    }
    out[i] = bilerpOne(top[c], top[c + 1], top[sw + c], top[sw + c + 1], fx[i], fy);
  }
}

// The row of bilerpRowSsse3, with the samples of mixed alphas gathered eight at a time for
// bilerpWeighted8 instead of taken one by one.
__attribute__((target("avx2"))) void bilerpRowAvx2(const uint32_t* const* taps, const uint32_t* fx,
                                                   const uint32_t* fy, int32_t sw, int32_t n,
                                                   uint32_t* out) {
  int32_t pending[8];
  int count = 0;
  int32_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const uint32_t *a = taps[i], *b = taps[i + 1];
    if (bilerpPair(a, a + sw, fx[i], fy[i], b, b + sw, fx[i + 1], fy[i + 1], out + i)) continue;
    pending[count++] = i;
    pending[count++] = i + 1;
    if (count == 8) {
      bilerpWeighted8(taps, fx, fy, sw, pending, out);
      count = 0;
    }
  }
  for (int j = 0; j < count; ++j)
    out[pending[j]] = bilerpVector(taps[pending[j]], sw, fx[pending[j]], fy[pending[j]]);
  if (i < n) out[i] = bilerpVector(taps[i], sw, fx[i], fy[i]);
}
#endif

inline void bilerpRowScalar(const uint32_t* const* taps, const uint32_t* fx, const uint32_t* fy,
                            int32_t sw, int32_t n, uint32_t* out) {
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t* a = taps[i];
    out[i] = bilerpOne(a[0], a[1], a[sw], a[sw + 1], fx[i], fy[i]);
  }
}

#if defined(VELLUM_SAMPLING_X86)
__attribute__((target("ssse3"))) void bilerpRowSsse3(const uint32_t* const* taps,
                                                     const uint32_t* fx, const uint32_t* fy,
                                                     int32_t sw, int32_t n, uint32_t* out) {
  int32_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const uint32_t *a = taps[i], *b = taps[i + 1];
    if (bilerpPair(a, a + sw, fx[i], fy[i], b, b + sw, fx[i + 1], fy[i + 1], out + i)) continue;
    out[i] = bilerpVector(a, sw, fx[i], fy[i]);
    out[i + 1] = bilerpVector(b, sw, fx[i + 1], fy[i + 1]);
  }
  if (i < n) out[i] = bilerpVector(taps[i], sw, fx[i], fy[i]);
}

// Columns lo..hi of two rows interpolated down by fy into v[0 ..], as lerpExact does and in
// the steps of bilerpPair, whatever their alphas; keys[c − lo] is the column's alpha when its
// two taps share it, else mixedFrom + c − lo (256 or more), which no other column's key
// equals. True when every tap is opaque.
__attribute__((target("ssse3"))) bool lerpColumnsSsse3(const uint32_t* top, const uint32_t* bot,
                                                       uint32_t fy, int32_t lo, int32_t hi,
                                                       uint32_t* v, uint32_t* keys,
                                                       uint32_t mixedFrom = 256) {
  const __m128i amask = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(128 * 255 + 128));
  const __m128i by257 = _mm_set1_epi16(257);
  const __m128i w = _mm_set1_epi16(static_cast<int16_t>(fy << 8 | (255 - fy)));
  const __m128i four = _mm_set1_epi32(4);
  const auto first = static_cast<int32_t>(mixedFrom);
  __m128i mixed = _mm_setr_epi32(first, first + 1, first + 2, first + 3);
  __m128i all = amask;
  int32_t c = lo;
  for (; c + 4 <= hi + 1; c += 4, mixed = _mm_add_epi32(mixed, four)) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bot + c));
    all = _mm_and_si128(all, _mm_and_si128(t, b));
    const __m128i ta = _mm_srli_epi32(t, 24);
    const __m128i same = _mm_cmpeq_epi32(ta, _mm_srli_epi32(b, 24));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(keys + (c - lo)),
                     _mm_or_si128(_mm_and_si128(same, ta), _mm_andnot_si128(same, mixed)));
    const __m128i tb = _mm_xor_si128(t, bias), bb = _mm_xor_si128(b, bias);
    const __m128i l = _mm_mulhi_epu16(
        _mm_add_epi16(_mm_maddubs_epi16(w, _mm_unpacklo_epi8(tb, bb)), offset), by257);
    const __m128i h = _mm_mulhi_epu16(
        _mm_add_epi16(_mm_maddubs_epi16(w, _mm_unpackhi_epi8(tb, bb)), offset), by257);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(v + (c - lo)), _mm_packus_epi16(l, h));
  }
  bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, amask), amask)) == 0xFFFF;
  for (; c <= hi; ++c) {
    const uint32_t ta = top[c] >> 24, ba = bot[c] >> 24;
    opaque = opaque && (ta & ba) == 255;
    keys[c - lo] = ta == ba ? ta : mixedFrom + static_cast<uint32_t>(c - lo);
    v[c - lo] = lerpExact(top[c], bot[c], fy);
  }
  return opaque;
}

// lerpColumnsSsse3 eight columns a step.
__attribute__((target("avx2"))) bool lerpColumnsAvx2(const uint32_t* top, const uint32_t* bot,
                                                     uint32_t fy, int32_t lo, int32_t hi,
                                                     uint32_t* v, uint32_t* keys) {
  const __m256i amask = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
  const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i offset = _mm256_set1_epi16(static_cast<int16_t>(128 * 255 + 128));
  const __m256i by257 = _mm256_set1_epi16(257);
  const __m256i w = _mm256_set1_epi16(static_cast<int16_t>(fy << 8 | (255 - fy)));
  const __m256i eight = _mm256_set1_epi32(8);
  __m256i mixed = _mm256_setr_epi32(256, 257, 258, 259, 260, 261, 262, 263);
  __m256i all = amask;
  int32_t c = lo;
  for (; c + 8 <= hi + 1; c += 8, mixed = _mm256_add_epi32(mixed, eight)) {
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + c));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bot + c));
    all = _mm256_and_si256(all, _mm256_and_si256(t, b));
    const __m256i ta = _mm256_srli_epi32(t, 24);
    const __m256i same = _mm256_cmpeq_epi32(ta, _mm256_srli_epi32(b, 24));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + (c - lo)),
                        _mm256_or_si256(_mm256_and_si256(same, ta), _mm256_andnot_si256(same, mixed)));
    const __m256i tb = _mm256_xor_si256(t, bias), bb = _mm256_xor_si256(b, bias);
    // Within each 128-bit half as lerpColumnsSsse3: the halves' columns stay in order.
    const __m256i l = _mm256_mulhi_epu16(
        _mm256_add_epi16(_mm256_maddubs_epi16(w, _mm256_unpacklo_epi8(tb, bb)), offset), by257);
    const __m256i h = _mm256_mulhi_epu16(
        _mm256_add_epi16(_mm256_maddubs_epi16(w, _mm256_unpackhi_epi8(tb, bb)), offset), by257);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + (c - lo)), _mm256_packus_epi16(l, h));
  }
  const bool opaque = _mm256_testc_si256(_mm256_and_si256(all, amask), amask);
  if (c > hi) return opaque;
  // The last columns, as the narrower kernel makes them.
  return lerpColumnsSsse3(top, bot, fy, c, hi, v + (c - lo), keys + (c - lo),
                          256 + static_cast<uint32_t>(c - lo)) &&
         opaque;
}

// Across the interpolated columns: sample i mixes v[col[i] − lo] and the next by fx[i], two
// samples a register, as the second step of bilerpPair.
__attribute__((target("ssse3"))) void lerpAcrossSsse3(const uint32_t* v, const int32_t* col,
                                                      const uint32_t* fx, int32_t lo, int32_t n,
                                                      uint32_t* out) {
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(128 * 255 + 128));
  const __m128i by257 = _mm_set1_epi16(257);
  const __m128i pairs = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  auto weights = [](uint32_t f) {
    return _mm_set1_epi16(static_cast<int16_t>(f << 8 | (255 - f)));
  };
  int32_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + (col[i] - lo)));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + (col[i + 1] - lo)));
    const __m128i h = _mm_xor_si128(_mm_shuffle_epi8(_mm_unpacklo_epi64(a, b), pairs), bias);
    const __m128i wx = _mm_unpacklo_epi64(weights(fx[i]), weights(fx[i + 1]));
    const __m128i r = _mm_mulhi_epu16(_mm_add_epi16(_mm_maddubs_epi16(wx, h), offset), by257);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(r, r));
  }
  if (i < n) out[i] = lerpExact(v[col[i] - lo], v[col[i] - lo + 1], fx[i]);
}

// lerpAcrossSsse3 four samples a step, each 128-bit half holding two of them as there.
__attribute__((target("avx2"))) void lerpAcrossAvx2(const uint32_t* v, const int32_t* col,
                                                    const uint32_t* fx, int32_t lo, int32_t n,
                                                    uint32_t* out) {
  const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i offset = _mm256_set1_epi16(static_cast<int16_t>(128 * 255 + 128));
  const __m256i by257 = _mm256_set1_epi16(257);
  const __m256i pairs = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4,
                                         1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  const __m256i spread = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
  const __m128i full = _mm_set1_epi32(255);
  const uint32_t* base = v - lo;
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i ab =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + col[i])),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + col[i + 1])));
    const __m128i cd =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + col[i + 2])),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + col[i + 3])));
    const __m256i h = _mm256_xor_si256(
        _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(ab), cd, 1), pairs),
        bias);
    // Each sample's weight pair (255 − f, f) in all four of its 16-bit lanes.
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fx + i));
    const __m128i w = _mm_or_si128(_mm_slli_epi32(f, 8), _mm_sub_epi32(full, f));
    const __m256i wx = _mm256_permutevar8x32_epi32(
        _mm256_castsi128_si256(_mm_or_si128(w, _mm_slli_epi32(w, 16))), spread);
    const __m256i r =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_maddubs_epi16(wx, h), offset), by257);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(r, r), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
  }
  lerpAcrossSsse3(v, col + i, fx + i, lo, n - i, out + i);
}

// The pixel offsets of eight positions held as nearestSpansAvx2 holds them, each column and
// row first held inside the box.
__attribute__((target("avx2"), always_inline)) inline __m256i nearestOffsets8(
    __m256i u0, __m256i u1, __m256i v0, __m256i v1, __m256i w, __m256i lox, __m256i hix,
    __m256i loy, __m256i hiy) {
  __m256i ix = _mm256_castps_si256(
      _mm256_shuffle_ps(_mm256_castsi256_ps(u0), _mm256_castsi256_ps(u1), _MM_SHUFFLE(3, 1, 3, 1)));
  __m256i iy = _mm256_castps_si256(
      _mm256_shuffle_ps(_mm256_castsi256_ps(v0), _mm256_castsi256_ps(v1), _MM_SHUFFLE(3, 1, 3, 1)));
  ix = _mm256_min_epi32(_mm256_max_epi32(ix, lox), hix);
  iy = _mm256_min_epi32(_mm256_max_epi32(iy, loy), hiy);
  return _mm256_add_epi32(_mm256_mullo_epi32(iy, w), ix);
}

// Nearest samples eight a step: the positions in 64-bit lanes, samples 0, 1, 4, 5 in one
// register and 2, 3, 6, 7 in the other, so that their high halves interleave in order. The
// offsets are made in vectors and the pixels loaded one by one: on the processors measured a
// gather of eight costs more than eight plain loads, and a masked one at a row's end most.
__attribute__((target("avx2"))) void nearestSpansAvx2(const Sampling::NearestSteps& s,
                                                      const Sampling::NearestSpan* spans,
                                                      int32_t count) {
  const auto* lane = reinterpret_cast<const __m256i*>(s.lanes);
  const __m256i lu0 = _mm256_load_si256(lane), lu1 = _mm256_load_si256(lane + 1);
  const __m256i lv0 = _mm256_load_si256(lane + 2), lv1 = _mm256_load_si256(lane + 3);
  const __m256i du8 = _mm256_set1_epi64x(8 * s.dU), dv8 = _mm256_set1_epi64x(8 * s.dV);
  const __m256i w = _mm256_set1_epi32(s.stride);
  const __m256i lox = _mm256_set1_epi32(s.x0), hix = _mm256_set1_epi32(s.x1 - 1);
  const __m256i loy = _mm256_set1_epi32(s.y0), hiy = _mm256_set1_epi32(s.y1 - 1);
  const uint32_t* const src = s.base;
  alignas(32) int32_t at[8];
  for (int32_t r = 0; r < count; ++r) {
    const Sampling::NearestSpan& span = spans[r];
    const __m256i u = _mm256_set1_epi64x(span.U), v = _mm256_set1_epi64x(span.V);
    __m256i u0 = _mm256_add_epi64(u, lu0), u1 = _mm256_add_epi64(u, lu1);
    __m256i v0 = _mm256_add_epi64(v, lv0), v1 = _mm256_add_epi64(v, lv1);
    uint32_t* const out = span.out;
    const int32_t n = span.n;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
      // The offsets (held inside the picture, so not negative) taken out two at a time: half
      // the moves of taking them one by one.
      const __m256i off = nearestOffsets8(u0, u1, v0, v1, w, lox, hix, loy, hiy);
      const __m128i lo = _mm256_castsi256_si128(off), hi = _mm256_extracti128_si256(off, 1);
      const auto p0 = static_cast<uint64_t>(_mm_cvtsi128_si64(lo));
      const auto p1 = static_cast<uint64_t>(_mm_extract_epi64(lo, 1));
      const auto p2 = static_cast<uint64_t>(_mm_cvtsi128_si64(hi));
      const auto p3 = static_cast<uint64_t>(_mm_extract_epi64(hi, 1));
      out[i] = src[static_cast<uint32_t>(p0)], out[i + 1] = src[p0 >> 32];
      out[i + 2] = src[static_cast<uint32_t>(p1)], out[i + 3] = src[p1 >> 32];
      out[i + 4] = src[static_cast<uint32_t>(p2)], out[i + 5] = src[p2 >> 32];
      out[i + 6] = src[static_cast<uint32_t>(p3)], out[i + 7] = src[p3 >> 32];
      u0 = _mm256_add_epi64(u0, du8), u1 = _mm256_add_epi64(u1, du8);
      v0 = _mm256_add_epi64(v0, dv8), v1 = _mm256_add_epi64(v1, dv8);
    }
    if (i < n) {
      // The offsets past the span's end are made but not read.
      _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                         nearestOffsets8(u0, u1, v0, v1, w, lox, hix, loy, hiy));
      for (int k = 0; k < n - i; ++k) out[i + k] = src[at[k]];
    }
  }
}
#endif

}  // namespace

Sampling::NearestSteps Sampling::nearestSteps(const uint32_t* base, int32_t stride, int64_t dU,
                                              int64_t dV, int32_t x0, int32_t y0, int32_t x1,
                                              int32_t y1) {
  NearestSteps s;
  s.base = base, s.stride = stride, s.dU = dU, s.dV = dV;
  s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
  constexpr int32_t ORDER[2][4] = {{0, 1, 4, 5}, {2, 3, 6, 7}};
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 4; ++k) {
      s.lanes[r][k] = dU * ORDER[r][k];
      s.lanes[2 + r][k] = dV * ORDER[r][k];
    }
#if defined(VELLUM_SAMPLING_X86)
  s.vector = haveAvx2();
#endif
  return s;
}

Sampling::NearestSteps Sampling::nearestSteps(const uint32_t* const* rows, int64_t dU, int64_t dV,
                                              int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  NearestSteps s;
  s.rows = rows, s.dU = dU, s.dV = dV;
  s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
  return s;
}

void Sampling::nearestSpans(const NearestSteps& s, const NearestSpan* spans, int32_t count) {
#if defined(VELLUM_SAMPLING_X86)
  if (s.vector && !s.rows) return nearestSpansAvx2(s, spans, count);
#endif
  const int32_t x0 = s.x0, y0 = s.y0, xl = s.x1 - 1, yl = s.y1 - 1;
  const int64_t dU = s.dU, dV = s.dV;
  for (int32_t r = 0; r < count; ++r) {
    int64_t U = spans[r].U, V = spans[r].V;
    uint32_t* const out = spans[r].out;
    const int32_t n = spans[r].n;
    for (int32_t i = 0; i < n; ++i, U += dU, V += dV) {
      const int32_t ix = std::clamp(static_cast<int32_t>(U >> 32), x0, xl);
      const int32_t iy = std::clamp(static_cast<int32_t>(V >> 32), y0, yl);
      out[i] = s.rows ? s.rows[iy][ix] : s.base[static_cast<ptrdiff_t>(iy) * s.stride + ix];
    }
  }
}

namespace {

// The gather of nearestRow, its spans checked before it.
VELLUM_SPAN_CHECKED_WHOLE void pickColumns(const uint32_t* row, const int32_t* col, int32_t n,
                                           uint32_t* out) {
  for (int32_t i = 0; i < n; ++i) out[i] = row[col[i]];
}

}  // namespace

void Sampling::nearestRow(const uint32_t* row, const int32_t* col, int32_t lo, int32_t hi,
                          int32_t n, uint32_t* out) {
  if (n <= 0) return;
  // Every scaled picture's rows at a large window come here: checked access by access under
  // the address sanitizer, this loop was two fifths of a 1920x1080 frame.
  core::SpanCheck::span(out, n, true);
  core::SpanCheck::span(col, n, false);
  core::SpanCheck::span(row + lo, hi - lo + 1, false);
  pickColumns(row, col, n, out);
}

bool Sampling::bilinearScaledRow(const uint32_t* top, int32_t stride, uint32_t fy,
                                 const int32_t* col, const uint32_t* fx, int32_t lo, int32_t hi,
                                 int32_t n, uint32_t* scratch, uint32_t* out) {
#if defined(VELLUM_SAMPLING_X86)
  if (!haveSsse3()) return false;
  const uint32_t* bot = top + stride;
  uint32_t* keys = scratch + (hi - lo + 1) + 4;
  const bool opaque = haveAvx2() ? lerpColumnsAvx2(top, bot, fy, lo, hi, scratch, keys)
                                 : lerpColumnsSsse3(top, bot, fy, lo, hi, scratch, keys);
  if (haveAvx2())
    lerpAcrossAvx2(scratch, col, fx, lo, n, out);
  else
    lerpAcrossSsse3(scratch, col, fx, lo, n, out);
  if (opaque) return true;
  // A sample whose four taps share their alpha is the interpolation made, or clear when that
  // alpha is 0; any other is weighted by its taps' alphas.
  if (haveAvx2()) {
    weighMixedAvx2(top, stride, col, fx, fy, keys, lo, hi, n, out);
    return true;
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c = col[i];
    const uint32_t k = keys[c - lo];
    if (k == keys[c - lo + 1]) {
      if (k == 0) out[i] = 0;
      continue;
    }
    out[i] = bilerpOne(top[c], top[c + 1], bot[c], bot[c + 1], fx[i], fy);
  }
  return true;
#else
  (void)top, (void)stride, (void)fy, (void)col, (void)fx, (void)lo, (void)hi, (void)n;
  (void)scratch, (void)out;
  return false;
#endif
}

uint32_t Sampling::bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx,
                            uint32_t fy) {
  return bilerpOne(p00, p10, p01, p11, fx, fy);
}

void Sampling::bilinearRow(const uint32_t* const* taps, const uint32_t* fx, const uint32_t* fy,
                           int32_t sw, int32_t n, uint32_t* out) {
#if defined(VELLUM_SAMPLING_X86)
  if (haveAvx2()) return bilerpRowAvx2(taps, fx, fy, sw, n, out);
  if (haveSsse3()) return bilerpRowSsse3(taps, fx, fy, sw, n, out);
#endif
  bilerpRowScalar(taps, fx, fy, sw, n, out);
}

}  // namespace vellum::display
