#include "vellum/display/Blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "vellum/core/SpanCheck.h"

namespace vellum::display {

namespace {

constexpr uint32_t ALPHA = 0xFF000000u;

// Runs up to this long are blended pixel by pixel: the vector kernels would spend more on
// getting there.
constexpr int32_t SHORT_RUN = 8;

// The modes that draw as plain source-over.
inline bool isNormal(BlendMode mode) {
  return mode == BlendMode::Normal || mode == BlendMode::Layer || mode == BlendMode::Shader;
}

inline uint32_t mul255(uint32_t a, uint32_t b) {
  return (a * b + 127) / 255;
}

// The general source-over of straight colours, for destinations neither opaque nor empty.
// fn gives B·255 as an exact integer (0..65025), so every mode rounds once, at the end, half
// up: the quotient is taken in double (exact enough everywhere but at exact halves) and
// settled with integers.
template <typename F>
inline uint32_t composeGeneral(uint32_t d, uint32_t s, uint32_t sa, uint32_t da, F fn) {
  const uint32_t den = 255 * (sa + da) - sa * da;  // 255² · Ra
  const uint64_t D = 255ull * den;
  const double inv = 1.0 / double(D);
  uint32_t out = ((den + 127) / 255) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    const uint64_t num = 255ull * sa * (255 - da) * sc + uint64_t(sa * da) * fn(sc, dc) +
                         255ull * (255 - sa) * da * dc;
    uint64_t r = static_cast<uint64_t>(double(num) * inv + 0.5);
    // r = floor((2·num + D) / 2D).
    if (2 * num + D < 2 * r * D)
      --r;
    else if (2 * num + D >= 2 * (r + 1) * D)
      ++r;
    out |= static_cast<uint32_t>(r) << shift;
  }
  return out;
}

template <typename F>
inline uint32_t separablePixel(uint32_t d, uint32_t s, bool dstOpaque, F fn) {
  const uint32_t sa = s >> 24;
  if (sa == 0) return d;
  const uint32_t da = dstOpaque ? 255 : d >> 24;
  if (da == 0) return s;
  if (da == 255) {
    uint32_t out = ALPHA;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
      out |= ((sa * fn(sc, dc) + (255 - sa) * dc * 255 + 32512) / 65025) << shift;
    }
    return out;
  }
  return composeGeneral(d, s, sa, da, fn);
}

inline uint32_t normalPixel(uint32_t d, uint32_t s, bool dstOpaque) {
  uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (sa == 0) return d;
  uint32_t da = dstOpaque ? 255 : d >> 24;
  if (da == 255) {
    // Each channel is round((a·s + (255 − a)·d) / 255), red and blue in one word, as
    // (x + 128 + (x + 128) / 256) / 256: exact for every input. The SIMD kernels compute
    // the same numbers as (x + 128)·257 / 65536.
    const uint32_t inv = 255 - sa;
    uint32_t rb = (s & 0xFF00FFu) * sa + (d & 0xFF00FFu) * inv + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = ((s >> 8) & 0xFFu) * sa + ((d >> 8) & 0xFFu) * inv + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return ALPHA | rb | g << 8;
  }
  if (da == 0) return s;
  return composeGeneral(d, s, sa, da, [](uint32_t sc, uint32_t) { return sc * 255; });
}

// Alpha and Erase change only the destination's alpha; a pixel left with none is cleared.
inline uint32_t alphaPixel(uint32_t d, uint32_t s, bool dstOpaque) {
  if (dstOpaque) return d;
  uint32_t a = mul255(d >> 24, s >> 24);
  return a ? (d & 0x00FFFFFFu) | (a << 24) : 0;
}

inline uint32_t erasePixel(uint32_t d, uint32_t s, bool dstOpaque) {
  if (dstOpaque) return d;
  uint32_t a = mul255(d >> 24, 255 - (s >> 24));
  return a ? (d & 0x00FFFFFFu) | (a << 24) : 0;
}

// The blend functions B(s, d) of the separable modes, each giving B·255 exactly.
struct Multiply {
  uint32_t operator()(uint32_t s, uint32_t d) const { return s * d; }
};
struct Screen {
  uint32_t operator()(uint32_t s, uint32_t d) const { return 255 * (s + d) - s * d; }
};
struct Lighten {
  uint32_t operator()(uint32_t s, uint32_t d) const { return 255 * std::max(s, d); }
};
struct Darken {
  uint32_t operator()(uint32_t s, uint32_t d) const { return 255 * std::min(s, d); }
};
struct Difference {
  uint32_t operator()(uint32_t s, uint32_t d) const { return 255 * (s > d ? s - d : d - s); }
};
struct Add {
  uint32_t operator()(uint32_t s, uint32_t d) const { return 255 * std::min<uint32_t>(255, s + d); }
};
struct Subtract {
  uint32_t operator()(uint32_t s, uint32_t d) const { return d > s ? 255 * (d - s) : 0; }
};
struct Invert {
  uint32_t operator()(uint32_t, uint32_t d) const { return 255 * (255 - d); }
};
// Hard light: multiply where the source is dark, screen where it is light. Overlay is the
// same with the roles of source and destination exchanged.
inline uint32_t hardLight(uint32_t s, uint32_t d) {
  return s < 128 ? 2 * s * d : 65025 - 2 * (255 - s) * (255 - d);
}
struct Hardlight {
  uint32_t operator()(uint32_t s, uint32_t d) const { return hardLight(s, d); }
};
struct Overlay {
  uint32_t operator()(uint32_t s, uint32_t d) const { return hardLight(d, s); }
};

template <typename F>
void separableSpan(uint32_t* dst, const uint32_t* src, int32_t n, bool dstOpaque) {
  F fn;
  for (int32_t i = 0; i < n; ++i) dst[i] = separablePixel(dst[i], src[i], dstOpaque, fn);
}

[[gnu::noinline]] void normalSpanScalar(uint32_t* dst, const uint32_t* src, int32_t n,
                                        bool dstOpaque) {
  for (int32_t i = 0; i < n; ++i) dst[i] = normalPixel(dst[i], src[i], dstOpaque);
}

#if defined(__x86_64__) || defined(__i386__)
#define VELLUM_BLEND_X86 1

// Source over opaque destination, four pixels: the source and destination bytes are
// interleaved (biased to signed) so that one multiply-add gives a·s + (255 − a)·d per
// channel, and a multiply by 257 divides by 255 with exact rounding. No vector shifts: on
// some cores they have a single pipe and would bound the loop.
__attribute__((target("ssse3"))) inline __m128i overOpaque4(__m128i s, __m128i d) {
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i alphaLo = _mm_setr_epi8(3, 3, 3, 3, 3, 3, 3, 3, 7, 7, 7, 7, 7, 7, 7, 7);
  const __m128i alphaHi =
      _mm_setr_epi8(11, 11, 11, 11, 11, 11, 11, 11, 15, 15, 15, 15, 15, 15, 15, 15);
  const __m128i inverse = _mm_set1_epi16(static_cast<int16_t>(0xFF00));  // (a, 255 − a)
  const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(128 * 255 + 128));
  const __m128i by257 = _mm_set1_epi16(257);
  __m128i sb = _mm_xor_si128(s, bias), db = _mm_xor_si128(d, bias);
  __m128i wLo = _mm_xor_si128(_mm_shuffle_epi8(s, alphaLo), inverse);
  __m128i wHi = _mm_xor_si128(_mm_shuffle_epi8(s, alphaHi), inverse);
  __m128i xLo = _mm_add_epi16(_mm_maddubs_epi16(wLo, _mm_unpacklo_epi8(sb, db)), offset);
  __m128i xHi = _mm_add_epi16(_mm_maddubs_epi16(wHi, _mm_unpackhi_epi8(sb, db)), offset);
  __m128i r = _mm_packus_epi16(_mm_mulhi_epu16(xLo, by257), _mm_mulhi_epu16(xHi, by257));
  return _mm_or_si128(r, _mm_set1_epi32(static_cast<int32_t>(ALPHA)));
}

