/*
 * Draws a value within a range as a bar made of an empty picture and a filled picture. The value
 * arrives through set_value, either directly or read by reflection from a field of a parent object
 * on update; it is clamped, may fire callbacks, and leads to a redraw. In blit mode the redraw
 * copies the empty picture and then part of the filled one into the sprite's own pixels. In tile
 * mode the sprite's frames show the empty half, and draw() adds a clipped front frame on top.
 * Sizes, range and fill direction must be set before the fill is computed.
 */
#include "kite/ui/KtBar.h"

#include <cmath>
#include <cstdio>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFrameKind.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtGradient.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"

namespace kite::ui {

using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFrameKind;
using kite::graphics::frames::KtImageFrame;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::util::KtDestroyUtil;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::core::Reflect;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;

std::string toString(KtBarFillDirection d) {
  return "KtBarFillDirection." + vellum::core::Enum<KtBarFillDirection>::toString(d);
}

void KtBar::init(double x_, double y_, KtBarFillDirection direction, int32_t width_,
                 int32_t height_, const Ref<vellum::core::Object>& parent_,
                 const std::string& variable, double min_, double max_, bool showBorder) {
  _maxPercent = 100;
  numDivisions = 100;
  killOnEmpty = false;
  fixedPosition = true;
  KtSprite::init(x_, y_);
  barWidth = width_;
  barHeight = height_;
  _filledBarPoint.setTo(0, 0);
  _filledBarRect.setTo(0, 0, 0, 0);
  // Blit mode needs a graphic of the bar's own to copy into; tile mode needs only the clip
  // rectangle for the front frame.
  if (KtG::renderBlit) {
    _zeroOffset.setTo(0, 0);
    _emptyBarRect.setTo(0, 0, 0, 0);
    makeGraphic(barWidth, barHeight, 0x00000000, true);
  } else {
    _filledKtRect = KtRect::get(0, 0, 0, 0);
  }
  if (parent_) {
    parent = parent_;
    parentVariable = variable;
  }
  // The order counts here: setRange reads the orientation for pxPerPercent, and its call to
  // set_value redraws from the pictures that createFilledBar has just made.
  set_fillDirection(direction);
  createFilledBar(0xFF005100, 0xFF00F400, showBorder);
  setRange(min_, max_);
}

void KtBar::trackParent(int32_t offsetX, int32_t offsetY) {
  fixedPosition = false;
  // The former offset goes back with put() before the member takes a new one.
  KtDestroyUtil::put(positionOffset);
  positionOffset = KtPoint::get(offsetX, offsetY);
  auto p = parent.lock();
  // The parent's scroll factor is copied once, at this call; later changes to it are not followed
  // by update(). A parent without that field, or with one that is not a KtPoint, leaves the bar's
  // factor alone.
  if (p && Reflect::hasField(*p, "scrollFactor")) {
    Dynamic sf = Reflect::getField(*p, "scrollFactor");
    if (sf.kind() == Dynamic::Kind::Object) {
      if (auto point = std::dynamic_pointer_cast<KtPoint>(sf.as<Ref<vellum::core::Object>>()))
        scrollFactor->set(point->x, point->y);
    }
  }
}

void KtBar::setParent(const Ref<vellum::core::Object>& parent_, const std::string& variable,
                      bool track, int32_t offsetX, int32_t offsetY) {
  parent = parent_;
  parentVariable = variable;
  if (track) trackParent(offsetX, offsetY);
  updateValueFromParent();
}

void KtBar::stopTrackingParent(int32_t x_, int32_t y_) {
  fixedPosition = true;
  set_x(x_);
  set_y(y_);
}

KtBar& KtBar::setCallbacks(Callback onEmpty, Callback onFull, bool kill) {
  // An empty callback argument keeps the callback already set, so this call cannot clear one. The
  // kill flag is overwritten each time.
  if (onEmpty) emptyCallback = std::move(onEmpty);
  if (onFull) filledCallback = std::move(onFull);
  killOnEmpty = kill;
  return *this;
}

KtBar& KtBar::setRange(double min_, double max_) {
  // The check comes before any assignment, so a rejected range leaves the bar unchanged. Equal
  // bounds are refused too, since the range is a divisor in get_percent() and updateFilledBar().
  if (max_ <= min_) throw vellum::core::Error("KtBar: max cannot be less than or equal to min");
  min = min_;
  max = max_;
  range = max - min;
  // pct is the value of one percent and pxPerPercent its length in pixels. A range of 0 to 50 on a
  // horizontal bar 200 wide gives 0.5 and 2.
  pct = range / _maxPercent;
  pxPerPercent = static_cast<double>(_fillHorizontal ? barWidth : barHeight) / _maxPercent;
  // A value that is not a number yet starts at min; a real one is pulled into the new range. Both
  // ways go through set_value, so callbacks may fire from here.
  if (std::isnan(value))
    set_value(min);
  else
    set_value(std::max(min, std::min(value, max)));
  return *this;
}

// Stores the clamped value but returns the argument as given. The callbacks depend on where the
// value is, not on whether it changed: setting min twice calls emptyCallback twice. NaN is stored
// as it is and equals neither bound, so it fires nothing.
double KtBar::set_value(double v) {
  value = std::isnan(v) ? v : std::max(min, std::min(v, max));
  // A callback that writes the value again gets the redraw but not the callbacks once more:
  // an empty callback that moves `min` would otherwise call itself without end.
  if (!_inCallbacks) {
    _inCallbacks = true;
    // The destructor clears the flag on each way out, including the early returns and an exception
    // thrown by a callback.
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{_inCallbacks};
    if (value == min && emptyCallback) emptyCallback();
    // A callback may destroy the bar, so this is checked after each one, before the other
    // callback, kill() or the redraw touches released members.
    if (get_destroyed()) return v;
    if (value == max && filledCallback) filledCallback();
    if (get_destroyed()) return v;
    if (value == min && killOnEmpty) kill();
  }
  updateBar();
  return v;
}

double KtBar::get_percent() {
  // The max field can be written directly without clamping, so the value may lie above it.
  // Otherwise the result is rounded down: 2 in a range of 0 to 3 gives 66.
  if (value > max) return _maxPercent;
  return std::floor(((value - min) / range) * _maxPercent);
}

double KtBar::set_percent(double p) {
  // A percentage outside 0 to _maxPercent, or NaN, is ignored without an error. Inside it, 25 on a
  // range of 10 to 50 sets 10 + 0.4 · 25 = 20.
  if (p >= 0 && p <= _maxPercent) set_value(min + pct * p);
  return p;
}

int32_t KtBar::set_numDivisions(int32_t n) {
  numDivisions = n > 0 ? n : 100;
  updateFilledBar();
  return n;
}

KtBarFillDirection KtBar::set_fillDirection(KtBarFillDirection d) {
  // Only the direction and its cached orientation change here. The bar looks the same until the
  // next redraw, and pxPerPercent keeps its figure until setRange or a new filled image.
  fillDirection = d;
  _fillHorizontal = isHorizontal(d);
  return d;
}

double KtBar::readParentField(const Ref<vellum::core::Object>& p, bool* isNumber) {
  Dynamic v = Reflect::getField(*p, parentVariable);
  *isNumber = v.isNumber();
  // A missing, null or non-numeric field reads as 0.
  return v.isNumber() ? v.as<double>() : 0;
}

void KtBar::updateValueFromParent() {
  // The parent is held weakly. Once it is gone the bar keeps its last value.
  auto p = parent.lock();
  if (!p) return;
  bool number = false;
  set_value(readParentField(p, &number));
}

void KtBar::update(double elapsed) {
  if (auto p = parent.lock()) {
    bool number = false;
    const double v = readParentField(p, &number);
    // Equal numbers skip the callbacks and the redraw. A parent value beyond the range differs
    // from the clamped one, so 150 against a max of 100 goes through set_value on each update, as
    // does a field that is not a number.
    if (!number || v != value) set_value(v);
    // The callbacks inside set_value may have destroyed the bar, and then neither the offset nor
    // the base update may run.
    if (get_destroyed()) return;
    if (!fixedPosition && positionOffset) {
      set_x(Reflect::getField(*p, "x").as<double>() + positionOffset->x);
      set_y(Reflect::getField(*p, "y").as<double>() + positionOffset->y);
    }
  }
  KtSprite::update(elapsed);
}

void KtBar::updateBar() {
  // The empty picture goes first because in blit mode both halves share one bitmap: it covers the
  // old fill, and the new fill is laid over it.
  updateEmptyBar();
  updateFilledBar();
}

void KtBar::updateEmptyBar() {
  if (!KtG::renderBlit) return;
  const Ref<BitmapData> pixels = get_pixels();
  if (!pixels || !_emptyBar) return;
  pixels->copyPixels(*_emptyBar, _emptyBarRect, _zeroOffset, false);
  dirty = true;
}

void KtBar::updateFilledBar() {
  _filledBarRect.width = barWidth;
  _filledBarRect.height = barHeight;
  const double fraction = (value - min) / range;
  const double percent = fraction * _maxPercent;
  const double total = _fillHorizontal ? barWidth : barHeight;
  // The fill grows in whole steps. A length of 100 with 8 divisions has steps of 12.5; at 35
  // percent 2.8 steps are cut to 2, so the fill is 25 pixels long. The other dimension keeps the
  // bar's full size.
  const double step = total / numDivisions;
  const double n = std::trunc(fraction * total / step);
  const double size = step * n;
  if (_fillHorizontal)
    _filledBarRect.width = std::trunc(size);
  else
    _filledBarRect.height = std::trunc(size);

  if (percent > 0) {
    const double W = barWidth, H = barHeight;
    const double w = _filledBarRect.width, h = _filledBarRect.height;
    switch (fillDirection) {
      case KtBarFillDirection::LEFT_TO_RIGHT:
      case KtBarFillDirection::TOP_TO_BOTTOM:
        break;
      case KtBarFillDirection::RIGHT_TO_LEFT:
        // Source and target move together, so the picture is uncovered in place instead of
        // sliding. With a width of 100 and a fill of 25 both start at 75.
        _filledBarRect.x = _filledBarPoint.x = W - w;
        break;
      case KtBarFillDirection::BOTTOM_TO_TOP:
        _filledBarRect.y = _filledBarPoint.y = H - h;
        break;
      case KtBarFillDirection::HORIZONTAL_INSIDE_OUT:
        _filledBarRect.x = _filledBarPoint.x = std::trunc(W * 0.5 - w * 0.5);
        break;
      case KtBarFillDirection::HORIZONTAL_OUTSIDE_IN:
        // The band is what remains after the fill, so it narrows toward the middle as the value
        // rises. A width of 100 with a fill of 25 gives a band 75 wide at x 12.
        _filledBarRect.width = std::trunc(total - size);
        _filledBarPoint.x = std::trunc((W - _filledBarRect.width) * 0.5);
        break;
      case KtBarFillDirection::VERTICAL_INSIDE_OUT:
        _filledBarRect.y = _filledBarPoint.y = std::trunc(H * 0.5 - h * 0.5);
        break;
      case KtBarFillDirection::VERTICAL_OUTSIDE_IN:
        _filledBarRect.height = std::trunc(total - size);
        _filledBarPoint.y = std::trunc((H - _filledBarRect.height) * 0.5);
        break;
    }
    // The band of the two outside-in directions shows the part of the filled image that lies
    // under it, in both modes: a tile-mode clip stays where its region lies in the image, and
    // the band is centred.
    const double rx = fillDirection == KtBarFillDirection::HORIZONTAL_OUTSIDE_IN
                          ? _filledBarPoint.x
                          : _filledBarRect.x;
    const double ry = fillDirection == KtBarFillDirection::VERTICAL_OUTSIDE_IN
                          ? _filledBarPoint.y
                          : _filledBarRect.y;
    if (KtG::renderBlit) {
      const Ref<BitmapData> pixels = get_pixels();
      if (pixels && _filledBar)
        pixels->copyPixels(*_filledBar,
                           Rectangle(rx, ry, _filledBarRect.width, _filledBarRect.height),
                           _filledBarPoint, true);
    } else if (frontFrames && _filledKtRect) {
      // Below one whole percent the front frame keeps its former clip. That does not show, because
      // get_percent() rounds down to 0 there and draw() leaves the front frame out.
      const double p = std::trunc(percent);
      _filledKtRect->set(Num::roundInt(rx), Num::roundInt(ry), Num::roundInt(_filledBarRect.width),
                         Num::roundInt(_filledBarRect.height));
      if (p > 0) {
        // The clip is cut from the full frame each time, with _frontFrame as the target, so an
        // earlier and narrower clip does not limit a later one.
        if (auto f = frontFrames->get_frame()) _frontFrame = f->clipTo(_filledKtRect, _frontFrame);
      }
    }
  }
  if (KtG::renderBlit) dirty = true;
}

void KtBar::draw() {
  KtSprite::draw();
  // Writing the test as a negated comparison also turns away a NaN percentage, which a NaN value
  // produces.
  if (!KtG::renderTile || alpha == 0 || !(get_percent() > 0) || !_frontFrame ||
      _frontFrame->type == KtFrameKind::EMPTY)
    return;
  const Ref<KtCameraList> list = get_cameras();
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const Ref<KtCamera> camera = (*list)[i];
    if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera)) continue;
    getScreenPosition(_point, camera);
    _point->subtract(offset->x, offset->y);
    _frontFrame->prepareMatrix(_matrix, 0, flipX, flipY);
    // Scaling and rotation work around the matrix's zero point, so the origin is moved there first
    // and added back to the screen position afterwards. Changing this order would make a scaled or
    // turned front frame drift off its pivot.
    _matrix.translate(-origin->x, -origin->y);
    if (scale->x != 1 || scale->y != 1) _matrix.scale(scale->x, scale->y);
    if (angle != 0) {
      updateTrig();
      _matrix.rotateWithTrig(_cosAngle, _sinAngle);
    }
    _point->set_x(_point->x + origin->x);
    _point->set_y(_point->y + origin->y);
    // Rounding down comes after the origin is added, so the final translation is whole pixels.
    if (isPixelPerfectRender(camera)) _point->floor();
    _matrix.translate(_point->x, _point->y);
    camera->drawPixels(_frontFrame, framePixels, _matrix, &colorTransform, blend, antialiasing);
  }
}

