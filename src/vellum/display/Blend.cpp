#include "vellum/display/Blend.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vellum::display {

namespace {

constexpr uint32_t ALPHA = 0xFF000000u;

// round((a·s + (255 − a)·d) / 255) for one channel, as (x + 128)·257 / 65536: exact for
// every input. The SIMD kernels compute the same numbers.
inline uint32_t overChannel(uint32_t d, uint32_t s, uint32_t a) {
  return ((a * s + (255 - a) * d + 128) * 257) >> 16;
}

inline uint32_t mul255(uint32_t a, uint32_t b) {
  return (a * b + 127) / 255;
}

// The general source-over of straight colours, for destinations neither opaque nor empty.
// fn gives B·255 as an exact integer (0..65025), so every mode rounds once, at the end.
template <typename F>
inline uint32_t composeGeneral(uint32_t d, uint32_t s, uint32_t sa, uint32_t da, F fn) {
  const uint32_t den = 255 * (sa + da) - sa * da;  // 255² · Ra
  const double inv = 1.0 / (255.0 * den);
  uint32_t out = ((den + 127) / 255) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    const double num =
        255.0 * sa * (255 - da) * sc + double(sa * da) * fn(sc, dc) + 255.0 * (255 - sa) * da * dc;
    out |= static_cast<uint32_t>(num * inv + 0.5) << shift;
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
    return ALPHA | overChannel(d & 0xFF, s & 0xFF, sa) |
           (overChannel((d >> 8) & 0xFF, (s >> 8) & 0xFF, sa) << 8) |
           (overChannel((d >> 16) & 0xFF, (s >> 16) & 0xFF, sa) << 16);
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
#endif

using SpanKernel = void (*)(uint32_t*, const uint32_t*, int32_t, bool);

SpanKernel pickNormalKernel() {
#if defined(VELLUM_BLEND_X86)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return normalSpanAvx2;
  if (__builtin_cpu_supports("ssse3")) return normalSpanSsse3;
#endif
  return normalSpanScalar;
}

// Chosen once for the processor; every kernel gives the same pixels.
void normalSpan(uint32_t* dst, const uint32_t* src, int32_t n, bool dstOpaque) {
  static const SpanKernel kernel = pickNormalKernel();
  kernel(dst, src, n, dstOpaque);
}

}  // namespace

Blend::Tint Blend::prepare(const geom::ColorTransform& ct) {
  Tint t;
  t.mul[0] = static_cast<float>(ct.blueMultiplier);
  t.mul[1] = static_cast<float>(ct.greenMultiplier);
  t.mul[2] = static_cast<float>(ct.redMultiplier);
  t.mul[3] = static_cast<float>(ct.alphaMultiplier);
  // The half rounds to nearest when the clamped result is truncated.
  t.off[0] = static_cast<float>(ct.blueOffset + 0.5);
  t.off[1] = static_cast<float>(ct.greenOffset + 0.5);
  t.off[2] = static_cast<float>(ct.redOffset + 0.5);
  t.off[3] = static_cast<float>(ct.alphaOffset + 0.5);
  t.identity = ct.isIdentity();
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
    if (dst != src) std::memmove(dst, src, bytes);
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

void Blend::coverage(BlendMode mode, uint32_t* dst, uint32_t argb, const uint8_t* cover, int32_t n,
                     bool dstOpaque) {
  constexpr int32_t CHUNK = 256;
  uint32_t tmp[CHUNK];
  const uint32_t rgb = argb & 0x00FFFFFFu, a = argb >> 24;
  for (int32_t start = 0; start < n; start += CHUNK) {
    int32_t m = std::min(CHUNK, n - start);
    for (int32_t i = 0; i < m; ++i) tmp[i] = rgb | (mul255(a, cover[start + i]) << 24);
    span(mode, dst + start, tmp, m, dstOpaque);
  }
}

}  // namespace vellum::display
