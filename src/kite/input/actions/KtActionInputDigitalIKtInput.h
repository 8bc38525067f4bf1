#pragma once

#include <cstdint>
#include <memory>

#include "kite/input/IKtInput.h"
#include "kite/input/actions/KtActionInputDigital.h"

namespace kite::input::actions {

// Any object with the four input-state queries (a key or button record, a touch, a UI
// button). The object is held weakly: the input neither keeps it alive nor meets anything
// once it is gone or the input is destroyed.
class KtActionInputDigitalIKtInput : public KtActionInputDigital {
  VELLUM_CLASS(KtActionInputDigitalIKtInput)
 public:
  void init(const std::shared_ptr<kite::input::IKtInput>& input = nullptr, int32_t trigger = 2);

  std::weak_ptr<kite::input::IKtInput> input;

  bool check(KtAction* action) override;
  void destroy() override;
};

}  // namespace kite::input::actions
