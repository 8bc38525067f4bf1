#pragma once

#include "kite/KtSprite.h"
#include "kite/addons/transition/TransitionStatus.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "vellum/core/Callable.h"

namespace kite::addons::transition {

class TransitionData;

// The base of the screen transitions: a sprite group that knows whether it runs, the status in
// which it ends and whether it has finished; the effects bring their own motion.
class TransitionEffect : public kite::group::KtTypedSpriteGroup<KtSprite> {
 public:
  void init(const vellum::core::Ref<TransitionData>& data = nullptr);

  vellum::core::Callable<void()> finishCallback;
  // Set once the finish has been reported; never cleared.
  bool finished = false;
  bool _started = false;
  TransitionStatus _endStatus = TransitionStatus::IN;
  double _finalDelayTime = 0;
  // Shared, not owned.
  vellum::core::Ref<TransitionData> _data;

  // Sets `_started` and the end status (FULL for IN, else EMPTY); `finished` stays.
  virtual void start(TransitionStatus status);
  virtual void setStatus(TransitionStatus status);
  // The finish is reported by a timer of `_finalDelayTime`, never inside the detecting call.
  virtual void delayThenFinish();
  // Reports the finish once.
  virtual void onFinish();
  void destroy() override;
};

}  // namespace kite::addons::transition
