#pragma once

#include <cstdint>

#include "kite/KtSprite.h"

namespace com::corvanta::vexil {

// Shows two sprites in turn, `time_1` seconds the first, `time_2` the second. It owns, updates,
// draws and destroys both and never draws a graphic of its own.
class BlinkSprite : public kite::KtSprite {
 public:
  // f1 shown, f2 hidden, phase 1; neither may be null.
  void init(const vellum::core::Ref<kite::KtSprite>& f1, const vellum::core::Ref<kite::KtSprite>& f2,
            double time_1 = 1, double time_2 = 1);

  vellum::core::Ref<kite::KtSprite> f1;
  vellum::core::Ref<kite::KtSprite> f2;
  double time_count = 0;
  double time_1 = 1;
  double time_2 = 1;
  int32_t time_switch = 1;

  // f1 for 1, f2 for 2, null otherwise.
  virtual vellum::core::Ref<kite::KtSprite> getObject(int32_t which);
  // At most one switch an update, strictly past the phase's length; the rest carries over.
  void update(double elapsed) override;
  void draw() override;
  void destroy() override;
};

}  // namespace com::corvanta::vexil
