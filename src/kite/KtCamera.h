#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/KtCameraFollowStyle.h"
#include "kite/math/KtMatrix.h"
#include "kite/util/KtAxes.h"
#include "vellum/core/Callable.h"
#include "vellum/display/BlendMode.h"
#include "vellum/filters/BitmapFilter.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math
namespace vellum::display {
class Bitmap;
class DisplayObject;
class BitmapData;
class Graphics;
class Sprite;
}  // namespace vellum::display
namespace vellum::geom {
struct ColorTransform;
}  // namespace vellum::geom
namespace kite::graphics {
class KtGraphic;
}
namespace kite::graphics::frames {
class KtFrame;
}
namespace kite::graphics::tile {
class KtDrawBaseItem;
class KtDrawTilesItem;
class KtDrawTrianglesItem;
}  // namespace kite::graphics::tile

namespace kite {

class KtObject;
class KtSprite;

// The view onto the game world: a rectangle of the game screen, a scroll position, a zoom,
// following of a target with dead zones, lead and smoothing, the flash, fade and shake
// effects, and a small display tree that carries the picture to the stage:
//   flashSprite (at the view's centre, rotated by angle)
//     _scrollRect (clips to the view's stage size, centred)
//       canvas (tile mode) or _flashBitmap showing buffer (blit mode)
//
// Drawing: in tile mode every draw joins the newest batch of the draw stack when graphic and
// states match, else opens a new batch; render issues one platform call per batch, in
// drawing order, into the canvas's graphics. In blit mode every draw goes at once into
// buffer.
class KtCamera : public KtBasic {
  VELLUM_CLASS(KtCamera)

 public:
  using Callback = vellum::core::Callable<void()>;

  // What every object without cameras of its own draws to. The camera front end publishes
  // its own list here. Constant-initialised (null until then), so it is safe to assign from
  // any static initialiser.
  static vellum::core::Ref<KtCameraList> defaultCameras;
  // The zoom of cameras made, or set, with zoom 0.
  static double defaultZoom;

  // A width or height below 1 means the game's size; a zoom of 0 the default zoom.
  void init(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);

  double x = 0;
  double y = 0;
  double scaleX = 0;
  double scaleY = 0;
  double totalScaleX = 0;
  double totalScaleY = 0;
  std::optional<KtCameraFollowStyle> style;
  vellum::core::Ref<KtObject> target;
  vellum::core::Ref<kite::math::KtPoint> targetOffset;
  double followLerp = 1;
  // In view coordinates; none follows the target's midpoint exactly.
  vellum::core::Ref<kite::math::KtRect> deadzone;
  std::optional<double> minScrollX;
  std::optional<double> maxScrollX;
  std::optional<double> minScrollY;
  std::optional<double> maxScrollY;
  // The world position shown at the view's top-left corner.
  vellum::core::Ref<kite::math::KtPoint> scroll;
  vellum::core::Ref<vellum::display::BitmapData> buffer;
  // Blit mode: the view size no longer matches the buffer.
  bool regen = false;
  // ARGB.
  uint32_t bgColor = 0xFF000000;
  // Blit mode: the buffer as a sprite.
  vellum::core::Ref<KtSprite> screen;
  // Tile mode: fills with alpha blending below the draw stack; blit mode: blends the fill.
  bool useBgAlphaBlending = false;
  vellum::core::Ref<vellum::display::Sprite> flashSprite;
  // Objects that leave their own choice unset are drawn at whole pixels when true.
  bool pixelPerfectRender = false;
  // The view's size in game pixels at the initial zoom.
  int32_t width = 0;
  int32_t height = 0;
  double zoom = 0;
  double alpha = 1;
  double angle = 0;
  uint32_t color = 0xFFFFFFFF;
  bool antialiasing = false;
  // Multiplier of the target's movement since the last step: how far ahead to look.
  vellum::core::Ref<kite::math::KtPoint> followLead;
  bool filtersEnabled = true;
  // Set when the buffer changed since the compositor last looked.
  bool screenDirty = false;