// The alpha bytes of four pixels, tested on the integer side so that the vector pipes stay
// free for the arithmetic: 0 none set, 1 all 255, 2 mixed.
inline int alphaClass4(const uint32_t* p) {
  uint64_t lo, hi;
  std::memcpy(&lo, p, 8);
  std::memcpy(&hi, p + 2, 8);
  constexpr uint64_t A2 = 0xFF000000FF000000ull;
  if (((lo | hi) & A2) == 0) return 0;
  if ((lo & hi & A2) == A2) return 1;
  return 2;
}

// The vector loops hold no call: a call would clobber every vector register and make the
// compiler rebuild the constants on each pass. Groups over a destination that is not opaque
// leave the loop, go through the scalar path, and the loop resumes.
__attribute__((target("ssse3"))) void normalSpanSsse3(uint32_t* dst, const uint32_t* src, int32_t n,
                                                      bool dstOpaque) {
  int32_t i = 0;
  for (;;) {
    for (; i + 4 <= n; i += 4) {
      const int cls = alphaClass4(src + i);
      // Sprites are mostly empty or solid: skip or copy whole groups.
      if (cls == 0) continue;
      __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      if (cls == 1) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
        continue;
      }
      if (!dstOpaque && alphaClass4(dst + i) != 1) break;
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), overOpaque4(s, d));
    }
    if (i + 4 > n) break;
    normalSpanScalar(dst + i, src + i, 4, false);
    i += 4;
  }
  normalSpanScalar(dst + i, src + i, n - i, dstOpaque);
}

__attribute__((target("avx2"))) void normalSpanAvx2(uint32_t* dst, const uint32_t* src, int32_t n,
                                                    bool dstOpaque) {
  const __m256i amask = _mm256_set1_epi32(static_cast<int32_t>(ALPHA));
  const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i alphaLo = _mm256_setr_epi8(3, 3, 3, 3, 3, 3, 3, 3, 7, 7, 7, 7, 7, 7, 7, 7, 3, 3, 3,
                                           3, 3, 3, 3, 3, 7, 7, 7, 7, 7, 7, 7, 7);
  const __m256i alphaHi =
      _mm256_setr_epi8(11, 11, 11, 11, 11, 11, 11, 11, 15, 15, 15, 15, 15, 15, 15, 15, 11, 11, 11,
                       11, 11, 11, 11, 11, 15, 15, 15, 15, 15, 15, 15, 15);
  const __m256i inverse = _mm256_set1_epi16(static_cast<int16_t>(0xFF00));
  const __m256i offset = _mm256_set1_epi16(static_cast<int16_t>(128 * 255 + 128));
  const __m256i by257 = _mm256_set1_epi16(257);
  int32_t i = 0;
  for (;;) {
    for (; i + 8 <= n; i += 8) {
      __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      if (_mm256_testz_si256(s, amask)) continue;
      if (_mm256_testc_si256(s, amask)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
        continue;
      }
      __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
      if (!dstOpaque && !_mm256_testc_si256(d, amask)) break;
      // The arithmetic of overOpaque4; unpacking and packing both work within each 128-bit
      // half, so the pixel order comes back unchanged.
      __m256i sb = _mm256_xor_si256(s, bias), db = _mm256_xor_si256(d, bias);
      __m256i wLo = _mm256_xor_si256(_mm256_shuffle_epi8(s, alphaLo), inverse);
      __m256i wHi = _mm256_xor_si256(_mm256_shuffle_epi8(s, alphaHi), inverse);
      __m256i xLo =
          _mm256_add_epi16(_mm256_maddubs_epi16(wLo, _mm256_unpacklo_epi8(sb, db)), offset);
      __m256i xHi =
          _mm256_add_epi16(_mm256_maddubs_epi16(wHi, _mm256_unpackhi_epi8(sb, db)), offset);
      __m256i r =
          _mm256_packus_epi16(_mm256_mulhi_epu16(xLo, by257), _mm256_mulhi_epu16(xHi, by257));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(r, amask));
    }
    if (i + 8 > n) break;
    normalSpanScalar(dst + i, src + i, 8, false);
    i += 8;
  }
  normalSpanSsse3(dst + i, src + i, n - i, dstOpaque);
}

// The same in AVX-512's sixteen lanes, where the core has them: the byte shuffles, unpacks and
// packs work within each 128-bit quarter, so the arithmetic and the pixels are the eight-lane
// kernel's.
__attribute__((target("avx512f,avx512bw"))) VELLUM_SPAN_CHECKED_WHOLE void normalSpanAvx512(
    uint32_t* dst, const uint32_t* src, int32_t n, bool dstOpaque) {
  const __m512i amask = _mm512_set1_epi32(static_cast<int32_t>(ALPHA));
  const __m512i bias = _mm512_set1_epi8(static_cast<char>(0x80));
  // Each quarter's bytes 3 and 7 (11 and 15), eight of each: the alphas of its low (high) pair.
  const __m512i alphaLo = _mm512_set4_epi32(0x07070707, 0x07070707, 0x03030303, 0x03030303);
  const __m512i alphaHi = _mm512_set4_epi32(0x0F0F0F0F, 0x0F0F0F0F, 0x0B0B0B0B, 0x0B0B0B0B);
  const __m512i inverse = _mm512_set1_epi16(static_cast<int16_t>(0xFF00));
  const __m512i offset = _mm512_set1_epi16(static_cast<int16_t>(128 * 255 + 128));
  const __m512i by257 = _mm512_set1_epi16(257);
  int32_t i = 0;
  for (;;) {
    for (; i + 16 <= n; i += 16) {
      const __m512i s = _mm512_loadu_si512(src + i);
      const __mmask16 any = _mm512_test_epi32_mask(s, amask);
      if (any == 0) continue;
      if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(s, amask), amask) == 0xFFFF) {
        _mm512_storeu_si512(dst + i, s);
        continue;
      }
      const __m512i d = _mm512_loadu_si512(dst + i);
      if (!dstOpaque && _mm512_cmpeq_epi32_mask(_mm512_and_si512(d, amask), amask) != 0xFFFF)
        break;
      const __m512i sb = _mm512_xor_si512(s, bias), db = _mm512_xor_si512(d, bias);
      const __m512i wLo = _mm512_xor_si512(_mm512_shuffle_epi8(s, alphaLo), inverse);
      const __m512i wHi = _mm512_xor_si512(_mm512_shuffle_epi8(s, alphaHi), inverse);
      const __m512i xLo =
          _mm512_add_epi16(_mm512_maddubs_epi16(wLo, _mm512_unpacklo_epi8(sb, db)), offset);
      const __m512i xHi =
          _mm512_add_epi16(_mm512_maddubs_epi16(wHi, _mm512_unpackhi_epi8(sb, db)), offset);
      const __m512i r =
          _mm512_packus_epi16(_mm512_mulhi_epu16(xLo, by257), _mm512_mulhi_epu16(xHi, by257));
      _mm512_storeu_si512(dst + i, _mm512_or_si512(r, amask));
    }
    if (i + 16 > n) break;
    normalSpanScalar(dst + i, src + i, 16, false);
    i += 16;
  }
  normalSpanAvx2(dst + i, src + i, n - i, dstOpaque);
}

