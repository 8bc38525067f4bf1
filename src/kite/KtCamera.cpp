/*
 * Shows one view of the world: it follows a target, clamps the scroll, runs the flash, fade and
 * shake effects and takes in what is drawn. In blit mode drawing goes straight into a bitmap
 * buffer; otherwise it is gathered in batches, which render walks in drawing order and
 * clearDrawStack hands back to pools shared by all cameras. flashSprite holds _scrollRect, which
 * holds the bitmap or canvas: the first is placed, the second clips, the innermost is scaled.
 * update must run between two calls of drawFX, because it resets the position to which drawFX adds
 * the shake.
 */
#include "kite/KtCamera.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtDrawTilesItem.h"
#include "kite/graphics/tile/KtDrawTrianglesItem.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/util/KtColorTransformUtil.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"

namespace kite {

using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFrame;
using kite::graphics::tile::KtDrawBaseItem;
using kite::graphics::tile::KtDrawItemType;
using kite::graphics::tile::KtDrawTilesItem;
using kite::graphics::tile::KtDrawTrianglesItem;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::util::KtAxes;
using kite::util::KtColorTransformUtil;
using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::Bitmap;
using vellum::display::BitmapData;
using vellum::display::Graphics;
using vellum::display::Sprite;

constinit vellum::core::Ref<KtCameraList> KtCamera::defaultCameras;
constinit double KtCamera::defaultZoom = 1;
// The heads of two free lists, linked through nextTyped. They are static, so a batch released by
// one camera can be taken by another.
constinit Ref<KtDrawTilesItem> KtCamera::_storageTilesHead;
constinit Ref<KtDrawTrianglesItem> KtCamera::_storageTrianglesHead;
// Scratch space for the blit path of drawTriangles, kept between calls to save allocations.
std::vector<double> KtCamera::drawVertices;

const Ref<Sprite>& KtCamera::get_trianglesSprite() {
  static const Ref<Sprite> sprite = make<Sprite>();
  return sprite;
}

// Stands in for a missing position in drawTriangles, which sets it to zero before each use.
const Ref<KtPoint>& KtCamera::get_renderPoint() {
  static const Ref<KtPoint> point = KtPoint::get(0, 0);
  return point;
}

const Ref<KtRect>& KtCamera::get_renderRect() {
  static const Ref<KtRect> rect = KtRect::get(0, 0, 0, 0);
  return rect;
}

namespace {

// Smoothing at or above this jumps straight to the goal.
double maxLerp() {
  // The limit is 1 at 60 updates a second and 0.5 at 120. In updateFollow the step is followLerp *
  // rate / 60, so the limit is where the step reaches the whole distance: 0.5 * 120 / 60 = 1. A
  // rate of zero is kept out of the division.
  return KtG::updateFramerate > 0 ? 60.0 / KtG::updateFramerate : 1.0;
}

// Effects shorter than this end at the next step, without a division by zero.
constexpr double MIN_DURATION = 0.000001;

}  // namespace

void KtCamera::init(double x_, double y_, int32_t width_, int32_t height_, double zoom_) {
  // The helper objects are made before any setter is called, because the setters already write to
  // _flashOffset and place the sprites.
  _helperMatrix = kite::math::KtMatrix();
  _bounds = KtRect::get();
  _scrollRect = make<Sprite>();
  flashSprite = make<Sprite>();
  targetOffset = KtPoint::get();
  scroll = KtPoint::get();
  followLead = KtPoint::get();
  _flashOffset = KtPoint::get();
  _scrollTarget = KtPoint::get();
  _fxShakeOffset = KtPoint::get();
  _point = KtPoint::get();
  _flashPoint = vellum::geom::Point();
  followLerp = maxLerp();
  initialZoom = 1;
  x = y = 0;
  KtBasic::init();
  set_x(x_);
  set_y(y_);
  // A size below 1 stands for the game's own size. It has to be replaced here, since set_width
  // ignores such a value.
  set_width(width_ < 1 ? KtG::width : width_);
  set_height(height_ < 1 ? KtG::height : height_);
  _flashRect = vellum::geom::Rectangle(0, 0, width, height);
  flashSprite->addChild(_scrollRect);
  // Gives the sprite a rectangle to resize: updateScrollRect does nothing while there is none.
  _scrollRect->set_scrollRect(vellum::geom::Rectangle());
  pixelPerfectRender = KtG::renderBlit;
  if (KtG::renderBlit) {
    // A bitmap needs at least one pixel; the view keeps its own size.
    buffer = make<BitmapData>(std::max(width, 1), std::max(height, 1), true, 0u);
    // The screen sprite and the bitmap are both given this buffer, so checkResize has to replace
    // it in both.
    screen = make<KtSprite>();
    screen->set_pixels(buffer);
    screen->origin->set(0, 0);
    _flashBitmap = make<Bitmap>(buffer);
    _scrollRect->addChild(_flashBitmap);
    _fill = make<BitmapData>(std::max(width, 1), std::max(height, 1), true, 0u);
  } else if (KtG::renderTile) {
    canvas = make<Sprite>();
    _scrollRect->addChild(canvas);
    _transform = vellum::geom::Matrix();
  }
  // Comes after the bitmap or canvas is made, because the colour is applied to that object.
  set_color(0xFFFFFFFF);
  set_zoom(zoom_);
  // Taken from the field, not the argument, so a zoom of 0 has already become the default. The
  // window's size and offset depend on initialZoom, so the four updates below have to run again
  // after it changes.
  initialZoom = zoom;
  updateScrollRect();
  updateFlashOffset();
  updateFlashSpritePosition();
  updateInternalSpritePositions();
  // The main camera's colour, or opaque black while there is none.
  bgColor = KtG::camera ? KtG::camera->bgColor : 0xFF000000;
}

void KtCamera::destroy() {
  KtDestroyUtil::removeChild(flashSprite, _scrollRect);
  if (KtG::renderBlit) {
    KtDestroyUtil::removeChild(_scrollRect, _flashBitmap);
    // The sprite that uses the buffer goes before the buffer itself is let go.
    screen = KtDestroyUtil::destroy(screen);
    buffer = nullptr;
    _flashBitmap = nullptr;
    _fill = KtDestroyUtil::dispose(_fill);
  } else {
    KtDestroyUtil::removeChild(_scrollRect, canvas);
    if (canvas) canvas->removeChildren();
    canvas = nullptr;
    // The batches go back to the shared pools instead of being dropped with the camera.
    clearDrawStack();
    _transform.reset();
    // Outside blit mode drawPixels and copyPixels recognise a destroyed camera by the missing
    // matrix; drawTriangles looks at _bounds first.
    _helperMatrix.reset();
  }
  _bounds = nullptr;
  scroll = KtDestroyUtil::put(scroll);
  targetOffset = KtDestroyUtil::put(targetOffset);
  deadzone = KtDestroyUtil::put(deadzone);
  target = nullptr;
  flashSprite = nullptr;
  _scrollRect = nullptr;
  _flashRect = vellum::geom::Rectangle();
  _flashPoint = vellum::geom::Point();
  // Emptying the callbacks releases whatever they captured.
  _fxFlashComplete = Callback();
  _fxFadeComplete = Callback();
  _fxShakeComplete = Callback();
  _fxShakeOffset = nullptr;
  KtBasic::destroy();
}

void KtCamera::update(double elapsed) {
  if (!exists || get_destroyed() || !flashSprite) return;
  // Following comes before the clamp, so the scroll bounds have the last word over the target.
  if (target) updateFollow();
  updateScroll();
  // Each effect's completion callback may destroy the camera: nothing after it may run then.
  updateFlash(elapsed);
  if (get_destroyed()) return;
  updateFade(elapsed);
  if (get_destroyed()) return;
  updateShake(elapsed);
  if (get_destroyed() || !flashSprite) return;
  // Applied at each step, so switching filtersEnabled takes effect at the next update while
  // _filters keeps the list.
  flashSprite->set_filters(filtersEnabled ? _filters : nullptr);
  // Sets the position afresh, which also takes away the shake that drawFX added.
  updateFlashSpritePosition();
}

bool KtCamera::set_visible(bool value) {
  if (flashSprite) flashSprite->set_visible(value);
  visible = value;
  return value;
}

namespace {

bool coloredBy(const vellum::geom::ColorTransform* transform) {
  // No transform means no colouring, and likewise no offsets below.
  return transform && KtColorTransformUtil::hasRGBMultipliers(*transform);
}

bool offsetBy(const vellum::geom::ColorTransform* transform) {
  return transform && KtColorTransformUtil::hasRGBAOffsets(*transform);
}

// Whether a weak and a strong reference share their owner, that is hold the same object
// (every graphic is made alone, never aliased); without taking the weak one.
bool sameOwner(const vellum::core::WeakRef<KtGraphic>& weak, const Ref<KtGraphic>& strong) {
  // Two empty references would also compare as equal, which is why drawPixels first checks that
  // the batch has a graphic.
  return !weak.owner_before(strong) && !strong.owner_before(weak);
}

// Puts a chain of one kind back into its pool, every batch reset.
template <typename Item>
void returnToPool(Ref<Item> chain, Ref<Item>& pool) {
  // The chain comes out reversed: A, B put onto a pool P gives B, A, P. The following link is read
  // first because nextTyped is overwritten. The chain is passed by value, so the caller still has
  // to clear its own head.
  while (chain) {
    Ref<Item> following = chain->nextTyped;
    chain->reset();
    chain->nextTyped = pool;
    pool = chain;
    chain = following;
  }
}

}  // namespace

template <typename Item>
Ref<Item> KtCamera::pushBatch(Ref<Item>& pool, Ref<Item>& kindHead) {
  // Each batch sits in two chains. Through next they run in drawing order, and through nextTyped
  // those of one kind run newest first. After tiles T1, triangles R1 and tiles T2, next gives T1,
  // R1, T2 and the tile chain gives T2, T1.
  Ref<Item> item;
  if (pool) {
    item = pool;
    // The pool moves on before nextTyped is reused for the kind's chain.
    pool = item->nextTyped;
    item->reset();
  } else {
    item = make<Item>();
  }
  item->nextTyped = kindHead;
  kindHead = item;
  if (!_headOfDrawStack) _headOfDrawStack = item;
  if (_currentDrawItem) _currentDrawItem->next = item;
  _currentDrawItem = item;
  return item;
}

const Ref<KtDrawTilesItem>& KtCamera::startQuadBatch(const Ref<KtGraphic>& graphic, bool colored,
                                                     bool hasColorOffsets,
                                                     std::optional<BlendMode> blend, bool smooth) {
  const int32_t blendCode = KtDrawBaseItem::blendToInt(blend);
  // Only the newest batch of all may grow, or the drawing order would change. Quads from graphics
  // A, B and A again need three batches, since adding the last to the first would put it beneath
  // B. When the current item is of type TILES, _headTiles is that item, because pushBatch sets
  // both.
  if (_currentDrawItem && _currentDrawItem->type == KtDrawItemType::TILES && _headTiles &&
      _headTiles->graphics == graphic && _headTiles->colored == colored &&
      _headTiles->hasColorOffsets == hasColorOffsets && _headTiles->blending == blendCode &&
      _headTiles->antialiasing == smooth)
    return _headTiles;
  // The new batch becomes the head of the tile batches.
  KtDrawTilesItem& item = *pushBatch(_storageTilesHead, _headTiles);
  // The graphic may be a reference into the former head batch, as when drawPixels passes it. That
  // batch is still alive, held by nextTyped of the new one.
  item.graphics = graphic;
  item.antialiasing = smooth;
  item.colored = colored;
  item.hasColorOffsets = hasColorOffsets;
  item.blending = blendCode;
  return _headTiles;
}

Ref<KtDrawTrianglesItem> KtCamera::startTrianglesBatch(const Ref<KtGraphic>& graphic, bool smooth,
                                                       bool colored,
                                                       std::optional<BlendMode> blend) {
  const int32_t blendCode = KtDrawBaseItem::blendToInt(blend);
  if (_currentDrawItem && _currentDrawItem->type == KtDrawItemType::TRIANGLES && _headTriangles &&
      _headTriangles->graphics == graphic && _headTriangles->antialiasing == smooth &&
      _headTriangles->colored == colored && _headTriangles->blending == blendCode)
    return _headTriangles;
  // Reached when the newest batch is of the other kind or differs in graphic, smoothing, colouring
  // or blend mode.
  return getNewDrawTrianglesItem(graphic, smooth, colored, blend);
}

// Starts a new batch even if the current one would match, for a caller that must not share it.
Ref<KtDrawTrianglesItem> KtCamera::getNewDrawTrianglesItem(const Ref<KtGraphic>& graphic,
                                                           bool smooth, bool colored,
                                                           std::optional<BlendMode> blend) {
  const int32_t blendCode = KtDrawBaseItem::blendToInt(blend);
  Ref<KtDrawTrianglesItem> item = pushBatch(_storageTrianglesHead, _headTriangles);
  item->graphics = graphic;
  item->antialiasing = smooth;
  item->colored = colored;
  item->blending = blendCode;
  return item;
}

void KtCamera::clearDrawStack() {
  returnToPool(_headTiles, _storageTilesHead);
  returnToPool(_headTriangles, _storageTrianglesHead);
  // All four links must go: the batches now belong to the pools, and another camera may fill them.
  _currentDrawItem = nullptr;
  _headOfDrawStack = nullptr;
  _headTiles = nullptr;
  _headTriangles = nullptr;
}

void KtCamera::render() {
  // Held while it renders: a batch is never unlinked during the walk, but the walk must
  // not depend on that.
  Ref<KtDrawBaseItem> item = _headOfDrawStack;
  while (item) {
    // The chain is left in place afterwards; clearDrawStack is what empties it for the next round
    // of drawing.
    item->render(*this);
    item = item->next;
  }
}

void KtCamera::drawPixels(const Ref<KtFrame>& frame, const Ref<BitmapData>& pixels,
                          const vellum::geom::Matrix& matrix,
                          const vellum::geom::ColorTransform* transform,
                          std::optional<BlendMode> blend, bool smoothing) {
  if (KtG::renderBlit) {
    // Blit mode draws the pixels and takes no notice of the frame; the batch path below does the
    // opposite.
    if (!buffer || !pixels || pixels->disposed()) return;
    // Either the caller or the camera can ask for smoothing here.
    buffer->draw(*pixels, &matrix, nullptr, blend.value_or(BlendMode::Normal), nullptr,
                 smoothing || antialiasing);
    return;
  }
  // No frame, a destroyed frame, or a destroyed camera: nothing to draw.
  if (!frame || !frame->frame || !_helperMatrix) return;
  const bool colored = coloredBy(transform), offsets = offsetBy(transform);
  // Sprites of one graphic follow each other: the head batch holds the frame's graphic
  // already, and passing its own reference spares taking the frame's weak one.
  if (_headTiles && _headTiles->graphics && sameOwner(frame->parent, _headTiles->graphics)) {
    startQuadBatch(_headTiles->graphics, colored, offsets, blend, smoothing)
        ->addQuad(*frame, matrix, transform);
    return;
  }
  startQuadBatch(frame->get_parent(), colored, offsets, blend, smoothing)
      ->addQuad(*frame, matrix, transform);
}

void KtCamera::copyPixels(const Ref<KtFrame>& frame, const Ref<BitmapData>& pixels,
                          const std::optional<vellum::geom::Rectangle>& sourceRect,
                          const vellum::geom::Point& destPoint,
                          const vellum::geom::ColorTransform* transform,
                          std::optional<BlendMode> blend, bool smoothing) {
  if (KtG::renderBlit) {
    if (!buffer) return;
    // Given pixels take precedence, and the frame paints itself only when there are none. A
    // missing source rectangle means the whole bitmap.
    if (pixels) {
      if (pixels->disposed()) return;
      buffer->copyPixels(*pixels, sourceRect.value_or(pixels->rect()), destPoint, nullptr, nullptr,
                         true);
    } else if (frame) {
      frame->paint(buffer, &destPoint, true);
    }
    return;
  }
  if (!frame || !frame->frame || !_helperMatrix) return;
  // The shared matrix is reset for each quad and then holds a plain shift: destination (10, 20)
  // with a frame offset of (2, 3) gives (12, 23).
  _helperMatrix->identity();
  const double ox = frame->offset ? frame->offset->x : 0.0;
  const double oy = frame->offset ? frame->offset->y : 0.0;
  _helperMatrix->translate(destPoint.x + ox, destPoint.y + oy);
  auto item = startQuadBatch(frame->get_parent(), coloredBy(transform), offsetBy(transform), blend,
                             smoothing);
  item->addQuad(*frame, *_helperMatrix, transform);
}

void KtCamera::drawTriangles(const Ref<KtGraphic>& graphic, std::span<const double> vertices,
                             std::span<const int32_t> indices, std::span<const double> uvtData,
                             std::span<const int32_t> colors, const Ref<KtPoint>& position,
                             std::optional<BlendMode> blend, bool repeat, bool smoothing) {
  if (!_bounds) return;  // destroyed
  // Refreshed on each call, because the view may have been resized since the last one.
  _bounds->set(0, 0, width, height);
  if (!KtG::renderBlit) {
    if (!_helperMatrix) return;
    auto item = startTrianglesBatch(graphic, smoothing, !colors.empty(), blend);
    item->addTriangles(vertices, indices, uvtData, colors, position, _bounds);
    return;
  }
  const Ref<KtPoint>& pos = position ? position : get_renderPoint();
  if (!position) pos->set(0, 0);
  KtRect& box = *get_renderRect();
  drawVertices.clear();
  const size_t n = vertices.size();
  // The vertices are x, y pairs, moved by the position: the pair (10, 0) at position (5, 5)
  // becomes (15, 5). A last x without a partner gets 0 as its y. The first point starts the box
  // and the others extend it.
  for (size_t i = 0; i < n; i += 2) {
    const double tx = pos->x + vertices[i];
    const double ty = pos->y + (i + 1 < n ? vertices[i + 1] : 0.0);
    drawVertices.push_back(tx);
    drawVertices.push_back(ty);
    if (i == 0) {
      box.x = tx;
      box.y = ty;
      box.width = box.height = 0;
    } else {
      KtDrawTrianglesItem::inflateBounds(box, tx, ty);
    }
  }
  // pos refers to this same point, so it may be given back only after the loop has read it.
  if (position) position->putWeak();
  // The comparisons are strict, so a shape that merely touches the edge is skipped: in a view 640
  // wide, a box starting at x = 640 is not drawn.
  const bool overlaps = n > 0 && _bounds->x < box.x + box.width &&
                        box.x < _bounds->x + _bounds->width && _bounds->y < box.y + box.height &&
                        box.y < _bounds->y + _bounds->height;
  if (!overlaps || !buffer || !graphic || !graphic->bitmap) {
    drawVertices.clear();
    return;
  }
  const auto& sprite = get_trianglesSprite();
  auto& g = *sprite->get_graphics();
  // The sprite is shared by all cameras and still holds the shape of the previous call.
  g.clear();
  g.beginBitmapFill(graphic->bitmap, std::nullopt, repeat, smoothing);
  g.drawTriangles(drawVertices, indices, uvtData);
  g.endFill();
  buffer->draw(*sprite);
}

void KtCamera::updateScroll() {
  // The maximum is the far edge of the world, not a scroll value: 1000 with a view of 640 allows
  // scrolling to 360. It is applied after the minimum, so it wins when the world is narrower than
  // the view. Bounds 0 to 500 with a width of 640 leave the scroll at -140.
  if (minScrollX && *minScrollX > scroll->x) scroll->set_x(*minScrollX);
  if (maxScrollX && scroll->x > *maxScrollX - width) scroll->set_x(*maxScrollX - width);
  if (minScrollY && *minScrollY > scroll->y) scroll->set_y(*minScrollY);
  if (maxScrollY && scroll->y > *maxScrollY - height) scroll->set_y(*maxScrollY - height);
}

void KtCamera::updateFollow() {
  // Without a dead zone the view is centred on the target at each step, with no smoothing or lead.
  if (!deadzone) {
    target->getMidpoint(_point);
    _point->addPoint(targetOffset);
    focusOn(_point);
    return;
  }
  const double tx = target->x + targetOffset->x;
  const double ty = target->y + targetOffset->y;
  if (style == KtCameraFollowStyle::SCREEN_BY_SCREEN) {
    // The goal moves by a whole view once the target's position leaves the current one: with a
    // width of 640 and scroll 0, a target at 650 moves the goal from 0 to 640.
    if (tx >= scroll->x + width)
      _scrollTarget->set_x(_scrollTarget->x + width);
    else if (tx < scroll->x)
      _scrollTarget->set_x(_scrollTarget->x - width);
    if (ty >= scroll->y + height)
      _scrollTarget->set_y(_scrollTarget->y + height);
    else if (ty < scroll->y)
      _scrollTarget->set_y(_scrollTarget->y - height);
  } else {
    // The goal moves just far enough to bring the target back into the zone. With a zone at 280 of
    // width 80 and a target 20 wide at x = 400, the two limits are 120 and 60. A goal of 0 is
    // raised to 60, which puts the target's right side at 360, the zone's edge.
    double edge = tx - deadzone->x;
    if (_scrollTarget->x > edge) _scrollTarget->set_x(edge);
    edge = tx + target->get_width() - deadzone->x - deadzone->width;
    if (_scrollTarget->x < edge) _scrollTarget->set_x(edge);
    edge = ty - deadzone->y;
    if (_scrollTarget->y > edge) _scrollTarget->set_y(edge);
    edge = ty + target->get_height() - deadzone->y - deadzone->height;
    if (_scrollTarget->y < edge) _scrollTarget->set_y(edge);
  }
  if (vellum::core::Reflect::is<KtSprite>(target.get())) {
    // On the first step after follow() the last position equals the present one, so the lead adds
    // nothing. Later, a move of 2 with a lead of 5 pushes the goal 10 further.
    if (!_lastTargetPosition) _lastTargetPosition = KtPoint::get(target->x, target->y);
    _scrollTarget->set_x(_scrollTarget->x + (target->x - _lastTargetPosition->x) * followLead->x);
    _scrollTarget->set_y(_scrollTarget->y + (target->y - _lastTargetPosition->y) * followLead->y);
    _lastTargetPosition->set(target->x, target->y);
  }
  if (followLerp >= maxLerp()) {
    scroll->set(_scrollTarget->x, _scrollTarget->y);
  } else {
    // The view covers a fixed share of the remaining distance. At 60 updates a second and a
    // followLerp of 0.1, a goal of 100 is approached from 0 as 10, 19, 27.1.
    const double k = followLerp * KtG::updateFramerate / 60;
    scroll->set_x(scroll->x + (_scrollTarget->x - scroll->x) * k);
    scroll->set_y(scroll->y + (_scrollTarget->y - scroll->y) * k);
  }
}

void KtCamera::updateFlash(double elapsed) {
  if (_fxFlashAlpha <= 0) return;
  // The strength falls from 1 to 0 over the duration: 0.5 seconds with steps of 0.1 loses 0.2 each
  // time. flash() keeps the duration above zero. Once the strength is used up the early return
  // above stops a second callback.
  _fxFlashAlpha -= elapsed / _fxFlashDuration;
  if (_fxFlashAlpha <= 0 && _fxFlashComplete) _fxFlashComplete();
}

void KtCamera::updateFade(double elapsed) {
  if (_fxFadeCompleted) return;
  // A fade-in runs down to 0, where the colour is gone. A fade-out runs up to 1 and stays there,
  // so drawFX goes on painting the full colour after it has finished.
  if (_fxFadeIn) {
    _fxFadeAlpha -= elapsed / _fxFadeDuration;
    if (_fxFadeAlpha <= 0) {
      _fxFadeAlpha = 0;
      completeFade();
    }
  } else {
    _fxFadeAlpha += elapsed / _fxFadeDuration;
    if (_fxFadeAlpha >= 1) {
      _fxFadeAlpha = 1;
      completeFade();
    }
  }
}

void KtCamera::completeFade() {
  // Set before the callback, so the callback can start another fade without forcing it.
  _fxFadeCompleted = true;
  if (_fxFadeComplete) _fxFadeComplete();
}

void KtCamera::updateShake(double elapsed) {
  if (_fxShakeDuration <= 0) return;
  _fxShakeDuration -= elapsed;
  if (_fxShakeDuration <= 0) {
    // Cleared before the callback: shake() takes a non-zero offset as a sign that a shake is
    // running and would refuse an unforced one.
    _fxShakeOffset->set(0, 0);
    if (_fxShakeComplete) _fxShakeComplete();
    return;
  }
  // The intensity is a share of the view's size: 0.05 of a width of 640 gives up to 32 either way,
  // times the zoom. An axis that is left out keeps the zero set by shake().
  if (_fxShakeAxes != KtAxes::Y)
    _fxShakeOffset->set_x(
        KtG::random->float_(-_fxShakeIntensity * width, _fxShakeIntensity * width) * zoom);
  if (_fxShakeAxes != KtAxes::X)
    _fxShakeOffset->set_y(
        KtG::random->float_(-_fxShakeIntensity * height, _fxShakeIntensity * height) * zoom);
}

void KtCamera::updateFlashSpritePosition() {
  if (!flashSprite) return;
  // _flashOffset makes up for _scrollRect being centred on this sprite's origin, so x and y still
  // mean the view's top left corner.
  flashSprite->set_x(x * modeScaleX() + _flashOffset->x);
  flashSprite->set_y(y * modeScaleY() + _flashOffset->y);
}

void KtCamera::updateFlashOffset() {
  // Half the window's size: a width of 640 at zoom and mode scale 1 gives 320, which cancels the
  // -320 at which updateScrollRect places the window.
  _flashOffset->set(width * 0.5 * modeScaleX() * initialZoom,
                    height * 0.5 * modeScaleY() * initialZoom);
}

void KtCamera::updateScrollRect() {
  if (!_scrollRect) return;
  auto rect = _scrollRect->get_scrollRect();
  if (!rect) return;
  // The window is sized by initialZoom, not by the current zoom, so later zooming scales the
  // content inside a window of constant size. A width of 320 with an initial zoom of 2 gives 640.
  rect->setTo(0, 0, width * initialZoom * modeScaleX(), height * initialZoom * modeScaleY());
  _scrollRect->set_scrollRect(rect);
  _scrollRect->set_x(-0.5 * rect->width);
  _scrollRect->set_y(-0.5 * rect->height);
}

void KtCamera::updateInternalSpritePositions() {
  // Shifts the content by half its growth, so zooming keeps the middle in place: width 640 going
  // from scale 1 to 2 gives -320 at mode scale 1.
  const double px = -0.5 * width * (scaleX - initialZoom) * modeScaleX();
  const double py = -0.5 * height * (scaleY - initialZoom) * modeScaleY();
  if (KtG::renderBlit) {
    if (!_flashBitmap) return;
    // Only notes that the buffer no longer fits; checkResize makes the new one, so setting width
    // and height in turn does not build two.
    regen = regen || !buffer || width != buffer->width() || height != buffer->height();
    _flashBitmap->set_x(px);
    _flashBitmap->set_y(py);
  } else if (canvas) {
    canvas->set_x(px);
    canvas->set_y(py);
    canvas->set_scaleX(totalScaleX);
    canvas->set_scaleY(totalScaleY);
  }
}

void KtCamera::follow(const Ref<KtObject>& t, std::optional<KtCameraFollowStyle> s,
                      std::optional<double> lerp) {
  if (!s) s = KtCameraFollowStyle::LOCKON;
  if (!lerp) lerp = maxLerp();
  style = s;
  target = t;
  set_followLerp(*lerp);
  // Forgotten so that the lead does not take the distance between the old and the new target for a
  // movement.
  _lastTargetPosition = nullptr;
  const double W = width, H = height;
  Ref<KtRect> zone;
  switch (*s) {
    case KtCameraFollowStyle::LOCKON: {
      // Without a target the zone has no size. That ends the following, since update skips it when
      // there is no target.
      const double w = t ? t->get_width() : 0, h = t ? t->get_height() : 0;
      zone = KtRect::get((W - w) / 2, (H - h) / 2 - h * 0.25, w, h);
      break;
    }
    case KtCameraFollowStyle::PLATFORMER: {
      // For a view of 640 by 480 the zone is 80 by 160 at (280, 120): centred, then raised by a
      // quarter of its height.
      const double w = W / 8, h = H / 3;
      zone = KtRect::get((W - w) / 2, (H - h) / 2 - h * 0.25, w, h);
      break;
    }
    case KtCameraFollowStyle::TOPDOWN: {
      const double side = std::max(W, H) / 4;
      zone = KtRect::get((W - side) / 2, (H - side) / 2, side, side);
      break;
    }
    case KtCameraFollowStyle::TOPDOWN_TIGHT: {
      const double side = std::max(W, H) / 8;
      zone = KtRect::get((W - side) / 2, (H - side) / 2, side, side);
      break;
    }
    case KtCameraFollowStyle::SCREEN_BY_SCREEN:
      // updateFollow does not measure this zone, but it must exist, or the view would be centred
      // on the target instead.
      zone = KtRect::get(0, 0, W, H);
      break;
    case KtCameraFollowStyle::NO_DEAD_ZONE:
      break;
  }
  deadzone = zone;
}

// Needs a target, which updateFollow reads. With a dead zone, smoothing may have covered only part
// of the way, and this goes the rest. Scroll bounds are applied at the next updateScroll.
void KtCamera::snapToTarget() {
  updateFollow();
  scroll->set(_scrollTarget->x, _scrollTarget->y);
}

void KtCamera::focusOn(const Ref<KtPoint>& point) {
  // A point at (400, 300) in a view of 640 by 480 gives a scroll of (80, 60). The point is given
  // back only after it has been read.
  scroll->set(point->x - width * 0.5, point->y - height * 0.5);
  point->putWeak();
}

void KtCamera::flash(uint32_t c, double duration, const Callback& onComplete, bool force) {
  // A running flash is kept unless forced; a forced one replaces it together with its callback.
  if (!force && _fxFlashAlpha > 0) return;
  _fxFlashColor = c;
  _fxFlashDuration = duration <= 0 ? MIN_DURATION : duration;
  _fxFlashComplete = onComplete;
  _fxFlashAlpha = 1;
}

void KtCamera::fade(uint32_t c, double duration, bool fadeIn, const Callback& onComplete,
                    bool force) {
  // The flag decides, not the strength, because a finished fade-out keeps a strength of 1.
  if (!force && !_fxFadeCompleted) return;
  _fxFadeColor = c;
  _fxFadeIn = fadeIn;
  _fxFadeDuration = duration <= 0 ? MIN_DURATION : duration;
  _fxFadeComplete = onComplete;
  // Starts just inside the range, so the effect counts as visible from the first drawFX.
  _fxFadeAlpha = fadeIn ? 0.999999 : 0.000001;
  _fxFadeCompleted = false;
}

void KtCamera::shake(double intensity, double duration, const Callback& onComplete, bool force,
                     std::optional<KtAxes> axes) {
  if (!axes) axes = KtAxes::XY;
  // The offset first becomes non-zero in updateShake, so until then a second call replaces the
  // first even without force.
  if (!force && (_fxShakeOffset->x != 0 || _fxShakeOffset->y != 0)) return;
  _fxShakeIntensity = intensity;
  // Not raised to a minimum as for the other effects: with zero or less updateShake returns at
  // once, without shaking or calling back.
  _fxShakeDuration = duration;
  _fxShakeComplete = onComplete;
  _fxShakeAxes = *axes;
  _fxShakeOffset->set(0, 0);
}

void KtCamera::stopFX() {
  _fxFlashAlpha = 0;
  _fxFadeAlpha = 0;
  _fxShakeDuration = 0;
  _fxShakeOffset->set(0, 0);
  // Takes back the shake that drawFX added to the sprite's position.
  updateFlashSpritePosition();
}

void KtCamera::setFilters(const Ref<vellum::filters::FilterList>& filters) {
  _filters = filters;
}

// Takes over the bounds, the target and, if there is a target, the dead zone; style, smoothing and
// lead stay this camera's own.
KtCamera& KtCamera::copyFrom(const Ref<KtCamera>& camera) {
  setScrollBounds(camera->minScrollX, camera->maxScrollX, camera->minScrollY, camera->maxScrollY);
  target = camera->target;
  if (target) {
    if (!camera->deadzone) {
      deadzone = nullptr;
    } else {
      if (!deadzone) deadzone = KtRect::get(0, 0, 0, 0);
      // Copied by value, so that the two cameras do not share one rectangle.
      deadzone->copyFrom(camera->deadzone);
    }
  }
  return *this;
}

void KtCamera::fill(uint32_t c, bool blendAlpha, double fxAlpha, Graphics* graphics) {
  if (KtG::renderBlit) {
    if (!buffer || buffer->disposed()) return;
    if (blendAlpha) {
      // Through the scratch bitmap, so the colour blends over the buffer by its alpha.
      if (!_fill || _fill->disposed()) return;
      _fill->fillRect(_flashRect, c);
      buffer->copyPixels(*_fill, _flashRect, _flashPoint, nullptr, nullptr, true);
    } else {
      // Overwrites the buffer, alpha included, instead of blending.
      buffer->fillRect(_flashRect, c);
    }
    return;
  }
  // Here the strength comes from fxAlpha and the colour's own alpha is masked off; blit mode above
  // uses the colour's alpha and ignores fxAlpha.
  if (fxAlpha == 0) return;
  Graphics* g = graphics ? graphics : (canvas ? canvas->get_graphics().get() : nullptr);
  if (!g) return;
  g->beginFill(c & 0xFFFFFF, fxAlpha);
  // Reaches one unit past the view on each side.
  g->drawRect(-1, -1, width + 2.0, height + 2.0);
  g->endFill();
}

void KtCamera::drawFX() {
  auto paint = [this](uint32_t c, double strength) {
    uint32_t a = c >> 24;
    if (a == 0) a = 255;  // a colour without alpha is meant opaque
    if (KtG::renderBlit) {
      // A NaN strength (from data) must not reach the cast: std::clamp passes it.
      const double alpha = a * strength;
      // For a colour of alpha 128 at strength 0.5 this gives 64; the other branch passes the same
      // share as 128 * 0.5 / 255, about 0.25.
      const uint32_t alphaByte = alpha > 0 ? static_cast<uint32_t>(std::min(alpha, 255.0)) : 0;
      fill((c & 0xFFFFFF) | (alphaByte << 24), true);
    } else {
      fill(c & 0xFFFFFF, true, a * strength / 255, canvas ? canvas->get_graphics().get() : nullptr);
    }
  };
  if (_fxFlashAlpha > 0) paint(_fxFlashColor, _fxFlashAlpha);
  // Painted after the flash, so the fade covers it.
  if (_fxFadeAlpha > 0) paint(_fxFadeColor, _fxFadeAlpha);
  if (flashSprite && _fxShakeOffset && (_fxShakeOffset->x != 0 || _fxShakeOffset->y != 0)) {
    // Added to the position the sprite already has, so it relies on updateFlashSpritePosition
    // having run since the last drawFX.
    flashSprite->set_x(flashSprite->get_x() + _fxShakeOffset->x * modeScaleX());
    flashSprite->set_y(flashSprite->get_y() + _fxShakeOffset->y * modeScaleY());
  }
}

void KtCamera::checkResize() {
  if (KtG::renderTile && !regen) return;
  if (!buffer || !screen) return;
  if (width == buffer->width() && height == buffer->height()) {
    regen = false;
    return;
  }
  // Held so that it can be offered for removal once set_pixels has given the screen its new
  // picture; before that it would still be in use.
  Ref<kite::graphics::KtGraphic> old = screen->graphic;
  buffer = make<BitmapData>(std::max(width, 1), std::max(height, 1), true, 0u);
  screen->set_pixels(buffer);
  screen->origin->set(0, 0);
  if (_flashBitmap) _flashBitmap->set_bitmapData(buffer);
  // fill() paints this rectangle, so it has to follow the new size.
  _flashRect.width = width;
  _flashRect.height = height;
  _fill = KtDestroyUtil::dispose(_fill);
  _fill = make<BitmapData>(std::max(width, 1), std::max(height, 1), true, 0u);
  KtG::bitmap->removeIfNoUse(old);
  regen = false;
  screenDirty = true;
}

void KtCamera::setSize(int32_t w, int32_t h) {
  set_width(w);
  set_height(h);
}

void KtCamera::setPosition(double x_, double y_) {
  set_x(x_);
  set_y(y_);
}

void KtCamera::setScrollBoundsRect(double x_, double y_, double w, double h, bool updateWorld) {
  if (updateWorld) KtG::worldBounds->set(x_, y_, w, h);
  // Turns a size into edges: x = 100 with a width of 800 gives bounds 100 and 900.
  setScrollBounds(x_, x_ + w, y_, y_ + h);
}

void KtCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX,
                               std::optional<double> minY, std::optional<double> maxY) {
  // An empty value leaves that side open. The present scroll is clamped at once, without waiting
  // for the next update.
  minScrollX = minX;
  maxScrollX = maxX;
  minScrollY = minY;
  maxScrollY = maxY;
  updateScroll();
}

