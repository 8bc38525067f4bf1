#pragma once

#include <cstdint>
#include <optional>

#include "kite/tweens/KtEase.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace kite::tweens {

class KtTween;

// The options record of a tween; every field may be absent. It is shared: a tween writes the
// type it settles on back into the caller's record.
class TweenOptions : public vellum::core::Object {
 public:
  using Callback = vellum::core::Callable<void(const vellum::core::Ref<KtTween>&)>;

  // Type flags of KtTween; absent or 0 means one-shot.
  std::optional<int32_t> type;
  EasingFunction ease;
  Callback onStart;
  Callback onUpdate;
  Callback onComplete;
  std::optional<double> startDelay;
  std::optional<double> loopDelay;
};

}  // namespace kite::tweens
