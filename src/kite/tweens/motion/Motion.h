#pragma once

#include "kite/tweens/KtTween.h"

namespace kite::tweens::motion {

// The base of the motion and path tweens: it computes a position `x`, `y` and hands it to
// the object it moves (not owned), which it keeps immovable while attached.
class Motion : public KtTween {
  VELLUM_CLASS(Motion)
 public:
  double x = 0;
  double y = 0;

  // Detaches the object; its immovable flag stays as it is.
  void destroy() override;
  // The base step, then the previous position goes to the object.
  void update(double elapsed) override;
  // Gives the object back its immovable flag, then ends the tween.
  void onEnd() override;
  // Attaches the object and makes it immovable; an empty object raises.
  virtual vellum::core::Ref<Motion> setObject(const vellum::core::Ref<kite::KtObject>& object);
  // Puts the object on `x`, `y`, unrounded; nothing without an object.
  virtual void postUpdate();

  vellum::core::Ref<kite::KtObject> get_object() const { return _object.lock(); }

 protected:
  // The duration for a value that is a duration or, when useDuration is false, a speed over
  // `length`. A speed of 0 over a course of length 0 has no duration: the tween stays idle.
  static double durationOf(double value, bool useDuration, double length);
  // The attached object unless it is gone or destroyed.
  vellum::core::Ref<kite::KtObject> liveObject() const;

  vellum::core::WeakRef<kite::KtObject> _object;
  bool _attached = false;
  bool _wasObjectImmovable = false;
};

}  // namespace kite::tweens::motion
