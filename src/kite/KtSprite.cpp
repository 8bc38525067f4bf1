/*
 * Draws a positioned object as a picture taken from a collection of frames. The loaders lead to
 * set_frames, which takes the graphic, the first frame, the sizes and the origin from the
 * collection; set_frame then copies the chosen frame into the sprite's own `_frame`, clipped if
 * asked. Changes of frame, flip or colour only mark the sprite `dirty`, and updateFramePixels
 * paints `framePixels` anew the next time the pixels are wanted. For each camera, draw works out
 * the picture's corner in the shared `_point` and then hands over to drawSimple or drawComplex. In
 * tile mode the frame pixels are normally left unpainted, and a matrix places the frame instead.
 */
#include "kite/KtSprite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <typeinfo>

#include "kite/GraphicDefault.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFrameKind.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/util/KtBitmapDataUtil.h"
#include "kite/util/KtColor.h"
#include "kite/util/KtColorTransformUtil.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite {

using kite::animation::KtAnimationController;
using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFrame;
using kite::graphics::frames::KtFrameKind;
using kite::graphics::frames::KtFramesCollection;
using kite::graphics::frames::KtTileFrames;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::system::KtGraphicAsset;
using kite::util::KtDestroyUtil;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// Off-screen tests of a rotated or scaled sprite use this bound of the square root of two.
constexpr double ROTATION_RADIUS_FACTOR = 1.41421356237;

}  // namespace

// A source that is none leaves the sprite without a frame; the first draw then takes up the
// default graphic.
void KtSprite::init(double x_, double y_, const KtGraphicAsset& simpleGraphic) {
  KtObject::init(x_, y_);
  set_useFramePixels(KtG::renderBlit);
  if (!simpleGraphic.isNone()) loadGraphic(simpleGraphic);
}

// Runs after the base init has already called the size setters, so nothing made here exists for
// them. The points come from a pool and go back to it in destroy.
void KtSprite::initVars() {
  KtObject::initVars();
  animation = make<KtAnimationController>(this);
  _flashPoint = vellum::geom::Point();
  _flashRect = vellum::geom::Rectangle();
  _flashRect2 = vellum::geom::Rectangle();
  _flashPointZero = vellum::geom::Point(0, 0);
  offset = KtPoint::get();
  origin = KtPoint::get();
  scale = KtPoint::get(1, 1);
  _halfSize = KtPoint::get();
  _matrix = kite::math::KtMatrix();
  colorTransform = vellum::geom::ColorTransform();
}

void KtSprite::destroy() {
  KtObject::destroy();
  // With the controller gone, draw stops at its first check, and set_frames below no longer
  // reaches for the animations.
  animation = KtDestroyUtil::destroy(animation);
  offset = KtDestroyUtil::put(offset);
  origin = KtDestroyUtil::put(origin);
  scale = KtDestroyUtil::put(scale);
  _halfSize = KtDestroyUtil::put(_halfSize);
  framePixels = KtDestroyUtil::dispose(framePixels);
  // The platform scratch objects are plain values here; resetting them stands for clearing.
  _flashPoint = vellum::geom::Point();
  _flashRect = vellum::geom::Rectangle();
  _flashRect2 = vellum::geom::Rectangle();
  _flashPointZero = vellum::geom::Point();
  _matrix = kite::math::KtMatrix();
  colorTransform = vellum::geom::ColorTransform();
  set_blend(std::nullopt);
  // The points have been given back by now. This still works because set_frames clears `frames`
  // first, so set_frame finds nothing to fall back on and returns before it uses a point.
  set_frames(nullptr);
  set_graphic(nullptr);
  _frame = KtDestroyUtil::destroy(_frame);
  _frameGraphic = KtDestroyUtil::destroy(_frameGraphic);
}

void KtSprite::update(double elapsed) {
  KtObject::update(elapsed);
  // The base step can leave the sprite destroyed, and updateAnimation uses the controller, which
  // destroy lets go.
  if (get_destroyed()) return;
  updateAnimation(elapsed);
}

void KtSprite::draw() {
  // Destroyed: nothing to draw, and no default graphic to take up.
  if (!animation) return;
  if (!_frame) loadDefaultGraphic();
  // A default graphic that could not be made leaves nothing to draw.
  if (!_frame) return;
  // Leaving before the repaint keeps `dirty` set, so changes made while the sprite was invisible
  // are painted at its next visible draw.
  if (alpha == 0 || _frame->type == KtFrameKind::EMPTY) return;
  // In tile mode without frame pixels this returns at once and `dirty` stays set; the pixels are
  // painted when something asks for them.
  if (dirty) calcFrame(useFramePixels);
  // Held: a subclass's drawing may change the list or replace it, and copying it would
  // allocate; walked by index for the same reason, each camera held while it draws.
  const Ref<KtCameraList> list = get_cameras();
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const Ref<KtCamera> camera = (*list)[i];
    if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera)) continue;
    getScreenPosition(_point, camera);
    // `offset` is the distance from the picture's corner to the hitbox's corner, so subtracting it
    // turns the object's place into the picture's.
    _point->subtract(offset->x, offset->y);
    if (isSimpleRender(camera))
      drawSimple(camera);
    else
      drawComplex(camera);
  }
}

