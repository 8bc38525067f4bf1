#pragma once

#include <cstdint>
#include <vector>

#include "kite/effects/KtFlicker.h"
#include "kite/system/KtAssets.h"
#include "kite/tweens/TweenOptions.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Ref.h"

namespace vellum::display {
class Graphics;
class Sprite;
}  // namespace vellum::display
namespace kite {
class KtObject;
class KtSprite;
}  // namespace kite
namespace kite::math {
class KtPoint;
}

namespace kite::util {

// Outline settings, an open record read by name; a missing or null entry is absent:
// "thickness" (number), "color" (ARGB integer), "pixelHinting" (bool), "scaleMode",
// "capsStyle", "jointStyle" (the platform's enumerations, by number or lower-case name),
// "miterLimit" (number). The drawing functions write their defaults back into it.
using LineStyle = vellum::core::Ref<vellum::core::DynamicMap>;
// How the canvas is copied into a bitmap: "matrix" (a boxed Matrix), "colorTransform" (a
// boxed ColorTransform), "blendMode" (BlendMode by number or name), "clipRect" (a boxed
// Rectangle), "smoothing" (bool). See vellum/core/Boxed.h.
using DrawStyle = vellum::core::Ref<vellum::core::DynamicMap>;

// Static helpers for drawing on sprites and placing and animating them. Every shape is
// recorded on one shared off-screen canvas and rasterised once into the sprite's whole
// bitmap (coordinates are that bitmap's pixels), after which the sprite is marked dirty.
// The canvas is shared: not re-entrant, engine thread only.
class KtSpriteUtil {
 public:
  using Sprite = vellum::core::Ref<kite::KtSprite>;
  using Callback = kite::tweens::TweenOptions::Callback;

  KtSpriteUtil() = delete;

  // The canvas: never on the display list, holding the last shape's commands until the next
  // draw clears it.
  static const vellum::core::Ref<vellum::display::Sprite>& flashGfxSprite();
  static const vellum::core::Ref<vellum::display::Graphics>& flashGfx();

  // Lines and curves default to one pixel of opaque white.
  static Sprite drawLine(const Sprite& sprite, double startX, double startY, double endX,
                         double endY, LineStyle lineStyle = nullptr,
                         const DrawStyle& drawStyle = nullptr);
  static Sprite drawCurve(const Sprite& sprite, double startX, double startY, double controlX,
                          double controlY, double anchorX, double anchorY, KtColor fillColor = 0,
                          LineStyle lineStyle = nullptr, const DrawStyle& drawStyle = nullptr);
  // A fill colour of exactly 0 draws no fill; no line style draws no outline.
  static Sprite drawRect(const Sprite& sprite, double x, double y, double width, double height,
                         KtColor fillColor = KtColor::WHITE, const LineStyle& lineStyle = nullptr,
                         const DrawStyle& drawStyle = nullptr);
  static Sprite drawRoundRect(const Sprite& sprite, double x, double y, double width, double height,
                              double ellipseWidth, double ellipseHeight,
                              KtColor fillColor = KtColor::WHITE,
                              const LineStyle& lineStyle = nullptr,
                              const DrawStyle& drawStyle = nullptr);
  // A centre coordinate of -1 is the frame's centre; a radius below 1 is half the frame's
  // shorter side.
  static Sprite drawCircle(const Sprite& sprite, double x = -1, double y = -1, double radius = -1,
                           KtColor fillColor = KtColor::WHITE, const LineStyle& lineStyle = nullptr,
                           const DrawStyle& drawStyle = nullptr);
  static Sprite drawEllipse(const Sprite& sprite, double x, double y, double width, double height,
                            KtColor fillColor = KtColor::WHITE,
                            const LineStyle& lineStyle = nullptr,
                            const DrawStyle& drawStyle = nullptr);
  // Isosceles, apex up, the base as wide as the height.
  static Sprite drawTriangle(const Sprite& sprite, double x, double y, double height,
                             KtColor fillColor = KtColor::WHITE,
                             const LineStyle& lineStyle = nullptr,
                             const DrawStyle& drawStyle = nullptr);
  // The outline runs through the vertices in order and stays open; the fill closes itself.
  // An empty list draws nothing.
  static Sprite drawPolygon(const Sprite& sprite,
                            const std::vector<vellum::core::Ref<kite::math::KtPoint>>& vertices,
                            KtColor fillColor = KtColor::WHITE,
                            const LineStyle& lineStyle = nullptr,
                            const DrawStyle& drawStyle = nullptr);
  // Overwrites the whole bitmap, alpha included.
  static Sprite fill(const Sprite& sprite, KtColor fillColor);

  // For shapes composed on flashGfx between these two.
  static void beginDraw(KtColor fillColor, const LineStyle& lineStyle = nullptr);
  static Sprite endDraw(const Sprite& sprite, const DrawStyle& drawStyle = nullptr);
  // Rasterises the canvas as it stands into the sprite's bitmap.
  static Sprite updateSpriteGraphic(const Sprite& sprite, const DrawStyle& drawStyle = nullptr);
  static void setLineStyle(const LineStyle& lineStyle);
  // The record (a new one when none), with thickness 1 and opaque white filled in.
  static LineStyle getDefaultLineStyle(LineStyle lineStyle = nullptr);

  // The source graphic with the mask graphic's alpha, as the output sprite's graphic; none
  // (nothing changed) when either graphic cannot be resolved.
  static Sprite alphaMask(const Sprite& output, const kite::system::KtAssets::GraphicSource& source,
                          const kite::system::KtAssets::GraphicSource& mask);
  // The sprite's bitmap with the mask sprite's alpha over the sprite's size.
  static Sprite alphaMaskKtSprite(const Sprite& sprite, const Sprite& mask, const Sprite& output);
  // Moves a sprite that has left the game's screen to the opposite edge.
  static Sprite screenWrap(const Sprite& sprite, bool left = true, bool right = true,
                           bool top = true, bool bottom = true);
  // Keeps the whole frame inside the bounds; a maximum of 0 or less is the game's size.
  static Sprite bound(const Sprite& sprite, double minX = 0, double maxX = 0, double minY = 0,
                      double maxY = 0);

  // Puts the objects, in list order, at start + i × spacing on each axis.
  static void space(const std::vector<vellum::core::Ref<kite::KtObject>>& objects, int32_t startX,
                    int32_t startY, int32_t horizontalSpacing = 0, int32_t verticalSpacing = 0,
                    bool spaceFromBounds = false);

  static vellum::core::Ref<kite::effects::KtFlicker> flicker(
      const vellum::core::Ref<kite::KtObject>& object, double duration = 1, double interval = 0.04,
      bool endVisibility = true, bool forceRestart = true,
      kite::effects::KtFlicker::Callback completionCallback = nullptr,
      kite::effects::KtFlicker::Callback progressCallback = nullptr);
  static bool isFlickering(const vellum::core::Ref<kite::KtObject>& object);
  static vellum::core::Ref<kite::KtObject> stopFlickering(
      const vellum::core::Ref<kite::KtObject>& object);

  // Tween the alpha to 1 (from 0 when resetAlpha) or to 0 over the duration.
  static Sprite fadeIn(const Sprite& sprite, double duration = 1, bool resetAlpha = false,
                       Callback onComplete = nullptr);
  static Sprite fadeOut(const Sprite& sprite, double duration = 1, Callback onComplete = nullptr);
  // The update function of the fades: sets the sprite's alpha through its setter.
  static void alphaTween(const vellum::core::Ref<kite::KtSprite>& sprite, double value);
};

}  // namespace kite::util
