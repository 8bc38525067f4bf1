#pragma once

#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/system/KtGraphicAsset.h"

namespace kite::graphics::frames {

// The collection of one frame of a graphic: the whole image, a region of it, an empty frame
// of a size, or one of these with a border taken off. The factories look among the graphic's
// image collections first, so the same region asked for twice gives the same frame.
class KtImageFrame : public KtFramesCollection {
  VELLUM_CLASS(KtImageFrame)

 public:
  // The whole image of a source the bitmap cache accepts.
  static vellum::core::Ref<KtImageFrame> fromImage(const kite::system::KtGraphicAsset& source);
  // Found or new; none for no graphic. A region with a zero width or height is looked up
  // with the zeros, then filled in to the graphic's edge in the caller's rectangle, which
  // the new frame keeps.
  static vellum::core::Ref<KtImageFrame> fromGraphic(
      const vellum::core::Ref<KtGraphic>& graphic,
      const vellum::core::Ref<kite::math::KtRect>& region = nullptr);
  static vellum::core::Ref<KtImageFrame> fromRectangle(
      const kite::system::KtGraphicAsset& source,
      const vellum::core::Ref<kite::math::KtRect>& region = nullptr);
  // A plain frame over the same region of the same graphic (no offset, turn, mirrors, name).
  static vellum::core::Ref<KtImageFrame> fromFrame(const vellum::core::Ref<KtFrame>& source);
  static vellum::core::Ref<KtImageFrame> fromEmptyFrame(
      const vellum::core::Ref<KtGraphic>& graphic,
      const vellum::core::Ref<kite::math::KtRect>& frameRect);
  // Over a copy of the source (or its region) with `border` pixels of its edges added on each
  // side; the frame covers exactly the source's pixels. None when the source gives no graphic.
  static vellum::core::Ref<KtImageFrame> fromBitmapAddSpacesAndBorders(
      const kite::system::KtGraphicAsset& source,
      const vellum::core::Ref<kite::math::KtPoint>& border,
      const vellum::core::Ref<kite::math::KtRect>& region = nullptr);
  static vellum::core::Ref<KtImageFrame> fromFrameAddSpacesAndBorders(
      const vellum::core::Ref<KtFrame>& frame,
      const vellum::core::Ref<kite::math::KtPoint>& border);
  // The first collection of the graphic whose frame is not empty and has this region and
  // border (none: 0, 0); values within 1e-7 are equal.
  static vellum::core::Ref<KtImageFrame> findFrame(
      const vellum::core::Ref<KtGraphic>& graphic,
      const vellum::core::Ref<kite::math::KtRect>& frameRect,
      const vellum::core::Ref<kite::math::KtPoint>& frameBorder = nullptr);
  // The first collection holding an empty frame of exactly this size.
  static vellum::core::Ref<KtImageFrame> findEmptyFrame(
      const vellum::core::Ref<KtGraphic>& graphic,
      const vellum::core::Ref<kite::math::KtRect>& frameRect);

  void init(const vellum::core::Ref<KtGraphic>& parent,
            const vellum::core::Ref<kite::math::KtPoint>& border = nullptr);

  void destroy() override;
  // The collection of this frame with `border` more taken off each side, found or new.
  vellum::core::Ref<KtFramesCollection> addBorder(
      const vellum::core::Ref<kite::math::KtPoint>& border) override;
  // The frame's region and the collection's border equal these; the kind does not count.
  virtual bool equals(const vellum::core::Ref<kite::math::KtRect>& rect,
                      const vellum::core::Ref<kite::math::KtPoint>& border);
  // The single frame, or none when the list is empty.
  virtual vellum::core::Ref<KtFrame> get_frame() const;

 private:
  bool matches(double x, double y, double width, double height, double borderX,
               double borderY) const;
  static vellum::core::Ref<KtImageFrame> find(const vellum::core::Ref<KtGraphic>& graphic, double x,
                                              double y, double width, double height, double borderX,
                                              double borderY);
};

}  // namespace kite::graphics::frames
