#pragma once

#include "kite/math/KtPoint.h"
#include "vellum/core/Callable.h"

namespace kite::math {

// A point that reports its changes: the x callback after every change of x, the y
// callback after every change of y, the xy callback after every set(). Never pooled.
class KtCallbackPoint : public KtPoint {
  VELLUM_CLASS(KtCallbackPoint)

 public:
  using Callback = vellum::core::Callable<void(KtPoint&)>;

  // One callback given alone serves all three.
  void init(Callback setXCallback = nullptr, Callback setYCallback = nullptr,
            Callback setXYCallback = nullptr);

  void put() override {}
  KtPoint& set(double x = 0, double y = 0) override;
  void destroy() override;
  double set_x(double value) override;
  double set_y(double value) override;

  Callback _setXCallback;
  Callback _setYCallback;
  Callback _setXYCallback;

 private:
  void fire(const Callback& callback);
  void clearCallbacks();

  // A callback may destroy its own point; the callbacks are then dropped once the
  // outermost call has returned, so none is freed while it runs.
  int _firing = 0;
  bool _destroyPending = false;
};

}  // namespace kite::math
