#pragma once

#include "kite/math/KtPoint.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class IVEXILState;

// The hints shown on one screen or dialog, in their least form: the bucket is made for its
// owner and maps hint positions to the screen, but shows no hint yet.
class HintBucket : public vellum::core::Object {
 public:
  using HintLoc = vellum::core::Callable<vellum::core::Ref<kite::math::KtPoint>(double, double)>;

  // The owner is not held: it owns the bucket and destroys it first.
  void init(IVEXILState* owner);

  IVEXILState* state = nullptr;
  HintLoc getHintLoc;

  virtual void destroy();
  virtual void checkHint(const std::string& kind, const std::string& value,
                         const std::string& param = "*");
  // A position given for a 600-pixel-high game, on this game's screen.
  virtual vellum::core::Ref<kite::math::KtPoint> _getHintLoc(double x, double y);
};

}  // namespace com::corvanta::vexil