Ref<BitmapData> KtBar::set_pixels(const Ref<BitmapData>& pixels) {
  // Tile mode ignores the new pixels and returns them, since the picture there comes from frames.
  if (!KtG::renderBlit) return pixels;
  return KtSprite::set_pixels(pixels);
}

KtBar::Args KtBar::readArgs(const vellum::core::DynamicArray& args) {
  // A null argument counts as left out, so a caller can pass null to reach a later argument and
  // still get the default.
  auto given = [&](size_t i) { return i < args.size() && !args[i].isNull(); };
  auto num = [&](size_t i, double d) { return given(i) ? args[i].as<double>() : d; };
  Args a;
  a.x = num(0, 0);
  a.y = num(1, 0);
  // The direction may come as the enum's name or as its number.
  if (given(2))
    a.direction = args[2].isString()
                      ? vellum::core::Enum<KtBarFillDirection>::fromString(args[2].as<std::string>())
                      : vellum::core::Enum<KtBarFillDirection>::fromInt(args[2].as<int32_t>());
  a.width = given(3) ? args[3].as<int32_t>() : 100;
  a.height = given(4) ? args[4].as<int32_t>() : 10;
  if (given(5)) a.parent = args[5].as<Ref<vellum::core::Object>>();
  if (given(6)) a.variable = args[6].as<std::string>();
  a.min = num(7, 0);
  a.max = num(8, 100);
  a.showBorder = given(9) && args[9].as<bool>();
  return a;
}

