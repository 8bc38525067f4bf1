#pragma once

#include <cstdint>

#include "kite/KtSprite.h"
#include "vellum/core/Callable.h"

namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math

namespace kite::addons::display {

class KtMouseSpring;

// A sprite the mouse can click, drag, throw, snap to a grid and pull on a spring, with an
// optional gravity and surface friction. This is the per-sprite half; the mouse-control plugin
// (kite::addons::plugin::KtMouseControl) picks the pressed sprite, starts drags and measures
// the throw speed. Clicks, drags, throws and springs need that plugin registered; snapping,
// gravity and the drag locks do not. A sprite stacks its presses only while the plugin is
// registered, so sprites used as plain pictures (the gradient button's faces) stack nothing.
class KtExtendedSprite : public KtSprite {
  VELLUM_CLASS(KtExtendedSprite)
 public:
  // The sprite and the mouse position relative to it (-1, -1 when the mouse is not over it).
  using MouseCallback = vellum::core::Callable<void(const vellum::core::Ref<KtExtendedSprite>&,
                                                    int32_t, int32_t)>;

  void init(double x = 0, double y = 0,
            const kite::system::KtGraphicAsset& graphic = kite::system::KtGraphicAsset());

  int32_t priorityID = 0;
  bool isPressed = false;
  bool clickable = false;
  bool throwable = false;
  vellum::core::Ref<kite::math::KtRect> boundsRect;
  vellum::core::Ref<KtSprite> boundsSprite;
  bool hasGravity = false;
  int32_t gravityX = 0;
  int32_t gravityY = 0;
  double frictionX = 0;
  double frictionY = 0;
  double toleranceX = 0;
  double toleranceY = 0;
  bool isDragged = false;
  bool draggable = false;
  bool springOnPressed = true;
  int32_t springOffsetX = 0;
  int32_t springOffsetY = 0;
  MouseCallback mousePressedCallback;
  MouseCallback mouseReleasedCallback;
  vellum::core::Ref<KtMouseSpring> mouseSpring;
  MouseCallback mouseStartDragCallback;
  MouseCallback mouseStopDragCallback;
  bool hasMouseSpring = false;
  bool _snapOnDrag = false;
  bool _snapOnRelease = false;
  int32_t _snapX = 0;
  int32_t _snapY = 0;
  bool _clickOnRelease = false;
  bool _clickPixelPerfect = false;
  int32_t _clickPixelPerfectAlpha = 0;
  int32_t _clickCounter = 0;
  int32_t _throwXFactor = 0;
  int32_t _throwYFactor = 0;
  bool _dragPixelPerfect = false;
  int32_t _dragPixelPerfectAlpha = 0;
  int32_t _dragOffsetX = 0;
  int32_t _dragOffsetY = 0;
  bool _dragFromPoint = false;
  bool _allowHorizontalDrag = true;
  bool _allowVerticalDrag = true;

  // The four operations that need the plugin throw, changing nothing, when it is not
  // registered.
  virtual void enableMouseClicks(bool onRelease, bool pixelPerfect = false,
                                 int32_t alphaThreshold = 255);
  virtual void disableMouseClicks();
  // An empty bounds argument keeps the bounds already set.
  virtual void enableMouseDrag(bool lockCenter = false, bool pixelPerfect = false,
                               int32_t alphaThreshold = 255,
                               const vellum::core::Ref<kite::math::KtRect>& boundsRect = nullptr,
                               const vellum::core::Ref<KtSprite>& boundsSprite = nullptr);
  // Ends a drag at once: no snap, no stop callback.
  virtual void disableMouseDrag();
  virtual void enableMouseThrow(int32_t xFactor, int32_t yFactor);
  virtual void disableMouseThrow();
  // The grid sizes must be positive.
  virtual void enableMouseSnap(int32_t snapX, int32_t snapY, bool onDrag = true,
                               bool onRelease = false);
  virtual void disableMouseSnap();
  // Made once; a later call retunes the same spring (its retain-velocity flag stays).
  virtual vellum::core::Ref<KtMouseSpring> enableMouseSpring(bool onPressed = true,
                                                             bool retainVelocity = false,
                                                             double tension = 0.1,
                                                             double friction = 0.95,
                                                             double gravity = 0);
  virtual void disableMouseSpring();
  virtual void setDragLock(bool allowHorizontal = true, bool allowVertical = true);
  virtual void updateGravity();
  virtual void updateDrag();
  virtual void checkForClick();
  virtual void mousePressedHandler();
  virtual void mouseReleasedHandler();
  virtual void startDrag();
  virtual void checkBoundsRect();
  virtual void checkBoundsSprite();
  virtual void stopDrag();
  // Both gravities 0 turn gravity off but still write the acceleration and the other values.
  virtual void setGravity(int32_t gravityX, int32_t gravityY, double frictionX = 500,
                          double frictionY = 500, double toleranceX = 10,
                          double toleranceY = 10);
  virtual void flipGravity();
  virtual int32_t get_clicks();
  virtual int32_t set_clicks(int32_t value);
  virtual int32_t get_springX();
  virtual int32_t get_springY();
  // The sprite's own scratch point, not a copy.
  virtual const vellum::core::Ref<kite::math::KtPoint>& get_point();
  virtual vellum::core::Ref<kite::math::KtPoint> set_point(
      const vellum::core::Ref<kite::math::KtPoint>& value);
  virtual bool get_mouseOver();
  virtual int32_t get_mouseX();
  virtual int32_t get_mouseY();
  // The scratch rectangle, refilled with the position and size on every read.
  virtual const vellum::core::Ref<kite::math::KtRect>& get_rect();

  void update(double elapsed) override;
  // Also takes the sprite off the plugin's click stack and targets, without its handlers.
  void destroy() override;

 private:
  void requirePlugin(const char* operation) const;
  double scrolledMouseX() const;
  double scrolledMouseY() const;
  void snapToGrid();
  void call(const MouseCallback& callback);
};

}  // namespace kite::addons::display
