#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kite/tweens/TweenOptions.h"
#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite {
class KtObject;
class KtSprite;
}  // namespace kite
namespace kite::math {
class KtPoint;
}

namespace kite::tweens {

class KtTweenManager;
namespace misc {
class AngleTween;
class ColorTween;
class NumTween;
class VarTween;
}  // namespace misc
namespace motion {
class CircularMotion;
class CubicMotion;
class LinearMotion;
class LinearPath;
class QuadMotion;
class QuadPath;
}  // namespace motion

// The base of every tween: a run of `duration` seconds after a start delay (the first run)
// or a loop delay (every later one), turned into the progress `scale` (eased, inverted when
// backward, exactly 1 or 0 on the completing step) that subclasses apply. The manager calls
// update on active tweens and finish on the ones whose run ended, after its walk. The timing
// is exact to the step: battles replay through it.
class KtTween : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtTween)
 public:
  static constexpr int32_t PERSIST = 1;
  static constexpr int32_t LOOPING = 2;
  static constexpr int32_t PINGPONG = 4;
  static constexpr int32_t ONESHOT = 8;
  static constexpr int32_t BACKWARD = 16;

  using Callback = TweenOptions::Callback;
  // End values by property name, applied in list order.
  using Values = std::vector<std::pair<std::string, double>>;
  using Points = std::vector<vellum::core::Ref<kite::math::KtPoint>>;

  // The manager every starter, chain step and cancel uses; the plugin front end sets it.
  static vellum::core::Ref<KtTweenManager> manager;

  // Starters: each builds its tween from the options, sets it up (which starts it) and adds
  // it to the manager. A setup that fails raises before the tween is added.
  static vellum::core::Ref<misc::VarTween> tween(
      const vellum::core::Ref<vellum::core::Object>& object, const Values& values,
      double duration = 1, const vellum::core::Ref<TweenOptions>& options = nullptr);
  // The end values as a record: a map, or an object whose reflected fields are read. (A
  // template, so that a braced list always means the list.)
  template <typename D>
  requires std::is_constructible_v<vellum::core::Dynamic, const D&>
  static vellum::core::Ref<misc::VarTween> tween(
      const vellum::core::Ref<vellum::core::Object>& object, const D& values, double duration = 1,
      const vellum::core::Ref<TweenOptions>& options = nullptr) {
    return tweenRecord(object, vellum::core::Dynamic(values), duration, options);
  }
  static vellum::core::Ref<misc::NumTween> num(
      double fromValue, double toValue, double duration = 1,
      const vellum::core::Ref<TweenOptions>& options = nullptr,
      vellum::core::Callable<void(double)> tweenFunction = nullptr);
  static vellum::core::Ref<misc::AngleTween> angle(
      const vellum::core::Ref<kite::KtSprite>& sprite, double fromAngle, double toAngle,
      double duration = 1, const vellum::core::Ref<TweenOptions>& options = nullptr);
  static vellum::core::Ref<misc::ColorTween> color(
      const vellum::core::Ref<kite::KtSprite>& sprite, double duration,
      kite::util::KtColor fromColor, kite::util::KtColor toColor,
      const vellum::core::Ref<TweenOptions>& options = nullptr);
  static vellum::core::Ref<motion::LinearMotion> linearMotion(
      const vellum::core::Ref<kite::KtObject>& object, double fromX, double fromY, double toX,
      double toY, double durationOrSpeed = 1, bool useDuration = true,
      const vellum::core::Ref<TweenOptions>& options = nullptr);
  static vellum::core::Ref<motion::QuadMotion> quadMotion(
      const vellum::core::Ref<kite::KtObject>& object, double fromX, double fromY, double controlX,
      double controlY, double toX, double toY, double durationOrSpeed = 1, bool useDuration = true,
      const vellum::core::Ref<TweenOptions>& options = nullptr);
  static vellum::core::Ref<motion::CubicMotion> cubicMotion(
      const vellum::core::Ref<kite::KtObject>& object, double fromX, double fromY, double aX,
      double aY, double bX, double bY, double toX, double toY, double duration = 1,
      const vellum::core::Ref<TweenOptions>& options = nullptr);
  static vellum::core::Ref<motion::CircularMotion> circularMotion(
      const vellum::core::Ref<kite::KtObject>& object, double centerX, double centerY,
      double radius, double angle, bool clockwise, double durationOrSpeed = 1,
      bool useDuration = true, const vellum::core::Ref<TweenOptions>& options = nullptr);
  // No list adds no point (and then fails for too few).
  static vellum::core::Ref<motion::LinearPath> linearPath(
      const vellum::core::Ref<kite::KtObject>& object, const std::optional<Points>& points,
      double durationOrSpeed = 1, bool useDuration = true,
      const vellum::core::Ref<TweenOptions>& options = nullptr);
  static vellum::core::Ref<motion::QuadPath> quadPath(
      const vellum::core::Ref<kite::KtObject>& object, const std::optional<Points>& points,
      double durationOrSpeed = 1, bool useDuration = true,
      const vellum::core::Ref<TweenOptions>& options = nullptr);

  static vellum::core::Ref<misc::VarTween> tweenRecord(
      const vellum::core::Ref<vellum::core::Object>& object, const vellum::core::Dynamic& values,
      double duration, const vellum::core::Ref<TweenOptions>& options);

  void init(const vellum::core::Ref<TweenOptions>& options = nullptr);

  bool active = false;
  double duration = 0;
  EasingFunction ease;
  Callback onStart;
  Callback onUpdate;
  Callback onComplete;
  int32_t type = 0;
  bool finished = false;
  double scale = 0;
  bool backward = false;
  int32_t executions = 0;
  double startDelay = 0;
  double loopDelay = 0;

  // No record: a new one-shot record. A record without a type gets ONESHOT written into it.
  virtual vellum::core::Ref<TweenOptions> resolveTweenOptions(
      const vellum::core::Ref<TweenOptions>& options);
  // Drops the callbacks, the ease and the chain; timing and the manager's list stay.
  void destroy() override;
  // Chains the tween after this one (and after every tween already chained); this tween.
  virtual vellum::core::Ref<KtTween> then(const vellum::core::Ref<KtTween>& tween);
  // Chains a pause of `delay` seconds.
  virtual vellum::core::Ref<KtTween> wait(double delay);
  virtual vellum::core::Ref<KtTween> addChainedTween(const vellum::core::Ref<KtTween>& tween);
  virtual void update(double elapsed);
  // Starts a run from zero; a duration of 0 leaves the tween inactive for good.
  virtual vellum::core::Ref<KtTween> start();
  // Ends the tween without onComplete: the chain goes on, then it leaves the manager.
  virtual void cancel();
  // The end of a run, after the manager's walk.
  virtual void finish();
  virtual void onEnd();
  virtual void setVarsOnEnd();
  virtual void processTweenChain();
  virtual void doNextTween(const vellum::core::Ref<KtTween>& tween);
  virtual void restart();
  virtual vellum::core::Ref<KtTween> setDelays(std::optional<double> startDelay,
                                               std::optional<double> loopDelay);
  virtual double set_startDelay(double value);
  virtual double set_loopDelay(std::optional<double> value);
  virtual double get_percent();
  virtual double set_percent(double value);
  virtual int32_t set_type(int32_t value);
  virtual bool set_active(bool value);

  // True for an engine object that has been destroyed: tweens stop writing into it.
  static bool isDestroyedTarget(const vellum::core::Object* target);
  static bool isDestroyedTarget(const kite::KtObject* target);

  double get_secondsSinceStart() const { return _secondsSinceStart; }
  double get_delayToUse() const { return _delayToUse; }
  bool get_running() const { return _running; }
  // The tweens waiting to run after this one; none until the first is chained.
  const vellum::core::Ref<std::vector<vellum::core::Ref<KtTween>>>& get_chainedTweens() const {
    return _chainedTweens;
  }

 protected:
  // Calls a callback of this tween. The callback may destroy the tween, which would free the
  // closure while it runs: destroy() parks what it drops until the outermost call returns.
  template <typename F, typename... A>
  void callBack(const F& fn, A&&... args) {
    ++_callDepth;
    struct Leave {
      KtTween& tween;
      ~Leave() {
        if (--tween._callDepth == 0 && tween._destroyed) tween.releaseRetired();
      }
    } leave{*this};
    fn(std::forward<A>(args)...);
  }
  // Clears the field, parking its value while a callback runs.
  template <typename C>
  void drop(C& field, C& parked) {
    if (field && _callDepth > 0 && !parked) parked = std::move(field);
    field = nullptr;
  }
  virtual void releaseRetired();

  double _secondsSinceStart = 0;
  double _delayToUse = 0;
  bool _running = false;
  bool _waitingForRestart = false;
  vellum::core::Ref<std::vector<vellum::core::Ref<KtTween>>> _chainedTweens;
  bool _destroyed = false;
  int32_t _callDepth = 0;

 private:
  EasingFunction _parkedEase;
  Callback _parkedStart;
  Callback _parkedUpdate;
  Callback _parkedComplete;
};

}  // namespace kite::tweens