  vellum::geom::Rectangle _flashRect;
  vellum::geom::Point _flashPoint;
  vellum::core::Ref<kite::math::KtPoint> _flashOffset;
  uint32_t _fxFlashColor = 0;
  double _fxFlashDuration = 0;
  Callback _fxFlashComplete;
  double _fxFlashAlpha = 0;
  uint32_t _fxFadeColor = 0;
  vellum::core::Ref<kite::math::KtPoint> _lastTargetPosition;
  vellum::core::Ref<kite::math::KtPoint> _scrollTarget;
  double _fxFadeDuration = 0;
  bool _fxFadeIn = false;
  Callback _fxFadeComplete;
  bool _fxFadeCompleted = true;
  double _fxFadeAlpha = 0;
  double _fxShakeIntensity = 0;
  double _fxShakeDuration = 0;
  Callback _fxShakeComplete;
  vellum::core::Ref<kite::math::KtPoint> _fxShakeOffset;
  kite::util::KtAxes _fxShakeAxes = kite::util::KtAxes::XY;
  vellum::core::Ref<kite::math::KtPoint> _point;
  vellum::core::Ref<vellum::filters::FilterList> _filters;
  double initialZoom = 1;
  vellum::core::Ref<vellum::display::BitmapData> _fill;
  vellum::core::Ref<vellum::display::Bitmap> _flashBitmap;
  vellum::core::Ref<vellum::display::Sprite> _scrollRect;
  vellum::core::Ref<kite::math::KtRect> _bounds;
  vellum::core::Ref<vellum::display::Sprite> canvas;
  std::optional<vellum::geom::Matrix> _transform;
  std::optional<kite::math::KtMatrix> _helperMatrix;

  void destroy() override;
  void update(double elapsed) override;
  bool set_visible(bool value) override;

  using KtGraphic = kite::graphics::KtGraphic;
  using KtFrame = kite::graphics::frames::KtFrame;
  using KtDrawBaseItem = kite::graphics::tile::KtDrawBaseItem;
  using KtDrawTilesItem = kite::graphics::tile::KtDrawTilesItem;
  using KtDrawTrianglesItem = kite::graphics::tile::KtDrawTrianglesItem;
  using BlendMode = vellum::display::BlendMode;

  // Spare batches, shared by all cameras, linked through nextTyped.
  static vellum::core::Ref<KtDrawTilesItem> _storageTilesHead;
  static vellum::core::Ref<KtDrawTrianglesItem> _storageTrianglesHead;
  // Blit mode: the vertices of the current drawTriangles call, moved by its position.
  static std::vector<double> drawVertices;
  // Blit mode: renders the triangles before they go into the buffer; never on the stage.
  static const vellum::core::Ref<vellum::display::Sprite>& get_trianglesSprite();
  // Blit mode: the position of a drawTriangles call given none, and the call's bounding box.
  static const vellum::core::Ref<kite::math::KtPoint>& get_renderPoint();
  static const vellum::core::Ref<kite::math::KtRect>& get_renderRect();

  // The draw stack of the frame: every batch in drawing order from _headOfDrawStack through
  // next to _currentDrawItem, and per kind, newest first, through nextTyped.
  vellum::core::Ref<KtDrawBaseItem> _headOfDrawStack;
  vellum::core::Ref<KtDrawBaseItem> _currentDrawItem;
  vellum::core::Ref<KtDrawTilesItem> _headTiles;
  vellum::core::Ref<KtDrawTrianglesItem> _headTriangles;

  // Tile mode: the current batch when it is a tile batch of this graphic and these states,
  // else a new one appended to the stack. The reference is the camera's own head batch: a
  // caller that keeps it past the next batch copies it.
  virtual const vellum::core::Ref<KtDrawTilesItem>& startQuadBatch(
      const vellum::core::Ref<KtGraphic>& graphic, bool colored, bool hasColorOffsets = false,
      std::optional<BlendMode> blend = std::nullopt, bool smooth = false);
  // Tile mode: the current batch when it is a triangle batch of this graphic and these
  // states, else getNewDrawTrianglesItem.
  virtual vellum::core::Ref<KtDrawTrianglesItem> startTrianglesBatch(
      const vellum::core::Ref<KtGraphic>& graphic, bool smooth = false, bool colored = false,
      std::optional<BlendMode> blend = std::nullopt);
  // Always a new triangle batch appended to the stack.
  virtual vellum::core::Ref<KtDrawTrianglesItem> getNewDrawTrianglesItem(
      const vellum::core::Ref<KtGraphic>& graphic, bool smooth = false, bool colored = false,
      std::optional<BlendMode> blend = std::nullopt);
  // Returns every batch to the pools and empties the stack.
  virtual void clearDrawStack();
  // Issues the stack's batches, in drawing order, into the canvas's graphics.
  virtual void render();

