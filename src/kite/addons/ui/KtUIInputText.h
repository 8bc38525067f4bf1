#pragma once

#include <optional>
#include <string>

#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/IResizable.h"
#include "kite/addons/ui/KtInputText.h"

namespace kite::addons::ui {

// The editable text field as a UI widget: a layout names it, sizes it and hands it params,
// and its edits go to the UI event bus as well as to the callback.
class KtUIInputText : public KtInputText, public IKtUIWidget, public IResizable, public IHasParams {
  VELLUM_CLASS(KtUIInputText)
 public:
  static constexpr const char* CHANGE_EVENT = "change_input_text";
  static constexpr const char* ENTER_EVENT = "enter_input_text";
  static constexpr const char* DELETE_EVENT = "delete_input_text";
  static constexpr const char* INPUT_EVENT = "input_input_text";

  void init(double x = 0, double y = 0, double fieldWidth = 150,
            std::optional<std::string> text = std::nullopt, double size = 8,
            uint32_t textColor = 0xFF000000u, uint32_t backgroundColor = 0xFFFFFFFFu,
            bool embeddedFont = true);

  std::optional<std::string> name;
  bool broadcastToKtUI = true;

  // The callback first, then the events of the action (sender, text, params).
  void onChange(const std::string& action) override;
  // The size, then the border, background and caret rebuilt to it.
  void resize(double width, double height) override;
  vellum::core::Ref<vellum::core::DynamicArray> get_params() override { return params; }
  vellum::core::Ref<vellum::core::DynamicArray> set_params(
      const vellum::core::Ref<vellum::core::DynamicArray>& value) override {
    return KtInputText::set_params(value);
  }

  KT_UI_WIDGET_ACCESSORS(KtInputText)
};

}  // namespace kite::addons::ui
