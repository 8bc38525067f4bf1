/*
 * Draws vector shapes into a sprite's bitmap and offers helpers that mask, wrap, clamp, space out,
 * flicker and fade. A shape passes through one shared canvas: the canvas is cleared, styled, given
 * a path and then drawn onto the pixels the sprite already has, so successive shapes add up until
 * fill overwrites them. beginDraw and endDraw bracket that sequence, and one shape must be ended
 * before the next begins, because the next clear wipes the canvas. Style records are shared with
 * the caller, and some defaults for missing entries are written back into them. Fades carry on
 * after the call through a number tween.
 */
#include "kite/util/KtSpriteUtil.h"

#include <optional>
#include <string>
#include <utility>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/math/KtPoint.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/misc/NumTween.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Enum.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/BitmapDataChannel.h"
#include "vellum/display/BlendMode.h"
#include "vellum/display/CapsStyle.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/JointStyle.h"
#include "vellum/display/LineScaleMode.h"
#include "vellum/display/Sprite.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace kite::util {

using kite::effects::KtFlicker;
using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::DynamicMap;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::BitmapDataChannel;
using vellum::display::BlendMode;
using vellum::display::Graphics;
using vellum::geom::ColorTransform;
using vellum::geom::Matrix;
using vellum::geom::Rectangle;

namespace {

// The one drawing surface behind the shape methods. The sprite is what gets drawn into bitmaps;
// the graphics is where paths are recorded.
struct Canvas {
  Ref<vellum::display::Sprite> sprite = make<vellum::display::Sprite>();
  // Must stay declared after sprite: members are initialized in declaration order and this one
  // reads it.
  Ref<Graphics> graphics = sprite->get_graphics();
};

Canvas& canvas() {
  // Built on first use and kept for the rest of the run, so the references handed out by flashGfx
  // and flashGfxSprite stay valid.
  static Canvas c;
  return c;
}

// A missing or null entry counts as absent.
bool present(const Ref<DynamicMap>& record, const std::string& key) {
  return !record->get(key).isNull();
}

// Records may come from data: an enumeration given by number or by its lower-case name.
template <typename E>
E readEnum(const Dynamic& value) {
  if (value.isString()) return vellum::core::Enum<E>::fromString(value.asString());
  return vellum::core::Enum<E>::fromInt(value.asInt());
}

template <typename E>
E readEnum(const Ref<DynamicMap>& record, const std::string& key, E absent) {
  // An entry set to null gives the default just as a missing one does; only a real value is
  // parsed.
  Dynamic value = record->get(key);
  return value.isNull() ? absent : readEnum<E>(value);
}

// A colour holds alpha in its top byte and RGB in the lower 24 bits, while the graphics calls take
// them apart. For example 0x80FF0000 splits into 0xFF0000 here and 128 / 255, about 0.5, in
// alphaOf.
uint32_t rgbOf(KtColor color) {
  return static_cast<uint32_t>(color) & 0xFFFFFFu;
}
double alphaOf(KtColor color) {
  return (static_cast<uint32_t>(color) >> 24) / 255.0;
}

}  // namespace

// With flashGfx, lets a caller draw a shape of its own between beginDraw and endDraw.
const Ref<vellum::display::Sprite>& KtSpriteUtil::flashGfxSprite() {
  return canvas().sprite;
}

const Ref<Graphics>& KtSpriteUtil::flashGfx() {
  return canvas().graphics;
}

KtSpriteUtil::Sprite KtSpriteUtil::drawLine(const Sprite& sprite, double startX, double startY,
                                            double endX, double endY, LineStyle lineStyle,
                                            const DrawStyle& drawStyle) {
  // A line without a style would leave nothing to see, so a null style becomes a white line of
  // thickness 1. A record that was passed in gets its missing thickness and colour filled in
  // place.
  lineStyle = getDefaultLineStyle(std::move(lineStyle));
  // Half of beginDraw: a line never fills.
  flashGfx()->clear();
  setLineStyle(lineStyle);
  flashGfx()->moveTo(startX, startY);
  flashGfx()->lineTo(endX, endY);
  endDraw(sprite, drawStyle);
  return sprite;
}

