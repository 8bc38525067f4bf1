#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite::addons::ui {

// One bindable input of the cursor: a main input, combos of which one must be held and
// forbiddens of which none may be. The base reads no device, so it is never pressed; the
// kinds answer the five device hooks.
class KtBaseMultiInput : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  // The builder's list, shared and never changed here; null means no condition.
  using Codes = std::shared_ptr<std::vector<int32_t>>;

  void init() {}

  int32_t input = 0;
  Codes combos;
  Codes forbiddens;

  // Drops the lists, which stay their builder's.
  void destroy() override;
  virtual bool checkJustPressed();
  virtual bool checkJustReleased();
  virtual bool checkPressed();
  virtual bool justPressed();
  virtual bool justReleased();
  virtual bool pressed();
  // Same exact class and input, and each of this input's combos and forbiddens found in the
  // other's lists (containment, so it need not hold both ways).
  virtual bool equals(const vellum::core::Ref<KtBaseMultiInput>& other);
  virtual bool passCombosAndForbiddens(bool comboState = true, bool forbiddenState = false);
  virtual bool checkCombos(bool state);
  virtual bool checkForbiddens(bool state);
};

}  // namespace kite::addons::ui
