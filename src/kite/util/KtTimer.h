#pragma once

#include <cstdint>
#include <memory>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace kite::util {

class KtTimerManager;

// A countdown in game time: each time it has counted its period it calls its callback
// with itself, for `loops` loops or without end. The manager advances it once per step;
// make timers with make<KtTimer>() so the manager can hold them.
class KtTimer : public vellum::core::Object, public IKtDestroyable {
  VELLUM_CLASS(KtTimer)

 public:
  using Callback = vellum::core::Callable<void(const vellum::core::Ref<KtTimer>&)>;

  // The manager that start and cancel use; set by the plugin front end.
  static vellum::core::Ref<KtTimerManager> manager;

  // The period in seconds: the length of one loop.
  double time = 0;
  // Loops to run before finishing; 0 runs without end.
  int32_t loops = 0;
  // Counts while true; a caller may clear it to pause and set it to resume.
  bool active = false;
  // Set when cancelled or when all loops have run.
  bool finished = false;
  double _timeCounter = 0;
  int32_t _loopsCounter = 0;
  // True while the timer stands in the manager's list.
  bool _inManager = false;

  // Drops the callback only: a running timer goes on counting.
  void destroy() override;
  // Starts or restarts: negative values count as their absolute value.
  virtual vellum::core::Ref<KtTimer> start(double time = 1, Callback onComplete = nullptr,
                                           int32_t loops = 1);
  // Restarts with the same callback and loops; a negative time keeps the period.
  virtual vellum::core::Ref<KtTimer> reset(double newTime = -1);
  // Stops for good (until started again) and leaves the manager's list.
  virtual void cancel();
  // Counts `elapsed` seconds and completes every loop they cover, one callback each.
  virtual void update(double elapsed);

  virtual double get_timeLeft() const { return time - _timeCounter; }
  virtual double get_elapsedTime() const { return _timeCounter; }
  // Negative for an endless timer once it has completed a loop.
  virtual int32_t get_loopsLeft() const;
  virtual int32_t get_elapsedLoops() const { return _loopsCounter; }
  // 0 while the period is not positive.
  virtual double get_progress() const { return time > 0 ? _timeCounter / time : 0; }

  // Called at the end of every loop with the timer; may be null.
  const Callback& get_onComplete() const;
  const Callback& set_onComplete(Callback onComplete);

 private:
  friend class KtTimerManager;

  // start without touching the callback.
  vellum::core::Ref<KtTimer> restart(double time, int32_t loops);

  // Shared, so a callback that replaces or drops the timer's callback (start, destroy)
  // does not free the function it is running in.
  std::shared_ptr<const Callback> _onComplete;
  // The manager's step in which this timer was last reached.
  uint64_t _walkStamp = 0;
};

}  // namespace kite::util
