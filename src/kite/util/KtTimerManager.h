#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/util/KtTimer.h"

namespace kite::util {

// The plugin that advances the running timers once per step. It is never drawn, and every
// switch of state empties its list (its clear listens to the engine's stateSwitched).
class KtTimerManager : public kite::KtBasic {
  VELLUM_CLASS(KtTimerManager)

 public:
  void init();

  // The running timers, held by reference; the manager never destroys them. Null after
  // destroy.
  vellum::core::Ref<std::vector<vellum::core::Ref<KtTimer>>> _timers;

  // Empties and drops the list and unhooks the manager from the engine.
  void destroy() override;
  // Advances every timer that is active, not finished and has a period of 0 or more. Timers
  // started during the walk are reached in the same step; timers that leave the list during
  // it never make the walk pass over another one.
  void update(double elapsed) override;
  // Appends the timer; timers keep themselves from a second entry.
  virtual void add(const vellum::core::Ref<KtTimer>& timer);
  // Takes the timer out by moving the last one into its place; nothing when it is absent.
  virtual void remove(const vellum::core::Ref<KtTimer>& timer);
  // Empties the list; the timers keep their state but are no longer in it.
  virtual void clear();

 private:
  uint64_t _walkStamp = 0;
  // Where the running walk goes on; remove() lowers it when it moves a timer behind it.
  size_t _walkNext = 0;
};

}  // namespace kite::util