// The constants of the eight-pixel source-over, loaded once per span.
struct Over8 {
  __m256i bias, alphaLo, alphaHi, inverse, offset, by257, amask;
};

// The constants, hidden from the optimiser once made: it would otherwise rebuild them from
// immediates inside the loops when registers run short, and the rebuilding sits on every
// group's path.
// The weights come from byte `alphaByte` of each pixel's lane: 3, its alpha, or 0, where a
// row kernel puts the alpha it has scaled.
// With `keepAlpha` the alpha lane is weighed all to the destination, so that the blend keeps
// the destination's alpha, 255 on an opaque target, without forcing it afterwards.
__attribute__((target("avx2"), always_inline)) inline Over8 over8Constants(char alphaByte = 3,
                                                                           bool keepAlpha = false) {
  Over8 k;
  k.bias = _mm256_set1_epi8(static_cast<char>(0x80));
  const char l0 = alphaByte, l1 = char(alphaByte + 4), h0 = char(alphaByte + 8),
             h1 = char(alphaByte + 12);
  k.alphaLo = _mm256_setr_epi8(l0, l0, l0, l0, l0, l0, l0, l0, l1, l1, l1, l1, l1, l1, l1, l1, l0,
                               l0, l0, l0, l0, l0, l0, l0, l1, l1, l1, l1, l1, l1, l1, l1);
  k.alphaHi = _mm256_setr_epi8(h0, h0, h0, h0, h0, h0, h0, h0, h1, h1, h1, h1, h1, h1, h1, h1, h0,
                               h0, h0, h0, h0, h0, h0, h0, h1, h1, h1, h1, h1, h1, h1, h1);
  if (keepAlpha) {
    // A weight of 0 for the source (a shuffle index with its top bit set reads 0), so 255
    // for the destination.
    const char z = char(0x80);
    k.alphaLo = _mm256_setr_epi8(l0, l0, l0, l0, l0, l0, z, z, l1, l1, l1, l1, l1, l1, z, z, l0, l0,
                                 l0, l0, l0, l0, z, z, l1, l1, l1, l1, l1, l1, z, z);
    k.alphaHi = _mm256_setr_epi8(h0, h0, h0, h0, h0, h0, z, z, h1, h1, h1, h1, h1, h1, z, z, h0, h0,
                                 h0, h0, h0, h0, z, z, h1, h1, h1, h1, h1, h1, z, z);
  }
  k.inverse = _mm256_set1_epi16(static_cast<int16_t>(0xFF00));
  k.offset = _mm256_set1_epi16(static_cast<int16_t>(128 * 255 + 128));
  k.by257 = _mm256_set1_epi16(257);
  k.amask = _mm256_set1_epi32(static_cast<int32_t>(ALPHA));
  __asm__("" : "+x"(k.bias), "+x"(k.alphaLo), "+x"(k.alphaHi), "+x"(k.inverse));
  __asm__("" : "+x"(k.offset), "+x"(k.by257), "+x"(k.amask));
  return k;
}

// The arithmetic of the normal kernels for eight pixels over opaque ones; exact for every
// source alpha, 0 and 255 included.
// The alphas are taken from w, at the byte the constants name; the colours from s.
// FORCE_ALPHA sets the result's alpha to 255; without it the constants must keep the
// destination's (keepAlpha).
template <bool FORCE_ALPHA = true>
__attribute__((target("avx2"), always_inline)) inline __m256i overOpaque8(__m256i s, __m256i w,
                                                                          __m256i d,
                                                                          const Over8& k) {
  __m256i sb = _mm256_xor_si256(s, k.bias), db = _mm256_xor_si256(d, k.bias);
  __m256i wLo = _mm256_xor_si256(_mm256_shuffle_epi8(w, k.alphaLo), k.inverse);
  __m256i wHi = _mm256_xor_si256(_mm256_shuffle_epi8(w, k.alphaHi), k.inverse);
  __m256i xLo = _mm256_add_epi16(_mm256_maddubs_epi16(wLo, _mm256_unpacklo_epi8(sb, db)), k.offset);
  __m256i xHi = _mm256_add_epi16(_mm256_maddubs_epi16(wHi, _mm256_unpackhi_epi8(sb, db)), k.offset);
  __m256i r =
      _mm256_packus_epi16(_mm256_mulhi_epu16(xLo, k.by257), _mm256_mulhi_epu16(xHi, k.by257));
  if constexpr (!FORCE_ALPHA) return r;
  return _mm256_or_si256(r, k.amask);
}

__attribute__((target("avx2"), always_inline)) inline __m256i overOpaque8(__m256i s, __m256i d,
                                                                          const Over8& k) {
  return overOpaque8(s, s, d, k);
}

