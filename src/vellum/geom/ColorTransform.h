#pragma once

#include <cstdint>

namespace vellum::geom {

// Per-channel multiply then offset, applied to straight (not premultiplied) ARGB:
// channel' = clamp(channel × multiplier + offset, 0, 255).
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  ColorTransform() = default;
  ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0,
                 double bo = 0, double ao = 0)
      : redMultiplier(rm),
        greenMultiplier(gm),
        blueMultiplier(bm),
        alphaMultiplier(am),
        redOffset(ro),
        greenOffset(go),
        blueOffset(bo),
        alphaOffset(ao) {}

  // The colour as 0xRRGGBB: reading gives the offsets; writing sets the offsets and zeroes
  // the colour multipliers.
  uint32_t get_color() const;
  void set_color(uint32_t rgb);
  // This transform followed by `second`.
  void concat(const ColorTransform& second);
  bool isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
           alphaMultiplier == 1 && redOffset == 0 && greenOffset == 0 && blueOffset == 0 &&
           alphaOffset == 0;
  }
  // Applies to one straight ARGB pixel.
  uint32_t apply(uint32_t argb) const;
  bool operator==(const ColorTransform&) const = default;
};

}  // namespace vellum::geom