KtSpriteUtil::Sprite KtSpriteUtil::drawCurve(const Sprite& sprite, double startX, double startY,
                                             double controlX, double controlY, double anchorX,
                                             double anchorY, KtColor fillColor, LineStyle lineStyle,
                                             const DrawStyle& drawStyle) {
  // As in drawLine, the curve always gets an outline, even when no style is passed; the fill still
  // depends on fillColor.
  lineStyle = getDefaultLineStyle(std::move(lineStyle));
  // Clears the canvas and sets line and fill, so it has to come before any path call: a clear
  // afterwards would wipe the path.
  beginDraw(fillColor, lineStyle);
  flashGfx()->moveTo(startX, startY);
  flashGfx()->curveTo(controlX, controlY, anchorX, anchorY);
  endDraw(sprite, drawStyle);
  return sprite;
}

KtSpriteUtil::Sprite KtSpriteUtil::drawRect(const Sprite& sprite, double x, double y, double width,
                                            double height, KtColor fillColor,
                                            const LineStyle& lineStyle,
                                            const DrawStyle& drawStyle) {
  // The style goes in as given: a null one means a rectangle without outline, unlike drawLine,
  // which falls back to a white line.
  beginDraw(fillColor, lineStyle);
  flashGfx()->drawRect(x, y, width, height);
  endDraw(sprite, drawStyle);
  return sprite;
}

KtSpriteUtil::Sprite KtSpriteUtil::drawRoundRect(const Sprite& sprite, double x, double y,
                                                 double width, double height, double ellipseWidth,
                                                 double ellipseHeight, KtColor fillColor,
                                                 const LineStyle& lineStyle,
                                                 const DrawStyle& drawStyle) {
  beginDraw(fillColor, lineStyle);
  flashGfx()->drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight);
  endDraw(sprite, drawStyle);
  return sprite;
}

KtSpriteUtil::Sprite KtSpriteUtil::drawCircle(const Sprite& sprite, double x, double y,
                                              double radius, KtColor fillColor,
                                              const LineStyle& lineStyle,
                                              const DrawStyle& drawStyle) {
  // A coordinate of -1 asks for the centre on that axis, each axis on its own, so a circle cannot
  // be centred at exactly -1.
  if (x == -1 || y == -1) {
    // The frame's centre in bitmap space: the world midpoint less the sprite's position.
    Ref<KtPoint> midpoint = sprite->getGraphicMidpoint();
    if (x == -1) x = midpoint->x - sprite->x;
    if (y == -1) y = midpoint->y - sprite->y;
    // The point goes back to its pool here, so its coordinates must be read before this and not
    // after.
    midpoint->put();
  }
  // A radius below 1, fractions included, asks for the largest circle that fits the frame when
  // centred: a frame of 32 by 20 gives 20 * 0.5 = 10.
  if (radius < 1) {
    const int32_t shorter =
        sprite->frameWidth < sprite->frameHeight ? sprite->frameWidth : sprite->frameHeight;
    radius = shorter * 0.5;
  }
  beginDraw(fillColor, lineStyle);
  flashGfx()->drawCircle(x, y, radius);
  endDraw(sprite, drawStyle);
  return sprite;
}

KtSpriteUtil::Sprite KtSpriteUtil::drawEllipse(const Sprite& sprite, double x, double y,
                                               double width, double height, KtColor fillColor,
                                               const LineStyle& lineStyle,
                                               const DrawStyle& drawStyle) {
  // No coordinate is special here: unlike in drawCircle, -1 is passed on as a position.
  beginDraw(fillColor, lineStyle);
  flashGfx()->drawEllipse(x, y, width, height);
  endDraw(sprite, drawStyle);
  return sprite;
}

KtSpriteUtil::Sprite KtSpriteUtil::drawTriangle(const Sprite& sprite, double x, double y,
                                                double height, KtColor fillColor,
                                                const LineStyle& lineStyle,
                                                const DrawStyle& drawStyle) {
  // The position is the top left corner of the box around the triangle, and height serves as the
  // width of the base too. With x and y 0 and height 10 the path runs (5, 0), (10, 10), (0, 10)
  // and back to (5, 0); that last segment closes the outline.
  beginDraw(fillColor, lineStyle);
  const Ref<Graphics>& g = flashGfx();
  g->moveTo(x + height * 0.5, y);
  g->lineTo(x + height, y + height);
  g->lineTo(x, y + height);
  g->lineTo(x + height * 0.5, y);
  endDraw(sprite, drawStyle);
  return sprite;
}