// The alpha lane of an alpha-only tint, with the single-precision steps of tintPixel. The
// clamps are left out when the multiplier and offset keep every result inside 0..255.
template <bool CLAMP>
__attribute__((target("avx2"), always_inline)) inline __m256i scaleAlpha8(__m256i s, __m256 mul,
                                                                          __m256 off,
                                                                          __m256i amask) {
  __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(s, 24)), mul), off);
  if constexpr (CLAMP)
    f = _mm256_min_ps(_mm256_max_ps(f, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
  return _mm256_or_si256(_mm256_andnot_si256(amask, s),
                         _mm256_slli_epi32(_mm256_cvttps_epi32(f), 24));
}

// Source-over of pixels whose alpha first passes an alpha-only tint: the pixels of tint then
// span, without the pass through a buffer. Sprites drawn with an alpha take this path. The
// only branch per group skips clear groups (sprites are clear in runs); everything else is
// computed, which costs less than mispredicting where a sprite turns solid. A row's last
// pixels are the eight that end it, computed from the row as it was before any store and
// stored last, so that short rows stay vectorised.
template <bool CLAMP>
__attribute__((target("avx2"))) void overScaledAvx2(uint32_t* dst, const uint32_t* src, int32_t n,
                                                    bool dstOpaque, float mulA, float offA) {
  const Over8 k = over8Constants();
  const __m256 mul = _mm256_set1_ps(mulA), off = _mm256_set1_ps(offA);
  // Whether a clear pixel stays clear, so that clear groups can be skipped before scaling.
  const bool zeroStays = !(offA >= 1.0f);
  alignas(32) uint32_t ts[8];
  if (n < 8) {
    const __m256i lanes =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i s = scaleAlpha8<CLAMP>(
        _mm256_maskload_epi32(reinterpret_cast<const int*>(src), lanes), mul, off, k.amask);
    // Lanes past the row read as opaque, so they never send it down the general path.
    const __m256i d =
        _mm256_or_si256(_mm256_maskload_epi32(reinterpret_cast<const int*>(dst), lanes),
                        _mm256_andnot_si256(lanes, k.amask));
    _mm256_store_si256(reinterpret_cast<__m256i*>(ts), s);
    if (!dstOpaque && !_mm256_testc_si256(d, k.amask)) return normalSpanScalar(dst, ts, n, false);
    _mm256_store_si256(reinterpret_cast<__m256i*>(ts), overOpaque8(s, d, k));
    for (int32_t j = 0; j < n; ++j) dst[j] = ts[j];
    return;
  }
  // The last eight, from the untouched row.
  const int32_t last = n - 8;
  const __m256i sl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + last));
  const bool lastClear = zeroStays && _mm256_testz_si256(sl, k.amask);
  const __m256i slScaled = scaleAlpha8<CLAMP>(sl, mul, off, k.amask);
  const __m256i dl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + last));
  const bool lastGeneral = !dstOpaque && !_mm256_testc_si256(dl, k.amask);
  const __m256i rl = overOpaque8(slScaled, dl, k);
  int32_t i = 0;
  // Full groups from the start until the last eight begin; the final one may overlap them.
  for (;;) {
    for (; i < last; i += 8) {
      __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      if (zeroStays && _mm256_testz_si256(s, k.amask)) continue;
      s = scaleAlpha8<CLAMP>(s, mul, off, k.amask);
      __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
      if (!dstOpaque && !_mm256_testc_si256(d, k.amask)) break;
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), overOpaque8(s, d, k));
    }
    if (i >= last) break;
    // A group over pixels that are not all opaque: the general formula, pixel by pixel.
    _mm256_store_si256(
        reinterpret_cast<__m256i*>(ts),
        scaleAlpha8<CLAMP>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), mul, off,
                           k.amask));
    normalSpanScalar(dst + i, ts, 8, false);
    i += 8;
  }
  if (lastGeneral) {
    // The pixels not yet drawn (at most eight), by the general formula.
    alignas(32) uint32_t rest[8];
    for (int32_t j = i; j < n; ++j) {
      const float v = static_cast<float>(src[j] >> 24) * mulA + offA;
      const uint32_t a = !(v > 0.0f) ? 0u : v >= 255.0f ? 255u : static_cast<uint32_t>(v);
      rest[j - i] = (src[j] & 0x00FFFFFFu) | (a << 24);
    }
    normalSpanScalar(dst + i, rest, n - i, false);
    return;
  }
  if (!lastClear) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + last), rl);
}

// How a row kernel scales alpha: in single precision as tintPixel (KIND 0, or 1 with the
// clamps), or in integers (KIND 2), (a·k + c) / 2²³, where a draw has checked that this gives
// tintPixel's alpha for all 256 inputs; or not at all (KIND 3, an untinted draw).
struct AlphaScale {
  __m256 mul, off;
  __m256i k2, c2;  // 2k and 2c
};

// Where the row kernels find the alpha their weights come from: the low byte for the float
// forms, the top byte for the integer one and for the pixel's own.
constexpr char rowAlphaByte(int kind) {
  return kind >= 2 ? 3 : 0;
}

// The scaled alphas, each in the byte of its lane that rowAlphaByte names (the alpha itself,
// for KIND 3): the blend needs them only for its weights, so they are not put
// back into the pixels.
template <int KIND>
__attribute__((target("avx2"), always_inline)) inline __m256i rowAlpha(__m256i s,
                                                                       const AlphaScale& a) {
  if constexpr (KIND == 3) {
    (void)a;
    return s;
  } else if constexpr (KIND == 2) {
    // a·2k + 2c puts the scaled alpha in the top byte, where the weights are read from.
    return _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(s, 24), a.k2), a.c2);
  } else {
    __m256 f =
        _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(s, 24)), a.mul), a.off);
    if constexpr (KIND == 1)
      f = _mm256_min_ps(_mm256_max_ps(f, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    return _mm256_cvttps_epi32(f);
  }
}

// One row over an opaque destination: with no general path there is no call, so a loop over
// many rows keeps the constants in registers. The same steps as overScaledAvx2, except that
// the destination's alpha (255) is kept by the weights, not set after (constants made with
// keepAlpha).
template <int KIND>
__attribute__((target("avx2"), always_inline)) VELLUM_SPAN_CHECKED_WHOLE inline void
overScaledOpaqueRow(uint32_t* dst, const uint32_t* src, int32_t n, const Over8& k,
                    const AlphaScale& scale, bool zeroStays) {
  if (n < 8) {
    if (n <= 0) return;
    const __m256i lanes =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src), lanes);
    // The short runs of a turned sprite lie mostly in its clear corners.
    if (zeroStays && _mm256_testz_si256(s, k.amask)) return;
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), lanes);
    // A masked store, not a loop the compiler would make a call of.
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), lanes,
                           overOpaque8<false>(s, rowAlpha<KIND>(s, scale), d, k));
    return;
  }
  // A row that does not end on a group ends with the eight pixels before its end, computed
  // from the row as it was and stored last, over the group they overlap.
  const int32_t last = n - 8;
  const bool ragged = (n & 7) != 0;
  bool lastClear = true;
  __m256i rl = _mm256_setzero_si256();
  if (ragged) {
    const __m256i sl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + last));
    lastClear = zeroStays && _mm256_testz_si256(sl, k.amask);
    rl = overOpaque8<false>(sl, rowAlpha<KIND>(sl, scale),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + last)), k);
  }
  for (int32_t i = 0; i <= last; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if (zeroStays && _mm256_testz_si256(s, k.amask)) continue;
    if constexpr (KIND == 3) {
      // Solid groups, the inside of most sprites, replace what is under them.
      if (_mm256_testc_si256(s, k.amask)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
        continue;
      }
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        overOpaque8<false>(s, rowAlpha<KIND>(s, scale), d, k));
  }
  if (!lastClear) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + last), rl);
}

// How many rows ahead of the blend the target is fetched: a small sprite's rows lie far
// apart in a large target, and each takes a few lines.
constexpr int32_t AHEAD_ROWS = 6;

// Every cache line of a row of the target, ahead of its blend.
VELLUM_SPAN_CHECKED_WHOLE inline void prefetchRow(const uint32_t* p, int32_t n) {
  __builtin_prefetch(p, 1);
  if (n > 16) {
    __builtin_prefetch(p + 16, 1);
    for (int32_t x = 32; x < n; x += 16) __builtin_prefetch(p + x, 1);
  }
  __builtin_prefetch(p + n - 1, 1);
}

// Many rows of one tinted draw over an opaque target, fetching the rows a few ahead.
template <int KIND>
__attribute__((target("avx2"))) VELLUM_SPAN_CHECKED_WHOLE void overScaledRunsKernel(
    const Blend::Run* runs, int32_t count, float mulA, float offA, int32_t kA, int32_t cA) {
  const Over8 k = over8Constants(rowAlphaByte(KIND), true);
  AlphaScale scale;
  scale.mul = _mm256_set1_ps(mulA), scale.off = _mm256_set1_ps(offA);
  scale.k2 = _mm256_set1_epi32(static_cast<int32_t>(2u * static_cast<uint32_t>(kA)));
  scale.c2 = _mm256_set1_epi32(static_cast<int32_t>(2u * static_cast<uint32_t>(cA)));
  // The integer scale is taken only where it does (offsets below 1).
  const bool zeroStays = KIND >= 2 || !(offA >= 1.0f);
  const int32_t ahead = std::min(count, AHEAD_ROWS);
  for (int32_t r = 0; r < ahead; ++r) prefetchRow(runs[r].dst, runs[r].count);
  for (int32_t r = 0; r < count; ++r) {
    if (r + AHEAD_ROWS < count) prefetchRow(runs[r + AHEAD_ROWS].dst, runs[r + AHEAD_ROWS].count);
    overScaledOpaqueRow<KIND>(runs[r].dst, runs[r].src, runs[r].count, k, scale, zeroStays);
  }
}

