/*
 * Builds tweens, runs their clocks and hands over from one tween to the next in a chain. A starter
 * sets up a tween and registers it with the shared manager; update() then advances the clock,
 * derives scale and marks the run finished, and finish() decides by type whether the tween ends,
 * stays or runs again. The clock counts the delay as well as the run, so progress is the clock
 * minus the delay, over the duration. The delay is startDelay until executions leaves 0, and
 * loopDelay after that. Ending a tween, by finish() or cancel(), starts the next one in its chain.
 */
#include "kite/tweens/KtTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/math/KtPoint.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/tweens/misc/AngleTween.h"
#include "kite/tweens/misc/ColorTween.h"
#include "kite/tweens/misc/NumTween.h"
#include "kite/tweens/misc/VarTween.h"
#include "kite/tweens/motion/CircularMotion.h"
#include "kite/tweens/motion/CubicMotion.h"
#include "kite/tweens/motion/LinearMotion.h"
#include "kite/tweens/motion/LinearPath.h"
#include "kite/tweens/motion/QuadMotion.h"
#include "kite/tweens/motion/QuadPath.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens {

using vellum::core::make;
using vellum::core::Object;
using vellum::core::Ref;

// constinit makes this null before any dynamic initialiser runs, so the null checks on it hold
// even during static start-up.
constinit Ref<KtTweenManager> KtTween::manager;