Ref<KtImageFrame> KtBar::get_frontFrames() { return KtG::renderTile ? frontFrames : nullptr; }

Ref<KtImageFrame> KtBar::set_frontFrames(const Ref<KtImageFrame>& f) {
  if (KtG::renderTile) {
    frontFrames = f;
    auto frame_ = f ? f->get_frame() : nullptr;
    // _frontFrame is a separate copy that updateFilledBar can clip while the frame in f stays
    // whole. It shows the full picture until the next such call.
    _frontFrame = frame_ ? frame_->copyTo(_frontFrame) : nullptr;
  } else if (f && f->get_frame()) {
    // Blit mode has no front frame, so the frame is painted into a bitmap and takes the path of a
    // filled image.
    createImageFilledBar(f->get_frame()->paint(), DEFAULT_FILL_BACKGROUND);
  }
  return f;
}

Ref<KtImageFrame> KtBar::get_backFrames() {
  if (!KtG::renderTile) return nullptr;
  return std::dynamic_pointer_cast<KtImageFrame>(frames);
}

Ref<KtImageFrame> KtBar::set_backFrames(const Ref<KtImageFrame>& f) {
  if (KtG::renderTile)
    set_frames(f);
  else if (f && f->get_frame())
    createImageEmptyBar(f->get_frame()->paint(), DEFAULT_EMPTY_BACKGROUND);
  return f;
}