// The same over the rows of a rectangle, without a list of them.
template <int KIND>
__attribute__((target("avx2"))) VELLUM_SPAN_CHECKED_WHOLE void overScaledRowsKernel(
    uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int32_t width,
    int32_t height, float mulA, float offA, int32_t kA, int32_t cA) {
  const Over8 k = over8Constants(rowAlphaByte(KIND), true);
  AlphaScale scale;
  scale.mul = _mm256_set1_ps(mulA), scale.off = _mm256_set1_ps(offA);
  scale.k2 = _mm256_set1_epi32(static_cast<int32_t>(2u * static_cast<uint32_t>(kA)));
  scale.c2 = _mm256_set1_epi32(static_cast<int32_t>(2u * static_cast<uint32_t>(cA)));
  // The integer scale is taken only where it does (offsets below 1).
  const bool zeroStays = KIND >= 2 || !(offA >= 1.0f);
  const int32_t ahead = std::min(height, AHEAD_ROWS);
  for (int32_t r = 0; r < ahead; ++r) prefetchRow(dst + r * dstStride, width);
  for (int32_t r = 0; r < height; ++r, dst += dstStride, src += srcStride) {
    if (r + AHEAD_ROWS < height) prefetchRow(dst + AHEAD_ROWS * dstStride, width);
    overScaledOpaqueRow<KIND>(dst, src, width, k, scale, zeroStays);
  }
}

// The two kernels above, every row's pixels checked first: they draw most of a magnified
// frame's sprites, whose accesses the sanitizers took a fifth of a drive's time to check one by
// one.
template <int KIND>
void overScaledRunsAvx2(const Blend::Run* runs, int32_t count, float mulA, float offA, int32_t kA,
                        int32_t cA) {
  core::SpanCheck::span(runs, count, false);
  for (int32_t r = 0; r < count; ++r) {
    core::SpanCheck::span(runs[r].src, runs[r].count, false);
    core::SpanCheck::span(runs[r].dst, runs[r].count, true);
  }
  overScaledRunsKernel<KIND>(runs, count, mulA, offA, kA, cA);
}

template <int KIND>
void overScaledRowsAvx2(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride,
                        int32_t width, int32_t height, float mulA, float offA, int32_t kA,
                        int32_t cA) {
  for (int32_t r = 0; r < height; ++r) {
    core::SpanCheck::span(src + r * srcStride, width, false);
    core::SpanCheck::span(dst + r * dstStride, width, true);
  }
  overScaledRowsKernel<KIND>(dst, dstStride, src, srcStride, width, height, mulA, offA, kA, cA);
}

// One colour over opaque pixels, eight a step: the sprites' kernel with a source that does
// not change, so that its share of each channel is made once, outside the loop.
__attribute__((target("avx2"))) void solidOverOpaqueAvx2(uint32_t* dst, uint32_t argb, int32_t n) {
  const Over8 k = over8Constants();
  const __m256i s = _mm256_set1_epi32(static_cast<int32_t>(argb));
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), overOpaque8(s, d, k));
  }
  for (; i < n; ++i) dst[i] = normalPixel(dst[i], argb, true);
}

// Whether (a·k + c) >> 23 is the alpha tintPixel gives for every a in 0..255, the
// multiplier and offset keeping it inside 0..255 (no clamps). Checked in vectors, eight
// alphas a step, with the float steps of scaleAlpha8.
__attribute__((target("avx2"))) bool integerScaleMatches(float mulA, float offA, int32_t kA,
                                                         int32_t cA) {
  const __m256 mul = _mm256_set1_ps(mulA), off = _mm256_set1_ps(offA);
  const __m256i k = _mm256_set1_epi32(kA), c = _mm256_set1_epi32(cA);
  const __m256i eight = _mm256_set1_epi32(8);
  __m256i a = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i differ = _mm256_setzero_si256();
  for (int i = 0; i < 32; ++i, a = _mm256_add_epi32(a, eight)) {
    const __m256i f =
        _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(a), mul), off));
    const __m256i n = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, k), c), 23);
    differ = _mm256_or_si256(differ, _mm256_xor_si256(f, n));
  }
  return _mm256_testz_si256(differ, differ);
}

bool haveAvx2() {
  static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return yes;
}

// One colour, 32 pixels a step in whole 32-byte stores: a frame's background is cleared so
// every frame, and the compiler's own loop stores 16 bytes at a time.
__attribute__((target("avx2"))) void fillAvx2(uint32_t* dst, uint32_t argb, int32_t n) {
  const __m256i c = _mm256_set1_epi32(static_cast<int32_t>(argb));
  int32_t i = 0;
  for (; i + 32 <= n; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 16), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 24), c);
  }
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), c);
  for (; i < n; ++i) dst[i] = argb;
}

// Multiply over opaque pixels, eight a step, as separablePixel gives it: each channel
// (a·s·d + (255 − a)·255·d + 32512) / 65025, the quotient found in single precision (the
// numerator is below 2²⁴, so exact there) and set right by its remainder. A clear source
// pixel leaves the destination as it is.
__attribute__((target("avx2"))) void multiplyOverOpaqueAvx2(uint32_t* dst, const uint32_t* src,
                                                            int32_t n) {
  const __m256i byte = _mm256_set1_epi32(0xFF), full = _mm256_set1_epi32(255);
  const __m256i whole = _mm256_set1_epi32(65025), rounding = _mm256_set1_epi32(32512);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int32_t>(ALPHA));
  const __m256 inverse = _mm256_set1_ps(1.0f / 65025.0f);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i sa = _mm256_srli_epi32(s, 24);
    if (_mm256_testz_si256(sa, sa)) continue;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    // (255 − a)·255, what the destination keeps of itself.
    const __m256i keep = _mm256_mullo_epi32(_mm256_sub_epi32(full, sa), full);
    __m256i out = alpha;
    for (int shift = 0; shift < 24; shift += 8) {
      const __m256i sc = _mm256_and_si256(_mm256_srli_epi32(s, shift), byte);
      const __m256i dc = _mm256_and_si256(_mm256_srli_epi32(d, shift), byte);
      const __m256i num = _mm256_add_epi32(
          _mm256_mullo_epi32(dc, _mm256_add_epi32(_mm256_mullo_epi32(sa, sc), keep)), rounding);
      __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(num), inverse));
      const __m256i r = _mm256_sub_epi32(num, _mm256_mullo_epi32(q, whole));
      // q + 1 where r >= 65025, q − 1 where r < 0 (compares give −1 for true).
      q = _mm256_sub_epi32(q, _mm256_cmpgt_epi32(r, _mm256_sub_epi32(whole, _mm256_set1_epi32(1))));
      q = _mm256_add_epi32(q, _mm256_cmpgt_epi32(_mm256_setzero_si256(), r));
      out = _mm256_or_si256(out, _mm256_slli_epi32(q, shift));
    }
    const __m256i clear = _mm256_cmpeq_epi32(sa, _mm256_setzero_si256());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(out, d, clear));
  }
  for (; i < n; ++i) dst[i] = separablePixel(dst[i], src[i], true, Multiply());
}
#endif

