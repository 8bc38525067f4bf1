#pragma once

#include <cstdint>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace kite::util {

class KtTimerManager;

// A countdown in game time: every `time` seconds of steps it calls `onComplete` with itself,
// for `loops` loops (0: without end). The timer manager advances it once per step.
class KtTimer : public vellum::core::Object, public IKtDestroyable {
  VELLUM_CLASS(KtTimer)
 public:
  using Callback = vellum::core::Callable<void(const vellum::core::Ref<KtTimer>&)>;

  // The manager that start and cancel use; the plugin front end sets it.
  static vellum::core::Ref<KtTimerManager> manager;

  double time = 0;
  int32_t loops = 0;
  bool active = false;
  bool finished = false;
  Callback onComplete;

  // Drops the callback only; a running timer goes on counting.
  void destroy() override;
  virtual vellum::core::Ref<KtTimer> start(double time = 1, const Callback& onComplete = nullptr,
                                           int32_t loops = 1);
  virtual vellum::core::Ref<KtTimer> reset(double newTime = -1);
  virtual void cancel();
  virtual void update(double elapsed);

  double get_timeLeft() const { return time - _timeCounter; }
  double get_elapsedTime() const { return _timeCounter; }
  int32_t get_loopsLeft() const { return loops - _loopsCounter; }
  int32_t get_elapsedLoops() const { return _loopsCounter; }
  double get_progress() const { return time > 0 ? _timeCounter / time : 0; }

 protected:
  double _timeCounter = 0;
  int32_t _loopsCounter = 0;
  bool _inManager = false;

 private:
  friend class KtTimerManager;
  // The manager's walk that last reached this timer.
  uint64_t _updatedInStep = 0;
};

}  // namespace kite::util
