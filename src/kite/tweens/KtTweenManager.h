#pragma once

#include <vector>

#include "kite/KtBasic.h"

namespace kite::tweens {

class KtTween;

// The plugin that advances every active tween once per step and finishes the ones that ended,
// after the walk, in the order they ended. It empties itself at every state switch.
class KtTweenManager : public KtBasic {
  VELLUM_CLASS(KtTweenManager)
 public:
  void init();

  void update(double elapsed) override;
  void destroy() override;
  // The tween, appended; none for none.
  virtual vellum::core::Ref<KtTween> add(const vellum::core::Ref<KtTween>& tween,
                                         bool start = false);
  // Deactivates (and by default destroys) the tween and moves the last tween into its place.
  virtual vellum::core::Ref<KtTween> remove(const vellum::core::Ref<KtTween>& tween,
                                            bool destroy = true);
  virtual void clear();

  const std::vector<vellum::core::Ref<KtTween>>& tweens() const { return _tweens; }

 protected:
  std::vector<vellum::core::Ref<KtTween>> _tweens;
  // Reused by every step, so a step in which tweens end allocates nothing once it has grown.
  std::vector<vellum::core::Ref<KtTween>> _finished;
  bool _walking = false;
};

}  // namespace kite::tweens