using SpanKernel = void (*)(uint32_t*, const uint32_t*, int32_t, bool);

SpanKernel pickNormalKernel() {
#if defined(VELLUM_BLEND_X86)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
    return normalSpanAvx512;
  if (__builtin_cpu_supports("avx2")) return normalSpanAvx2;
  if (__builtin_cpu_supports("ssse3")) return normalSpanSsse3;
#endif
  return normalSpanScalar;
}

// Chosen once for the processor; every kernel gives the same pixels.
void normalSpan(uint32_t* dst, const uint32_t* src, int32_t n, bool dstOpaque) {
  static const SpanKernel kernel = pickNormalKernel();
  // Its widest kernel goes unchecked access by access.
  core::SpanCheck::span(src, n, false);
  core::SpanCheck::span(dst, n, true);
  kernel(dst, src, n, dstOpaque);
}

}  // namespace

namespace {

// One field of a colour transform, read on its own: transforms are mostly made just before
// they are prepared, a field at a time, and a wider read spanning two of those writes would
// wait for both to reach the cache.
inline double field(const double& v) {
  double x = v;
#if defined(__SSE2__)
  __asm__("" : "+x"(x));
#endif
  return x;
}

}  // namespace

Blend::Tint Blend::prepare(const geom::ColorTransform& ct) {
  const double rm = field(ct.redMultiplier), gm = field(ct.greenMultiplier),
               bm = field(ct.blueMultiplier), am = field(ct.alphaMultiplier);
  const double ro = field(ct.redOffset), go = field(ct.greenOffset), bo = field(ct.blueOffset),
               ao = field(ct.alphaOffset);
  Tint t;
  t.mul[0] = static_cast<float>(bm);
  t.mul[1] = static_cast<float>(gm);
  t.mul[2] = static_cast<float>(rm);
  t.mul[3] = static_cast<float>(am);
  // The half rounds to nearest when the clamped result is truncated.
  t.off[0] = static_cast<float>(bo + 0.5);
  t.off[1] = static_cast<float>(go + 0.5);
  t.off[2] = static_cast<float>(ro + 0.5);
  t.off[3] = static_cast<float>(ao + 0.5);
  t.alphaOnly = rm == 1 && gm == 1 && bm == 1 && ro == 0 && go == 0 && bo == 0;
  t.identity = t.alphaOnly && am == 1 && ao == 0;
  // The alpha lane is linear in the input, so its largest value is at 0 or 255; tintPixel
  // gives an alpha of 0 exactly when its value is not at least 1 (NaN included).
  const float a0 = 0.0f * t.mul[3] + t.off[3], a255 = 255.0f * t.mul[3] + t.off[3];
  t.clear = !(a0 >= 1.0f) && !(a255 >= 1.0f);
  return t;
}

uint32_t Blend::pixel(BlendMode mode, uint32_t dst, uint32_t src, bool dstOpaque) {
  uint32_t out = dst;
  span(mode, &out, &src, 1, dstOpaque);
  return out;
}

void Blend::span(BlendMode mode, uint32_t* dst, const uint32_t* src, int32_t n, bool dstOpaque) {
  if (n <= 0) return;
  switch (mode) {
    case BlendMode::Normal:
    case BlendMode::Layer:
    case BlendMode::Shader:
      normalSpan(dst, src, n, dstOpaque);
      return;
    case BlendMode::Multiply:
#if defined(VELLUM_BLEND_X86)
      if (dstOpaque && haveAvx2()) return multiplyOverOpaqueAvx2(dst, src, n);
#endif
      return separableSpan<Multiply>(dst, src, n, dstOpaque);
    case BlendMode::Screen:
      return separableSpan<Screen>(dst, src, n, dstOpaque);
    case BlendMode::Lighten:
      return separableSpan<Lighten>(dst, src, n, dstOpaque);
    case BlendMode::Darken:
      return separableSpan<Darken>(dst, src, n, dstOpaque);
    case BlendMode::Difference:
      return separableSpan<Difference>(dst, src, n, dstOpaque);
    case BlendMode::Add:
      return separableSpan<Add>(dst, src, n, dstOpaque);
    case BlendMode::Subtract:
      return separableSpan<Subtract>(dst, src, n, dstOpaque);
    case BlendMode::Invert:
      return separableSpan<Invert>(dst, src, n, dstOpaque);
    case BlendMode::Overlay:
      return separableSpan<Overlay>(dst, src, n, dstOpaque);
    case BlendMode::Hardlight:
      return separableSpan<Hardlight>(dst, src, n, dstOpaque);
    case BlendMode::Alpha:
      for (int32_t i = 0; i < n; ++i) dst[i] = alphaPixel(dst[i], src[i], dstOpaque);
      return;
    case BlendMode::Erase:
      for (int32_t i = 0; i < n; ++i) dst[i] = erasePixel(dst[i], src[i], dstOpaque);
      return;
  }
  normalSpan(dst, src, n, dstOpaque);
}

void Blend::copy(uint32_t* dst, const uint32_t* src, int32_t n, bool dstOpaque) {
  if (n <= 0) return;
  const size_t bytes = static_cast<size_t>(n) * sizeof(uint32_t);
  if (!dstOpaque) {
    // Apart, a block copy; memmove only where they overlap (the address sanitizer's
    // memmove goes a byte at a time).
    if (dst + n <= src || src + n <= dst)
      std::memcpy(dst, src, bytes);
    else if (dst != src)
      std::memmove(dst, src, bytes);
    return;
  }
  // One pass, unless the destination starts inside the source (a copy to the right within
  // one row), where a forward pass would read what it just wrote.
  if (dst > src && dst < src + n) {
    std::memmove(dst, src, bytes);
    for (int32_t i = 0; i < n; ++i) dst[i] |= ALPHA;
    return;
  }
  for (int32_t i = 0; i < n; ++i) dst[i] = src[i] | ALPHA;
}

void Blend::fill(uint32_t* dst, uint32_t argb, int32_t n) {
#if defined(VELLUM_BLEND_X86)
  if (n >= 32 && haveAvx2()) return fillAvx2(dst, argb, n);
#endif
  if (n > 0) std::fill_n(dst, n, argb);
}

uint32_t Blend::tintPixel(const Tint& t, uint32_t argb) {
  uint32_t out = 0;
  for (int lane = 0; lane < 4; ++lane) {
    float v = static_cast<float>((argb >> (8 * lane)) & 0xFF) * t.mul[lane] + t.off[lane];
    uint32_t c = !(v > 0.0f) ? 0u : v >= 255.0f ? 255u : static_cast<uint32_t>(v);
    out |= c << (8 * lane);
  }
  return out;
}

