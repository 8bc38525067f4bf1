/*
 * Stores coordinates like a plain point and then runs the matching callback, so a callback sees
 * the new value. All notifications go through fire, which also makes it possible for a callback to
 * destroy or release the point that is calling it.
 */
#include "kite/math/KtCallbackPoint.h"

#include "vellum/core/Reflect.h"

namespace kite::math {

void KtCallbackPoint::init(Callback setXCallback, Callback setYCallback, Callback setXYCallback) {
  KtPoint::init(0, 0);  // the callbacks are still unset, so none runs here
  _setXCallback = setXCallback;
  _setYCallback = setYCallback;
  _setXYCallback = setXYCallback;
  // The fallback works from the x callback alone; a y or xy callback given by itself leaves the
  // others unset.
  if (_setXCallback) {
    if (!_setYCallback) _setYCallback = _setXCallback;
    if (!_setXYCallback) _setXYCallback = _setXCallback;
  }
}

KtPoint& KtCallbackPoint::set(double x_, double y_) {
  KtPoint::set(x_, y_);
  fire(_setXYCallback);
  return *this;
}

void KtCallbackPoint::destroy() {
  KtPoint::destroy();
  if (_firing > 0)
    _destroyPending = true;
  else
    clearCallbacks();
}

double KtCallbackPoint::set_x(double value) {
  x = value;
  fire(_setXCallback);
  return value;
}

double KtCallbackPoint::set_y(double value) {
  y = value;
  fire(_setYCallback);
  return value;
}

void KtCallbackPoint::fire(const Callback& callback) {
  if (!callback || _destroyPending) return;
  auto keep = weak_from_this().lock();  // the callback may drop the last owner
  ++_firing;
  // Runs even if the callback throws. Nested changes raise _firing further, so the callbacks are
  // cleared when the outermost call ends; keep was declared earlier and so is released after this.
  struct Done {
    KtCallbackPoint& p;
    ~Done() {
      if (--p._firing == 0 && p._destroyPending) {
        p._destroyPending = false;
        p.clearCallbacks();
      }
    }
  } done{*this};
  callback(*this);
}

void KtCallbackPoint::clearCallbacks() {
  _setXCallback = nullptr;
  _setYCallback = nullptr;
  _setXYCallback = nullptr;
}

}  // namespace kite::math

VELLUM_DEFINE_CLASS(kite::math::KtCallbackPoint, "kite.math.KtCallbackPoint", kite::math::KtPoint) {
  c.constructor();
}