KtSpriteUtil::Sprite KtSpriteUtil::drawPolygon(const Sprite& sprite,
                                               const std::vector<Ref<KtPoint>>& vertices,
                                               KtColor fillColor, const LineStyle& lineStyle,
                                               const DrawStyle& drawStyle) {
  beginDraw(fillColor, lineStyle);
  // No closing segment: the outline stays open unless the caller repeats the first point.
  const Ref<Graphics>& g = flashGfx();
  // The first point only moves the pen; each later one draws a segment to it. An empty list
  // records no path, yet endDraw still runs and marks the sprite dirty.
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Ref<KtPoint>& p = vertices[i];
    if (i == 0)
      g->moveTo(p->x, p->y);
    else
      g->lineTo(p->x, p->y);
  }
  endDraw(sprite, drawStyle);
  return sprite;
}

// Replaces the whole bitmap with the colour, alpha included, instead of blending over it, so a
// transparent colour erases what was drawn. The shared canvas is not involved.
KtSpriteUtil::Sprite KtSpriteUtil::fill(const Sprite& sprite, KtColor fillColor) {
  Ref<BitmapData> pixels = sprite->get_pixels();
  pixels->fillRect(pixels->rect(), static_cast<uint32_t>(fillColor));
  // When both are the same bitmap, the fill has already reached the frame's pixels and nothing
  // needs to be rebuilt.
  if (pixels != sprite->framePixels) sprite->dirty = true;
  return sprite;
}

// The clear comes first because the canvas still holds the previous shape: endDraw leaves it
// there. Each beginDraw needs an endDraw, which closes the fill and carries the shape to the
// sprite.
void KtSpriteUtil::beginDraw(KtColor fillColor, const LineStyle& lineStyle) {
  flashGfx()->clear();
  setLineStyle(lineStyle);
  // Only the value 0 means no fill: a transparent colour with RGB still begins one.
  if (static_cast<uint32_t>(fillColor) != 0)
    flashGfx()->beginFill(rgbOf(fillColor), alphaOf(fillColor));
}

KtSpriteUtil::Sprite KtSpriteUtil::endDraw(const Sprite& sprite, const DrawStyle& drawStyle) {
  flashGfx()->endFill();
  updateSpriteGraphic(sprite, drawStyle);
  return sprite;
}

// Draws whatever the canvas holds onto the sprite's bitmap without clearing either, so calling it
// twice draws the shape twice.
KtSpriteUtil::Sprite KtSpriteUtil::updateSpriteGraphic(const Sprite& sprite,
                                                       const DrawStyle& drawStyle) {
  Ref<BitmapData> pixels = sprite->get_pixels();
  if (!drawStyle) {
    // The record a caller did not pass would hold only smoothing off; nobody sees it.
    pixels->draw(*flashGfxSprite());
  } else {
    // The default is stored in the caller's own record, so a record used again already has the
    // entry.
    if (!present(drawStyle, "smoothing")) drawStyle->set("smoothing", false);
    // The optionals keep the unboxed values alive until draw returns, since it is handed pointers
    // to them; an empty one is passed as null.
    const std::optional<Matrix> matrix = vellum::core::unbox<Matrix>(drawStyle->get("matrix"));
    const std::optional<ColorTransform> colorTransform =
        vellum::core::unbox<ColorTransform>(drawStyle->get("colorTransform"));
    const std::optional<Rectangle> clipRect =
        vellum::core::unbox<Rectangle>(drawStyle->get("clipRect"));
    const BlendMode blendMode = readEnum(drawStyle, "blendMode", BlendMode::Normal);
    pixels->draw(*flashGfxSprite(), matrix ? &*matrix : nullptr,
                 colorTransform ? &*colorTransform : nullptr, blendMode,
                 clipRect ? &*clipRect : nullptr, drawStyle->get("smoothing").asBool());
  }
  sprite->dirty = true;
  return sprite;
}

// Thickness, pixel hinting and miter limit are written into the caller's record when missing,
// while colour, scale mode, caps and joints are only defaulted for this call. Leaving colour out
// matters: a record without one outlines a rectangle in black, and drawLine can still find it
// missing and choose white.
void KtSpriteUtil::setLineStyle(const LineStyle& lineStyle) {
  // No line style: the canvas was just cleared, so the shape gets no outline.
  if (!lineStyle) return;
  // The colour's default is used, not stored.
  const KtColor color =
      present(lineStyle, "color") ? KtColor(lineStyle->get("color").asInt()) : KtColor::BLACK;
  if (!present(lineStyle, "thickness")) lineStyle->set("thickness", 1);
  if (!present(lineStyle, "pixelHinting")) lineStyle->set("pixelHinting", false);
  if (!present(lineStyle, "miterLimit")) lineStyle->set("miterLimit", 3);
  flashGfx()->lineStyle(lineStyle->get("thickness").asFloat(), rgbOf(color), alphaOf(color),
                        lineStyle->get("pixelHinting").asBool(),
                        readEnum(lineStyle, "scaleMode", vellum::display::LineScaleMode::NORMAL),
                        readEnum(lineStyle, "capsStyle", vellum::display::CapsStyle::ROUND),
                        readEnum(lineStyle, "jointStyle", vellum::display::JointStyle::ROUND),
                        lineStyle->get("miterLimit").asFloat());
}