void KtCamera::setScale(double x_, double y_) {
  scaleX = x_;
  scaleY = y_;
  // The totals include the scale mode and must be ready before updateInternalSpritePositions
  // copies them to the canvas. The zoom field is not changed here.
  totalScaleX = scaleX * modeScaleX();
  totalScaleY = scaleY * modeScaleY();
  if (KtG::renderBlit) {
    if (_flashBitmap) {
      _flashBitmap->set_scaleX(totalScaleX);
      _flashBitmap->set_scaleY(totalScaleY);
    }
  } else if (_transform) {
    _transform->identity();
    _transform->scale(totalScaleX, totalScaleY);
  }
  updateFlashSpritePosition();
  updateScrollRect();
  updateInternalSpritePositions();
}

void KtCamera::onResize() {
  // The offset is renewed first, because setScale places flashSprite with it. Setting the
  // unchanged scale again recomputes what depends on the mode's scale.
  updateFlashOffset();
  setScale(scaleX, scaleY);
}

double KtCamera::set_followLerp(double value) {
  // Kept between 0 and the rate's limit; the clamped value is returned, not the one passed in.
  followLerp = std::min(std::max(value, 0.0), maxLerp());
  return followLerp;
}

int32_t KtCamera::set_width(int32_t value) {
  // A size of zero or less is ignored, though it is still returned.
  if (value > 0) {
    width = value;
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
  }
  return value;
}

