#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "kite/graphics/frames/KtFrameKind.h"
#include "kite/math/KtMatrix.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {
class BitmapData;
}
namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math
namespace kite::graphics {
class KtGraphic;
}

namespace kite::graphics::frames {

// One frame of a cached graphic: a region of the graphic's bitmap (stored upright, or turned
// by a quarter turn when `angle` is 90 or -90), the logical picture it belongs to
// (`sourceSize`), where the region sits in that picture (`offset`), its mirrors and its name.
// The collection that makes a frame fills it and caches its two draw matrices.
//
// Three spaces: the parent bitmap (where `frame` lies), the picture (upright, size
// `sourceSize`) and the content (the picture shifted so the upright region starts at 0, 0).
//
// The parent is held weakly: the graphic owns its collections, which own their frames. A
// frame whose graphic is gone paints nothing.
class KtFrame : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtFrame)

 public:
  using MatrixValues = std::array<double, 6>;

  // Orders two frames by the number between a name prefix and suffix of those lengths
  // ("run2.png" before "run10.png"); negative when the first sorts first.
  static int32_t sortByName(const vellum::core::Ref<KtFrame>& frame1,
                            const vellum::core::Ref<KtFrame>& frame2, int32_t prefixLength,
                            int32_t postfixLength);

  void init(const vellum::core::Ref<KtGraphic>& parent, int32_t angle = 0, bool flipX = false,
            bool flipY = false);

  // "(name: idle)"; an absent name prints as null.
  std::string toString() override;
  // Recomputes both cached matrices from `frame`, `offset` and `angle`.
  virtual void cacheFrameMatrix();
  // From scratch: the blit matrix (blit set) or the tile matrix (blit clear).
  virtual kite::math::KtMatrix& prepareBlitMatrix(kite::math::KtMatrix& mat, bool blit = true);
  // Appends a turn of the whole picture about its own box (0, 90 or -90) and mirrors within
  // the (turned) box.
  virtual kite::math::KtMatrix& rotateAndFlip(kite::math::KtMatrix& mat, int32_t rotation = 0,
                                              bool flipX = false, bool flipY = false);
  // The cached blit matrix followed by rotateAndFlip with the mirrors as given.
  virtual kite::math::KtMatrix& prepareTransformedBlitMatrix(kite::math::KtMatrix& mat,
                                                             int32_t rotation = 0,
                                                             bool flipX = false,
                                                             bool flipY = false);
  // The tile-mode draw matrix; the mirrors asked for are taken against the frame's own. In
  // blit mode the identity.
  virtual kite::math::KtMatrix& prepareMatrix(kite::math::KtMatrix& mat, int32_t rotation = 0,
                                              bool flipX = false, bool flipY = false);
  virtual kite::math::KtMatrix& fillBlitMatrix(kite::math::KtMatrix& mat);

  // Paints the frame upright, without its mirrors, with the picture's top-left corner at
  // `point` (0, 0 when none). Returns the bitmap painted into, which the caller uses from
  // then on: a new one when none was given or the given one was disposed for its size.
  virtual vellum::core::Ref<vellum::display::BitmapData> paint(
      vellum::core::Ref<vellum::display::BitmapData> bmd = nullptr,
      const vellum::geom::Point* point = nullptr, bool mergeAlpha = false,
      bool disposeIfNotEqual = false);
  // Paints the frame turned by `rotation` and mirrored (against its own mirrors).
  virtual vellum::core::Ref<vellum::display::BitmapData> paintRotatedAndFlipped(
      vellum::core::Ref<vellum::display::BitmapData> bmd = nullptr,
      const vellum::geom::Point* point = nullptr, int32_t rotation = 0, bool flipX = false,
      bool flipY = false, bool mergeAlpha = false, bool disposeIfNotEqual = false);
  // The bitmap to paint into: the given one (its picture area cleared unless merging), or a
  // new transparent one of the (turned) source size.
  virtual vellum::core::Ref<vellum::display::BitmapData> checkInputBitmap(
      vellum::core::Ref<vellum::display::BitmapData> bmd, const vellum::geom::Point* point,
      int32_t rotation = 0, bool mergeAlpha = false, bool disposeIfNotEqual = false);
  // The bounds of the region under the transform, in the scratch `rect`.
  virtual vellum::geom::Rectangle& getDrawFrameRect(const vellum::geom::Matrix& mat);

  // The part of the picture inside `rect`, as a frame whose picture is that rectangle. The
  // rectangle is moved and put back, so it must not be a weak one.
  virtual vellum::core::Ref<KtFrame> subFrameTo(const vellum::core::Ref<kite::math::KtRect>& rect,
                                                vellum::core::Ref<KtFrame> frameToFill = nullptr);
  // The frame with border.x taken off left and right and border.y top and bottom.
  virtual vellum::core::Ref<KtFrame> setBorderTo(
      const vellum::core::Ref<kite::math::KtPoint>& border,
      vellum::core::Ref<KtFrame> frameToFill = nullptr);
  // The frame with what lies outside `rect` hidden; picture size and place stay.
  virtual vellum::core::Ref<KtFrame> clipTo(const vellum::core::Ref<kite::math::KtRect>& rect,
                                            vellum::core::Ref<KtFrame> frameToFill = nullptr);
  virtual vellum::core::Ref<KtFrame> copyTo(vellum::core::Ref<KtFrame> frameToFill = nullptr);
  // Gives the points and rectangles back to their pools and drops the parent, the name and
  // the matrices. Safe twice.
  void destroy() override;
  // Keeps the rectangle itself and recomputes `uv`; none leaves `uv` as it was.
  virtual vellum::core::Ref<kite::math::KtRect> set_frame(
      const vellum::core::Ref<kite::math::KtRect>& value);

  vellum::core::Ref<KtGraphic> get_parent() const { return parent.lock(); }

  // What a sprite's every draw reads comes first, on as few cache lines as may be.
  // The region of the parent's bitmap; written through set_frame.
  vellum::core::Ref<kite::math::KtRect> frame;
  vellum::core::WeakRef<KtGraphic> parent;
  KtFrameKind type = KtFrameKind::NORMAL;
  // 0, 90 or -90: the turn that shows the stored region upright.
  int32_t angle = 0;
  bool flipX = false;
  bool flipY = false;
  // Absent in blit mode (tile) and after destroy (both).
  std::optional<MatrixValues> tileMatrix;
  std::optional<MatrixValues> blitMatrix;
  // The region's edges as fractions of the parent's size: x, y the left and top, width and
  // height the right and bottom edge.
  vellum::core::Ref<kite::math::KtRect> uv;
  vellum::core::Ref<kite::math::KtPoint> sourceSize;
  vellum::core::Ref<kite::math::KtPoint> offset;
  std::optional<std::string> name;

  // Scratch objects of the frame's own operations; their contents last until the next call.
  vellum::geom::Point point1;
  vellum::geom::Point point2;
  vellum::geom::Rectangle rect;
  kite::math::KtMatrix matrix;

 private:
  // The frame to fill, new or reused, with this frame's parent and angle and no region.
  vellum::core::Ref<KtFrame> prepareFrameToFill(vellum::core::Ref<KtFrame> frameToFill);
  // Maps a content rectangle back to the region in the parent bitmap, in place.
  void contentToRegion(kite::math::KtRect& content);
  // The turn steps of cacheFrameMatrix, applied to the scratch matrix.
  void applyAngle(kite::math::KtMatrix& mat) const;
};

}  // namespace kite::graphics::frames
