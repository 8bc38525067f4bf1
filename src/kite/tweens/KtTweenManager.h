#pragma once

#include <type_traits>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/tweens/KtTween.h"

namespace kite::tweens {

// The plugin that owns the running tweens: each step it updates every active tween in list
// order (tweens appended meanwhile included) and, after the walk, finishes the ones whose run
// ended, in the order they ended. It empties itself at every state switch.
class KtTweenManager : public KtBasic {
  VELLUM_CLASS(KtTweenManager)
 public:
  void init();

  void update(double elapsed) override;
  // The tweens are left as they are; a walk under way stops.
  void destroy() override;

  // The tween, appended (twice when added twice) and started when asked; none for none.
  template <typename T>
  requires std::is_base_of_v<KtTween, T> vellum::core::Ref<T> add(const vellum::core::Ref<T>& tween,
                                                                  bool start = false) {
    if (!tween) return nullptr;
    _tweens.push_back(tween);
    if (start) tween->start();
    return tween;
  }
  // Deactivates (and by default destroys) the tween, then moves the list's last tween into
  // its place.
  virtual vellum::core::Ref<KtTween> remove(const vellum::core::Ref<KtTween>& tween,
                                            bool destroy = true);
  // Removes and destroys every tween; no onComplete runs.
  virtual void clear();

  const std::vector<vellum::core::Ref<KtTween>>& tweens() const { return _tweens; }

 protected:
  std::vector<vellum::core::Ref<KtTween>> _tweens;
  // The tweens a walk saw end, kept empty between walks for its room.
  std::vector<vellum::core::Ref<KtTween>> _ended;
  bool _destroyed = false;
};

}  // namespace kite::tweens
