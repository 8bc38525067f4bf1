/*
 * Cuts, trims, turns and paints one rectangular region of a graphic's bitmap. A frame gets its
 * graphic and angle in init and its region through set_frame, which also derives the texture
 * coordinates; cacheFrameMatrix then stores the transforms that later painting and matrix calls
 * start from. The derived frames (sub-frame, border, clip, copy) go through the same steps in that
 * order. The methods work in the shared scratch objects matrix, rect, point1 and point2, so a
 * value left there lasts only until the next call that uses them.
 */
#include "kite/graphics/frames/KtFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::graphics::frames {

using kite::math::KtMatrix;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::util::KtDestroyUtil;
using vellum::core::NullReferenceError;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Point;
using vellum::geom::Rectangle;

namespace {

// The platform's number of the normal blend mode.
constexpr auto NORMAL_BLEND = vellum::display::BlendMode::Normal;

// The number between prefix and suffix of a name, as the engine's integer parse reads it;
// no number counts as 0.
int64_t nameNumber(const std::optional<std::string>& name, int32_t prefixLength,
                   int32_t postfixLength) {
  // A frame without a name is read as the text "null". With "walk_012.png", prefix 5 and suffix 4,
  // the cut runs from 5 to 8 and "012" is parsed as 12.
  const std::string text = name.value_or("null");
  const int64_t length = static_cast<int64_t>(text.size());
  int64_t start = std::clamp<int64_t>(prefixLength, 0, length);
  int64_t end = std::clamp<int64_t>(length - postfixLength, 0, length);
  // Prefix and suffix may overlap in a short name: four characters with 3 and 3 give start 3 and
  // end 1, which are exchanged so that the length passed to substr is not negative.
  if (start > end) std::swap(start, end);
  return Num::parseInt(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

void store(std::optional<KtFrame::MatrixValues>& target, const KtMatrix& m) {
  target = KtFrame::MatrixValues{m.a, m.b, m.c, m.d, m.tx, m.ty};
}

// Expects the order store writes: a, b, c, d, tx, ty. Absent values raise the null error, as
// happens for the blit matrix once destroy has run.
void load(KtMatrix& m, const std::optional<KtFrame::MatrixValues>& values) {
  if (!values) throw NullReferenceError();
  const auto& v = *values;
  m.setTo(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// Maps each resulting x to w - x: with w = 10, a point that landed on 3 lands on 7. It has to come
// after every other step whose result is to be mirrored.
void mirrorX(KtMatrix& m, double w) {
  m.a = -m.a;
  m.c = -m.c;
  m.tx = w - m.tx;
}

void mirrorY(KtMatrix& m, double h) {
  m.b = -m.b;
  m.d = -m.d;
  m.ty = h - m.ty;
}

}  // namespace

// Negative when frame1 comes first. Numbers are compared, not text: "a2" and "a10" with prefix 1
// give 2 - 10 = -8, so "a2" precedes "a10".
int32_t KtFrame::sortByName(const Ref<KtFrame>& frame1, const Ref<KtFrame>& frame2,
                            int32_t prefixLength, int32_t postfixLength) {
  int64_t diff = nameNumber(frame1->name, prefixLength, postfixLength) -
                 nameNumber(frame2->name, prefixLength, postfixLength);
  // A wrapped difference could change sign and break the sort's ordering.
  return static_cast<int32_t>(std::clamp<int64_t>(diff, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The region is not set here. The zeros in blitMatrix only keep load from throwing; a usable
// transform needs set_frame and then cacheFrameMatrix.
void KtFrame::init(const Ref<KtGraphic>& parent_, int32_t angle_, bool flipX_, bool flipY_) {
  parent = parent_;
  angle = angle_;
  flipX = flipX_;
  flipY = flipY_;
  sourceSize = KtPoint::get(0, 0);
  offset = KtPoint::get(0, 0);
  type = KtFrameKind::NORMAL;
  blitMatrix = MatrixValues{0, 0, 0, 0, 0, 0};
  if (KtG::renderTile) tileMatrix = MatrixValues{0, 0, 0, 0, 0, 0};
}

std::string KtFrame::toString() {
  using kite::util::LabelValuePair;
  vellum::core::Dynamic value;
  if (name) value = *name;
  return kite::util::KtStringUtil::getDebugString({LabelValuePair::weak("name", value)});
}

// Turns a region stored sideways upright. The quarter turn moves it to negative coordinates on one
// axis, and the shift by the old height or width brings its corner back to 0, 0. A region 30 wide
// and 10 high becomes 10 wide and 30 high. Angles other than 90 and -90 change nothing.
void KtFrame::applyAngle(KtMatrix& mat) const {
  if (angle == 90) {
    mat.rotateByPositive90();
    mat.translate(frame->height, 0);
  } else if (angle == -90) {
    mat.rotateByNegative90();
    mat.translate(0, frame->width);
  }
}

// The stored values are copies, so this must run again after any change of region, angle or
// offset.
void KtFrame::cacheFrameMatrix() {
  prepareBlitMatrix(matrix, true);
  store(blitMatrix, matrix);
  if (KtG::renderTile) {
    prepareBlitMatrix(matrix, false);
    store(tileMatrix, matrix);
  }
}

// The order matters: the region's corner goes to the origin, then the turn is made around it, then
// the trim offset is added in upright coordinates. For region 100, 40, 30 x 10 with angle 90 and
// offset 2, 3, the corner 100, 40 ends at 12, 3 and the corner 130, 50 at 2, 33. Without blit the
// first move is left out.
KtMatrix& KtFrame::prepareBlitMatrix(KtMatrix& mat, bool blit) {
  mat.identity();
  if (blit) mat.translate(-frame->x, -frame->y);
  applyAngle(mat);
  mat.translate(offset->x, offset->y);
  return mat;
}

KtMatrix& KtFrame::rotateAndFlip(KtMatrix& mat, int32_t rotation, bool flipX_, bool flipY_) {
  int32_t w = Num::toInt(sourceSize->x);
  int32_t h = Num::toInt(sourceSize->y);
  if (rotation == 90) {
    mat.rotateByPositive90();
    mat.translate(sourceSize->y, 0);
  } else if (rotation == -90) {
    mat.rotateByNegative90();
    mat.translate(0, sourceSize->x);
  }
  // The mirrors follow the turn, so they need the turned size: a 20 x 50 source turned by 90 is
  // mirrored in x across 50.
  if (rotation == 90 || rotation == -90) std::swap(w, h);
  if (flipX_) mirrorX(mat, w);
  if (flipY_) mirrorY(mat, h);
  return mat;
}

// Applies the flips as given, without regard to the frame's own flipX and flipY;
// paintRotatedAndFlipped combines them before calling.
KtMatrix& KtFrame::prepareTransformedBlitMatrix(KtMatrix& mat, int32_t rotation, bool flipX_,
                                                bool flipY_) {
  load(mat, blitMatrix);
  return rotateAndFlip(mat, rotation, flipX_, flipY_);
}

KtMatrix& KtFrame::prepareMatrix(KtMatrix& mat, int32_t rotation, bool flipX_, bool flipY_) {
  if (KtG::renderBlit || !KtG::renderTile) {
    mat.identity();
    return mat;
  }
  // A frame made before tile mode was chosen has no cached tile matrix.
  if (tileMatrix)
    load(mat, tileMatrix);
  else
    prepareBlitMatrix(mat, false);
  // A flip is made only where the request differs from the frame's own flag, so asking for flipX
  // on a frame that already has it set mirrors nothing.
  bool doFlipX = flipX_ != flipX;
  bool doFlipY = flipY_ != flipY;
  if (rotation == 0 && !doFlipX && !doFlipY) return mat;
  return rotateAndFlip(mat, rotation, doFlipX, doFlipY);
}

KtMatrix& KtFrame::fillBlitMatrix(KtMatrix& mat) {
  load(mat, blitMatrix);
  return mat;
}

// Gives the bitmap to paint on, sized to the untrimmed source with the sides exchanged for a
// rotated one. The result can be another bitmap than the one passed in, so callers must go on with
// the returned one.
Ref<BitmapData> KtFrame::checkInputBitmap(Ref<BitmapData> bmd, const Point* point, int32_t rotation,
                                          bool mergeAlpha, bool disposeIfNotEqual) {
  int32_t w = Num::toInt(sourceSize->x);
  int32_t h = Num::toInt(sourceSize->y);
  if (rotation != 0) std::swap(w, h);
  if (disposeIfNotEqual && bmd) bmd = KtDestroyUtil::disposeIfNotEqual(bmd, w, h);
  if (bmd) {
    if (!mergeAlpha) {
      Point at = point ? *point : Point(0, 0);
      // The whole source area is cleared, not just the trimmed region, so that old pixels in the
      // transparent margin go too.
      rect.setTo(at.x, at.y, w, h);
      bmd->fillRect(rect, 0);
    }
    return bmd;
  }
  // A negative source size gives an empty target rather than an error.
  return vellum::core::make<BitmapData>(std::max(w, 0), std::max(h, 0), true, 0u);
}

Ref<BitmapData> KtFrame::paint(Ref<BitmapData> bmd, const Point* point, bool mergeAlpha,
                               bool disposeIfNotEqual) {
  if (!point) {
    point1.setTo(0, 0);
    point = &point1;
  }
  // Copied because point may refer to a scratch point, and point2 is overwritten further down.
  const Point at = *point;
  bmd = checkInputBitmap(bmd, &at, 0, mergeAlpha, disposeIfNotEqual);
  // An empty frame, or one whose graphic or bitmap is gone, still returns a target of the right
  // size, with nothing painted on it.
  if (type == KtFrameKind::EMPTY) return bmd;
  auto graphic = get_parent();
  if (!graphic || !graphic->bitmap) return bmd;
  const BitmapData& source = *graphic->bitmap;
  if (angle == 0) {
    point2.setTo(offset->x + at.x, offset->y + at.y);
    rect.setTo(frame->x, frame->y, frame->width, frame->height);
    bmd->copyPixels(source, rect, point2, nullptr, nullptr, mergeAlpha);
  } else {
    load(matrix, blitMatrix);
    matrix.translate(at.x, at.y);
    // The matrix places the entire sheet, so rect must clip the drawing to this region; otherwise
    // neighbouring frames would appear as well.
    getDrawFrameRect(matrix);
    bmd->draw(source, &matrix, nullptr, NORMAL_BLEND, &rect, false);
  }
  return bmd;
}

Ref<BitmapData> KtFrame::paintRotatedAndFlipped(Ref<BitmapData> bmd, const Point* point,
                                                int32_t rotation, bool flipX_, bool flipY_,
                                                bool mergeAlpha, bool disposeIfNotEqual) {
  // An empty frame that is rotated can't take this way out: paint would size the target without
  // exchanging the sides.
  if (type == KtFrameKind::EMPTY && rotation == 0)
    return paint(bmd, point, mergeAlpha, disposeIfNotEqual);
  if (!point) {
    point2.setTo(0, 0);
    point = &point2;
  }
  const Point at = *point;
  bmd = checkInputBitmap(bmd, &at, rotation, mergeAlpha, disposeIfNotEqual);
  if (type == KtFrameKind::EMPTY) return bmd;
  auto graphic = get_parent();
  if (!graphic || !graphic->bitmap) return bmd;
  prepareTransformedBlitMatrix(matrix, rotation, flipX_ != flipX, flipY_ != flipY);
  matrix.translate(at.x, at.y);
  getDrawFrameRect(matrix);
  bmd->draw(*graphic->bitmap, &matrix, nullptr, NORMAL_BLEND, &rect, false);
  return bmd;
}

// Two opposite corners are enough because the matrices used here hold only quarter turns, mirrors
// and shifts; a free angle would need all four. Turns and mirrors can swap the corners, hence the
// minimum and maximum: 12, 3 and 2, 33 give x 2, y 3, width 10, height 30.
Rectangle& KtFrame::getDrawFrameRect(const vellum::geom::Matrix& mat) {
  const double x0 = frame->x;
  const double y0 = frame->y;
  const double x1 = x0 + frame->width;
  const double y1 = y0 + frame->height;
  const double px1 = mat.a * x0 + mat.c * y0 + mat.tx;
  const double py1 = mat.b * x0 + mat.d * y0 + mat.ty;
  const double px2 = mat.a * x1 + mat.c * y1 + mat.tx;
  const double py2 = mat.b * x1 + mat.d * y1 + mat.ty;
  const double minX = std::min(px1, px2);
  const double minY = std::min(py1, py2);
  rect.setTo(minX, minY, std::max(px1, px2) - minX, std::max(py1, py2) - minY);
  return rect;
}

// A reused frame hands its region back to the pool and must not be this frame, whose region the
// callers still read afterwards. The parent is set first because the next set_frame with a
// rectangle needs its size.
Ref<KtFrame> KtFrame::prepareFrameToFill(Ref<KtFrame> frameToFill) {
  if (!frameToFill) return vellum::core::make<KtFrame>(get_parent(), angle);
  frameToFill->parent = parent;
  frameToFill->angle = angle;
  if (frameToFill->frame) frameToFill->frame->put();
  frameToFill->set_frame(nullptr);
  return frameToFill;
}

// Undoes applyAngle, then adds the region's corner, turning upright content into sheet
// coordinates. In region 100, 40, 30 x 10 with angle 90, the top strip 0, 0, 10 x 5 becomes 100,
// 40, 5 x 10.
void KtFrame::contentToRegion(KtRect& content) {
  double x1 = content.x;
  double y1 = content.y;
  double x2 = content.x + content.width;
  double y2 = content.y + content.height;
  if (angle != 0) {
    matrix.identity();
    if (angle == -90) {
      matrix.rotateByPositive90();
      matrix.translate(frame->width, 0);
    } else if (angle == 90) {
      matrix.rotateByNegative90();
      matrix.translate(0, frame->height);
    }
    const double mx1 = matrix.a * x1 + matrix.c * y1 + matrix.tx;
    const double my1 = matrix.b * x1 + matrix.d * y1 + matrix.ty;
    const double mx2 = matrix.a * x2 + matrix.c * y2 + matrix.tx;
    const double my2 = matrix.b * x2 + matrix.d * y2 + matrix.ty;
    x1 = mx1, y1 = my1, x2 = mx2, y2 = my2;
  }
  const double minX = std::min(x1, x2);
  const double minY = std::min(y1, y2);
  content.set(minX + frame->x, minY + frame->y, std::max(x1, x2) - minX, std::max(y1, y2) - minY);
}

// r is in coordinates of the untrimmed source, and its size becomes the new source size. r is
// shifted during the work and put back before returning.
Ref<KtFrame> KtFrame::subFrameTo(const Ref<KtRect>& r, Ref<KtFrame> frameToFill) {
  Ref<KtFrame> f = prepareFrameToFill(std::move(frameToFill));
  f->sourceSize->set(r->width, r->height);
  if (type == KtFrameKind::EMPTY) {
    f->type = KtFrameKind::EMPTY;
    f->offset->set(0, 0);
    return f;
  }
  const bool turned = angle != 0;
  Ref<KtRect> clip = KtRect::get(0, 0, turned ? frame->height : frame->width,
                                 turned ? frame->width : frame->height);
  const double ox = std::max(offset->x, 0.0);
  const double oy = std::max(offset->y, 0.0);
  r->offset(-ox, -oy);
  Ref<KtRect> content = clip->intersection(r);
  clip->put();
  r->offset(ox, oy);
  if (content->width == 0 || content->height == 0) {
    f->type = KtFrameKind::EMPTY;
    content->set(0, 0, 0, 0);
    f->set_frame(content);
    f->offset->set(0, 0);
    return f;
  }
  f->type = KtFrameKind::NORMAL;
  // The offset is where the remaining content starts inside r. With offset 10, region 20 wide and
  // r from 5 to 25, the shifted r starts at -5, content starts at 0, and the new offset is 0 - 5 +
  // 10 = 5.
  f->offset->set(content->x - r->x + offset->x, content->y - r->y + offset->y);
  contentToRegion(*content);
  // The pooled content rectangle now belongs to f, so unlike clip it is not put back.
  f->set_frame(content);
  f->cacheFrameMatrix();
  return f;
}

// Takes the border off both sides: a 16 x 16 source with border 1, 2 leaves 14 x 12 starting at 1,
// 2.
Ref<KtFrame> KtFrame::setBorderTo(const Ref<KtPoint>& border, Ref<KtFrame> frameToFill) {
  Ref<KtRect> r = KtRect::get(border->x, border->y, sourceSize->x - 2 * border->x,
                              sourceSize->y - 2 * border->y);
  Ref<KtFrame> f = subFrameTo(r, std::move(frameToFill));
  f->name = name;
  r->put();
  return f;
}

// Unlike subFrameTo, this keeps the source size, so what remains stays in its place and only the
// pixels outside r are lost. With offset 10, 10, a 20 x 20 region and r = 15, 0, 25 x 40, the
// content is 5, 0, 15 x 20 and the new offset 15, 10.
Ref<KtFrame> KtFrame::clipTo(const Ref<KtRect>& r, Ref<KtFrame> frameToFill) {
  Ref<KtFrame> f = prepareFrameToFill(std::move(frameToFill));
  f->sourceSize->set(sourceSize->x, sourceSize->y);
  f->name = name;
  if (type == KtFrameKind::EMPTY) {
    f->type = KtFrameKind::EMPTY;
    f->offset->set(0, 0);
    return f;
  }
  const bool turned = angle != 0;
  Ref<KtRect> clip = KtRect::get(0, 0, turned ? frame->height : frame->width,
                                 turned ? frame->width : frame->height);
  const double ox = offset->x;
  const double oy = offset->y;
  r->offset(-ox, -oy);
  Ref<KtRect> content = clip->intersection(r);
  clip->put();
  if (content->width == 0 || content->height == 0) {
    f->type = KtFrameKind::EMPTY;
    content->set(0, 0, 0, 0);
    f->set_frame(content);
    f->offset->set(0, 0);
  } else {
    f->type = KtFrameKind::NORMAL;
    f->offset->set(content->x + ox, content->y + oy);
    contentToRegion(*content);
    f->set_frame(content);
    f->cacheFrameMatrix();
  }
  r->offset(ox, oy);
  return f;
}

Ref<KtFrame> KtFrame::copyTo(Ref<KtFrame> frameToFill) {
  // A frame filled again (a sprite's own frame at every frame change) keeps its region
  // rectangle and takes the new values in place: giving it to the pool and taking one out
  // again costs reference counts on every change.
  KtFrame* again = frameToFill.get();
  if (again && again != this && again->frame && again->frame != frame && !again->frame->_inPool &&
      frame) {
    // Neither pointer ordering before the other means both share one owner, and the assignment can
    // be skipped.
    if (again->parent.owner_before(parent) || parent.owner_before(again->parent))
      again->parent = parent;
    again->angle = angle;
    again->frame->set(frame->x, frame->y, frame->width, frame->height);
    // Setting the same rectangle again looks idle but recomputes uv from the values just written;
    // the parent must already be the new one.
    again->set_frame(again->frame);
  } else {
    frameToFill = prepareFrameToFill(std::move(frameToFill));
    frameToFill->set_frame(KtRect::get(frame->x, frame->y, frame->width, frame->height));
  }
  Ref<KtFrame> f = std::move(frameToFill);
  f->offset->set(offset->x, offset->y);
  f->flipX = flipX;
  f->flipY = flipY;
  f->sourceSize->set(sourceSize->x, sourceSize->y);
  f->type = type;
  f->name = name;
  f->cacheFrameMatrix();
  return f;
}

void KtFrame::destroy() {
  name.reset();
  parent.reset();
  sourceSize = KtDestroyUtil::put(sourceSize);
  offset = KtDestroyUtil::put(offset);
  // The graphic has been dropped by now, which set_frame accepts only for a null value.
  set_frame(KtDestroyUtil::put(frame));
  uv = KtDestroyUtil::put(uv);
  blitMatrix.reset();
  tileMatrix.reset();
}

// Keeps the rectangle itself, not a copy, so changing it in place leaves uv stale until this is
// called again. uv holds left, top, right and bottom as fractions, not a width and height: region
// 64, 32, 32 x 32 on a 256 x 128 graphic gives 0.25, 0.25, 0.375, 0.5.
Ref<KtRect> KtFrame::set_frame(const Ref<KtRect>& value) {
  if (value) {
    auto graphic = get_parent();
    if (!graphic) throw NullReferenceError();
    if (!uv) uv = KtRect::get(0, 0, 0, 0);
    // A graphic without pixels has no texture space; its regions map to 0 instead of
    // dividing by zero.
    const double w = graphic->width;
    const double h = graphic->height;
    auto ratio = [](double v, double size) { return size != 0 ? v / size : 0.0; };
    uv->set(ratio(value->x, w), ratio(value->y, h), ratio(value->x + value->width, w),
            ratio(value->y + value->height, h));
  }
  frame = value;
  return value;
}

}  // namespace kite::graphics::frames

VELLUM_DEFINE_CLASS(kite::graphics::frames::KtFrame, "kite.graphics.frames.KtFrame",
                    vellum::core::Object) {
  using kite::graphics::frames::KtFrame;
  // The region is registered as a property with set_frame as its setter, so that writing it by
  // name refreshes uv too.
  c.field("angle", &KtFrame::angle)
      .field("flipX", &KtFrame::flipX)
      .field("flipY", &KtFrame::flipY)
      .property("frame", &KtFrame::frame, &KtFrame::set_frame)
      .field("uv", &KtFrame::uv)
      .field("sourceSize", &KtFrame::sourceSize)
      .field("offset", &KtFrame::offset)
      .method("cacheFrameMatrix", &KtFrame::cacheFrameMatrix)
      .method("destroy", &KtFrame::destroy);
}