void Blend::tint(const Tint& t, uint32_t* out, const uint32_t* in, int32_t n) {
  if (n <= 0) return;
  if (t.identity) {
    if (out != in) std::memmove(out, in, static_cast<size_t>(n) * sizeof(uint32_t));
    return;
  }
  int32_t i = 0;
#if defined(__SSE2__)
  if (t.alphaOnly) {
    // Colour lanes through a unit multiplier come back unchanged: only alpha is computed,
    // with the steps of tintPixel.
    const __m128 mul = _mm_set1_ps(t.mul[3]), off = _mm_set1_ps(t.off[3]);
    const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(255.0f);
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4) {
      __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      __m128 f = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(p, 24)), mul), off);
      __m128i a = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(f, lo), hi));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_or_si128(_mm_and_si128(p, rgb), _mm_slli_epi32(a, 24)));
    }
    for (; i < n; ++i) out[i] = tintPixel(t, in[i]);
    return;
  }
  // Same single-precision steps as tintPixel, four channels a register.
  const __m128 mul = _mm_loadu_ps(t.mul), off = _mm_loadu_ps(t.off);
  const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(255.0f);
  const __m128i zero = _mm_setzero_si128();
  auto lanes = [&](__m128i px16) {
    __m128 f = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(px16), mul), off);
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(f, lo), hi));  // max(NaN, 0) is 0
  };
  for (; i + 4 <= n; i += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    __m128i p01 = _mm_unpacklo_epi8(p, zero), p23 = _mm_unpackhi_epi8(p, zero);
    __m128i r0 = lanes(_mm_unpacklo_epi16(p01, zero)), r1 = lanes(_mm_unpackhi_epi16(p01, zero));
    __m128i r2 = lanes(_mm_unpacklo_epi16(p23, zero)), r3 = lanes(_mm_unpackhi_epi16(p23, zero));
    __m128i r = _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
  }
#endif
  for (; i < n; ++i) out[i] = tintPixel(t, in[i]);
}

namespace {

void spanTinted(const Blend::TintedSpan& k, uint32_t* dst, const uint32_t* src, int32_t n) {
  constexpr int32_t CHUNK = 256;
  uint32_t tmp[CHUNK];
  for (int32_t start = 0; start < n; start += CHUNK) {
    const int32_t m = std::min(CHUNK, n - start);
    Blend::tint(k.tint, tmp, src + start, m);
    Blend::span(k.mode, dst + start, tmp, m, k.dstOpaque);
  }
}

void spanPlain(const Blend::TintedSpan& k, uint32_t* dst, const uint32_t* src, int32_t n) {
  Blend::span(k.mode, dst, src, n, k.dstOpaque);
}

void spanNormal(const Blend::TintedSpan& k, uint32_t* dst, const uint32_t* src, int32_t n) {
  if (n > 0) normalSpan(dst, src, n, k.dstOpaque);
}

#if defined(VELLUM_BLEND_X86)
template <bool CLAMP>
void spanScaled(const Blend::TintedSpan& k, uint32_t* dst, const uint32_t* src, int32_t n) {
  if (n > 0) overScaledAvx2<CLAMP>(dst, src, n, k.dstOpaque, k.tint.mul[3], k.tint.off[3]);
}

template <int KIND>
void runsScaledOpaque(const Blend::TintedSpan& k, const Blend::Run* runs, int32_t count) {
  overScaledRunsAvx2<KIND>(runs, count, k.tint.mul[3], k.tint.off[3], k.scaleK, k.scaleC);
}

template <int KIND>
void rowsScaledOpaque(const Blend::TintedSpan& k, uint32_t* dst, size_t dstStride,
                      const uint32_t* src, size_t srcStride, int32_t width, int32_t height) {
  overScaledRowsAvx2<KIND>(dst, dstStride, src, srcStride, width, height, k.tint.mul[3],
                           k.tint.off[3], k.scaleK, k.scaleC);
}

// Untinted rows over an opaque target: one call for all of them, each row without the
// dispatch and the narrower tails of a single span.
void runsOpaque(const Blend::TintedSpan&, const Blend::Run* runs, int32_t count) {
  overScaledRunsAvx2<3>(runs, count, 1.0f, 0.0f, 0, 0);
}

// The integer form of an alpha-only tint (multiplier and offset below 1), when it gives the
// same alphas. Whether it does is kept in a small table by tint: a scene's sprites fade by a
// handful of alphas, drawn in turn, and checking a form costs more than its draw. The form
// itself comes from the tint, not the table, so that the draw need not wait for a table line
// that the frame's pixels have pushed out of the cache: only the branch on the answer does,
// and it is foreseen.
bool integerScale(float mul, float off, int32_t& k, int32_t& c) {
  if (!(mul >= 0 && mul < 1 && off >= 0 && off < 1)) return false;
  // Exact products, rounded half up: lround for these.
  k = static_cast<int32_t>(double(mul) * (1 << 23) + 0.5);
  c = static_cast<int32_t>(double(off) * (1 << 23) + 0.5);
  struct Entry {
    float mul = -1, off = -1;
    bool ok = false;
  };
  constexpr int BITS = 8;
  thread_local Entry table[1 << BITS];
  uint32_t mb, ob;
  std::memcpy(&mb, &mul, 4);
  std::memcpy(&ob, &off, 4);
  Entry& e = table[((mb ^ (ob * 0x9E3779B9u)) * 0x85EBCA6Bu) >> (32 - BITS)];
  if (mul != e.mul || off != e.off) {
    e.mul = mul, e.off = off;
    // a·k + c must stay below 2³¹ for the shift.
    e.ok = 255ll * k + c < (1ll << 31) && integerScaleMatches(mul, off, k, c);
  }
  return e.ok;
}
#endif

void runsEach(const Blend::TintedSpan& k, const Blend::Run* runs, int32_t count) {
  for (int32_t r = 0; r < count; ++r) {
    if (r + 3 < count) __builtin_prefetch(runs[r + 3].dst, 1);
    k(runs[r].dst, runs[r].src, runs[r].count);
  }
}

}  // namespace

Blend::TintedSpan Blend::tintedSpanFor(BlendMode mode, const Tint& t, bool dstOpaque) {
  TintedSpan k;
  k.mode = mode;
  k.tint = t;
  k.dstOpaque = dstOpaque;
  k.fn = spanTinted;
  k.fnRuns = runsEach;
#if defined(VELLUM_BLEND_X86)
  // A faded sprite over the frame, the common tinted draw, first. Its multiplier and offset
  // lie in [0, 1), so no alpha needs a clamp.
  if (t.alphaOnly && !t.identity && dstOpaque && isNormal(mode) && haveAvx2() &&
      integerScale(t.mul[3], t.off[3], k.scaleK, k.scaleC)) {
    k.fn = spanScaled<false>;
    k.fnRuns = runsScaledOpaque<2>;
    k.fnRows = rowsScaledOpaque<2>;
    return k;
  }
#endif
  if (t.identity) {
    k.fn = isNormal(mode) ? spanNormal : spanPlain;
#if defined(VELLUM_BLEND_X86)
    if (isNormal(mode) && dstOpaque && haveAvx2()) {
      k.fnRuns = runsOpaque;
      k.fnRows = rowsScaledOpaque<3>;
    }
#endif
    return k;
  }
#if defined(VELLUM_BLEND_X86)
  if (t.alphaOnly && isNormal(mode) && haveAvx2()) {
    // Without clamps when every alpha · multiplier + offset lies in [0, 256).
    const float top = 255.0f * t.mul[3] + t.off[3];
    const bool inRange = t.mul[3] >= 0 && t.off[3] >= 0 && top < 256.0f;
    k.fn = inRange ? spanScaled<false> : spanScaled<true>;
    if (dstOpaque) {
      k.fnRuns = inRange ? runsScaledOpaque<0> : runsScaledOpaque<1>;
      k.fnRows = inRange ? rowsScaledOpaque<0> : rowsScaledOpaque<1>;
    }
  }
#endif
  return k;
}

