#pragma once

#include <optional>
#include <string>

#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/IResizable.h"
#include "kite/text/KtText.h"

namespace kite::addons::ui {

// The text widget of the UI layer: an engine text sprite a layout can name, hand params and
// resize. A resize never scales the bitmap: the font size moves a point at a time until the
// text fits the new height.
class KtUIText : public kite::text::KtText,
                 public IKtUIWidget,
                 public IResizable,
                 public IHasParams {
 public:
  // The font-size search gives up after this many steps and puts the size back.
  static constexpr int32_t MAX_RESIZE_STEPS = 999;

  void init(double x = 0, double y = 0, double fieldWidth = 0,
            std::optional<std::string> text = std::nullopt, double size = 8,
            bool embeddedFont = true);

  bool broadcastToKtUI = true;
  std::optional<std::string> name;
  vellum::core::Ref<vellum::core::DynamicArray> params;
  double minimumHeight = 1;
  // Pixels a point of the layout the text was laid out in (its `_pointY`): a resize fits the
  // letters as the 600-row design does and scales the size found, so they are the design's
  // scaled (the bitmap's gutters are the same pixels at every size).
  double point = 1;

  void resize(double width, double height) override;
  // Below 1 stores 1.
  virtual double set_minimumHeight(double value);
  vellum::core::Ref<vellum::core::DynamicArray> get_params() override { return params; }
  vellum::core::Ref<vellum::core::DynamicArray> set_params(
      const vellum::core::Ref<vellum::core::DynamicArray>& value) override;
  // Geometry, font, size, colour, alignment, borders and text; not name, params or minimum.
  vellum::core::Ref<KtSprite> clone() override;

  KT_UI_WIDGET_ACCESSORS(KtText)

 private:
  double renderedHeight();
};

}  // namespace kite::addons::ui
