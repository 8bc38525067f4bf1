/*
 * Finds or makes the collection that holds a single frame of a graphic. Sources first become a
 * graphic through the bitmap cache; then the graphic's IMAGE collections are searched for the
 * wanted region and border, and a collection is made when none fits. Making one files it with the
 * graphic, where the next request can find it. Borders are a second step: addBorder derives a
 * collection with a smaller frame and the summed border. Found collections are shared between
 * callers.
 */
#include "kite/graphics/frames/KtImageFrame.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtBitmapDataUtil.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::graphics::frames {

using kite::math::KtPoint;
using kite::math::KtRect;
using kite::system::KtGraphicAsset;
using vellum::core::make;
using vellum::core::NullReferenceError;
using vellum::core::Ref;

namespace {

bool near(double a, double b) {
  // Absorbs the small errors of computed coordinates: 10 and 10.00000001 agree, 10 and 10.001 do
  // not. NaN equals nothing.
  return std::fabs(a - b) <= 1e-7;
}

}  // namespace

Ref<KtImageFrame> KtImageFrame::fromImage(const KtGraphicAsset& source) {
  return fromRectangle(source, nullptr);
}

Ref<KtImageFrame> KtImageFrame::fromGraphic(const Ref<KtGraphic>& graphic,
                                            const Ref<KtRect>& region) {
  if (!graphic) return nullptr;
  Ref<KtImageFrame> found =
      region ? find(graphic, region->x, region->y, region->width, region->height, 0, 0)
             : find(graphic, 0, 0, graphic->width, graphic->height, 0, 0);
  if (found) return found;
  auto collection = make<KtImageFrame>(graphic);
  Ref<KtRect> r = region;
  if (!r) {
    r = KtRect::get(0, 0, graphic->width, graphic->height);
  } else {
    // A zero size means up to the edge: in a 100 x 50 graphic, x 10 with width 0 becomes width 90.
    if (r->width == 0) r->width = graphic->width - r->x;
    if (r->height == 0) r->height = graphic->height - r->y;
  }
  collection->addSpriteSheetFrame(r);
  return collection;
}

Ref<KtImageFrame> KtImageFrame::fromRectangle(const KtGraphicAsset& source,
                                              const Ref<KtRect>& region) {
  return fromGraphic(KtG::bitmap->add(source, false), region);
}

Ref<KtImageFrame> KtImageFrame::fromFrame(const Ref<KtFrame>& source) {
  // The source's graphic must still be alive, because the lookup reads its list of collections.
  Ref<KtGraphic> graphic = source->get_parent();
  const KtRect& r = *source->frame;
  if (auto found = find(graphic, r.x, r.y, r.width, r.height, 0, 0)) return found;
  auto collection = make<KtImageFrame>(graphic);
  // A copy, because the source frame goes on using its own rectangle and returns it to the pool
  // when destroyed.
  collection->addSpriteSheetFrame(KtRect::get(r.x, r.y, r.width, r.height));
  return collection;
}

Ref<KtImageFrame> KtImageFrame::fromEmptyFrame(const Ref<KtGraphic>& graphic,
                                               const Ref<KtRect>& frameRect) {
  if (!graphic || !frameRect) return nullptr;
  if (auto found = findEmptyFrame(graphic, frameRect)) return found;
  auto collection = make<KtImageFrame>(graphic);
  collection->addEmptyFrame(frameRect);
  return collection;
}

Ref<KtImageFrame> KtImageFrame::fromBitmapAddSpacesAndBorders(const KtGraphicAsset& source,
                                                              const Ref<KtPoint>& border,
                                                              const Ref<KtRect>& region) {
  Ref<KtGraphic> graphic = KtG::bitmap->add(source, false);
  if (!graphic) return nullptr;
  if (!border) throw NullReferenceError();
  // The key combines the source's key with the border and region, so a second request for the same
  // padding gets the bitmap made the first time.
  std::string key = KtG::bitmap->getKeyWithSpacesAndBorders(graphic->key.value_or("null"), nullptr,
                                                            nullptr, border, region);
  Ref<KtGraphic> bordered = KtG::bitmap->get(key);
  if (!bordered) {
    auto bitmap = kite::util::KtBitmapDataUtil::addSpacesAndBorders(graphic->bitmap, nullptr,
                                                                    nullptr, border, region);
    bordered = KtG::bitmap->add(bitmap, false, key);
  }
  // Takes the whole padded bitmap first, then reduces it: a 32 x 32 source with border 2 gives a
  // 36 x 36 bitmap and a frame of 32 x 32 at 2, 2.
  Ref<KtImageFrame> whole = fromGraphic(bordered);
  return vellum::core::cast<KtImageFrame>(whole->addBorder(border));
}

