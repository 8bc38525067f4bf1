#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/addons/ui/ILabeled.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/text/KtTextBorderStyle.h"
#include "kite/util/KtColor.h"

namespace kite::addons::ui {

class ButtonLabelStyle;

// The label button nearly every screen and dialog uses: a UI button whose label is a
// `KtUIText` (dark grey, size 8, centred, as wide as the button), six label styles that
// recolour the label and change its border as the pointer moves and presses, untoggled and
// toggled, and icons stamped into every frame with a copy of the graphic kept to take the
// icon off again.
class KtUIButton : public KtUITypedButton, public ILabeled {
  VELLUM_CLASS(KtUIButton)
 public:
  static constexpr uint32_t LABEL_COLOR = 0x333333;

  void init(double x = 0, double y = 0, std::optional<std::string> text = std::nullopt,
            vellum::core::Callable<void()> onClick = nullptr, bool loadDefaultGraphics = true,
            bool loadBlank = false);

  // The typed view of the base's label (null together with it).
  vellum::core::Ref<KtUIText> label;
  Bitmap _noIconGraphicsBkup;
  vellum::core::Ref<ButtonLabelStyle> up_style;
  vellum::core::Ref<ButtonLabelStyle> over_style;
  vellum::core::Ref<ButtonLabelStyle> down_style;
  vellum::core::Ref<ButtonLabelStyle> up_toggle_style;
  vellum::core::Ref<ButtonLabelStyle> over_toggle_style;
  vellum::core::Ref<ButtonLabelStyle> down_toggle_style;

  void destroy() override;
  // At (0, 0) with this label text, click callback, graphic and styles.
  vellum::core::Ref<KtSprite> clone() override;
  void resetHelpers() override;
  void loadDefaultGraphic() override;
  void onUpHandler() override;
  void onDownHandler() override;
  void onOverHandler() override;
  void onOutHandler() override;
  void copyStyle(const vellum::core::Ref<KtUITypedButton>& source) override;

  // The label's setFormat with these arguments; null without a label.
  virtual vellum::core::Ref<KtUIText> setLabelFormat(
      std::optional<std::string> font = std::nullopt, double size = 8,
      kite::util::KtColor color = kite::util::KtColor(0xFFFFFFFFu),
      std::optional<kite::text::KtTextAlign> alignment = std::nullopt,
      std::optional<kite::text::KtTextBorderStyle> borderStyle = std::nullopt,
      kite::util::KtColor borderColor = kite::util::KtColor(0u), bool embeddedFont = true);
  vellum::core::Ref<KtUIText> setLabel(const vellum::core::Ref<KtUIText>& value) override;
  vellum::core::Ref<KtUIText> getLabel() override;
  vellum::core::Ref<KtUIText> set_label(const vellum::core::Ref<KtUIText>& value);
  const vellum::core::Ref<KtUIText>& get_label() const { return label; }
  // Stamps the icon into every frame (the toggled frames at the pressed offset), on a graphic
  // cached under the base graphic's key and the icon's, so equal buttons share it.
  virtual void addIcon(const vellum::core::Ref<KtSprite>& icon, int32_t x = 0, int32_t y = 0,
                       bool center = true);
  virtual void removeIcon();
  virtual void changeIcon(const vellum::core::Ref<KtSprite>& icon);

 protected:
  void labelChanged() override;

 private:
  // Recolours the label (black for a style without a colour) and sets its border.
  void restyle(const vellum::core::Ref<ButtonLabelStyle>& untoggled,
               const vellum::core::Ref<ButtonLabelStyle>& toggledStyle);
};

}  // namespace kite::addons::ui
