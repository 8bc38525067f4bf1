#pragma once

#include <memory>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "vellum/core/Callable.h"

namespace com::corvanta::vexil {

// The banner of one reached achievement, in its least form: it draws nothing and, once
// processNext has revived it, reports its end at its first update. One banner shows at a
// time; the others wait in the process-wide queue, oldest first.
class AchievementPopup : public kite::group::KtTypedSpriteGroup<kite::KtSprite> {
 public:
  using Completion = vellum::core::Callable<void(const vellum::core::Ref<AchievementPopup>&)>;

  // Made killed: neither updated nor drawn until processNext starts it.
  void init(const vellum::core::Ref<vellum::core::Object>& achievement,
            const Completion& onComplete);

  Completion onComplete;
  vellum::core::Ref<vellum::core::Object> achievement;
  bool _animating = false;

  static inline std::vector<vellum::core::Ref<AchievementPopup>> Queue;
  static inline vellum::core::Ref<AchievementPopup> ActivePopup;

  // Starts the oldest waiting banner when none is active.
  static void processNext();
  // Empty queue, no active banner; the hub reset runs it.
  static void resetStatics();

  virtual void startAnimation();
  virtual void finishAnimation();

  void update(double elapsed) override;
  void destroy() override;
};

}  // namespace com::corvanta::vexil
