#pragma once

#include <string>
#include <utility>

#include "kite/addons/ui/KtUIGroup.h"
#include "kite/util/KtColor.h"

namespace kite::addons::ui {
class KtUIButton;
class KtUISprite;
class KtUIText;
}
namespace kite::text {
class KtTextFormatMarkerPair;
}

namespace com::corvanta::vexil {

class Item;

// One stat row: the stat's icon, its value with the bonus part coloured, and an invisible
// button over both that carries the stat's tooltip. The group lays out its own members.
class UI_StatTextIcon : public kite::addons::ui::KtUIGroup {
 public:
  void init(double x, double y, double height, const vellum::core::Ref<kite::addons::ui::KtUIText>& text,
            const std::string& stat, double amount = 0, const std::string& tooltip = std::string(),
            const std::string& special = std::string());

  std::string stat;
  double amount = 0;
  std::string special;
  double bonus = 0;
  int32_t decimals = 2;
  kite::util::KtColor bonusColor = 0xFF00FF00u;
  kite::util::KtColor penaltyColor = 0xFFFF0000u;
  std::string tooltip;
  vellum::core::Ref<kite::text::KtTextFormatMarkerPair> _bonusFormat;
  vellum::core::Ref<kite::text::KtTextFormatMarkerPair> _penaltyFormat;
  vellum::core::Ref<kite::addons::ui::KtUIButton> _ttBtn;
  // The size the button was last given.
  std::pair<double, double> _ttSize{-1, -1};
  // The icon height asked for: the row height made even.
  double _height = 0;
  vellum::core::Ref<kite::addons::ui::KtUIText> _text;
  vellum::core::Ref<kite::addons::ui::KtUISprite> _icon;
  // The icon of the item that grants the bonus, after the value text.
  vellum::core::Ref<kite::addons::ui::KtUISprite> _itemIcon;

  virtual std::string set_tooltip(const std::string& value);
  virtual std::string get_text();
  virtual std::string set_text(const std::string& value);
  virtual void setTextHeight(double height);
  // The text's letters for a line of `height` pixels as the 600-row design's fill it, at the
  // window's unit: a search for the size that fills this window's own line steps with the
  // font's whole sizes and grew the letters 2.15 times at 1,080 rows, where the line grows 1.8.
  static void fitHeight(kite::addons::ui::KtUIText& text, double width, double height);
  virtual int32_t set_decimals(int32_t value);
  virtual double set_amount(double value);
  virtual double set_bonus(double value);
  virtual kite::util::KtColor set_bonusColor(kite::util::KtColor value);
  virtual kite::util::KtColor set_penaltyColor(kite::util::KtColor value);
  virtual std::string set_stat(const std::string& value);
  // Shows the item's icon after the value, centred on the stat icon; none hides it.
  virtual void setBonusItem(const vellum::core::Ref<Item>& item);
  virtual void updateTooltip();
  virtual void updateText();
  // Whole pixels for the group, the text and the icon.
  virtual void round();

  bool set_visible(bool value) override;
  double set_x(double value) override;
  double set_y(double value) override;
  double set_alpha(double value) override;
};

}  // namespace com::corvanta::vexil
