/*
 * Builds paints as plain values, with the costly work done once, here. A solid packs its opacity
 * and colour into one ARGB word, and a bitmap paint only stores its reference and settings. A
 * gradient first puts its stops in order, then bakes them into a table of one colour per ratio,
 * mixed in stored or linear values, so that reading a colour needs no stop search.
 */
#include "vellum/render/Paint.h"

#include <algorithm>
#include <cmath>

namespace vellum::render {

namespace {

uint32_t alphaByte(double alpha) {
  if (!(alpha > 0)) return 0;  // also NaN
  if (alpha >= 1) return 255;
  // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5, so 128.
  return static_cast<uint32_t>(alpha * 255 + 0.5);
}

double toLinear(double c) {
  c /= 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double l) {
  double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  return c * 255;
}

uint32_t channelByte(double v) {
  if (!(v > 0)) return 0;  // NaN too: std::clamp would pass it to the cast
  return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5);
}

struct Stop {
  double ch[3];  // red, green, blue; linear light for LINEAR_RGB
  double alpha;  // 0..255
  int ratio;
};

}  // namespace

Paint Paint::solid(uint32_t rgb, double alpha) {
  Paint p;
  p._kind = Kind::SOLID;
  p._color = (alphaByte(alpha) << 24) | (rgb & 0xFFFFFFu);
  return p;
}

Paint Paint::linearGradient(const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                            const std::vector<int32_t>& ratios, const geom::Matrix& matrix,
                            SpreadMethod spread, ColorInterpolation interpolation) {
  Paint p;
  p._kind = Kind::LINEAR_GRADIENT;
  p._matrix = matrix;
  p._spread = spread;
  size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
  bool linear = interpolation == ColorInterpolation::LINEAR_RGB;
  std::vector<Stop> stops;
  stops.reserve(n);
  int last = 0;
  for (size_t i = 0; i < n; ++i) {
    Stop s{};
    for (int k = 0; k < 3; ++k) {
      double v = (colors[i] >> (16 - 8 * k)) & 0xFF;
      s.ch[k] = linear ? toLinear(v) : v;
    }
    s.alpha = alphaByte(alphas[i]);
    // The running maximum keeps the ratios in order, which the stop search below relies on: 0,
    // 200, 100 become 0, 200, 200.
    last = std::max(last, std::clamp(ratios[i], 0, 255));
    s.ratio = last;
    stops.push_back(s);
  }
  auto ramp = std::make_shared<std::array<uint32_t, RAMP_SIZE>>();
  // With no stops the table stays zero, transparent throughout.
  ramp->fill(0);
  if (!stops.empty()) {
    for (int k = 0; k < RAMP_SIZE; ++k) {
      // The stops on either side of ratio k; equal ratios give a hard step.
      size_t j = 0;
      while (j < stops.size() && stops[j].ratio <= k) ++j;
      // Before the first stop and after the last, both sides are the same stop, so f is 0 and that
      // stop's colour holds. Between stops at 0 and 255, ratio 51 gives f = 0.2.
      const Stop& a = stops[j == 0 ? 0 : j - 1];
      const Stop& b = stops[j == stops.size() ? j - 1 : j];
      double f = b.ratio > a.ratio ? double(k - a.ratio) / (b.ratio - a.ratio) : 0;
      f = std::clamp(f, 0.0, 1.0);
      uint32_t out = channelByte(a.alpha + (b.alpha - a.alpha) * f) << 24;
      for (int c = 0; c < 3; ++c) {
        double v = a.ch[c] + (b.ch[c] - a.ch[c]) * f;
        out |= channelByte(linear ? fromLinear(v) : v) << (16 - 8 * c);
      }
      (*ramp)[static_cast<size_t>(k)] = out;
    }
  }
  p._ramp = std::move(ramp);
  return p;
}

Paint Paint::bitmap(core::Ref<display::BitmapData> bitmap, const geom::Matrix& matrix, bool repeat,
                    bool smooth) {
  Paint p;
  p._kind = Kind::BITMAP;
  p._bitmap = std::move(bitmap);
  p._matrix = matrix;
  p._repeat = repeat;
  p._smooth = smooth;
  return p;
}

}  // namespace vellum::render
