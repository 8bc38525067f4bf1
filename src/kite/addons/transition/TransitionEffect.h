#pragma once

#include "kite/KtSprite.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "vellum/core/Callable.h"

namespace kite::addons::transition {

class TransitionData;

// The base of the screen transitions: a sprite group that knows whether it runs and whether
// it has finished. So far it keeps its state; the effects' own motion comes with them.
class TransitionEffect : public kite::group::KtTypedSpriteGroup<KtSprite> {
 public:
  void init(const vellum::core::Ref<TransitionData>& data = nullptr);

  vellum::core::Callable<void()> finishCallback;
  // Set once the finish has been reported; never cleared.
  bool finished = false;
  bool _started = false;
  double _finalDelayTime = 0;
  // Shared, not owned.
  vellum::core::Ref<TransitionData> _data;

  // Reports the finish once.
  virtual void onFinish();
  void destroy() override;
};

}  // namespace kite::addons::transition
