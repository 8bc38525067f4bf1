#pragma once

#include <cstdint>
#include <string>

#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/KtUIGroup.h"

namespace kite::text {
class KtText;
}

namespace kite::addons::ui {

class KtUITypedButton;

// A number field with a plus and a minus button: the value is clamped to [min, max], shown
// rounded half up to `decimals` places (optionally as a percentage), changed by the buttons
// or by typing, and every change is reported as a UI event. Its three members are the field
// and the two buttons.
class KtUINumericStepper : public KtUIGroup, public IKtUIClickable, public IHasParams {
  VELLUM_CLASS(KtUINumericStepper)
 public:
  using Params = vellum::core::Ref<vellum::core::DynamicArray>;

  static constexpr int32_t STACK_VERTICAL = 0;
  static constexpr int32_t STACK_HORIZONTAL = 1;
  // The most decimals a layout may ask for.
  static constexpr int32_t MAX_DECIMALS = 15;
  static constexpr const char* CLICK_EVENT = "click_numeric_stepper";
  static constexpr const char* EDIT_EVENT = "edit_numeric_stepper";
  static constexpr const char* CHANGE_EVENT = "change_numeric_stepper";

  void init(double x = 0, double y = 0, double stepSize = 1, double value = 0, double min = -999,
            double max = 999, int32_t decimals = 0, int32_t stack = STACK_HORIZONTAL,
            const vellum::core::Ref<kite::text::KtText>& textField = nullptr,
            const vellum::core::Ref<KtUITypedButton>& buttonPlus = nullptr,
            const vellum::core::Ref<KtUITypedButton>& buttonMinus = nullptr,
            bool isPercent = false);

  vellum::core::Ref<KtUITypedButton> button_plus;
  vellum::core::Ref<KtUITypedButton> button_minus;
  vellum::core::Ref<kite::text::KtText> text_field;
  double stepSize = 0;
  int32_t decimals = 0;
  double min = 0;
  double max = 10;
  double value = 0;
  int32_t stack = 1;
  bool isPercent = false;
  Params params;
  bool _skipButtonUpdate = false;

  Params set_params(const Params& value) override { return params = value; }
  Params get_params() override { return params; }
  bool set_skipButtonUpdate(bool value) override;
  bool skipButtonUpdate() const override { return _skipButtonUpdate; }
  virtual double set_min(double value);
  virtual double set_max(double value);
  // Clamped, then shown. NaN keeps the current value and shows it again, so a value read
  // from text or data is never stored as NaN.
  virtual double set_value(double value);
  virtual int32_t set_decimals(int32_t value);
  virtual bool set_isPercent(bool value);
  virtual int32_t set_stack(int32_t value);
  uint32_t set_color(uint32_t value) override;
  // floor(v × 10^digits + 0.5) ÷ 10^digits as text ("%.15g": 2 stays "2").
  virtual std::string decimalize(double v, int32_t digits);
  virtual void _onInputTextEvent(const std::string& text, const std::string& action);
  virtual void _onPlus();
  virtual void _onMinus();
  virtual void _doCallback(const std::string& event);
};

}  // namespace kite::addons::ui
