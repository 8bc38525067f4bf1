#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "kite/math/KtMatrix.h"
#include "vellum/core/Ref.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {
class BitmapData;
}
namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math

namespace kite::util {

// Pixel helpers over platform bitmaps: channel blending, comparing, replacing a colour,
// rebuilding a sheet with spacing and extruded borders, and baking rotated copies. Colours
// are 32-bit ARGB as getPixel32 gives them. No helper disposes a bitmap it was given.
class KtBitmapDataUtil {
 public:
  KtBitmapDataUtil() = delete;

  // The matrix every generateRotations call reuses.
  static kite::math::KtMatrix matrix;

  // Blends the source rectangle into the destination at the point, each channel weighted
  // multiplier / 256 for the source. The rectangle and point are clipped in place.
  static void merge(const vellum::display::BitmapData& sourceBitmapData,
                    vellum::geom::Rectangle& sourceRect,
                    vellum::display::BitmapData& destBitmapData, vellum::geom::Point& destPoint,
                    int32_t redMultiplier, int32_t greenMultiplier, int32_t blueMultiplier,
                    int32_t alphaMultiplier);
  static int32_t mergeColorComponent(int32_t source, int32_t dest, int32_t multiplier);
  // 0 for the same or equal bitmaps, -3 for different widths, -4 for different heights, else
  // a bitmap of the differences.
  static std::variant<int32_t, vellum::core::Ref<vellum::display::BitmapData>> compare(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap1,
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap2);
  // (a - b) modulo 256.
  static int32_t getDiff(int32_t value1, int32_t value2);
  static double getMemorySize(const vellum::display::BitmapData& bitmapData);
  // Replaces every pixel of exactly `color`. With fetchPositions the changed positions (pooled
  // points, row by row); otherwise an empty list when something changed and none when not.
  static std::optional<std::vector<vellum::core::Ref<kite::math::KtPoint>>> replaceColor(
      vellum::display::BitmapData& bitmapData, uint32_t color, uint32_t newColor,
      bool fetchPositions = false, const vellum::core::Ref<kite::math::KtRect>& rect = nullptr);
  // A new sheet of the frames of the bitmap (or its region) laid out `spacing` apart with
  // `border` pixels of each frame's edges repeated around it.
  static vellum::core::Ref<vellum::display::BitmapData> addSpacesAndBorders(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmapData,
      const vellum::core::Ref<kite::math::KtPoint>& frameSize = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& spacing = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& border = nullptr,
      const vellum::core::Ref<kite::math::KtRect>& region = nullptr);
  // Copies each frame's outer pixel columns and rows into its border; returns the bitmap.
  static vellum::core::Ref<vellum::display::BitmapData> copyBorderPixels(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmapData, int32_t frameWidth,
      int32_t frameHeight, int32_t spaceX, int32_t spaceY, int32_t borderX, int32_t borderY,
      int32_t horizontalFrames, int32_t verticalFrames);
  // A sheet of copies of the brush turned by 360 / rotations degrees each, row by row.
  static vellum::core::Ref<vellum::display::BitmapData> generateRotations(
      const vellum::core::Ref<vellum::display::BitmapData>& brush, int32_t rotations = 16,
      bool antiAliasing = false, bool autoBuffer = false);
};

}  // namespace kite::util
