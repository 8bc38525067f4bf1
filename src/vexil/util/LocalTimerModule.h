#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vexil/util/LocalTimer.h"

namespace com::corvanta::vexil {

// Named one-shot timers that read no clock: the owner advances them with its own frame's or
// step's game time, so they stop with the game speed. Screens and the battle model keep one.
class LocalTimerModule : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(LocalTimerModule)
 public:
  using Timers = std::vector<std::shared_ptr<LocalTimer>>;

  // Adds a timer, unless `unique` is set and a timer of that id is still pending (one whose
  // callback is running counts as pending).
  virtual void timer(const std::string& id, double time,
                     const vellum::core::Callable<void()>& callback, bool unique = false);
  // Drops every timer; the module can be used again afterwards.
  void destroy() override;
  // Advances every timer and fires, in the order they were added, those whose delay has
  // passed. Timers added by a callback are advanced and may fire in the same pass; a callback
  // that destroys the module ends the pass.
  virtual void update(double elapsed);

  bool _hasTimers = false;
  // Null at construction and after destroy.
  std::shared_ptr<Timers> _timers;
};

}  // namespace com::corvanta::vexil