namespace {

// Registers a tween that is already set up. With no manager the tween is still returned, but
// nothing here will step it.
template <typename T>
Ref<T> added(const Ref<T>& tween) {
  if (KtTween::manager) KtTween::manager->add(tween);
  return tween;
}

template <typename Path>
Ref<Path> pathOf(const Ref<kite::KtObject>& object, const std::optional<KtTween::Points>& points,
                 double durationOrSpeed, bool useDuration, const Ref<TweenOptions>& options) {
  auto path = make<Path>(options);
  // The points go in before setMotion, which needs the whole path; if it raises, the tween has not
  // reached the manager.
  if (points)
    for (const auto& p : *points) path->addPoint(p->x, p->y);
  path->setObject(object);
  path->setMotion(durationOrSpeed, useDuration);
  return added(path);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Starters

Ref<misc::VarTween> KtTween::tween(const Ref<Object>& object, const Values& values, double duration,
                                   const Ref<TweenOptions>& options) {
  auto t = make<misc::VarTween>(options);
  t->tween(object, values, duration);
  return added(t);
}

Ref<misc::VarTween> KtTween::tweenRecord(const Ref<Object>& object,
                                         const vellum::core::Dynamic& values, double duration,
                                         const Ref<TweenOptions>& options) {
  auto t = make<misc::VarTween>(options);
  t->tween(object, values, duration);
  return added(t);
}

Ref<misc::NumTween> KtTween::num(double fromValue, double toValue, double duration,
                                 const Ref<TweenOptions>& options,
                                 vellum::core::Callable<void(double)> tweenFunction) {
  auto t = make<misc::NumTween>(options);
  t->tween(fromValue, toValue, duration, std::move(tweenFunction));
  return added(t);
}

Ref<misc::AngleTween> KtTween::angle(const Ref<kite::KtSprite>& sprite, double fromAngle,
                                     double toAngle, double duration,
                                     const Ref<TweenOptions>& options) {
  auto t = make<misc::AngleTween>(options);
  t->tween(fromAngle, toAngle, duration, sprite);
  return added(t);
}

Ref<misc::ColorTween> KtTween::color(const Ref<kite::KtSprite>& sprite, double duration,
                                     kite::util::KtColor fromColor, kite::util::KtColor toColor,
                                     const Ref<TweenOptions>& options) {
  auto t = make<misc::ColorTween>(options);
  t->tween(duration, fromColor, toColor, sprite);
  return added(t);
}

Ref<motion::LinearMotion> KtTween::linearMotion(const Ref<kite::KtObject>& object, double fromX,
                                                double fromY, double toX, double toY,
                                                double durationOrSpeed, bool useDuration,
                                                const Ref<TweenOptions>& options) {
  auto t = make<motion::LinearMotion>(options);
  t->setObject(object);
  t->setMotion(fromX, fromY, toX, toY, durationOrSpeed, useDuration);
  return added(t);
}

Ref<motion::QuadMotion> KtTween::quadMotion(const Ref<kite::KtObject>& object, double fromX,
                                            double fromY, double controlX, double controlY,
                                            double toX, double toY, double durationOrSpeed,
                                            bool useDuration, const Ref<TweenOptions>& options) {
  auto t = make<motion::QuadMotion>(options);
  t->setObject(object);
  t->setMotion(fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration);
  return added(t);
}

Ref<motion::CubicMotion> KtTween::cubicMotion(const Ref<kite::KtObject>& object, double fromX,
                                              double fromY, double aX, double aY, double bX,
                                              double bY, double toX, double toY, double duration,
                                              const Ref<TweenOptions>& options) {
  auto t = make<motion::CubicMotion>(options);
  t->setObject(object);
  t->setMotion(fromX, fromY, aX, aY, bX, bY, toX, toY, duration);
  return added(t);
}

Ref<motion::CircularMotion> KtTween::circularMotion(const Ref<kite::KtObject>& object,
                                                    double centerX, double centerY, double radius,
                                                    double angle, bool clockwise,
                                                    double durationOrSpeed, bool useDuration,
                                                    const Ref<TweenOptions>& options) {
  auto t = make<motion::CircularMotion>(options);
  t->setObject(object);
  t->setMotion(centerX, centerY, radius, angle, clockwise, durationOrSpeed, useDuration);
  return added(t);
}

Ref<motion::LinearPath> KtTween::linearPath(const Ref<kite::KtObject>& object,
                                            const std::optional<Points>& points,
                                            double durationOrSpeed, bool useDuration,
                                            const Ref<TweenOptions>& options) {
  return pathOf<motion::LinearPath>(object, points, durationOrSpeed, useDuration, options);
}

Ref<motion::QuadPath> KtTween::quadPath(const Ref<kite::KtObject>& object,
                                        const std::optional<Points>& points, double durationOrSpeed,
                                        bool useDuration, const Ref<TweenOptions>& options) {
  return pathOf<motion::QuadPath>(object, points, durationOrSpeed, useDuration, options);
}

// ---------------------------------------------------------------------------------------------
// The tween

void KtTween::init(const Ref<TweenOptions>& options) {
  // The record's type may still be empty if an override leaves it so; 0 then becomes ONESHOT in
  // set_type.
  Ref<TweenOptions> o = resolveTweenOptions(options);
  set_type(o->type.value_or(0));
  onStart = o->onStart;
  onUpdate = o->onUpdate;
  onComplete = o->onComplete;
  ease = o->ease;
  // The duration is still 0 here, so the setters put the clock at the start delay; start() later
  // sets it back to zero.
  setDelays(o->startDelay, o->loopDelay);
}

Ref<TweenOptions> KtTween::resolveTweenOptions(const Ref<TweenOptions>& options) {
  if (!options) {
    auto o = make<TweenOptions>();
    o->type = ONESHOT;
    return o;
  }
  // Written into the caller's record: it carries the type afterwards.
  if (!options->type) options->type = ONESHOT;
  return options;
}

// Safe to call from one of this tween's own callbacks: drop() then moves the running closure
// aside, and callBack() frees it through releaseRetired() once the outermost call returns, because
// _destroyed is set.
void KtTween::destroy() {
  drop(ease, _parkedEase);
  drop(onStart, _parkedStart);
  drop(onUpdate, _parkedUpdate);
  drop(onComplete, _parkedComplete);
  _chainedTweens = nullptr;
  _destroyed = true;
}

void KtTween::releaseRetired() {
  _parkedEase = nullptr;
  _parkedStart = nullptr;
  _parkedUpdate = nullptr;
  _parkedComplete = nullptr;
}

// A null target, or one that is not a KtObject, fails the cast and counts as not destroyed. The
// other overload reads its target directly and needs a non-null one.
bool KtTween::isDestroyedTarget(const Object* target) {
  const auto* object = dynamic_cast<const kite::KtObject*>(target);
  return object && isDestroyedTarget(object);
}

bool KtTween::isDestroyedTarget(const kite::KtObject* target) {
  // A sprite group never has the point, so its own flag tells.
  if (target->kiteType == kite::KtBasic::KIND_SPRITEGROUP) return target->get_destroyed();
  // An engine object returns its points to the pool when destroyed.
  return !target->last;
}

// Returns this tween, not the argument, so a.then(b).then(c) puts both on a's list and runs b,
// then c.
Ref<KtTween> KtTween::then(const Ref<KtTween>& tween) {
  return addChainedTween(tween);
}

Ref<KtTween> KtTween::wait(double delay) {
  // A number tween from 0 to 0 serves as a timer. num() registers it with the manager, and
  // addChainedTween takes it out again until its turn.
  return addChainedTween(num(0, 0, delay));
}

Ref<KtTween> KtTween::addChainedTween(const Ref<KtTween>& tween) {
  if (!tween) throw vellum::core::NullReferenceError();
  // The starters return tweens already under way, so this one is stopped and taken off the
  // manager; otherwise it would run now instead of waiting. doNextTween starts it afresh and adds
  // it back.
  tween->setVarsOnEnd();
  if (manager) manager->remove(tween, false);
  if (!_chainedTweens) _chainedTweens = make<std::vector<Ref<KtTween>>>();
  _chainedTweens->push_back(tween);
  return self<KtTween>();
}

void KtTween::update(double elapsed) {
  _secondsSinceStart += elapsed;
  const double delay = executions > 0 ? loopDelay : startDelay;
  if (_secondsSinceStart < delay) return;
  // With a duration of 2 and a delay of 1, a clock of 2 gives (2 - 1) / 2 = 0.5. Easing comes
  // before the backward flip, so a backward run retraces the same curve.
  scale = std::max(_secondsSinceStart - delay, 0.0) / duration;
  if (ease) scale = ease(scale);
  if (backward) scale = 1 - scale;
  // onStart waits until the clock is strictly past the delay, and _running keeps it to one call
  // per run.
  if (_secondsSinceStart > delay && !_running) {
    _running = true;
    if (onStart) callBack(onStart, self<KtTween>());
  }
  if (_secondsSinceStart >= delay + duration) {
    // Overwrites the eased value, which can miss the end point when a step overshoots or the curve
    // does not end on it. onUpdate is not called on this step; the end is reported through
    // onComplete in finish().
    scale = backward ? 0 : 1;
    finished = true;
  } else if (onUpdate) {
    callBack(onUpdate, self<KtTween>());
  }
}

Ref<KtTween> KtTween::start() {
  // Must be cleared before set_active(true), which calls restart() while the flag is set and would
  // come back here without end.
  _waitingForRestart = false;
  _secondsSinceStart = 0;
  _delayToUse = executions > 0 ? loopDelay : startDelay;
  // Progress divides by the duration, so a zero-length tween never becomes active and its update
  // has nothing to compute.
  if (duration == 0) {
    set_active(false);
    return self<KtTween>();
  }
  set_active(true);
  _running = false;
  finished = false;
  return self<KtTween>();
}

void KtTween::cancel() {
  // The manager may hold the last reference, so this one keeps the tween alive until the call
  // returns.
  auto keep = self<KtTween>();
  onEnd();
  if (manager) manager->remove(keep);
}

void KtTween::finish() {
  auto keep = self<KtTween>();
  // Counted before onComplete, so the callback sees this run included, and a following start()
  // picks loopDelay.
  executions += 1;
  if (onComplete) callBack(onComplete, keep);
  // Read after the callback, so a type set inside onComplete already decides what happens now.
  // BACKWARD is only a direction flag and is masked out.
  const int32_t kind = type & ~BACKWARD;
  if (kind == PERSIST || kind == ONESHOT) {
    onEnd();
    // Leaves the clock at the end of a first run, so percent reads 1 there: a duration of 2 and a
    // start delay of 1 give 3.
    _secondsSinceStart = duration + startDelay;
    // PERSIST stays registered and can be started again; ONESHOT leaves the manager.
    if (kind == ONESHOT && manager) manager->remove(keep);
  } else if (kind == LOOPING || kind == PINGPONG) {
    // std::fmod keeps the sign of the dividend.
    _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
    scale = std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
    // The ends skip the ease because some curves do not return exactly 0 or 1 there.
    if (ease && scale > 0 && scale < 1) scale = ease(scale);
    if (kind == PINGPONG) {
      // Each run of a ping-pong tween reverses the one before; a scale of 0.25 becomes 0.75 when
      // the new run is backward.
      backward = !backward;
      if (backward) scale = 1 - scale;
    }
    restart();
  }
}

void KtTween::onEnd() {
  // This tween is stopped before the next one starts, so the two are not active together.
  setVarsOnEnd();
  processTweenChain();
}

void KtTween::setVarsOnEnd() {
  set_active(false);
  _running = false;
  finished = true;
}

void KtTween::processTweenChain() {
  if (!_chainedTweens || _chainedTweens->empty()) return;
  // Held here: the next tween takes the list over and this tween lets it go.
  auto list = _chainedTweens;
  // Copied out before the erase, which destroys the list's own reference.
  Ref<KtTween> next = list->front();
  list->erase(list->begin());
  // doNextTween passes on _chainedTweens, so the field is cleared only afterwards. With b and c
  // chained on a, b starts and receives the list holding c, and a keeps none.
  doNextTween(next);
  _chainedTweens = nullptr;
}

void KtTween::doNextTween(const Ref<KtTween>& tween) {
  // A tween that is already active is neither restarted nor added again, but it still takes over
  // the list, which replaces any chain of its own.
  if (!tween->active) {
    tween->start();
    if (manager) manager->add(tween);
  }
  if (_chainedTweens) tween->_chainedTweens = _chainedTweens;
}

// An inactive tween only notes the request, and the next set_active(true) carries it out. A
// looping tween paused in its onComplete therefore begins a fresh run when it is resumed.
void KtTween::restart() {
  if (active)
    start();
  else
    _waitingForRestart = true;
}

Ref<KtTween> KtTween::setDelays(std::optional<double> startDelay_,
                                std::optional<double> loopDelay_) {
  set_startDelay(startDelay_.value_or(0));
  set_loopDelay(loopDelay_.value_or(0));
  return self<KtTween>();
}

namespace {
// The time already run, kept when a delay changes. Before the tween has a duration there is
// none (0 × an undefined percent would make the clock NaN).
double runSoFar(double duration, double percent) {
  // With a duration of 0 the percent is NaN or infinite, and 0 times either is NaN, so both cases
  // end as 0.
  const double run = duration * percent;
  return std::isnan(run) ? 0 : run;
}
}  // namespace

double KtTween::set_startDelay(double value) {
  // The sign is dropped: -2 means a delay of 2 seconds.
  const double d = std::abs(value);
  if (executions == 0) {
    // get_percent() needs the old _delayToUse and the difference needs the old startDelay, so both
    // are assigned afterwards. With duration 4, delay 1 and clock 3, a new delay of 3 gives 2 + 2
    // = 4.
    _secondsSinceStart = runSoFar(duration, get_percent()) + std::max(d - startDelay, 0.0);
    _delayToUse = d;
  }
  startDelay = d;
  return d;
}

double KtTween::set_loopDelay(std::optional<double> value) {
  const double d = std::abs(value.value_or(0));
  // During the first run the clock still counts startDelay, so only the stored value changes;
  // start() picks it up for the next run.
  if (executions > 0) {
    _secondsSinceStart = runSoFar(duration, get_percent()) + std::max(d - loopDelay, 0.0);
    _delayToUse = d;
  }
  loopDelay = d;
  return d;
}

// Raw progress, neither eased nor reversed, unlike scale. It exceeds 1 when the clock has overshot
// the end.
double KtTween::get_percent() {
  return std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
}

double KtTween::set_percent(double value) {
  // Moves only the clock; scale follows on the next update. With duration 4 and delay 1, 0.5 sets
  // the clock to 3, and that clock value is what is returned.
  return _secondsSinceStart = duration * value + _delayToUse;
}

int32_t KtTween::set_type(int32_t value) {
  if (value == 0)
    value = ONESHOT;
  else if (value == BACKWARD)
    value = PERSIST | BACKWARD;
  // Changing the type in the middle of a run also changes its direction from the next update on.
  // BACKWARD alone, 16, is stored as 17, so such a tween persists.
  backward = (value & BACKWARD) != 0;
  return type = value;
}

bool KtTween::set_active(bool value) {
  // Assigned before the restart, because restart() tests active to choose between starting and
  // waiting.
  active = value;
  if (_waitingForRestart) restart();
  return value;
}

}  // namespace kite::tweens

VELLUM_DEFINE_CLASS(kite::tweens::KtTween, "kite.tweens.KtTween", vellum::core::Object) {
  using kite::tweens::KtTween;
  // active, type and startDelay are given their setters, so that setting them by name also runs a
  // waiting restart, updates backward or moves the clock.
  c.property("active", &KtTween::active, &KtTween::set_active)
      .field("duration", &KtTween::duration)
      .property("type", &KtTween::type, &KtTween::set_type)
      .accessor("percent", &KtTween::get_percent, &KtTween::set_percent)
      .field("finished", &KtTween::finished)
      .field("scale", &KtTween::scale)
      .field("backward", &KtTween::backward)
      .field("executions", &KtTween::executions)
      .property("startDelay", &KtTween::startDelay, &KtTween::set_startDelay)
      .field("loopDelay", &KtTween::loopDelay);
}
