#pragma once

#include <optional>
#include <string>

#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/IResizable.h"
#include "kite/addons/ui/KtUIBarStyle.h"
#include "kite/ui/KtBar.h"

namespace kite::addons::ui {

// The UI layer's progress bar: a KtBar a layout holds as a widget, whose images are rebuilt
// from its style whenever it is resized or given a style. It sends no events.
class KtUIBar : public kite::ui::KtBar, public IKtUIWidget, public IResizable, public IHasParams {
  VELLUM_CLASS(KtUIBar)
 public:
  void init(double x = 0, double y = 0,
            kite::ui::KtBarFillDirection direction = kite::ui::KtBarFillDirection::LEFT_TO_RIGHT,
            int32_t width = 100, int32_t height = 10,
            const vellum::core::Ref<vellum::core::Object>& parent = nullptr,
            const std::string& variable = "", double min = 0, double max = 100,
            bool showBorder = false);

  std::optional<std::string> name;
  vellum::core::Ref<KtUIBarStyle> style;
  vellum::core::Ref<vellum::core::DynamicArray> params;
  bool broadcastToKtUI = false;

  virtual vellum::core::Ref<KtUIBarStyle> set_style(const vellum::core::Ref<KtUIBarStyle>& value);
  // Without a style only the size changes: there is nothing to build the images from.
  void resize(double width, double height) override;
  vellum::core::Ref<vellum::core::DynamicArray> get_params() override { return params; }
  vellum::core::Ref<vellum::core::DynamicArray> set_params(
      const vellum::core::Ref<vellum::core::DynamicArray>& value) override;
  vellum::core::Ref<KtSprite> clone() override;
  void destroy() override;

  KT_UI_WIDGET_ACCESSORS(KtBar)
};

}  // namespace kite::addons::ui
