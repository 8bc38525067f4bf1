/*
 * Turns mouse input into clicks, drags, throws, spring pulls and grid snaps for one sprite, and
 * adds gravity with surface friction. An update moves a dragged sprite first, then looks for a new
 * press, then applies gravity and the spring, and ends with the base update. Finding a press only
 * puts the sprite on the plugin's stack; the pressed and released handlers are what change
 * isPressed, the click count and the throw velocity. Hit tests and drags share one mouse position,
 * corrected for the sprite's scroll factor.
 */
#include "kite/addons/display/KtExtendedSprite.h"

#include <cmath>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/display/KtMouseSpring.h"
#include "kite/addons/plugin/KtMouseControl.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtMath.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/util/KtCollision.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::display {

using kite::addons::plugin::KtMouseControl;
using kite::math::KtMath;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

bool pluginRegistered() {
  return KtG::plugins && KtG::plugins->get<KtMouseControl>() != nullptr;
}

}  // namespace

void KtExtendedSprite::init(double x_, double y_, const kite::system::KtGraphicAsset& graphic_) {
  KtSprite::init(x_, y_, graphic_);
}

// Callers run this ahead of their first field write, which is what keeps a refused call from
// leaving the sprite half set up.
void KtExtendedSprite::requirePlugin(const char* operation) const {
  if (!pluginRegistered())
    throw vellum::core::Error(std::string("KtExtendedSprite.") + operation +
                              " called but KtMouseControl plugin not activated");
}

void KtExtendedSprite::enableMouseClicks(bool onRelease, bool pixelPerfect,
                                         int32_t alphaThreshold) {
  requirePlugin("enableMouseClicks");
  clickable = true;
  _clickOnRelease = onRelease;
  _clickPixelPerfect = pixelPerfect;
  _clickPixelPerfectAlpha = alphaThreshold;
  // Enabling clicks a second time starts the count again from 0.
  _clickCounter = 0;
}

void KtExtendedSprite::disableMouseClicks() {
  clickable = false;
  mousePressedCallback = nullptr;
  mouseReleasedCallback = nullptr;
}

void KtExtendedSprite::enableMouseDrag(bool lockCenter, bool pixelPerfect, int32_t alphaThreshold,
                                       const Ref<KtRect>& boundsRect_,
                                       const Ref<KtSprite>& boundsSprite_) {
  requirePlugin("enableMouseDrag");
  draggable = true;
  _dragFromPoint = lockCenter;
  _dragPixelPerfect = pixelPerfect;
  _dragPixelPerfectAlpha = alphaThreshold;
  if (boundsRect_) boundsRect = boundsRect_;
  if (boundsSprite_) boundsSprite = boundsSprite_;
}

void KtExtendedSprite::disableMouseDrag() {
  // The drag target and flag are static, shared by all sprites, so they are cleared only when the
  // drag in progress is this sprite's own.
  if (isDragged) {
    KtMouseControl::dragTarget = nullptr;
    KtMouseControl::isDragging = false;
  }
  isDragged = false;
  draggable = false;
  mouseStartDragCallback = nullptr;
  mouseStopDragCallback = nullptr;
}

void KtExtendedSprite::enableMouseThrow(int32_t xFactor, int32_t yFactor) {
  requirePlugin("enableMouseThrow");
  throwable = true;
  _throwXFactor = xFactor;
  _throwYFactor = yFactor;
  // The throw velocity is set on release, so a sprite that takes neither clicks nor drags is made
  // clickable. disableMouseThrow leaves that flag on.
  if (!clickable && !draggable) clickable = true;
}

void KtExtendedSprite::disableMouseThrow() {
  throwable = false;
}

void KtExtendedSprite::enableMouseSnap(int32_t snapX, int32_t snapY, bool onDrag,
                                       bool onRelease) {
  _snapOnDrag = onDrag;
  _snapOnRelease = onRelease;
  _snapX = snapX;
  _snapY = snapY;
}

void KtExtendedSprite::disableMouseSnap() {
  _snapOnDrag = false;
  _snapOnRelease = false;
}

Ref<KtMouseSpring> KtExtendedSprite::enableMouseSpring(bool onPressed, bool retainVelocity,
                                                       double tension, double friction,
                                                       double gravity) {
  requirePlugin("enableMouseSpring");
  hasMouseSpring = true;
  springOnPressed = onPressed;
  if (mouseSpring) {
    mouseSpring->tension = tension;
    mouseSpring->friction = friction;
    mouseSpring->gravity = gravity;
  } else {
    mouseSpring = std::make_shared<KtMouseSpring>(self<KtExtendedSprite>(), retainVelocity,
                                                  tension, friction, gravity);
  }
  if (!clickable && !draggable) clickable = true;
  return mouseSpring;
}