std::string KtBar::toString() {
  using kite::util::LabelValuePair;
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("min", min), LabelValuePair::weak("max", max),
       LabelValuePair::weak("range", range), LabelValuePair::weak("%", pct),
       LabelValuePair::weak("px/%", pxPerPercent), LabelValuePair::weak("value", value)});
}

void KtBar::destroy() {
  positionOffset = KtDestroyUtil::put(positionOffset);
  // The bar may dispose these bitmaps because they are its own: drawn for it or cloned from a
  // cached graphic. The base class is destroyed last, after the bar has let go of its parent and
  // callbacks.
  _emptyBar = KtDestroyUtil::dispose(_emptyBar);
  _filledBar = KtDestroyUtil::dispose(_filledBar);
  _frontFrame = nullptr;
  frontFrames = nullptr;
  _filledKtRect = KtDestroyUtil::put(_filledKtRect);
  parent.reset();
  emptyCallback = nullptr;
  filledCallback = nullptr;
  KtSprite::destroy();
}

// Images.

std::string KtBar::colorText(uint32_t argb) {
  // Two characters of prefix, eight digits and the terminator make exactly 11.
  char buf[11];
  std::snprintf(buf, sizeof buf, "0x%08X", argb);
  return buf;
}

std::string KtBar::solidKey(const char* prefix, int32_t w, int32_t h, uint32_t color,
                            bool showBorder, uint32_t border) {
  // The key names what decides the picture, so bars that look alike share one cached graphic. An
  // empty half of 100 by 10 without border gives "empty: 100x10:0xFF005100". Anything new that
  // alters the pixels has to enter the key as well.
  std::string key = std::string(prefix) + std::to_string(w) + "x" + std::to_string(h) + ":" +
                    colorText(color);
  if (showBorder) key += ",border: " + colorText(border);
  return key;
}

