#pragma once

#include <unordered_map>

#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtPool.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace kite {
class KtObject;
}
namespace kite::util {
class KtTimer;
}

namespace kite::effects {

// Makes an object blink: its visibility is inverted once per interval, in game time (an
// engine timer drives it), for the duration; then it gets the end visibility. At most one
// flicker runs per object; flickers are pooled and reused.
class KtFlicker : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtFlicker)
 public:
  using Callback = vellum::core::Callable<void(const vellum::core::Ref<KtFlicker>&)>;

  // The flicker now running on the object. One already running is returned unchanged unless
  // forceRestart, which stops it first. An interval of 0 or less is one step's elapsed time.
  static vellum::core::Ref<KtFlicker> flicker(const vellum::core::Ref<kite::KtObject>& object,
                                              double duration = 1, double interval = 0.04,
                                              bool endVisibility = true, bool forceRestart = true,
                                              Callback completionCallback = nullptr,
                                              Callback progressCallback = nullptr);
  static bool isFlickering(const vellum::core::Ref<kite::KtObject>& object);
  // Stops the object's flicker, if any, leaving the object visible.
  static void stopFlickering(const vellum::core::Ref<kite::KtObject>& object);
  // The free flickers.
  static kite::util::KtPool<KtFlicker>& pool();
  // Called by a destroyed object: its flicker, if any, ends at once and goes back to the
  // pool, without touching the object or calling back, so no timer toggles a dead object.
  // Returns the flicker's reference to the object (none when it was not flickering), for
  // the object's destroy to hold until it returns.
  static vellum::core::Ref<kite::KtObject> objectDestroyed(const kite::KtObject* object);

  vellum::core::Ref<kite::KtObject> object;
  bool endVisibility = false;
  vellum::core::Ref<kite::util::KtTimer> timer;
  Callback completionCallback;
  Callback progressCallback;
  double duration = 0;
  double interval = 0;

  // Drops the references; the timer is not cancelled.
  void destroy() override;
  virtual void start(const vellum::core::Ref<kite::KtObject>& object, double duration,
                     double interval, bool endVisibility, Callback completionCallback,
                     Callback progressCallback);
  // Ends at once, object visible, without the completion callback.
  virtual void stop();
  // Unbinds the object and returns this flicker to the pool.
  virtual void release();
  // One toggle; the timer's callback.
  virtual void flickerProgress(const vellum::core::Ref<kite::util::KtTimer>& timer);

 private:
  static std::unordered_map<const kite::KtObject*, vellum::core::Ref<KtFlicker>>& boundObjects();
};

}  // namespace kite::effects