// Drops the spring with its speed and tuning, so the next enableMouseSpring builds a new one from
// its arguments. A clickable flag set by enabling stays on.
void KtExtendedSprite::disableMouseSpring() {
  hasMouseSpring = false;
  mouseSpring = nullptr;
}

void KtExtendedSprite::setDragLock(bool allowHorizontal, bool allowVertical) {
  _allowHorizontalDrag = allowHorizontal;
  _allowVerticalDrag = allowVertical;
}

void KtExtendedSprite::update(double elapsed) {
  if (draggable && isDragged) updateDrag();
  if (!isPressed && KtG::mouse && KtG::mouse->get_justPressed()) checkForClick();
  if (hasGravity) updateGravity();
  if (hasMouseSpring && mouseSpring) {
    // With springOnPressed off the spring pulls in every step. With it on, each step without a
    // press clears the speed, so the next pull starts from rest.
    if (!springOnPressed || isPressed)
      mouseSpring->update(elapsed);
    else
      mouseSpring->reset();
  }
  KtSprite::update(elapsed);
}

void KtExtendedSprite::destroy() {
  KtMouseControl::forget(this);
  KtSprite::destroy();
}

// Gravity along one axis presses the sprite against a surface, and friction then acts as drag
// along the other axis; away from the surface that drag is set to 0. In the first step of contact
// a small rebound is stopped: with downward gravity and toleranceY 10, a velocity y of -6 becomes
// 0 while -25 is kept. An axis whose velocity is 0 is skipped, so the drag it governs keeps its
// last value.
void KtExtendedSprite::updateGravity() {
  if (velocity->x != 0) {
    // Sideways gravity tests the WALL mask whichever way it pulls, while the vertical branch below
    // tests just the face that gravity pulls towards.
    const bool wall = (touching & KtObject::WALL) != 0;
    const bool wasWall = (wasTouching & KtObject::WALL) != 0;
    if (acceleration->x < 0) {
      if (wall) {
        drag->set_y(frictionY);
        if (!wasWall && velocity->x < toleranceX) velocity->set_x(0);
      } else {
        drag->set_y(0);
      }
    } else if (acceleration->x > 0) {
      if (wall) {
        drag->set_y(frictionY);
        if (!wasWall && velocity->x > -toleranceX) velocity->set_x(0);
      } else {
        drag->set_y(0);
      }
    }
  }
  if (velocity->y != 0) {
    if (acceleration->y < 0) {
      if ((touching & KtObject::UP) != 0) {
        drag->set_x(frictionX);
        if ((wasTouching & KtObject::UP) == 0 && velocity->y < toleranceY) velocity->set_y(0);
      } else {
        drag->set_x(0);
      }
    } else if (acceleration->y > 0) {
      if ((touching & KtObject::DOWN) != 0) {
        drag->set_x(frictionX);
        if ((wasTouching & KtObject::DOWN) == 0 && velocity->y > -toleranceY)
          velocity->set_y(0);
      } else {
        drag->set_x(0);
      }
    }
  }
}

// Blends the screen and world positions by scroll factor: factor 0 gives screenX and 1 gives the
// world x. With screenX 100, x 300 and factor 0.5 the result is 200. KtG::mouse must be set, as it
// is read without a test.
double KtExtendedSprite::scrolledMouseX() const {
  const auto& m = KtG::mouse;
  return m->screenX + scrollFactor->x * (m->x - m->screenX);
}

double KtExtendedSprite::scrolledMouseY() const {
  const auto& m = KtG::mouse;
  return m->screenY + scrollFactor->y * (m->y - m->screenY);
}

// Rounds down, so the sprite moves left and up to its grid point, also below zero: on a grid of
// 16, x 37 goes to 32 and x -5 to -16.
void KtExtendedSprite::snapToGrid() {
  set_x(static_cast<double>(Num::floorInt(x / _snapX) * _snapX));
  set_y(static_cast<double>(Num::floorInt(y / _snapY) * _snapY));
}

