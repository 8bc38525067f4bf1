#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BlendMode.h"
#include "vellum/display/ScaledRows.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {
class BitmapData;
}
namespace kite {
class KtCamera;
}

namespace kite::tile {

// One camera's view of a tile map: how many cells the camera can see across and down, where
// the first of them lies, and in blit mode a bitmap of those cells at the sheet's resolution,
// repainted only when dirty. In tile mode it holds no pixels.
class KtTilemapBuffer : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtTilemapBuffer)

 public:
  void init(int32_t tileWidth, int32_t tileHeight, int32_t widthInTiles, int32_t heightInTiles,
            const vellum::core::Ref<KtCamera>& camera = nullptr, double scaleX = 1.0,
            double scaleY = 1.0);
  void destroy() override;
  // Blit mode: the whole bitmap becomes the colour (0: transparent).
  virtual void fill(uint32_t color = 0);
  // Blit mode: copies the bitmap into the camera's at the point (floored when pixel-perfect);
  // scaled or blended through a matrix.
  virtual void draw(const vellum::core::Ref<KtCamera>& camera, vellum::geom::Point& destination,
                    double scaleX = 1.0, double scaleY = 1.0);
  virtual void colorTransform(const vellum::geom::ColorTransform& transform);
  virtual void updateColumns(int32_t tileWidth, int32_t widthInTiles, double scaleX = 1.0,
                             const vellum::core::Ref<KtCamera>& camera = nullptr);
  virtual void updateRows(int32_t tileHeight, int32_t heightInTiles, double scaleY = 1.0,
                          const vellum::core::Ref<KtCamera>& camera = nullptr);
  virtual bool isPixelPerfectRender(const vellum::core::Ref<KtCamera>& camera = nullptr);

  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool dirty = false;
  // The map's first column and row the pixels were last painted from.
  std::pair<int64_t, int64_t> firstCell{-1, -1};
  int32_t rows = 0;
  int32_t columns = 0;
  std::optional<bool> pixelPerfectRender;
  vellum::core::Ref<vellum::display::BitmapData> pixels;
  std::optional<vellum::display::BlendMode> blend;
  bool antialiasing = false;
  vellum::geom::Rectangle _flashRect;
  vellum::geom::Matrix _matrix;

 private:
  // The rows of the last scaled draw: a map standing still is drawn the same every frame, and
  // then only blended again (sampling its picture was most of an HD map's frame).
  vellum::display::ScaledRows _scaled;
};

}  // namespace kite::tile
