#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtObject.h"
#include "kite/math/KtMatrix.h"
#include "kite/system/KtGraphicAsset.h"
#include "vellum/display/BlendMode.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {
class BitmapData;
}
namespace kite::graphics {
class KtGraphic;
}
namespace kite::graphics::frames {
class KtFrame;
class KtFramesCollection;
}  // namespace kite::graphics::frames
namespace kite::animation {
class KtAnimationController;
}

namespace kite {

// The engine's drawable object: a KtObject that carries a cached graphic (holding one use
// count on it), the frame collection cut from it, the current frame and its private copy
// `_frame` (what gets drawn), an animation controller, and the origin, offset, scale, flips
// and colour with which the frame is drawn.
//
// Tile mode hands each camera `_frame` with a matrix and the colour transform, and the camera
// batches it; frame pixels are only painted when asked for. Blit mode paints the frame, with
// flips and colour, into `framePixels` and copies or draws those into the camera's buffer.
class KtSprite : public KtObject {
  VELLUM_CLASS(KtSprite)
 public:
  using Key = std::optional<std::string>;
  struct FacingFlip {
    bool x = false;
    bool y = false;
  };

  void init(double x = 0, double y = 0,
            const kite::system::KtGraphicAsset& simpleGraphic = kite::system::KtGraphicAsset());

  // What every step and every draw reads comes first, next to the object's own (see
  // KtObject); the rest follows.
  vellum::core::Ref<kite::animation::KtAnimationController> animation;
  vellum::core::Ref<kite::graphics::frames::KtFrame> _frame;
  vellum::core::Ref<kite::graphics::KtGraphic> _frameGraphic;
  vellum::core::Ref<kite::graphics::frames::KtFrame> frame;
  vellum::core::Ref<kite::math::KtPoint> origin;
  vellum::core::Ref<kite::math::KtPoint> offset;
  vellum::core::Ref<kite::math::KtPoint> scale;
  double alpha = 1;
  // Degrees between the frames of a pre-rotated sheet; 0 when not pre-rotated.
  double bakedRotationAngle = 0;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  bool useFramePixels = false;
  bool antialiasing = false;
  bool dirty = true;
  bool flipX = false;
  bool flipY = false;
  bool useColorTransform = false;
  bool _angleChanged = true;
  std::optional<vellum::display::BlendMode> blend;
  vellum::geom::ColorTransform colorTransform;
  kite::math::KtMatrix _matrix;
  double _sinAngle = 0;
  double _cosAngle = 1;
  vellum::core::Ref<kite::math::KtPoint> _halfSize;
  vellum::core::Ref<vellum::display::BitmapData> framePixels;
  int32_t numFrames = 0;
  vellum::core::Ref<kite::graphics::frames::KtFramesCollection> frames;
  vellum::core::Ref<kite::graphics::KtGraphic> graphic;
  int32_t facing = KtObject::RIGHT;
  // All 32 bits count: 0xFFFFFFFF is a tint (of alpha), 0xFFFFFF is none.
  uint32_t color = 0xFFFFFF;
  vellum::core::Ref<kite::math::KtRect> clipRect;
  int32_t _facingHorizontalMult = 1;
  int32_t _facingVerticalMult = 1;
  vellum::geom::Point _flashPoint;
  vellum::geom::Rectangle _flashRect;
  vellum::geom::Rectangle _flashRect2;
  vellum::geom::Point _flashPointZero;
  std::map<int32_t, FacingFlip> _facingFlip;

  void initVars() override;
  void destroy() override;
  void update(double elapsed) override;
  // On every camera that can see it; a sprite without a frame shows the default graphic.
  void draw() override;
  // An exact box while untransformed, a radius about the origin when rotated or scaled.
  bool isOnScreen(const vellum::core::Ref<KtCamera>& camera = nullptr) override;
  double set_angle(double value) override;