// Later steps win: the bounds sprite is applied after the bounds rectangle and the snap after
// both, so with _snapOnDrag the sprite ends on a grid point. An axis locked by setDragLock does
// not follow the mouse, but bounds and snap still act on it.
void KtExtendedSprite::updateDrag() {
  if (!KtG::mouse) return;
  if (_allowHorizontalDrag) set_x(Num::floorInt(scrolledMouseX()) - _dragOffsetX);
  if (_allowVerticalDrag) set_y(Num::floorInt(scrolledMouseY()) - _dragOffsetY);
  if (boundsRect) checkBoundsRect();
  if (boundsSprite) checkBoundsSprite();
  if (_snapOnDrag) snapToGrid();
}

void KtExtendedSprite::checkForClick() {
  // get_mouseOver comes first because it returns false without a mouse, which protects the read
  // after it.
  if (!get_mouseOver() || !KtG::mouse->get_justPressed()) return;
  // Without the plugin nothing would ever take the sprite off the stack again.
  if (!pluginRegistered()) return;
  auto me = self<KtExtendedSprite>();
  const int32_t mx = KtG::mouse->x;
  const int32_t my = KtG::mouse->y;
  // A pixel-perfect click that misses may still be stacked by the drag test below, which has its
  // own alpha threshold. With neither flag set, being inside the box is enough; with only the drag
  // flag, that test alone decides. The returns keep one press from stacking the sprite twice.
  if (_clickPixelPerfect) {
    if (kite::util::KtCollision::pixelPerfectPointCheck(mx, my, me, _clickPixelPerfectAlpha)) {
      KtMouseControl::addToStack(me);
      return;
    }
  } else if (!_dragPixelPerfect) {
    KtMouseControl::addToStack(me);
    return;
  }
  if (_dragPixelPerfect &&
      kite::util::KtCollision::pixelPerfectPointCheck(mx, my, me, _dragPixelPerfectAlpha))
    KtMouseControl::addToStack(me);
}

void KtExtendedSprite::call(const MouseCallback& callback) {
  if (!callback) return;
  const int32_t mx = get_mouseX();
  const int32_t my = get_mouseY();
  callback(self<KtExtendedSprite>(), mx, my);
}

void KtExtendedSprite::mousePressedHandler() {
  isPressed = true;
  // _clickOnRelease decides whether the press or the release counts, so one press and release adds
  // at most 1.
  if (clickable && !_clickOnRelease) ++_clickCounter;
  call(mousePressedCallback);
}

// The order matters to callbacks: isPressed is already false when stopDrag runs the stop callback,
// and the released callback comes last, so it sees the new count and the throw velocity. A plugin
// speed of 4 with a factor of 50 gives a velocity of 200.
void KtExtendedSprite::mouseReleasedHandler() {
  isPressed = false;
  if (isDragged) stopDrag();
  if (clickable && _clickOnRelease) ++_clickCounter;
  if (throwable) {
    velocity->set_x(Num::wrapMul(KtMouseControl::speedX, _throwXFactor));
    velocity->set_y(Num::wrapMul(KtMouseControl::speedY, _throwYFactor));
  }
  call(mouseReleasedCallback);
}

void KtExtendedSprite::startDrag() {
  isDragged = true;
  // When _dragFromPoint is true the sprite is held by its centre, so a frame 32 wide gives an
  // offset of 16. Otherwise the grabbed spot stays under the mouse: grabbed at 55 with x 40 the
  // offset is 15, and a mouse at 70 puts x at 55.
  if (!_dragFromPoint) {
    _dragOffsetX = Num::floorInt(scrolledMouseX() - x);
    _dragOffsetY = Num::floorInt(scrolledMouseY() - y);
  } else {
    _dragOffsetX = Num::toInt(frameWidth * 0.5);
    _dragOffsetY = Num::toInt(frameHeight * 0.5);
  }
  call(mouseStartDragCallback);
}

namespace {

// Left (top) edge first; a sprite wider than the box ends on its right edge otherwise.
double clampInto(double pos, double size, double boxPos, double boxSize) {
  // In a box from 0 to 100, a sprite 30 wide at 90 goes back to 70. One 150 wide goes to 0 from
  // -10, but to -50 from 10.
  if (pos < boxPos) return boxPos;
  if (pos + size > boxPos + boxSize) return boxPos + boxSize - size;
  return pos;
}

}  // namespace

