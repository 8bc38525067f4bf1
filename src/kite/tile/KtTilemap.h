#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "kite/math/KtMatrix.h"
#include "kite/tile/KtBaseTilemap.h"
#include "vellum/display/BlendMode.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace kite::graphics {
class KtGraphic;
}
namespace kite::graphics::frames {
class KtFramesCollection;
}
namespace kite::math {
class KtCallbackPoint;
}
namespace kite {
class KtSprite;
}

namespace kite::tile {

class KtTilemapBuffer;

// What tileToSprite hands to a sprite factory. The receiver owns `scale`.
struct TileToSpriteProperties {
  vellum::core::Ref<kite::graphics::frames::KtFramesCollection> graphic;
  double x = 0;
  double y = 0;
  vellum::core::Ref<kite::math::KtPoint> scale;
  double alpha = 1;
  std::optional<vellum::display::BlendMode> blend;
};

// The engine's drawable tile map: a tile sheet cut into one frame per kind, one KtTile per
// kind standing in for its cells during overlap tests, and per-camera buffers that draw the
// visible window (blit mode: a bitmap repainted when dirty; tile mode: one quad batch a
// frame).
class KtTilemap : public KtBaseTilemap {
  VELLUM_CLASS(KtTilemap)

 public:
  using SpriteFactory = std::function<vellum::core::Ref<KtSprite>(TileToSpriteProperties&)>;

  void init();
  void destroy() override;
  void draw() override;

  bool set_pixelPerfectRender(bool value) override;
  int32_t set_allowCollisions(int32_t value) override;

  void updateTile(int32_t index) override;
  void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const KtTileGraphic& tileGraphic) override;
  void initTileObjects() override;
  void updateMap() override;
  void computeDimensions() override;
  int32_t getTileIndexByCoords(const vellum::core::Ref<kite::math::KtPoint>& coord) override;
  vellum::core::Ref<kite::math::KtPoint> getTileCoordsByIndex(int32_t index,
                                                              bool midpoint = true) override;
  bool ray(const vellum::core::Ref<kite::math::KtPoint>& start,
           const vellum::core::Ref<kite::math::KtPoint>& end,
           const vellum::core::Ref<kite::math::KtPoint>& result = nullptr,
           double resolution = 1) override;
  bool overlapsWithCallback(const vellum::core::Ref<KtObject>& object,
                            const TileCallback& callback = nullptr, bool flipCallbackParams = false,
                            const vellum::core::Ref<kite::math::KtPoint>& position = nullptr) override;
  // Marks every buffer for a repaint, whatever the flag.
  void setDirty(bool dirty = true) override;

  virtual vellum::core::Ref<kite::graphics::frames::KtFramesCollection> set_frames(
      const vellum::core::Ref<kite::graphics::frames::KtFramesCollection>& value);
  // Every cell holding the kind, in order; none when no cell does.
  virtual std::optional<std::vector<vellum::core::Ref<kite::math::KtPoint>>> getTileCoords(
      int32_t index, bool midpoint = true);
  // Bounds the camera's scroll (and with updateWorld the world) to the map less `border`
  // cells on each side.
  virtual void follow(vellum::core::Ref<KtCamera> camera = nullptr, int32_t border = 0,
                      bool updateWorld = true);
  // A sprite that looks like the cell; a new kind of 0 or more then replaces the cell's.
  virtual vellum::core::Ref<KtSprite> tileToSprite(int32_t tileX, int32_t tileY,
                                                   int32_t newTile = 0,
                                                   SpriteFactory factory = nullptr);
  virtual void updateBuffers();
  virtual void drawTilemap(const vellum::core::Ref<KtTilemapBuffer>& buffer,
                           const vellum::core::Ref<KtCamera>& camera);
  // The map's first column and row the buffer shows from the camera's scroll.
  std::pair<int64_t, int64_t> firstCell(const KtTilemapBuffer& buffer,
                                        const vellum::core::Ref<KtCamera>& camera) const;
  virtual vellum::core::Ref<KtTilemapBuffer> createBuffer(const vellum::core::Ref<KtCamera>& camera);
  virtual void onGameResize(int32_t width, int32_t height);
  virtual bool set_antialiasing(bool value);
  virtual vellum::core::Ref<kite::graphics::KtGraphic> set_graphic(
      const vellum::core::Ref<kite::graphics::KtGraphic>& value);
  virtual double set_alpha(double value);
  virtual int32_t set_color(int32_t value);
  virtual void updateColorTransform();
  virtual std::optional<vellum::display::BlendMode> set_blend(
      std::optional<vellum::display::BlendMode> value);
  virtual void setScaleXYCallback(kite::math::KtPoint& scale);
  virtual void setScaleXCallback(kite::math::KtPoint& scale);
  virtual void setScaleYCallback(kite::math::KtPoint& scale);
  static vellum::core::Ref<KtSprite> defaultTileToSprite(TileToSpriteProperties& properties);

  bool useScaleHack = true;
  vellum::core::Ref<kite::math::KtCallbackPoint> scale;
  bool antialiasing = false;
  vellum::core::Ref<kite::math::KtPoint> offset;
  vellum::core::Ref<kite::graphics::frames::KtFramesCollection> frames;
  vellum::core::Ref<kite::graphics::KtGraphic> graphic;
  int32_t color = 0xffffff;
  double alpha = 1.0;
  vellum::geom::ColorTransform colorTransform;
  std::optional<vellum::display::BlendMode> blend;
  vellum::geom::Point _flashPoint;
  vellum::geom::Rectangle _flashRect;
  std::vector<vellum::core::Ref<KtTilemapBuffer>> _buffers;
  int32_t _tileWidth = 0;
  int32_t _tileHeight = 0;
  double _scaledTileWidth = 0;
  double _scaledTileHeight = 0;
  vellum::geom::Point _helperPoint;
  kite::math::KtMatrix _matrix;

  // Counts columns and rows on resize; never drawn.
  static vellum::core::Ref<KtTilemapBuffer> _helperBuffer;

 private:
  vellum::core::Callable<void(int32_t, int32_t)> _resizeListener;
};

}  // namespace kite::tile
