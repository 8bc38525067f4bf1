#pragma once

#include <cstdint>
#include <vector>

#include "kite/KtBasic.h"

namespace kite::util {

class KtTimer;

// The plugin that advances every running timer once per step. It empties its list at every
// state switch; it holds the timers by reference and never destroys them.
class KtTimerManager : public KtBasic {
  VELLUM_CLASS(KtTimerManager)
 public:
  void init();

  void destroy() override;
  void update(double elapsed) override;
  virtual void add(const vellum::core::Ref<KtTimer>& timer);
  // Moves the last timer into the removed one's place.
  virtual void remove(const vellum::core::Ref<KtTimer>& timer);
  virtual void clear();

  const std::vector<vellum::core::Ref<KtTimer>>& timers() const { return _timers; }

 protected:
  std::vector<vellum::core::Ref<KtTimer>> _timers;
  // Numbers the update walks, so a walk that restarts after a removal skips timers it did.
  uint64_t _step = 0;
};

}  // namespace kite::util