// Needs boundsRect to be set; updateDrag tests for it before calling.
void KtExtendedSprite::checkBoundsRect() {
  const double w = get_width(), h = get_height();
  const double nx = clampInto(x, w, boundsRect->x, boundsRect->width);
  if (nx != x) set_x(nx);
  const double ny = clampInto(y, h, boundsRect->y, boundsRect->height);
  if (ny != y) set_y(ny);
}

// The box is read from the other sprite at each call, so the limits follow it when it moves or
// changes size. boundsSprite must be set.
void KtExtendedSprite::checkBoundsSprite() {
  const double w = get_width(), h = get_height();
  const double nx = clampInto(x, w, boundsSprite->x, boundsSprite->get_width());
  if (nx != x) set_x(nx);
  const double ny = clampInto(y, h, boundsSprite->y, boundsSprite->get_height());
  if (ny != y) set_y(ny);
}

// Snaps before the callback, which therefore sees the final position and isDragged already false.
// Unlike disableMouseDrag, this leaves the plugin's drag target alone.
void KtExtendedSprite::stopDrag() {
  isDragged = false;
  if (_snapOnRelease) snapToGrid();
  call(mouseStopDragCallback);
}

void KtExtendedSprite::setGravity(int32_t gravityX_, int32_t gravityY_, double frictionX_,
                                  double frictionY_, double toleranceX_, double toleranceY_) {
  hasGravity = true;
  gravityX = gravityX_;
  gravityY = gravityY_;
  frictionX = frictionX_;
  frictionY = frictionY_;
  toleranceX = toleranceX_;
  toleranceY = toleranceY_;
  if (gravityX == 0 && gravityY == 0) hasGravity = false;
  acceleration->set_x(gravityX);
  acceleration->set_y(gravityY);
}

// An axis without gravity is left alone, so an acceleration written there by other code survives.
// Gravity (0, 300) becomes (0, -300).
void KtExtendedSprite::flipGravity() {
  if (gravityX != 0) {
    gravityX = Num::wrapNeg(gravityX);
    acceleration->set_x(gravityX);
  }
  if (gravityY != 0) {
    gravityY = Num::wrapNeg(gravityY);
    acceleration->set_y(gravityY);
  }
}

int32_t KtExtendedSprite::get_clicks() {
  return _clickCounter;
}

int32_t KtExtendedSprite::set_clicks(int32_t value) {
  _clickCounter = value;
  return value;
}

// The point on the sprite that the spring pulls to the mouse, in whole pixels: x 10.7 with an
// offset of 5 gives 15.
int32_t KtExtendedSprite::get_springX() {
  return Num::floorInt(x + springOffsetX);
}

int32_t KtExtendedSprite::get_springY() {
  return Num::floorInt(y + springOffsetY);
}

const Ref<KtPoint>& KtExtendedSprite::get_point() {
  return _point;
}

Ref<KtPoint> KtExtendedSprite::set_point(const Ref<KtPoint>& value) {
  _point = value;
  return value;
}

bool KtExtendedSprite::get_mouseOver() {
  if (!KtG::mouse) return false;
  // The mouse and the box are both rounded down before the test, so a sprite at x 10.9 is hit from
  // 10 on.
  return KtMath::pointInCoordinates(Num::floorInt(scrolledMouseX()),
                                    Num::floorInt(scrolledMouseY()), Num::floorInt(x),
                                    Num::floorInt(y), Num::floorInt(get_width()),
                                    Num::floorInt(get_height()));
}

int32_t KtExtendedSprite::get_mouseX() {
  if (!get_mouseOver()) return -1;
  return Num::floorInt(KtG::mouse->x - x);
}

int32_t KtExtendedSprite::get_mouseY() {
  if (!get_mouseOver()) return -1;
  return Num::floorInt(KtG::mouse->y - y);
}

const Ref<KtRect>& KtExtendedSprite::get_rect() {
  _rect->set(x, y, get_width(), get_height());
  return _rect;
}

}  // namespace kite::addons::display

VELLUM_DEFINE_CLASS(kite::addons::display::KtExtendedSprite,
                    "kite.addons.display.KtExtendedSprite", kite::KtSprite) {
  using kite::addons::display::KtExtendedSprite;
  c.constructor()
      .field("priorityID", &KtExtendedSprite::priorityID)
      .field("isPressed", &KtExtendedSprite::isPressed)
      .field("isDragged", &KtExtendedSprite::isDragged)
      .field("clickable", &KtExtendedSprite::clickable)
      .field("draggable", &KtExtendedSprite::draggable)
      .field("throwable", &KtExtendedSprite::throwable);
}
