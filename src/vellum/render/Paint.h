#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Matrix.h"

namespace vellum::render {

// How a gradient continues past its box: end colours extend, the ramp mirrors, or repeats.
enum class SpreadMethod { PAD, REFLECT, REPEAT };
// Gradient colours mix in stored (sRGB) values or in linear light.
enum class ColorInterpolation { RGB, LINEAR_RGB };

// What fills the covered pixels: one colour, a linear gradient, or a bitmap. A plain value;
// a bitmap paint shares its BitmapData and reads it when drawn, so later pixel changes
// show in the next draw.
class Paint {
 public:
  enum class Kind { SOLID, LINEAR_GRADIENT, BITMAP };
  // Ratio positions and the gradient square: the unit gradient runs from −HALF_SPAN to
  // HALF_SPAN along x in gradient space (what Matrix::createGradientBox maps onto its box).
  static constexpr int RAMP_SIZE = 256;
  static constexpr double HALF_SPAN = 819.2;

  Paint() = default;  // opaque black
  // 24-bit colour with an opacity 0..1.
  static Paint solid(uint32_t rgb, double alpha = 1);
  // Colours (24-bit) with their opacities and ratio positions 0..255, taken pairwise up to
  // the shortest list; ratios are clamped to 0..255 and made non-decreasing. `matrix` maps
  // gradient space into drawing space. No stops paint nothing.
  static Paint linearGradient(const std::vector<uint32_t>& colors,
                              const std::vector<double>& alphas, const std::vector<int32_t>& ratios,
                              const geom::Matrix& matrix, SpreadMethod spread = SpreadMethod::PAD,
                              ColorInterpolation interpolation = ColorInterpolation::RGB);
  // `matrix` maps bitmap pixels into drawing space. Without repeat the edge pixels extend.
  static Paint bitmap(core::Ref<display::BitmapData> bitmap, const geom::Matrix& matrix = {},
                      bool repeat = true, bool smooth = false);

  Kind kind() const { return _kind; }
  // Straight ARGB of a solid paint.
  uint32_t color() const { return _color; }
  const geom::Matrix& matrix() const { return _matrix; }
  SpreadMethod spread() const { return _spread; }
  // RAMP_SIZE straight ARGB colours, entry k at ratio k.
  const uint32_t* ramp() const { return _ramp ? _ramp->data() : nullptr; }
  const core::Ref<display::BitmapData>& bitmapData() const { return _bitmap; }
  bool repeat() const { return _repeat; }
  bool smooth() const { return _smooth; }

 private:
  Kind _kind = Kind::SOLID;
  uint32_t _color = 0xFF000000u;
  geom::Matrix _matrix;
  SpreadMethod _spread = SpreadMethod::PAD;
  std::shared_ptr<const std::array<uint32_t, RAMP_SIZE>> _ramp;
  core::Ref<display::BitmapData> _bitmap;
  bool _repeat = true;
  bool _smooth = false;
};

}  // namespace vellum::render
