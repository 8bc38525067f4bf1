#pragma once

#include <cstdint>

#include "kite/input/IKtInput.h"
#include "kite/input/KtInputState.h"
#include "vellum/core/Object.h"

namespace kite::input {

// The state record of one key, button or touch. Device events call press and release
// between steps; the owner calls update once per step, so a just-pressed or just-released
// state is seen by exactly one step.
class KtInput : public vellum::core::Object, public IKtInput {
  VELLUM_CLASS(KtInput)
 public:
  void init(int32_t id = 0);

  int32_t ID = 0;
  KtInputState current = KtInputState::RELEASED;
  // current before the latest press or release; after update, a copy of current.
  KtInputState last = KtInputState::RELEASED;

  virtual void press();
  virtual void release();
  virtual void update();
  virtual void reset();
  virtual bool hasState(KtInputState state) const;
  bool get_justReleased() const override;
  bool get_released() const override;
  bool get_pressed() const override;
  bool get_justPressed() const override;
};

}  // namespace kite::input