std::string KtBar::gradientKey(int32_t w, int32_t h, const std::vector<uint32_t>& colors,
                               int32_t chunkSize, int32_t rotation, bool showBorder,
                               uint32_t border) {
  // Unlike solidKey, this has no part for the half, so an empty and a filled gradient with equal
  // settings share one graphic.
  std::string key = "Gradient:" + std::to_string(w) + "x" + std::to_string(h) + ",colors:[";
  for (uint32_t c : colors) key += colorText(c) + ",";
  key += "],chunkSize: " + std::to_string(chunkSize) + ",rotation: " + std::to_string(rotation);
  if (showBorder) key += ",border: " + colorText(border);
  return key;
}

KtBar& KtBar::createFilledBar(uint32_t empty, uint32_t fill, bool showBorder, uint32_t border) {
  // The empty half comes first, because in blit mode drawing it covers the fill.
  createColoredEmptyBar(empty, showBorder, border);
  createColoredFilledBar(fill, showBorder, border);
  return *this;
}

KtBar& KtBar::createColoredEmptyBar(uint32_t empty, bool showBorder, uint32_t border) {
  buildColored(Half::EMPTY, empty, showBorder, border);
  return *this;
}

KtBar& KtBar::createColoredFilledBar(uint32_t fill, bool showBorder, uint32_t border) {
  buildColored(Half::FILLED, fill, showBorder, border);
  return *this;
}

KtBar& KtBar::createGradientBar(const std::vector<uint32_t>& empty,
                                const std::vector<uint32_t>& fill, int32_t chunkSize,
                                int32_t rotation, bool showBorder, uint32_t border) {
  createGradientEmptyBar(empty, chunkSize, rotation, showBorder, border);
  createGradientFilledBar(fill, chunkSize, rotation, showBorder, border);
  return *this;
}

