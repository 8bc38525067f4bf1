#pragma once

#include <cstdint>

#include "kite/input/actions/KtActionInputDigital.h"

namespace kite::input::actions {

// A key of the engine keyboard; a code the keyboard does not track meets no trigger.
class KtActionInputDigitalKeyboard : public KtActionInputDigital {
  VELLUM_CLASS(KtActionInputDigitalKeyboard)
 public:
  void init(int32_t key = 0, int32_t trigger = 2);

  bool check(KtAction* action) override;
};

}  // namespace kite::input::actions