// Fills in only what a line cannot do without; setLineStyle supplies the rest. White is stored in
// the record, so the black default of setLineStyle no longer applies to it, in this call or when
// the record is reused.
LineStyle KtSpriteUtil::getDefaultLineStyle(LineStyle lineStyle) {
  if (!lineStyle) {
    lineStyle = Dynamic::map();
    lineStyle->set("thickness", 1);
    // Stored as a signed 32-bit number because setLineStyle reads the entry back with asInt; the
    // colour's bits are unchanged.
    lineStyle->set("color", static_cast<int32_t>(KtColor::WHITE));
  }
  if (!present(lineStyle, "thickness")) lineStyle->set("thickness", 1);
  if (!present(lineStyle, "color")) lineStyle->set("color", static_cast<int32_t>(KtColor::WHITE));
  return lineStyle;
}

KtSpriteUtil::Sprite KtSpriteUtil::alphaMask(const Sprite& output,
                                             const kite::system::KtAssets::GraphicSource& source,
                                             const kite::system::KtAssets::GraphicSource& mask) {
  using kite::system::KtAssets;
  Ref<BitmapData> sourceBitmap = KtAssets::resolveBitmapData(source);
  Ref<BitmapData> maskBitmap = KtAssets::resolveBitmapData(mask);
  // When either graphic cannot be resolved, null is returned and output keeps its pixels, so a
  // caller that chains on the result has to check it.
  if (!sourceBitmap || !maskBitmap) return nullptr;
  // The alpha is replaced in a clone, which leaves the bitmap behind source as it was for its
  // other users.
  Ref<BitmapData> result = sourceBitmap->clone();
  result->copyChannel(*maskBitmap, result->rect(), vellum::geom::Point(0, 0),
                      BitmapDataChannel::ALPHA, BitmapDataChannel::ALPHA);
  output->set_pixels(result);
  return output;
}

KtSpriteUtil::Sprite KtSpriteUtil::alphaMaskKtSprite(const Sprite& sprite, const Sprite& mask,
                                                     const Sprite& output) {
  // The frame is drawn before the pixels are cloned. The mask's alpha then goes into the clone, so
  // neither sprite nor mask is altered unless it is also the output.
  sprite->drawFrame(true);
  Ref<BitmapData> result = sprite->get_pixels()->clone();
  // The object's size, not the bitmap's: a scaled or resized sprite masks that area.
  result->copyChannel(
      *mask->get_pixels(), Rectangle(0, 0, sprite->get_width(), sprite->get_height()),
      vellum::geom::Point(0, 0), BitmapDataChannel::ALPHA, BitmapDataChannel::ALPHA);
  output->set_pixels(result);
  return output;
}

// A frame 32 wide wraps to the right edge at x = -16 or less. The else keeps a sprite just placed
// at the full width from being sent on to 0 by the opposite test in the same call. The two axes
// are independent.
KtSpriteUtil::Sprite KtSpriteUtil::screenWrap(const Sprite& sprite, bool left, bool right, bool top,
                                              bool bottom) {
  // Off to the left once half the frame has gone, off to the right once the left side has.
  if (left && sprite->x + sprite->frameWidth * 0.5 <= 0)
    sprite->set_x(KtG::width);
  else if (right && sprite->x >= KtG::width)
    sprite->set_x(0);
  if (top && sprite->y + sprite->frameHeight * 0.5 <= 0)
    sprite->set_y(KtG::height);
  else if (bottom && sprite->y >= KtG::height)
    sprite->set_y(0);
  return sprite;
}