Ref<KtImageFrame> KtImageFrame::fromFrameAddSpacesAndBorders(const Ref<KtFrame>& frame,
                                                             const Ref<KtPoint>& border) {
  // paint draws the upright picture at its full source size, so a trimmed frame is padded around
  // the picture's edges and not around its stored region.
  return fromBitmapAddSpacesAndBorders(frame->paint(), border);
}

Ref<KtImageFrame> KtImageFrame::findFrame(const Ref<KtGraphic>& graphic,
                                          const Ref<KtRect>& frameRect,
                                          const Ref<KtPoint>& frameBorder) {
  return find(graphic, frameRect->x, frameRect->y, frameRect->width, frameRect->height,
              frameBorder ? frameBorder->x : 0, frameBorder ? frameBorder->y : 0);
}

Ref<KtImageFrame> KtImageFrame::find(const Ref<KtGraphic>& graphic, double x, double y,
                                     double width, double height, double borderX, double borderY) {
  auto& list = graphic->getFramesCollections(KtFrameCollectionType::IMAGE);
  for (size_t i = 0; i < list.size(); ++i) {
    auto collection = vellum::core::cast<KtImageFrame>(list[i]);
    // The cast fails for a collection of another class filed under the same kind.
    if (!collection) continue;
    auto frame = collection->get_frame();
    // Empty frames are left to findEmptyFrame, which tells them apart by size. A collection that
    // was filed but not yet filled has no frame and is passed over.
    if (frame && frame->type != KtFrameKind::EMPTY &&
        collection->matches(x, y, width, height, borderX, borderY))
      return collection;
  }
  return nullptr;
}

Ref<KtImageFrame> KtImageFrame::findEmptyFrame(const Ref<KtGraphic>& graphic,
                                               const Ref<KtRect>& frameRect) {
  auto& list = graphic->getFramesCollections(KtFrameCollectionType::IMAGE);
  for (size_t i = 0; i < list.size(); ++i) {
    auto collection = vellum::core::cast<KtImageFrame>(list[i]);
    if (!collection) continue;
    auto frame = collection->get_frame();
    if (frame && frame->type == KtFrameKind::EMPTY && frame->sourceSize &&
        frame->sourceSize->x == frameRect->width && frame->sourceSize->y == frameRect->height)
      return collection;
  }
  return nullptr;
}

void KtImageFrame::init(const Ref<KtGraphic>& parent_, const Ref<KtPoint>& border_) {
  // The fixed type files the collection in the very list that find and findEmptyFrame search.
  KtFramesCollection::init(parent_, KtFrameCollectionType::IMAGE, border_);
}

void KtImageFrame::destroy() {
  KtFramesCollection::destroy();
}

Ref<KtFramesCollection> KtImageFrame::addBorder(const Ref<KtPoint>& extra) {
  if (!extra) throw NullReferenceError();
  Ref<KtPoint> summed = KtPoint::get(border->x + extra->x, border->y + extra->y);
  Ref<KtFrame> frame = get_frame();
  if (!frame) throw NullReferenceError();
  const KtRect& r = *frame->frame;
  Ref<KtGraphic> graphic = get_parent();
  if (!graphic) throw NullReferenceError();
  if (auto found = find(graphic, r.x, r.y, r.width, r.height, summed->x, summed->y)) {
    summed->put();
    return found;
  }
  // The collection keeps the summed point as its border, while the frame loses just the extra:
  // with border 2 already off, an extra of 1 gives border 3 and a frame 2 pixels narrower.
  auto collection = make<KtImageFrame>(graphic, summed);
  collection->pushFrame(frame->setBorderTo(extra));
  return collection;
}

bool KtImageFrame::equals(const Ref<KtRect>& rect, const Ref<KtPoint>& frameBorder) {
  return matches(rect->x, rect->y, rect->width, rect->height, frameBorder->x, frameBorder->y);
}

bool KtImageFrame::matches(double x, double y, double width, double height, double borderX,
                           double borderY) const {
  auto frame = get_frame();
  // After destroy the frame and the border are gone, and a collection still listed by its graphic
  // matches nothing.
  if (!frame || !frame->frame || !border) return false;
  const KtRect& r = *frame->frame;
  return near(r.x, x) && near(r.y, y) && near(r.width, width) && near(r.height, height) &&
         near(border->x, borderX) && near(border->y, borderY);
}

Ref<KtFrame> KtImageFrame::get_frame() const {
  return frames.empty() ? nullptr : frames.front();
}

}  // namespace kite::graphics::frames

VELLUM_DEFINE_CLASS(kite::graphics::frames::KtImageFrame, "kite.graphics.frames.KtImageFrame",
                    kite::graphics::frames::KtFramesCollection) {
  using kite::graphics::frames::KtImageFrame;
  c.accessor("frame", &KtImageFrame::get_frame);
}
