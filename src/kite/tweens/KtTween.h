#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kite/tweens/TweenOptions.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite::tweens {

class KtTweenManager;
namespace misc {
class NumTween;
}

// A tween in its least form: it moves named numeric properties of an object (written through
// their setters by reflection) from their values at the start to their targets over a
// duration, shaped by the ease, and finishes once as a one-shot tween. Looping, ping-pong,
// delays, chains and the other tween kinds come with the full tween classes.
class KtTween : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtTween)
 public:
  static constexpr int32_t PERSIST = 1;
  static constexpr int32_t LOOPING = 2;
  static constexpr int32_t PINGPONG = 4;
  static constexpr int32_t ONESHOT = 8;
  static constexpr int32_t BACKWARD = 16;

  using Values = std::vector<std::pair<std::string, double>>;

  // The manager the starters add to; the plugin front end sets it.
  static vellum::core::Ref<KtTweenManager> manager;

  // Starts a tween of the object's named properties to their targets over `duration` seconds.
  static vellum::core::Ref<KtTween> tween(const vellum::core::Ref<vellum::core::Object>& object,
                                          const Values& values, double duration = 1,
                                          const vellum::core::Ref<TweenOptions>& options = nullptr);
  // Starts a tween of one number from `fromValue` to `toValue`, handed to `tweenFunction` on
  // every update.
  static vellum::core::Ref<misc::NumTween> num(
      double fromValue, double toValue, double duration = 1,
      const vellum::core::Ref<TweenOptions>& options = nullptr,
      vellum::core::Callable<void(double)> tweenFunction = nullptr);

  void init(const vellum::core::Ref<TweenOptions>& options = nullptr);

  bool active = false;
  bool finished = false;
  double duration = 0;
  // The eased progress of the latest update.
  double scale = 0;
  int32_t type = ONESHOT;
  EasingFunction ease;
  TweenOptions::Callback onComplete;

  virtual void start();
  virtual void update(double elapsed);
  // Runs once the manager's walk is over: the callback, then the one-shot tween leaves.
  virtual void finish();
  virtual void cancel();
  void destroy() override;
  virtual bool set_active(bool value) { return active = value; }

  double get_percent() const { return duration > 0 ? _secondsSinceStart / duration : 1; }

 protected:
  struct Property {
    std::string name;
    double start = 0;
    double range = 0;
  };

  void setup(const vellum::core::Ref<vellum::core::Object>& object, const Values& values,
             double duration);
  void applyScale();

  vellum::core::WeakRef<vellum::core::Object> _object;
  std::vector<Property> _properties;
  double _secondsSinceStart = 0;
};

}  // namespace kite::tweens