int32_t KtCamera::set_height(int32_t value) {
  if (value > 0) {
    height = value;
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
  }
  return value;
}

double KtCamera::set_zoom(double value) {
  // Zero stands for the default zoom.
  zoom = value == 0 ? defaultZoom : value;
  setScale(zoom, zoom);
  return zoom;
}

double KtCamera::set_alpha(double value) {
  alpha = std::clamp(value, 0.0, 1.0);
  if (auto* p = picture()) p->set_alpha(value);
  return value;
}

double KtCamera::set_angle(double value) {
  angle = value;
  // Turns the view about its middle, since the window is centred on this sprite's origin.
  if (flashSprite) flashSprite->set_rotation(value);
  return value;
}

uint32_t KtCamera::set_color(uint32_t value) {
  color = value;
  auto* p = picture();
  if (!p) return value;
  // Starts from the present transform, so its alpha and offsets survive. The colour's own alpha
  // byte is not used: 0xFFFF8000 gives multipliers of 1, about 0.5 and 0.
  vellum::geom::ColorTransform ct = p->colorTransform();
  ct.redMultiplier = ((value >> 16) & 0xFF) / 255.0;
  ct.greenMultiplier = ((value >> 8) & 0xFF) / 255.0;
  ct.blueMultiplier = (value & 0xFF) / 255.0;
  p->setColorTransform(ct);
  return value;
}