KtBar& KtBar::createGradientEmptyBar(const std::vector<uint32_t>& colors, int32_t chunkSize,
                                     int32_t rotation, bool showBorder, uint32_t border) {
  buildGradient(Half::EMPTY, colors, chunkSize, rotation, showBorder, border);
  return *this;
}

KtBar& KtBar::createGradientFilledBar(const std::vector<uint32_t>& colors, int32_t chunkSize,
                                      int32_t rotation, bool showBorder, uint32_t border) {
  buildGradient(Half::FILLED, colors, chunkSize, rotation, showBorder, border);
  return *this;
}

void KtBar::buildColored(Half half, uint32_t color, bool showBorder, uint32_t border) {
  const std::string key =
      KtG::renderTile ? solidKey(half == Half::EMPTY ? "empty: " : "filled: ", barWidth,
                                 barHeight, color, showBorder, border)
                      : std::string();
  // On a cache hit nothing is drawn; the null bitmap tells takeImage to fetch the graphic under
  // the key.
  if (KtG::renderTile && KtG::bitmap->checkCache(key)) return takeImage(half, nullptr, key);
  // With a border the whole bitmap starts in the border colour, and the fill below leaves a frame
  // one pixel wide.
  auto b = make<BitmapData>(barWidth, barHeight, true, showBorder ? border : color);
  // A bordered image under 3 pixels a side has no interior.
  if (showBorder && barWidth > 2 && barHeight > 2)
    b->fillRect(Rectangle(1, 1, barWidth - 2, barHeight - 2), color);
  takeImage(half, b, key);
}

void KtBar::buildGradient(Half half, const std::vector<uint32_t>& colors, int32_t chunkSize,
                          int32_t rotation, bool showBorder, uint32_t border) {
  using kite::util::KtGradient;
  const std::string key =
      KtG::renderTile
          ? gradientKey(barWidth, barHeight, colors, chunkSize, rotation, showBorder, border)
          : std::string();
  if (KtG::renderTile && KtG::bitmap->checkCache(key)) return takeImage(half, nullptr, key);
  // Chunk sizes of 0 or less become 1. The key above holds the size as it was given.
  const uint32_t chunk = chunkSize > 0 ? static_cast<uint32_t>(chunkSize) : 1u;
  Ref<BitmapData> b;
  if (showBorder) {
    b = make<BitmapData>(barWidth, barHeight, true, border);
    if (barWidth > 2 && barHeight > 2)
      KtGradient::overlayGradientOnBitmapData(b, barWidth - 2, barHeight - 2, colors, 1, 1, chunk,
                                              rotation, true);
  } else {
    b = KtGradient::createGradientBitmapData(barWidth, barHeight, colors, chunk, rotation, true);
  }
  takeImage(half, b, key);
}

// Hands a finished picture to its half. In tile mode a new bitmap is cached under the key and its
// frames are used, and if the cache has no graphic the old frames stay. In blit mode the bar keeps
// the bitmap, resets the half's rectangle to the full size and redraws that half.
void KtBar::takeImage(Half half, const Ref<BitmapData>& bitmap, const std::string& key) {
  if (KtG::renderTile) {
    if (bitmap) KtG::bitmap->add(bitmap, false, key);
    auto g = KtG::bitmap->get(key);
    if (!g) return;
    if (half == Half::EMPTY)
      set_frames(g->get_imageFrame());
    else
      set_frontFrames(g->get_imageFrame());
    return;
  }
  if (half == Half::EMPTY) {
    _emptyBar = bitmap;
    _emptyBarRect.setTo(0, 0, barWidth, barHeight);
    updateEmptyBar();
  } else {
    _filledBar = bitmap;
    _filledBarRect.setTo(0, 0, barWidth, barHeight);
    updateFilledBar();
  }
}

Ref<KtGraphic> KtBar::imageGraphic(const ImageSource& source) {
  // No source and an empty asset name both mean that no image is wanted, so they return null
  // without a message. The callers answer null with a plain colour.
  if (source.isNone()) return nullptr;
  if (const std::string* id = source.assetId(); id && id->empty()) return nullptr;
  Ref<KtGraphic> g = KtG::bitmap->add(source);
  if (!g || !g->bitmap) {
    // Counts as no image; said once, so a bar rebuilt every resize does not flood the log.
    if (!_loggedMissingImage) {
      _loggedMissingImage = true;
      const std::string* id = source.assetId();
      vellum::core::Trace::trace(Dynamic("KtBar: no image for \"" + (id ? *id : "") + "\""));
    }
    return nullptr;
  }
  return g;
}