void Blend::tintedSpan(BlendMode mode, const Tint& t, uint32_t* dst, const uint32_t* src, int32_t n,
                       bool dstOpaque) {
  tintedSpanFor(mode, t, dstOpaque)(dst, src, n);
}

void Blend::tintedRows(BlendMode mode, const Tint& t, uint32_t* dst, size_t dstStride,
                       const uint32_t* src, size_t srcStride, int32_t width, int32_t height,
                       bool dstOpaque) {
  if (width <= 0) return;
#if defined(VELLUM_BLEND_X86)
  // A sprite drawn untinted or faded onto the frame, the common draw: straight to its kernel.
  if (dstOpaque && t.alphaOnly && isNormal(mode) && haveAvx2()) {
    if (t.identity)
      return overScaledRowsAvx2<3>(dst, dstStride, src, srcStride, width, height, 1.0f, 0.0f, 0, 0);
    int32_t scaleK, scaleC;
    if (integerScale(t.mul[3], t.off[3], scaleK, scaleC))
      return overScaledRowsAvx2<2>(dst, dstStride, src, srcStride, width, height, t.mul[3],
                                   t.off[3], scaleK, scaleC);
  }
#endif
  const TintedSpan k = tintedSpanFor(mode, t, dstOpaque);
  if (k.fnRows) return k.fnRows(k, dst, dstStride, src, srcStride, width, height);
  constexpr int32_t CHUNK = 64;
  Run runs[CHUNK];
  for (int32_t r0 = 0; r0 < height; r0 += CHUNK) {
    const int32_t m = std::min(CHUNK, height - r0);
    for (int32_t i = 0; i < m; ++i)
      runs[i] = {dst + static_cast<size_t>(r0 + i) * dstStride,
                 src + static_cast<size_t>(r0 + i) * srcStride, width};
    k.runs(runs, m);
  }
}

void Blend::solid(BlendMode mode, uint32_t* dst, uint32_t argb, int32_t n, bool dstOpaque) {
  if (n <= 0) return;
  if (isNormal(mode)) {
    const uint32_t sa = argb >> 24;
    // Source-over of an opaque colour replaces, of a clear one leaves the pixels.
    if (sa == 255) return fill(dst, argb, n);
    if (sa == 0) return;
    if (n <= SHORT_RUN) {
      for (int32_t i = 0; i < n; ++i) dst[i] = normalPixel(dst[i], argb, dstOpaque);
      return;
    }
    if (!dstOpaque) {
      uint32_t all = ALPHA;
      for (int32_t i = 0; i < n; ++i) all &= dst[i];
      dstOpaque = all == ALPHA;
    }
    if (dstOpaque) {
      // One colour over opaque pixels: the colour's share of each channel is the same for
      // every pixel, and this plain loop vectorises; the arithmetic of normalPixel.
#if defined(VELLUM_BLEND_X86)
      if (haveAvx2()) return solidOverOpaqueAvx2(dst, argb, n);
#endif
      const uint32_t inv = 255 - sa;
      const uint32_t srb = (argb & 0xFF00FFu) * sa + 0x800080u;
      const uint32_t sg = ((argb >> 8) & 0xFFu) * sa + 0x80u;
      int32_t i = 0;
#if defined(__SSE2__)
      // Each channel in a 16-bit lane: d × inv + s × sa + 128 is at most 255 × 255 + 128, so
      // the sum and its rounding step stay below 2^16 and match the packed form below.
      const __m128i vinv = _mm_set1_epi16(static_cast<short>(inv));
      const __m128i vs =
          _mm_setr_epi16(static_cast<short>((argb & 0xFFu) * sa + 0x80u), static_cast<short>(sg),
                         static_cast<short>(((argb >> 16) & 0xFFu) * sa + 0x80u), 0,
                         static_cast<short>((argb & 0xFFu) * sa + 0x80u), static_cast<short>(sg),
                         static_cast<short>(((argb >> 16) & 0xFFu) * sa + 0x80u), 0);
      const __m128i zero = _mm_setzero_si128();
      const __m128i alpha = _mm_set1_epi32(static_cast<int>(ALPHA));
      for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), vinv), vs);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), vinv), vs);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_packus_epi16(lo, hi), alpha));
      }
#endif
      for (; i < n; ++i) {
        const uint32_t d = dst[i];
        uint32_t rb = (d & 0xFF00FFu) * inv + srb;
        rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
        uint32_t g = ((d >> 8) & 0xFFu) * inv + sg;
        g = ((g + (g >> 8)) >> 8) & 0xFFu;
        dst[i] = ALPHA | rb | g << 8;
      }
      return;
    }
  }
  constexpr int32_t CHUNK = 256;
  uint32_t tmp[CHUNK];
  std::fill_n(tmp, std::min(CHUNK, n), argb);
  for (int32_t start = 0; start < n; start += CHUNK)
    span(mode, dst + start, tmp, std::min(CHUNK, n - start), dstOpaque);
}

void Blend::coverage(BlendMode mode, uint32_t* dst, const uint32_t* src, const uint8_t* covers,
                     uint8_t cover, int32_t n, bool dstOpaque) {
  if (!covers && cover == 255) return span(mode, dst, src, n, dstOpaque);
  if (isNormal(mode) && n <= SHORT_RUN) {
    for (int32_t i = 0; i < n; ++i)
      dst[i] = normalPixel(
          dst[i], (src[i] & 0x00FFFFFFu) | (mul255(src[i] >> 24, covers ? covers[i] : cover) << 24),
          dstOpaque);
    return;
  }
  constexpr int32_t CHUNK = 256;
  uint32_t tmp[CHUNK];
  for (int32_t start = 0; start < n; start += CHUNK) {
    const int32_t m = std::min(CHUNK, n - start);
    const uint32_t* s = src + start;
    if (covers) {
      const uint8_t* c = covers + start;
      for (int32_t i = 0; i < m; ++i)
        tmp[i] = (s[i] & 0x00FFFFFFu) | (mul255(s[i] >> 24, c[i]) << 24);
    } else {
      for (int32_t i = 0; i < m; ++i)
        tmp[i] = (s[i] & 0x00FFFFFFu) | (mul255(s[i] >> 24, cover) << 24);
    }
    span(mode, dst + start, tmp, m, dstOpaque);
  }
}

void Blend::coverage(BlendMode mode, uint32_t* dst, uint32_t argb, const uint8_t* cover, int32_t n,
                     bool dstOpaque) {
  const uint32_t rgb = argb & 0x00FFFFFFu, a = argb >> 24;
  if (isNormal(mode) && n <= SHORT_RUN) {
    // Edges of shapes are short runs: pixel by pixel, without the trip through a buffer.
    for (int32_t i = 0; i < n; ++i)
      dst[i] = normalPixel(dst[i], rgb | (mul255(a, cover[i]) << 24), dstOpaque);
    return;
  }
  constexpr int32_t CHUNK = 256;
  uint32_t tmp[CHUNK];
  for (int32_t start = 0; start < n; start += CHUNK) {
    int32_t m = std::min(CHUNK, n - start);
    for (int32_t i = 0; i < m; ++i) tmp[i] = rgb | (mul255(a, cover[start + i]) << 24);
    span(mode, dst + start, tmp, m, dstOpaque);
  }
}

}  // namespace vellum::display