bool KtCamera::set_antialiasing(bool value) {
  antialiasing = value;
  if (KtG::renderBlit && _flashBitmap) _flashBitmap->set_smoothing(value);
  return value;
}

double KtCamera::set_x(double value) {
  x = value;
  updateFlashSpritePosition();
  return value;
}

double KtCamera::set_y(double value) {
  y = value;
  updateFlashSpritePosition();
  return value;
}

double KtCamera::modeScaleX() const {
  // Counts as 1 while no scale mode is set, so a camera can be built before there is one.
  return KtG::scaleMode && KtG::scaleMode->scale ? KtG::scaleMode->scale->x : 1.0;
}

double KtCamera::modeScaleY() const {
  return KtG::scaleMode && KtG::scaleMode->scale ? KtG::scaleMode->scale->y : 1.0;
}

vellum::display::DisplayObject* KtCamera::picture() const {
  // The object that carries alpha and colour. It is null before init has made it and after
  // destroy, so callers test it.
  if (KtG::renderBlit) return _flashBitmap.get();
  return canvas.get();
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::KtCamera, "kite.KtCamera", kite::KtBasic) {
  using kite::KtCamera;
  // Properties written by name run their setters and move the sprites. The plain fields only store
  // the value: writing scaleX does not rescale the view as setScale does.
  c.property("x", &KtCamera::x, &KtCamera::set_x)
      .property("y", &KtCamera::y, &KtCamera::set_y)
      .property("width", &KtCamera::width, &KtCamera::set_width)
      .property("height", &KtCamera::height, &KtCamera::set_height)
      .property("zoom", &KtCamera::zoom, &KtCamera::set_zoom)
      .property("alpha", &KtCamera::alpha, &KtCamera::set_alpha)
      .property("angle", &KtCamera::angle, &KtCamera::set_angle)
      .property("color", &KtCamera::color, &KtCamera::set_color)
      .property("followLerp", &KtCamera::followLerp, &KtCamera::set_followLerp)
      .property("antialiasing", &KtCamera::antialiasing, &KtCamera::set_antialiasing)
      .field("scroll", &KtCamera::scroll)
      .field("scaleX", &KtCamera::scaleX)
      .field("scaleY", &KtCamera::scaleY)
      .field("pixelPerfectRender", &KtCamera::pixelPerfectRender)
      .field("bgColor", &KtCamera::bgColor)
      .field("initialZoom", &KtCamera::initialZoom)
      .constructor();
}