  virtual vellum::core::Ref<KtSprite> clone();
  virtual KtSprite& loadGraphicFromSprite(const vellum::core::Ref<KtSprite>& sprite);
  virtual KtSprite& loadGraphic(const kite::system::KtGraphicAsset& source, bool animated = false,
                                int32_t frameWidth = 0, int32_t frameHeight = 0,
                                bool unique = false, const Key& key = std::nullopt);
  virtual KtSprite& loadRotatedGraphic(const kite::system::KtGraphicAsset& source,
                                       int32_t rotations = 16, int32_t frame = -1,
                                       bool antialiasing = false, bool autoBuffer = false,
                                       const Key& key = std::nullopt);
  virtual KtSprite& loadRotatedFrame(
      const vellum::core::Ref<kite::graphics::frames::KtFrame>& frame, int32_t rotations = 16,
      bool antialiasing = false, bool autoBuffer = false);
  virtual KtSprite& makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF,
                                bool unique = false, const Key& key = std::nullopt);
  // Called after new frames are taken.
  virtual void graphicLoaded() {}
  virtual void resetSize();
  virtual void resetFrameSize();
  virtual void resetSizeFromFrame();
  virtual void resetFrame();
  // Scales so the frame is drawn at that size; a side of 0 keeps the aspect ratio.
  virtual void setGraphicSize(int32_t width = 0, int32_t height = 0);
  virtual void updateHitbox();
  virtual void resetHelpers();
  virtual void updateAnimation(double elapsed);
  // Blit mode only: copies framePixels unscaled to the screen position in `_point`.
  virtual void drawSimple(const vellum::core::Ref<KtCamera>& camera);
  // Origin, scale and rotation (about the origin) through `_matrix`.
  virtual void drawComplex(const vellum::core::Ref<KtCamera>& camera);
  // Draws the brush's frame pixels into this sprite's graphic at (x, y) of the current frame,
  // so every sprite sharing the graphic shows it. Raises when either has no graphic.
  virtual void stamp(const vellum::core::Ref<KtSprite>& brush, int32_t x = 0, int32_t y = 0);
  // Paints the frame pixels again so that changes to the graphic's bitmap show.
  virtual void drawFrame(bool force = false);
  virtual void centerOffsets(bool adjustPosition = false);
  virtual void centerOrigin();
  // Over the whole bitmap of the graphic. The list (none when nothing changed and positions
  // were not asked for).
  virtual std::optional<std::vector<vellum::core::Ref<kite::math::KtPoint>>> replaceColor(
      uint32_t color, uint32_t newColor, bool fetchPositions = false);
  // `color` and `alpha` follow the multipliers; the multipliers themselves stay unclamped.
  // An alpha offset alone does not switch the transform on.
  virtual void setColorTransform(double redMultiplier = 1, double greenMultiplier = 1,
                                 double blueMultiplier = 1, double alphaMultiplier = 1,
                                 int32_t redOffset = 0, int32_t greenOffset = 0,
                                 int32_t blueOffset = 0, int32_t alphaOffset = 0);
  // Multipliers from `color` and `alpha`; the offsets stay.
  virtual void updateColorTransform();
  // The frame pixel under a world point, in the unscaled, unrotated frame: its alpha times
  // `alpha` reaches the mask. A weak point goes back to its pool.
  virtual bool pixelsOverlapPoint(const vellum::core::Ref<kite::math::KtPoint>& point,
                                  int32_t mask = 0xFF,
                                  const vellum::core::Ref<KtCamera>& camera = nullptr);
  // Loads the default graphic when there is no frame; in tile mode paints the frame pixels
  // only when asked.
  virtual void calcFrame(bool useFramePixels = false);
  virtual vellum::core::Ref<vellum::display::BitmapData> updateFramePixels();
  virtual vellum::core::Ref<kite::math::KtPoint> getGraphicMidpoint(
      vellum::core::Ref<kite::math::KtPoint> point = nullptr);
  // False in tile mode, where every sprite is drawn through a matrix.
  virtual bool isSimpleRender(const vellum::core::Ref<KtCamera>& camera = nullptr);
  // Unrotated (or pre-rotated), unscaled, normally blended and drawn at whole pixels.
  virtual bool isSimpleRenderBlit(const vellum::core::Ref<KtCamera>& camera = nullptr);
  virtual void setFacingFlip(int32_t direction, bool flipX, bool flipY);
  // Keeping animations, the controller's animations survive the change and the current one
  // plays on in the new frames from its frame number.
  virtual KtSprite& setFrames(
      const vellum::core::Ref<kite::graphics::frames::KtFramesCollection>& frames,
      bool saveAnimations = true);
  // The graphic's bitmap, or none.
  virtual vellum::core::Ref<vellum::display::BitmapData> get_pixels() const;
  virtual vellum::core::Ref<vellum::display::BitmapData> set_pixels(
      const vellum::core::Ref<vellum::display::BitmapData>& pixels);
  virtual vellum::core::Ref<kite::graphics::frames::KtFrame> set_frame(
      const vellum::core::Ref<kite::graphics::frames::KtFrame>& value);
  virtual int32_t set_facing(int32_t direction);
  virtual double set_alpha(double value);
  virtual uint32_t set_color(uint32_t value);
  virtual void updateTrig();
  virtual std::optional<vellum::display::BlendMode> set_blend(
      std::optional<vellum::display::BlendMode> value);
  virtual vellum::core::Ref<kite::graphics::KtGraphic> set_graphic(
      const vellum::core::Ref<kite::graphics::KtGraphic>& value);
  virtual vellum::core::Ref<kite::math::KtRect> set_clipRect(
      const vellum::core::Ref<kite::math::KtRect>& rect);
  virtual vellum::core::Ref<kite::graphics::frames::KtFramesCollection> set_frames(
      const vellum::core::Ref<kite::graphics::frames::KtFramesCollection>& frames);
  virtual bool set_flipX(bool value);
  virtual bool set_flipY(bool value);
  virtual bool set_antialiasing(bool value);
  virtual bool set_useFramePixels(bool value);
  // The flips the drawn frame shows: the sprite's against the frame's own, then against the
  // current animation's.
  virtual bool checkFlipX();
  virtual bool checkFlipY();

  const vellum::core::Ref<kite::graphics::KtGraphic>& get_graphic() const { return graphic; }

 private:
  // The frame drawn is the painted frame pixels, which hold the flips and colours already.
  bool drawsPaintedPixels() const;
  // GraphicDefault through the bitmap cache: what a sprite without a frame shows.
  void loadDefaultGraphic();
};

}  // namespace kite