// Tests the picture rather than the hitbox. An upright, unscaled sprite is tested by its frame
// box, others by a circle around the origin. Touching edges count as on screen: a frame 10 wide at
// -10 gives 0 < 0, which is false, so it is still drawn.
bool KtSprite::isOnScreen(const Ref<KtCamera>& camera_) {
  const KtCamera& camera = camera_ ? *camera_ : *KtG::camera;
  const double minX = x - offset->x - camera.scroll->x * scrollFactor->x;
  const double minY = y - offset->y - camera.scroll->y * scrollFactor->y;
  // Prerotated frames hold the turned picture already, so their plain box is right at every angle.
  if ((angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1)
    return !(minX > camera.width || minX + frameWidth < 0 || minY > camera.height ||
             minY + frameHeight < 0);
  // Half the frame is the reach on this axis only while the origin is centred. Otherwise the
  // farther edge counts: with a frame 100 wide and the origin at 20, the reach is max(20, 80) =
  // 80.
  double radiusX = _halfSize->x;
  if (origin->x != radiusX)
    radiusX = std::max(std::abs(origin->x), std::abs(frameWidth - origin->x));
  double radiusY = _halfSize->y;
  if (origin->y != radiusY)
    radiusY = std::max(std::abs(origin->y), std::abs(frameHeight - origin->y));
  radiusX *= std::abs(scale->x);
  radiusY *= std::abs(scale->y);
  // No corner lies farther from the origin than the larger reach times the square root of two.
  // Reaches of 30 and 40 put the corner at 50, within the radius of about 56.6.
  const double radius = std::max(radiusX, radiusY) * ROTATION_RADIUS_FACTOR;
  const double cx = minX + origin->x;
  if (cx + radius < 0 || cx - radius > camera.width) return false;
  const double cy = minY + origin->y;
  if (cy + radius < 0 || cy - radius > camera.height) return false;
  return true;
}

double KtSprite::set_angle(double value) {
  const double old = angle;
  double result = KtObject::set_angle(value);
  // Only a real change makes the stored sine and cosine stale. The update by zero seconds lets the
  // controller respond to the new angle without advancing its time; the controller is missing
  // before initVars and after destroy.
  if (angle != old) {
    _angleChanged = true;
    if (animation) animation->update(0);
  }
  return result;
}

// The copy stands at (0, 0) and shares the frames and the clip rectangle with this sprite. Scale,
// angle, colour and alpha are not carried over. shared_from_this needs this sprite to be held by a
// Ref already.
Ref<KtSprite> KtSprite::clone() {
  auto copy = make<KtSprite>(0.0, 0.0);
  copy->loadGraphicFromSprite(std::static_pointer_cast<KtSprite>(shared_from_this()));
  return copy;
}

KtSprite& KtSprite::loadGraphicFromSprite(const Ref<KtSprite>& sprite) {
  // This has to come first: it ends the animations, sets the baked angle to 0 and clears the clip,
  // all of which are copied from the other sprite below.
  set_frames(sprite->frames);
  bakedRotationAngle = sprite->bakedRotationAngle;
  // set_frames has made the hitbox as large as the frame. A prerotated sprite may have a smaller
  // hitbox inside a buffered frame, so its size is taken over and centred again.
  if (bakedRotationAngle > 0) {
    set_width(sprite->get_width());
    set_height(sprite->get_height());
    centerOffsets(false);
  }
  set_antialiasing(sprite->antialiasing);
  animation->copyFrom(sprite->animation);
  graphicLoaded();
  // Comes after the animations are copied, because the setter picks the frame again by the
  // controller's frame index.
  set_clipRect(sprite->clipRect);
  return *this;
}

KtSprite& KtSprite::loadGraphic(const KtGraphicAsset& source, bool animated, int32_t fw, int32_t fh,
                                bool unique, const Key& key) {
  Ref<KtGraphic> g = KtG::bitmap->add(source, unique, key);
  // When no graphic can be had, the sprite keeps what it showed before.
  if (!g) return *this;
  if (animated) {
    // A size of 0 asks for square frames as large as the sheet allows. A 128 by 32 sheet with both
    // sizes 0 gives 32 by 32, while a width of 16 alone gives 16 by 16.
    if (fw == 0) fw = std::min(g->height, g->width);
    if (fh == 0) fh = std::min(fw, g->height);
    set_frames(KtTileFrames::fromGraphic(g, KtPoint::get(fw, fh)));
  } else {
    set_frames(g->get_imageFrame());
  }
  return *this;
}

// Swaps turning at draw time for a sheet of the picture painted at evenly spaced angles. The sheet
// is looked up under a key built from the source, the frame, the count and the buffer flag, and is
// painted only if that finds nothing.
KtSprite& KtSprite::loadRotatedGraphic(const KtGraphicAsset& source, int32_t rotations,
                                       int32_t frameIndex, bool aa, bool autoBuffer,
                                       const Key& userKey) {
  Ref<KtGraphic> g = KtG::bitmap->add(source, false, userKey);
  if (!g) return *this;
  // Rotations make the angle step 360 / count; none or fewer would divide by zero.
  if (rotations <= 0) throw Error("loadRotatedGraphic: the rotation count must be above 0");
  Ref<BitmapData> brush = g->bitmap;
  std::string key = g->key.value_or("null");
  // A negative index takes the whole picture. Otherwise the source is read as a row of squares as
  // wide as it is tall, and only one of them is turned.
  if (frameIndex >= 0) {
    const int32_t side = brush->height();
    const int32_t count = side > 0 ? brush->width() / side : 0;
    // A strip narrower than it is tall holds no square frame to take.
    if (count <= 0) throw Error("loadRotatedGraphic: the graphic holds no square frame");
    // An index past the end wraps round: a strip of 96 by 32 has 3 squares, so index 4 becomes 1
    // and the copy starts at x = 32.
    if (frameIndex >= count) frameIndex %= count;
    key += ":" + std::to_string(frameIndex);
    auto square = make<BitmapData>(side, side, true, 0u);
    _flashRect.setTo(frameIndex * side, 0, side, side);
    square->copyPixels(*brush, _flashRect, _flashPointZero, false);
    brush = square;
  }
  key += ":" + std::to_string(rotations) + ":" + (autoBuffer ? "true" : "false");
  Ref<KtGraphic> sheet = KtG::bitmap->get(key);
  if (!sheet)
    sheet = KtGraphic::fromBitmapData(
        kite::util::KtBitmapDataUtil::generateRotations(brush, rotations, aa, autoBuffer), false,
        key);
  // The frames cut here have to match the cells that generateRotations painted. The buffer factor
  // of 1.5 leaves room for turned corners: a 32 pixel square has a diagonal of about 45.3 and gets
  // a cell of 48.
  int32_t tile = std::max(brush->height(), brush->width());
  if (autoBuffer) tile = Num::toInt(tile * 1.5);
  set_frames(KtTileFrames::fromGraphic(sheet, KtPoint::get(tile, tile)));
  // Brings the hitbox back from the buffered cell to the picture's own size and centres it: a 32
  // wide picture in a 48 wide cell gets an offset of 8.
  if (autoBuffer) {
    set_width(brush->width());
    set_height(brush->height());
    centerOffsets(false);
  }
  // Set after set_frames, which clears it. For 8 rotations the step is 45 degrees; a value above 0
  // also tells drawComplex not to turn the picture itself.
  bakedRotationAngle = 360.0 / rotations;
  animation->createPrerotated();
  return *this;
}

// Paints the one frame into a graphic of its own, so that the whole of it can be baked. The key
// joins the parent's key with the frame's name, or with its region when it has none, so the same
// frame finds its graphic again.
KtSprite& KtSprite::loadRotatedFrame(const Ref<KtFrame>& f, int32_t rotations, bool aa,
                                     bool autoBuffer) {
  Ref<KtGraphic> parent = f->get_parent();
  std::string key = (parent && parent->key ? *parent->key : std::string("null")) + ":" +
                    (f->name ? *f->name : f->frame->toString());
  Ref<KtGraphic> g = KtG::bitmap->get(key);
  if (!g) g = KtGraphic::fromBitmapData(f->paint(), false, key);
  return loadRotatedGraphic(g, rotations, -1, aa, autoBuffer);
}

KtSprite& KtSprite::makeGraphic(int32_t w, int32_t h, uint32_t c, bool unique, const Key& key) {
  Ref<KtGraphic> g = KtG::bitmap->create(w, h, c, unique, key);
  set_frames(g->get_imageFrame());
  return *this;
}

// Resets only the rectangle that is read from the frame pixels; the hitbox keeps its size.
void KtSprite::resetSize() {
  _flashRect.setTo(0, 0, frameWidth, frameHeight);
}

// Follows the current frame but leaves the hitbox and origin alone. Without a frame the last known
// size stays in use.
void KtSprite::resetFrameSize() {
  if (frame) {
    frameWidth = Num::toInt(frame->sourceSize->x);
    frameHeight = Num::toInt(frame->sourceSize->y);
  }
  _halfSize->set(0.5 * frameWidth, 0.5 * frameHeight);
  _flashRect.setTo(0, 0, frameWidth, frameHeight);
}

void KtSprite::resetSizeFromFrame() {
  set_width(frameWidth);
  set_height(frameHeight);
}

// Setting the same frame again is not idle: it copies the frame into `_frame` anew, with the
// present clip, and marks the pixels for painting.
void KtSprite::resetFrame() {
  set_frame(frame);
}

void KtSprite::setGraphicSize(int32_t w, int32_t h) {
  if (w <= 0 && h <= 0) return;
  // A zero frame size gives an infinite scale: there is no size to fit.
  if (frameWidth == 0 || frameHeight == 0) return;
  const double nx = static_cast<double>(w) / frameWidth;
  const double ny = static_cast<double>(h) / frameHeight;
  // An axis given as 0 or less takes the other axis's factor, which keeps the proportions. A 50 by
  // 100 frame asked for width 100 and height 0 gets scale 2 on both axes and shows at 100 by 200.
  // The hitbox does not follow until updateHitbox is called.
  scale->set(nx, ny);
  if (w <= 0)
    scale->set_x(ny);
  else if (h <= 0)
    scale->set_y(nx);
}

// Fits the hitbox to the scaled picture. With a frame 10 wide at scale 2 the width is 20 and the
// offset -5; the picture grows from its centre, so the shifted offset puts its left edge back on
// x. The absolute value keeps a mirrored scale from giving a negative size.
void KtSprite::updateHitbox() {
  set_width(std::abs(scale->x) * frameWidth);
  set_height(std::abs(scale->y) * frameHeight);
  offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
  origin->set(0.5 * frameWidth, 0.5 * frameHeight);
}

// Brings everything derived from the frame size into step after new frames arrive. A hitbox or
// origin set by hand is overwritten, so callers set theirs afterwards; `offset` is left alone.
void KtSprite::resetHelpers() {
  if (frame) {
    frameWidth = Num::toInt(frame->sourceSize->x);
    frameHeight = Num::toInt(frame->sourceSize->y);
  }
  _halfSize->set(0.5 * frameWidth, 0.5 * frameHeight);
  _flashRect.setTo(0, 0, frameWidth, frameHeight);
  set_width(frameWidth);
  set_height(frameHeight);
  _flashRect2.x = 0;
  _flashRect2.y = 0;
  if (graphic) {
    _flashRect2.width = graphic->width;
    _flashRect2.height = graphic->height;
  }
  origin->set(0.5 * frameWidth, 0.5 * frameHeight);
  if (KtG::renderBlit) {
    dirty = true;
    updateFramePixels();
  }
}

void KtSprite::updateAnimation(double elapsed) {
  animation->update(elapsed);
}

// Expects draw to have left the picture's corner in `_point`. Used where the frame pixels can be
// copied as they are, without a matrix.
void KtSprite::drawSimple(const Ref<KtCamera>& camera) {
  if (isPixelPerfectRender(camera)) _point->floor();
  _flashPoint.setTo(_point->x, _point->y);
  camera->copyPixels(_frame, framePixels, _flashRect, _flashPoint, &colorTransform, blend,
                     antialiasing);
}

void KtSprite::drawComplex(const Ref<KtCamera>& camera) {
  const bool painted = drawsPaintedPixels();
  // Painted frame pixels hold the flips and colours already; applying them again would undo
  // a flip and square the tint.
  const bool fx = painted ? false : KtSprite::checkFlipX();
  const bool fy = painted ? false : KtSprite::checkFlipY();
  _frame->prepareMatrix(_matrix, 0, fx, fy);
  // The order matters: the origin is moved to zero first so that scale and rotation work around
  // it, and only then is the result moved to the screen.
  _matrix.translate(-origin->x, -origin->y);
  // Times one changes no value, NaN and -0 included.
  if (scale->x != 1 || scale->y != 1) _matrix.scale(scale->x, scale->y);
  // Turning a prerotated frame here as well would apply the angle twice.
  if (bakedRotationAngle <= 0) {
    KtSprite::updateTrig();
    if (angle != 0) _matrix.rotateWithTrig(_cosAngle, _sinAngle);
  }
  // Undoes the earlier shift by the origin: a corner at 100 with the origin at 16 places the pivot
  // at 116. Rounding comes after this, so the pivot is what lands on a whole pixel.
  _point->set_x(_point->x + origin->x);
  _point->set_y(_point->y + origin->y);
  if (isPixelPerfectRender(camera)) _point->floor();
  _matrix.translate(_point->x, _point->y);
  camera->drawPixels(_frame, framePixels, _matrix, painted ? nullptr : &colorTransform, blend,
                     antialiasing);
}

// Draws the brush's current frame into this sprite's graphic, so every sprite sharing that graphic
// shows the mark. The straight way is tried first; when it declines, it has not touched the
// target, and the general way paints the brush into its frame pixels and draws those.
void KtSprite::stamp(const Ref<KtSprite>& brush, int32_t stampX, int32_t stampY) {
  // Checked before the brush paints: painting a brush without a frame would give it the
  // default graphic and hide the missing one.
  if (!graphic || !brush->graphic)
    throw Error("Cannot stamp to or from a KtSprite with no graphics.");
  auto stampsStraight = [this](KtSprite& brush, int32_t stampX, int32_t stampY) {
    // In tile mode a plain sprite or text whose frame is an upright, unmirrored, untinted region
    // of its picture, placed on whole pixels, is drawn from the picture itself: painting it
    // into the brush's frame pixels first copied it twice, and took a fresh bitmap whenever its
    // size changed, as a new line's text does. The frame pixels around the region are clear,
    // so leaving them out changes nothing. Other kinds paint their frames their own way.
    if (!KtG::renderTile || !graphic->bitmap) return false;
    if (typeid(brush) != typeid(KtSprite) && typeid(brush) != typeid(text::KtText)) return false;
    // A text is drawn into its picture now, as its frame paint would.
    const Ref<BitmapData> source = brush.get_pixels();
    const KtFrame* f = brush._frame.get();
    // A brush that shares the target's bitmap would be read while it is written, so it goes the
    // general way, through separate pixels.
    if (!source || source.get() == graphic->bitmap.get() || !f || !f->frame || !f->offset ||
        !f->sourceSize || f->type != KtFrameKind::NORMAL || f->angle != 0 ||
        brush.useColorTransform || brush.drawsPaintedPixels() || brush.checkFlipX() ||
        brush.checkFlipY())
      return false;
    const KtRect& r = *f->frame;
    const double ox = f->offset->x, oy = f->offset->y;
    const double w = f->sourceSize->x, h = f->sourceSize->y;
    // Whole pixels inside the picture and the frame's box, so nothing the box would cut shows.
    for (double v : {r.x, r.y, r.width, r.height, ox, oy, w, h})
      if (!(v == std::floor(v))) return false;
    // `r` is the region in the sheet, `ox` and `oy` its place inside the full frame box, and `w`
    // and `h` the size of that box.
    if (r.x < 0 || r.y < 0 || r.x + r.width > source->width() ||
        r.y + r.height > source->height() || ox < 0 || oy < 0 || ox + r.width > w ||
        oy + r.height > h)
      return false;
    // Stamp positions count from the corner of this sprite's current frame, not of the sheet: with
    // a frame starting at x = 32, a stamp at 4 lands at 36.
    const double regionX = frame ? frame->frame->x : 0;
    const double regionY = frame ? frame->frame->y : 0;
    BitmapData& target = *graphic->bitmap;
    if (isSimpleRenderBlit()) {
      _flashPoint.setTo(stampX + regionX + ox, stampY + regionY + oy);
      target.copyPixels(*source, vellum::geom::Rectangle(r.x, r.y, r.width, r.height),
                        _flashPoint, nullptr, nullptr, true);
    } else {
      if (brush.scale->x != 1 || brush.scale->y != 1 || brush.angle != 0 ||
          brush.blend.value_or(vellum::display::BlendMode::Normal) !=
              vellum::display::BlendMode::Normal)
        return false;
      // The frame pixels' place, as the draw below would put them, and the region's in it.
      const double tx = -brush.origin->x + (stampX + regionX + brush.origin->x);
      const double ty = -brush.origin->y + (stampY + regionY + brush.origin->y);
      if (!(tx == std::floor(tx) && ty == std::floor(ty))) return false;
      // Maps sheet coordinates straight to the target. For a region at 64 with an inner offset of
      // 2 and a target place of 10 the shift is -52, so sheet pixel 64 lands on 12.
      const vellum::geom::Matrix at(1, 0, 0, 1, tx + ox - r.x, ty + oy - r.y);
      target.drawBitmapRegion(*source,
                              vellum::display::PixelRect{static_cast<int32_t>(r.x),
                                                         static_cast<int32_t>(r.y),
                                                         static_cast<int32_t>(r.x + r.width),
                                                         static_cast<int32_t>(r.y + r.height)},
                              at, nullptr, vellum::display::BlendMode::Normal, target.bounds(),
                              brush.antialiasing);
      target.touch();
    }
    // Painted pixels left behind would be stale.
    brush.dirty = true;
    return true;
  };
  if (stampsStraight(*brush, stampX, stampY)) return;
  brush->drawFrame();
  Ref<BitmapData> brushPixels = brush->framePixels;
  if (!brushPixels) return;
  BitmapData& target = *graphic->bitmap;
  const double regionX = frame ? frame->frame->x : 0;
  const double regionY = frame ? frame->frame->y : 0;
  if (isSimpleRenderBlit()) {
    _flashPoint.setTo(stampX + regionX, stampY + regionY);
    // `_flashRect2` is borrowed for the brush's size and afterwards set back to the whole graphic,
    // the size resetHelpers gives it.
    _flashRect2.width = brushPixels->width();
    _flashRect2.height = brushPixels->height();
    target.copyPixels(*brushPixels, _flashRect2, _flashPoint, nullptr, nullptr, true);
    _flashRect2.width = target.width();
    _flashRect2.height = target.height();
  } else {
    _matrix.identity();
    _matrix.translate(-brush->origin->x, -brush->origin->y);
    _matrix.scale(brush->scale->x, brush->scale->y);
    if (brush->angle != 0) _matrix.rotate(brush->angle * M_PI / 180);
    _matrix.translate(stampX + regionX + brush->origin->x, stampY + regionY + brush->origin->y);
    target.draw(*brushPixels, &_matrix, nullptr,
                brush->blend.value_or(vellum::display::BlendMode::Normal), nullptr,
                brush->antialiasing);
  }
  // In blit mode the frame pixels are a copy of the graphic and would miss the stamp. The straight
  // way above can skip this because it runs only in tile mode.
  if (KtG::renderBlit) {
    dirty = true;
    calcFrame();
  }
}

// Tile mode does not keep the frame pixels up to date, so they are painted on every call, and
// calcFrame has to be told that they are wanted. Blit mode paints only when forced or dirty.
void KtSprite::drawFrame(bool force) {
  if (KtG::renderTile) {
    dirty = true;
    calcFrame(true);
  } else if (force || dirty) {
    dirty = true;
    calcFrame();
  }
}

void KtSprite::centerOffsets(bool adjustPosition) {
  offset->set_x((frameWidth - get_width()) * 0.5);
  offset->set_y((frameHeight - get_height()) * 0.5);
  // Moving the object by the new offset keeps the picture where it was, provided the offset was 0
  // before: the hitbox moves instead.
  if (adjustPosition) {
    set_x(x + offset->x);
    set_y(y + offset->y);
  }
}

void KtSprite::centerOrigin() {
  origin->set(0.5 * frameWidth, 0.5 * frameHeight);
}

// Changes the graphic's own bitmap, so other sprites sharing the graphic are affected too. The
// sprite must have a graphic.
std::optional<std::vector<Ref<KtPoint>>> KtSprite::replaceColor(uint32_t oldColor,
                                                                uint32_t newColor,
                                                                bool fetchPositions) {
  auto positions = kite::util::KtBitmapDataUtil::replaceColor(*graphic->bitmap, oldColor, newColor,
                                                              fetchPositions);
  if (positions) dirty = true;
  return positions;
}

void KtSprite::setColorTransform(double redMultiplier, double greenMultiplier,
                                 double blueMultiplier, double alphaMultiplier, int32_t redOffset,
                                 int32_t greenOffset, int32_t blueOffset, int32_t alphaOffset) {
  using kite::util::KtColorTransformUtil;
  const auto tint = static_cast<uint32_t>(
      kite::util::KtColor::fromRGBFloat(redMultiplier, greenMultiplier, blueMultiplier));
  // Colour and alpha go first, because their setters run updateColorTransform, which overwrites
  // the multipliers. The exact values are stored after them, as `color` holds only 8 bits a
  // channel.
  set_color(tint & 0xFFFFFFu);
  set_alpha(alphaMultiplier);
  KtColorTransformUtil::setMultipliers(colorTransform, redMultiplier, greenMultiplier,
                                       blueMultiplier, alphaMultiplier);
  KtColorTransformUtil::setOffsets(colorTransform, redOffset, greenOffset, blueOffset, alphaOffset);
  // Worked out again here because updateColorTransform looks at colour and alpha alone and would
  // miss a transform made only of offsets.
  useColorTransform =
      alpha != 1 || color != 0xFFFFFFu || KtColorTransformUtil::hasRGBOffsets(colorTransform);
  dirty = true;
}

// Turns the packed colour into multipliers from 0 to 1: 0xFF8000 gives red 1, green 128 / 255
// (about 0.502) and blue 0. The offsets are left as they are.
void KtSprite::updateColorTransform() {
  useColorTransform = alpha != 1 || color != 0xFFFFFFu;
  if (useColorTransform) {
    colorTransform.redMultiplier = ((color >> 16) & 0xFF) / 255.0;
    colorTransform.greenMultiplier = ((color >> 8) & 0xFF) / 255.0;
    colorTransform.blueMultiplier = (color & 0xFF) / 255.0;
    colorTransform.alphaMultiplier = alpha;
  } else {
    // The multipliers must really return to 1, since drawComplex hands the transform to the camera
    // without looking at `useColorTransform`.
    colorTransform.redMultiplier = colorTransform.greenMultiplier = colorTransform.blueMultiplier =
        colorTransform.alphaMultiplier = 1;
  }
  dirty = true;
}

// Looks up one pixel of the unscaled, unturned frame; the sprite's scale and angle play no part.
bool KtSprite::pixelsOverlapPoint(const Ref<KtPoint>& point, int32_t mask,
                                  const Ref<KtCamera>& camera_) {
  const Ref<KtCamera>& camera = camera_ ? camera_ : KtG::camera;
  getScreenPosition(_point, camera);
  _point->subtract(offset->x, offset->y);
  // Takes the point from the world into the frame: a point at 120 with the camera scrolled by 100
  // and the picture's corner at 5 on screen reads pixel 15.
  _flashPoint.setTo(point->x - camera->scroll->x - _point->x,
                    point->y - camera->scroll->y - _point->y);
  // Only after its coordinates have been read, since a weak point may now be handed out again by
  // the pool.
  point->putWeak();
  if (_flashPoint.x < 0 || _flashPoint.x > frameWidth || _flashPoint.y < 0 ||
      _flashPoint.y > frameHeight)
    return false;
  Ref<BitmapData> pixels = updateFramePixels();
  // Without a frame there are no pixels to be opaque.
  if (!pixels) return false;
  const uint32_t pixel = pixels->getPixel32(Num::toInt(_flashPoint.x), Num::toInt(_flashPoint.y));
  // The colour transform painted into the frame pixels carries `alpha` already; taking it
  // again would count a half-faded sprite as a quarter.
  const double fade = useColorTransform ? 1.0 : alpha;
  // `mask` is a threshold on the 0 to 255 alpha scale; at 0 even a clear pixel counts as a hit.
  return (pixel >> 24) * fade >= mask;
}

void KtSprite::calcFrame(bool useFramePixels_) {
  if (!frame) loadDefaultGraphic();
  if (KtG::renderTile && !useFramePixels_) return;
  updateFramePixels();
}

// Paints only when dirty, and otherwise returns the pixels of the last painting. Without a
// `_frame` it returns whatever is there, which may be null.
Ref<BitmapData> KtSprite::updateFramePixels() {
  if (!_frame || !dirty) return framePixels;
  if (drawsPaintedPixels()) {
    // `_frame` shows the pixels painted last time, flips and colours included: paint again
    // from the current frame so that a later flip or colour shows, once.
    _frameGraphic = KtDestroyUtil::destroy(_frameGraphic);
    if (!frame) {
      dirty = false;
      return framePixels;
    }
    _frame = clipRect ? frame->clipTo(clipRect, _frame) : frame->copyTo(_frame);
  }
  const bool fx = KtSprite::checkFlipX();
  const bool fy = KtSprite::checkFlipY();
  if (!fx && !fy && _frame->type == KtFrameKind::NORMAL)
    framePixels = _frame->paint(framePixels, &_flashPointZero, false, true);
  else
    framePixels =
        _frame->paintRotatedAndFlipped(framePixels, &_flashPointZero, 0, fx, fy, false, true);
  // The colour goes over the rectangle of the frame, so `_flashRect` has to be in step with the
  // frame size before any painting.
  if (useColorTransform) framePixels->colorTransform(_flashRect, colorTransform);
  // In tile mode the painted bitmap becomes a graphic of its own and `_frame` turns into that
  // graphic's frame, so cameras draw the painted result. From here on drawsPaintedPixels is true,
  // which keeps flips and colours from being applied a second time.
  if (KtG::renderTile && useFramePixels) {
    _frameGraphic = KtDestroyUtil::destroy(_frameGraphic);
    _frameGraphic = KtGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
    _frame = _frameGraphic->get_imageFrame()->get_frame()->copyTo(_frame);
  }
  dirty = false;
  return framePixels;
}

// Uses the frame size, not the hitbox, and leaves `offset` and `scale` out. Without a point given,
// the result is a pooled one.
Ref<KtPoint> KtSprite::getGraphicMidpoint(Ref<KtPoint> point) {
  if (!point) point = KtPoint::get();
  point->set(x + 0.5 * frameWidth, y + 0.5 * frameHeight);
  return point;
}

// Tile mode takes the matrix path throughout. stamp asks isSimpleRenderBlit directly, because it
// works on bitmaps in both modes.
bool KtSprite::isSimpleRender(const Ref<KtCamera>& camera) {
  if (KtG::renderTile) return false;
  return isSimpleRenderBlit(camera);
}

// Any blend that is set rules the plain copy out, even the normal one. Without a camera only the
// sprite's own pixel-perfect setting counts, and unset means no.
bool KtSprite::isSimpleRenderBlit(const Ref<KtCamera>& camera) {
  if (!((angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1 && !blend))
    return false;
  if (camera) return isPixelPerfectRender(camera);
  return pixelPerfectRender.value_or(false);
}

// Only records the flips for a direction; they take effect the next time set_facing is given that
// direction.
void KtSprite::setFacingFlip(int32_t direction, bool fx, bool fy) {
  _facingFlip[direction] = FacingFlip{fx, fy};
}

KtSprite& KtSprite::setFrames(const Ref<KtFramesCollection>& value, bool saveAnimations) {
  if (!saveAnimations) {
    set_frames(value);
    return *this;
  }
  // Everything needed to resume is copied out first, because set_frames ends the animations and
  // resets the frame index. The current animation is remembered by name and played again from the
  // same frame.
  KtAnimationController& controller = *animation;
  const int32_t index = controller.frameIndex;
  bool reversed = false;
  int32_t curFrame = 0;
  std::optional<std::string> name;
  if (const Ref<kite::animation::KtAnimation>& current = controller._curAnim) {
    reversed = current->reversed;
    curFrame = current->curFrame;
    name = current->name;
  }
  // Detached, the animations survive the change of frames, which ends every filed one.
  KtAnimationController::AnimationMap kept = std::move(controller._animations);
  // A moved-from map is valid but its content is unspecified, so it is emptied explicitly before
  // set_frames walks the animations.
  controller._animations.clear();
  set_frames(value);
  auto& list = value->frames;
  // The new collection may be shorter than the old one; an index outside it passes null, which
  // makes set_frame fall back to the first frame.
  set_frame(index >= 0 && index < static_cast<int32_t>(list.size()) ? list[index] : nullptr);
  controller._animations = std::move(kept);
  if (name) controller.play(name, false, reversed, curFrame);
  return *this;
}

Ref<BitmapData> KtSprite::get_pixels() const {
  return graphic ? graphic->bitmap : nullptr;
}

Ref<BitmapData> KtSprite::set_pixels(const Ref<BitmapData>& pixels) {
  auto key = KtG::bitmap->findKeyForBitmap(pixels);
  // A bitmap the front end already knows brings back its existing graphic; an unknown one is added
  // under a fresh key.
  if (!key)
    set_graphic(KtG::bitmap->add(pixels, false, KtG::bitmap->getUniqueKey()));
  else
    set_graphic(KtG::bitmap->get(*key));
  set_frames(graphic->get_imageFrame());
  return pixels;
}

Ref<KtFrame> KtSprite::set_frame(const Ref<KtFrame>& value) {
  // The sprite's own frame and its points live in objects of their own, rarely in cache when
  // an animation moves on: they are asked for together here, before the reference counts
  // below make each wait in turn.
  if (KtFrame* own = _frame.get()) {
    __builtin_prefetch(own->frame.get(), 1);
    __builtin_prefetch(own->uv.get(), 1);
    __builtin_prefetch(own->sourceSize.get(), 1);
    __builtin_prefetch(own->offset.get(), 1);
  }
  // A prefetch is only a hint and does not fault on a null address, which matters because destroy
  // comes through here after `_halfSize` has been given back.
  __builtin_prefetch(_halfSize.get(), 1);
  frame = value;
  if (frame) {
    frameWidth = Num::toInt(frame->sourceSize->x);
    frameHeight = Num::toInt(frame->sourceSize->y);
    _halfSize->set(0.5 * frameWidth, 0.5 * frameHeight);
    _flashRect.setTo(0, 0, frameWidth, frameHeight);
    dirty = true;
  } else if (frames && !frames->frames.empty() && numFrames > 0) {
    frame = frames->frames[0];
    dirty = true;
  } else {
    return nullptr;
  }
  // The painted graphic shows the previous frame. Dropping it makes the sprite draw from the sheet
  // again until the pixels are next painted.
  if (KtG::renderTile) _frameGraphic = KtDestroyUtil::destroy(_frameGraphic);
  // The sprite works on its own copy, so clipping it or swapping in painted pixels leaves the
  // collection's frame untouched for other users. The old copy is passed in to be filled again.
  _frame = clipRect ? frame->clipTo(clipRect, _frame) : frame->copyTo(_frame);
  return frame;
}

int32_t KtSprite::set_facing(int32_t direction) {
  // A direction without recorded flips changes `facing` but leaves the present flips as they are.
  auto it = _facingFlip.find(direction);
  if (it != _facingFlip.end()) {
    set_flipX(it->second.x);
    set_flipY(it->second.y);
  }
  facing = direction;
  return facing;
}

double KtSprite::set_alpha(double value) {
  if (value == alpha) return value;
  // std::clamp would let NaN through, as every comparison with it is false, so NaN is turned into
  // 0 first.
  alpha = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
  updateColorTransform();
  return alpha;
}

uint32_t KtSprite::set_color(uint32_t value) {
  if (value == color) return value;
  color = value;
  updateColorTransform();
  return color;
}

void KtSprite::updateTrig() {
  if (!_angleChanged) return;
  // Sprites turned together share their angle: the last one worked out serves the next. The
  // bits are compared, so that -0 keeps its own sine.
  thread_local uint64_t lastBits = 0;
  // The starting values belong together: bit pattern 0 is an angle of +0, whose sine is 0 and
  // cosine 1. Being per thread, the three values cannot be mixed up by sprites drawn on different
  // threads.
  thread_local double lastSin = 0, lastCos = 1;
  const uint64_t bits = std::bit_cast<uint64_t>(angle);
  if (bits != lastBits) {
    const double radians = angle * (M_PI / 180);
    lastSin = std::sin(radians);
    lastCos = std::cos(radians);
    lastBits = bits;
  }
  _sinAngle = lastSin;
  _cosAngle = lastCos;
  _angleChanged = false;
}

std::optional<vellum::display::BlendMode> KtSprite::set_blend(
    std::optional<vellum::display::BlendMode> value) {
  blend = value;
  return blend;
}

Ref<KtGraphic> KtSprite::set_graphic(const Ref<KtGraphic>& value) {
  // The new graphic is taken up before the old one is let go, so a shared one never drops out.
  if (value && value != graphic) value->set_useCount(value->get_useCount() + 1);
  Ref<KtGraphic> old = graphic;
  graphic = value;
  if (old && old != value) old->set_useCount(old->get_useCount() - 1);
  return graphic;
}

Ref<KtRect> KtSprite::set_clipRect(const Ref<KtRect>& rect) {
  // Rounds the caller's own rectangle in place and keeps that object, not a copy. Halves go up:
  // 2.5 becomes 3 and -2.5 becomes -2.
  if (rect)
    rect->set(std::floor(rect->x + 0.5), std::floor(rect->y + 0.5), std::floor(rect->width + 0.5),
              std::floor(rect->height + 0.5));
  clipRect = rect;
  // Clipping happens while a frame is being set, so the current frame is set again for the new
  // rectangle to show.
  if (frames) {
    const int32_t i = animation ? animation->frameIndex : -1;
    auto& list = frames->frames;
    set_frame(i >= 0 && i < static_cast<int32_t>(list.size()) ? list[i] : nullptr);
  }
  return rect;
}

Ref<KtFramesCollection> KtSprite::set_frames(const Ref<KtFramesCollection>& value) {
  // The animations refer to frames of the old collection, so they end before it is replaced.
  // setFrames takes them out beforehand when they are to be kept.
  if (animation) animation->destroyAnimations();
  if (value) {
    set_graphic(value->get_parent());
    frames = value;
    set_frame(value->frames.empty() ? nullptr : value->frames[0]);
    numFrames = value->get_numFrames();
    resetHelpers();
    bakedRotationAngle = 0;
    if (animation) animation->set_frameIndex(0);
    graphicLoaded();
  } else {
    // Cleared before set_frame is called, which would otherwise answer null by falling back to the
    // old collection's first frame.
    frames = nullptr;
    set_frame(nullptr);
    set_graphic(nullptr);
  }
  // An old clip does not carry over to new frames; the setter also sets the frame again, so
  // `_frame` loses the clipping it got above.
  set_clipRect(nullptr);
  return value;
}

bool KtSprite::set_flipX(bool value) {
  if (KtG::renderTile) _facingHorizontalMult = value ? -1 : 1;
  if (value != flipX) dirty = true;
  flipX = value;
  return flipX;
}

bool KtSprite::set_flipY(bool value) {
  if (KtG::renderTile) _facingVerticalMult = value ? -1 : 1;
  if (value != flipY) dirty = true;
  flipY = value;
  return flipY;
}

bool KtSprite::set_antialiasing(bool value) {
  antialiasing = value;
  return antialiasing;
}

bool KtSprite::set_useFramePixels(bool value) {
  if (!KtG::renderTile) {
    // Blit drawing always goes through the frame pixels.
    useFramePixels = true;
    return true;
  }
  // Setting the frame again drops any painted graphic and marks the sprite dirty. Switching on
  // therefore paints at once, and switching off returns to drawing from the sheet.
  if (value != useFramePixels) {
    useFramePixels = value;
    set_frame(frame);
    if (value) updateFramePixels();
  }
  return value;
}

// Combines the flips of the sprite, the frame and the current animation, where two cancel each
// other: a flipped sprite showing a flipped frame gives false, and a flipped animation on top
// makes it true. `_frame` must exist.
bool KtSprite::checkFlipX() {
  bool result = flipX != _frame->flipX;
  if (animation && animation->_curAnim) result = result != animation->_curAnim->flipX;
  return result;
}

bool KtSprite::checkFlipY() {
  bool result = flipY != _frame->flipY;
  if (animation && animation->_curAnim) result = result != animation->_curAnim->flipY;
  return result;
}

bool KtSprite::drawsPaintedPixels() const {
  return KtG::renderTile && _frameGraphic != nullptr;
}

// Stands in for a sprite that has no frame. If the graphic cannot be made, nothing changes, and
// the callers check for a missing frame themselves.
void KtSprite::loadDefaultGraphic() {
  if (Ref<KtGraphic> g = KtGraphic::fromClass(GraphicDefault::staticClass())) loadGraphic(g);
}

}  // namespace kite

// Makes the members reachable by name. Those whose change has effects are registered with their
// setters, so a write by name also repaints, counts or clips as a direct call would; plain fields
// are registered without one.
VELLUM_DEFINE_CLASS(kite::KtSprite, "kite.KtSprite", kite::KtObject) {
  using kite::KtSprite;
  c.field("animation", &KtSprite::animation)
      .field("framePixels", &KtSprite::framePixels)
      .property("useFramePixels", &KtSprite::useFramePixels, &KtSprite::set_useFramePixels)
      .property("antialiasing", &KtSprite::antialiasing, &KtSprite::set_antialiasing)
      .field("dirty", &KtSprite::dirty)
      .property("frame", &KtSprite::frame, &KtSprite::set_frame)
      .field("frameWidth", &KtSprite::frameWidth)
      .field("frameHeight", &KtSprite::frameHeight)
      .field("numFrames", &KtSprite::numFrames)
      .property("frames", &KtSprite::frames, &KtSprite::set_frames)
      .property("graphic", &KtSprite::graphic, &KtSprite::set_graphic)
      .field("bakedRotationAngle", &KtSprite::bakedRotationAngle)
      .property("alpha", &KtSprite::alpha, &KtSprite::set_alpha)
      .property("facing", &KtSprite::facing, &KtSprite::set_facing)
      .property("flipX", &KtSprite::flipX, &KtSprite::set_flipX)
      .property("flipY", &KtSprite::flipY, &KtSprite::set_flipY)
      .field("origin", &KtSprite::origin)
      .field("offset", &KtSprite::offset)
      .field("scale", &KtSprite::scale)
      .property("color", &KtSprite::color, &KtSprite::set_color)
      .field("useColorTransform", &KtSprite::useColorTransform)
      .property("clipRect", &KtSprite::clipRect, &KtSprite::set_clipRect)
      .accessor("pixels", &KtSprite::get_pixels)
      .constructor();
}