  // Draws through a matrix that maps frame pixels to camera coordinates: the frame in tile
  // mode (with the transform), the bitmap in blit mode (which carries its colour already).
  virtual void drawPixels(const vellum::core::Ref<KtFrame>& frame,
                          const vellum::core::Ref<vellum::display::BitmapData>& pixels,
                          const vellum::geom::Matrix& matrix,
                          const vellum::geom::ColorTransform* transform = nullptr,
                          std::optional<BlendMode> blend = std::nullopt, bool smoothing = false);
  // Draws untransformed at the point: in tile mode the frame (placed by its offset too), in
  // blit mode the bitmap's source rectangle, or else the frame, merged over the buffer.
  virtual void copyPixels(const vellum::core::Ref<KtFrame>& frame,
                          const vellum::core::Ref<vellum::display::BitmapData>& pixels,
                          const std::optional<vellum::geom::Rectangle>& sourceRect,
                          const vellum::geom::Point& destPoint,
                          const vellum::geom::ColorTransform* transform = nullptr,
                          std::optional<BlendMode> blend = std::nullopt, bool smoothing = false);
  // A textured mesh in camera coordinates (x, y pairs; three vertex numbers a triangle;
  // texture coordinates as fractions of the graphic's bitmap), moved by the position when
  // one is given (a weak one goes back to its pool). Colours and the blend mode only sort
  // meshes into batches; the repeat flag applies in blit mode.
  virtual void drawTriangles(const vellum::core::Ref<KtGraphic>& graphic,
                             std::span<const double> vertices, std::span<const int32_t> indices,
                             std::span<const double> uvtData, std::span<const int32_t> colors = {},
                             const vellum::core::Ref<kite::math::KtPoint>& position = nullptr,
                             std::optional<BlendMode> blend = std::nullopt, bool repeat = false,
                             bool smoothing = false);

  // Keeps the view's left (top) edge at or above the minimum, then its right (bottom) edge at
  // or below the maximum: the maximum wins.
  virtual void updateScroll();
  // One step towards the target; needs one.
  virtual void updateFollow();
  virtual void updateFlash(double elapsed);
  virtual void updateFade(double elapsed);
  virtual void completeFade();
  virtual void updateShake(double elapsed);
  virtual void updateFlashSpritePosition();
  virtual void updateFlashOffset();
  virtual void updateScrollRect();
  virtual void updateInternalSpritePositions();
  virtual void follow(const vellum::core::Ref<KtObject>& target,
                      std::optional<KtCameraFollowStyle> style = std::nullopt,
                      std::optional<double> lerp = std::nullopt);
  virtual void snapToTarget();
  // Centres the view on the point; a weak point goes back to its pool.
  virtual void focusOn(const vellum::core::Ref<kite::math::KtPoint>& point);
  virtual void flash(uint32_t color = 0xFFFFFFFF, double duration = 1,
                     const Callback& onComplete = Callback(), bool force = false);
  virtual void fade(uint32_t color = 0xFF000000, double duration = 1, bool fadeIn = false,
                    const Callback& onComplete = Callback(), bool force = false);
  virtual void shake(double intensity = 0.05, double duration = 0.5,
                     const Callback& onComplete = Callback(), bool force = true,
                     std::optional<kite::util::KtAxes> axes = std::nullopt);
  // Stops flash and shake and clears the fade's strength, calling nothing.
  virtual void stopFX();
  // Takes effect at the next update.
  virtual void setFilters(const vellum::core::Ref<vellum::filters::FilterList>& filters);
  // Takes the other camera's scroll bounds, target and dead zone.
  virtual KtCamera& copyFrom(const vellum::core::Ref<KtCamera>& camera);
  // Blit mode: fills the view with the colour, blended by its alpha when `blendAlpha` is set,
  // else outright. Tile mode: draws a rectangle of the colour at `fxAlpha` one pixel beyond
  // the view on every side into `graphics` (the canvas's when none); nothing for fxAlpha 0.
  virtual void fill(uint32_t color, bool blendAlpha = true, double fxAlpha = 1.0,
                    vellum::display::Graphics* graphics = nullptr);
  // Paints flash and fade over the picture and displaces the view by the shake.
  virtual void drawFX();
  // Blit mode: makes the buffer match the view size again.
  virtual void checkResize();
  virtual void setSize(int32_t width, int32_t height);
  virtual void setPosition(double x = 0, double y = 0);
  virtual void setScrollBoundsRect(double x = 0, double y = 0, double width = 0, double height = 0,
                                   bool updateWorld = false);
  virtual void setScrollBounds(std::optional<double> minX, std::optional<double> maxX,
                               std::optional<double> minY, std::optional<double> maxY);
  virtual void setScale(double x, double y);
  // The game was resized.
  virtual void onResize();
  virtual double set_followLerp(double value);
  virtual int32_t set_width(int32_t value);
  virtual int32_t set_height(int32_t value);
  virtual double set_zoom(double value);
  virtual double set_alpha(double value);
  virtual double set_angle(double value);
  virtual uint32_t set_color(uint32_t value);
  virtual bool set_antialiasing(bool value);
  virtual double set_x(double value);
  virtual double set_y(double value);

  // The scale mode's factors, (1, 1) while there is none.
  double modeScaleX() const;
  double modeScaleY() const;

 private:
  vellum::display::DisplayObject* picture() const;
  // A batch of one kind from its pool (reset) or new, put first on its kind's chain and last
  // on the draw stack.
  template <typename Item>
  vellum::core::Ref<Item> pushBatch(vellum::core::Ref<Item>& pool,
                                    vellum::core::Ref<Item>& kindHead);
};

}  // namespace kite