KtSpriteUtil::Sprite KtSpriteUtil::bound(const Sprite& sprite, double minX, double maxX,
                                         double minY, double maxY) {
  // A maximum of zero or less stands for the game's size, so neither limit can itself be zero or
  // negative.
  if (maxX <= 0) maxX = KtG::width;
  if (maxY <= 0) maxY = KtG::height;
  // The position is the top left corner, so the limit moves in by the frame's size: with maxX 320
  // and a frame 32 wide, x stops at 288. If the frame is wider than the space, as with minX 0 and
  // maxX 20, the limit is -12 and x becomes -12.
  maxX -= sprite->frameWidth;
  maxY -= sprite->frameHeight;
  // The maximum wins when the bounds cross.
  double x = minX > sprite->x ? minX : sprite->x;
  if (maxX < x) x = maxX;
  double y = minY > sprite->y ? minY : sprite->y;
  if (maxY < y) y = maxY;
  sprite->set_x(x);
  sprite->set_y(y);
  return sprite;
}

// Both axes advance with the same index, so the objects form a row or column only if one spacing
// is 0, else a diagonal. Start 10 and spacing 20 give 10, 30, 50. Spacing runs from position to
// position and ignores the objects' sizes.
void KtSpriteUtil::space(const std::vector<Ref<kite::KtObject>>& objects, int32_t startX,
                         int32_t startY, int32_t horizontalSpacing, int32_t verticalSpacing,
                         bool /*spaceFromBounds*/) {
  using vellum::core::Num;
  int32_t i = 0;
  for (const auto& object : objects) {
    // Integer sums, wrapping as the 32-bit arithmetic of the layout does.
    object->set_x(Num::wrapAdd(startX, Num::wrapMul(i, horizontalSpacing)));
    object->set_y(Num::wrapAdd(startY, Num::wrapMul(i, verticalSpacing)));
    ++i;
  }
}

Ref<KtFlicker> KtSpriteUtil::flicker(const Ref<kite::KtObject>& object, double duration,
                                     double interval, bool endVisibility, bool forceRestart,
                                     KtFlicker::Callback completionCallback,
                                     KtFlicker::Callback progressCallback) {
  return KtFlicker::flicker(object, duration, interval, endVisibility, forceRestart,
                            std::move(completionCallback), std::move(progressCallback));
}

bool KtSpriteUtil::isFlickering(const Ref<kite::KtObject>& object) {
  return KtFlicker::isFlickering(object);
}

// Hands the object back so that calls can be chained.
Ref<kite::KtObject> KtSpriteUtil::stopFlickering(const Ref<kite::KtObject>& object) {
  KtFlicker::stopFlickering(object);
  return object;
}

namespace {

// Fades from the alpha the sprite has at the moment of the call, so any reset must be done first.
// The tween runs on a plain number, and each step passes its value to alphaTween.
void fadeTo(const KtSpriteUtil::Sprite& sprite, double target, double duration,
            KtSpriteUtil::Callback onComplete) {
  auto options = make<kite::tweens::TweenOptions>();
  options->onComplete = std::move(onComplete);
  // Held weakly: the fade neither keeps the sprite alive nor touches it once destroyed.
  vellum::core::WeakRef<kite::KtSprite> faded = sprite;
  kite::tweens::KtTween::num(sprite->alpha, target, duration, options, [faded](double value) {
    Ref<kite::KtSprite> s = faded.lock();
    if (s && !kite::tweens::KtTween::isDestroyedTarget(s.get())) KtSpriteUtil::alphaTween(s, value);
  });
}

}  // namespace

KtSpriteUtil::Sprite KtSpriteUtil::fadeIn(const Sprite& sprite, double duration, bool resetAlpha,
                                          Callback onComplete) {
  // Has to precede fadeTo, which reads the starting alpha. Without the reset, a sprite at 0.4
  // fades from 0.4 to 1 over the same duration.
  if (resetAlpha) sprite->set_alpha(0);
  fadeTo(sprite, 1, duration, std::move(onComplete));
  return sprite;
}

KtSpriteUtil::Sprite KtSpriteUtil::fadeOut(const Sprite& sprite, double duration,
                                           Callback onComplete) {
  // Only the alpha is changed: this code does not hide or remove the sprite when it reaches 0. Use
  // onComplete for that.
  fadeTo(sprite, 0, duration, std::move(onComplete));
  return sprite;
}

// Goes through the setter, not the field. The sprite must not be null; fadeTo checks that before
// each call.
void KtSpriteUtil::alphaTween(const Ref<kite::KtSprite>& sprite, double value) {
  sprite->set_alpha(value);
}

}  // namespace kite::util