void KtBar::remakeOwnGraphicIfSized() {
  const bool sameSize = graphic && frame && frame->sourceSize &&
                        frame->sourceSize->x == barWidth && frame->sourceSize->y == barHeight;
  // A graphic that already has the bar's size is kept, and the caller paints over it.
  if (!sameSize) makeGraphic(barWidth, barHeight, 0x00000000, true);
}

KtBar& KtBar::createImageBar(const ImageSource& empty, const ImageSource& fill,
                             uint32_t emptyBackground, uint32_t fillBackground) {
  // In blit mode the empty image sets the bar's size, which the filled image then uses, so the
  // order matters.
  createImageEmptyBar(empty, emptyBackground);
  createImageFilledBar(fill, fillBackground);
  return *this;
}

KtBar& KtBar::createImageEmptyBar(const ImageSource& empty, uint32_t emptyBackground) {
  Ref<KtGraphic> g = imageGraphic(empty);
  if (!g) return createColoredEmptyBar(emptyBackground, false);
  if (KtG::renderTile) {
    set_frames(g->get_imageFrame());
    return *this;
  }
  // The clone keeps later disposal away from the cached graphic's bitmap.
  _emptyBar = g->bitmap->clone();
  barWidth = _emptyBar->width();
  barHeight = _emptyBar->height();
  _emptyBarRect.setTo(0, 0, barWidth, barHeight);
  remakeOwnGraphicIfSized();
  updateEmptyBar();
  return *this;
}

KtBar& KtBar::createImageFilledBar(const ImageSource& fill, uint32_t fillBackground) {
  Ref<KtGraphic> g = imageGraphic(fill);
  if (!g) return createColoredFilledBar(fillBackground, false);
  if (KtG::renderTile) {
    set_frontFrames(g->get_imageFrame());
    return *this;
  }
  _filledBar = g->bitmap->clone();
  // The filled image does not resize the bar. It is measured against the current size, whatever
  // its own.
  _filledBarRect.setTo(0, 0, barWidth, barHeight);
  remakeOwnGraphicIfSized();
  // An empty image may have changed the bar's size since setRange, so the figure is worked out
  // again.
  pxPerPercent = static_cast<double>(_fillHorizontal ? barWidth : barHeight) / _maxPercent;
  updateFilledBar();
  return *this;
}

}  // namespace kite::ui

VELLUM_DEFINE_CLASS(kite::ui::KtBar, "kite.ui.KtBar", kite::KtSprite) {
  using kite::ui::KtBar;
  // Plain fields are written raw: setting min or max by name neither recomputes range and pct nor
  // redraws. Names with a setter, such as value and percent, go through it.
  c.field("fixedPosition", &KtBar::fixedPosition)
      .field("pxPerPercent", &KtBar::pxPerPercent)
      .field("killOnEmpty", &KtBar::killOnEmpty)
      .property("value", &KtBar::value, &KtBar::set_value)
      .field("min", &KtBar::min)
      .field("max", &KtBar::max)
      .field("range", &KtBar::range)
      .field("pct", &KtBar::pct)
      .property("numDivisions", &KtBar::numDivisions, &KtBar::set_numDivisions)
      .field("parentVariable", &KtBar::parentVariable)
      .field("barWidth", &KtBar::barWidth)
      .field("barHeight", &KtBar::barHeight)
      .property("frontFrames", &KtBar::frontFrames, &KtBar::set_frontFrames)
      .accessor("percent", &KtBar::get_percent, &KtBar::set_percent)
      .accessor("backFrames", &KtBar::get_backFrames, &KtBar::set_backFrames)
      .field("_maxPercent", &KtBar::_maxPercent)
      .method("updateBar", &KtBar::updateBar)
      .constructor([](const vellum::core::DynamicArray& args) {
        return KtBar::fromArgs<KtBar>(args);
      });
}
