#include "vellum/display/Blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellum::display {

namespace {

constexpr uint32_t ALPHA = 0xFF000000u;

// d + (b − d)·a/255 for one channel, with a/255 taken as (a + a/128)/256: exact at a = 0 and
// a = 255 and within 1 of the formula elsewhere. The SIMD kernels compute the same numbers.
inline uint32_t lerpChannel(uint32_t d, uint32_t b, int32_t ap) {
  return static_cast<uint32_t>((static_cast<int32_t>(d) * 256 +
                                (static_cast<int32_t>(b) - static_cast<int32_t>(d)) * ap + 128) >>
                               8);
}

inline int32_t alphaWeight(uint32_t a) {
  return static_cast<int32_t>(a + (a >> 7));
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
    int32_t ap = alphaWeight(sa);
    return ALPHA | lerpChannel(d & 0xFF, s & 0xFF, ap) |
           (lerpChannel((d >> 8) & 0xFF, (s >> 8) & 0xFF, ap) << 8) |
           (lerpChannel((d >> 16) & 0xFF, (s >> 16) & 0xFF, ap) << 16);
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

#if defined(__SSE2__)
// Four source pixels over four opaque destination pixels: the red/blue and alpha/green
// pairs each sit in 16-bit lanes, so one multiply serves two channels.
inline __m128i overOpaque4(__m128i s, __m128i d) {
  const __m128i rbMask = _mm_set1_epi32(0x00FF00FF);
  const __m128i half = _mm_set1_epi16(0x80);
  __m128i sRB = _mm_and_si128(s, rbMask);
  __m128i sAG = _mm_srli_epi16(s, 8);
  __m128i dRB = _mm_and_si128(d, rbMask);
  __m128i dAG = _mm_srli_epi16(d, 8);
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sAG, _MM_SHUFFLE(3, 3, 1, 1)),
                                  _MM_SHUFFLE(3, 3, 1, 1));
  a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
  // d·256 + (s − d)·a' lies in 0..65280, so the 16-bit wrap-around of each term cancels.
  __m128i rb = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(sRB, dRB), a), _mm_slli_epi16(dRB, 8));
  __m128i ag = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(sAG, dAG), a), _mm_slli_epi16(dAG, 8));
  rb = _mm_srli_epi16(_mm_add_epi16(rb, half), 8);
  ag = _mm_and_si128(_mm_add_epi16(ag, half), _mm_set1_epi16(static_cast<int16_t>(0xFF00)));
  return _mm_or_si128(_mm_or_si128(rb, ag), _mm_set1_epi32(static_cast<int32_t>(ALPHA)));
}
#endif

void normalSpan(uint32_t* dst, const uint32_t* src, int32_t n, bool dstOpaque) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i amask = _mm_set1_epi32(static_cast<int32_t>(ALPHA));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i sa = _mm_and_si128(s, amask);
    // Sprites are mostly empty or solid: skip or copy whole groups of four.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, amask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    if (!dstOpaque &&
        _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, amask), amask)) != 0xFFFF) {
      for (int32_t k = i; k < i + 4; ++k) dst[k] = normalPixel(dst[k], src[k], false);
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), overOpaque4(s, d));
  }
#endif
  for (; i < n; ++i) dst[i] = normalPixel(dst[i], src[i], dstOpaque);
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
  if (dst != src) std::memmove(dst, src, static_cast<size_t>(n) * sizeof(uint32_t));
  if (dstOpaque)
    for (int32_t i = 0; i < n; ++i) dst[i] |= ALPHA;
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
