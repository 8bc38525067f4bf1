#pragma once

#include "vellum/core/Object.h"

namespace kite::addons::ui {
class KtUISprite;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class KtUIHealthBar;

// The battle HUD's health bars with their labels, and the item icon height of the art style.
class HudHelpers {
 public:
  HudHelpers() = delete;

  // Fits the two labels to the bar (2 game pixels shorter at 600 tall, centred on it; the type
  // label 0.21 of the bar, the amount beside it below 125 wide, over the whole bar above 150,
  // sliding between). Widths and positions keep their fractions: a label keeps the width asked
  // of it, not its bitmap's whole pixels.
  static void fitHealthBarLabels(const vellum::core::Ref<kite::addons::ui::KtUISprite>& bar,
                                 const vellum::core::Ref<kite::addons::ui::KtUIText>& typeLabel,
                                 const vellum::core::Ref<kite::addons::ui::KtUIText>& amountLabel);
  // fitHealthBarLabels, then all three wrapped in a health bar with a back of its own (which
  // puts the positions on whole pixels).
  static vellum::core::Ref<KtUIHealthBar> makeHealthBar(
      const vellum::core::Ref<kite::addons::ui::KtUISprite>& bar,
      const vellum::core::Ref<kite::addons::ui::KtUIText>& typeLabel,
      const vellum::core::Ref<kite::addons::ui::KtUIText>& amountLabel);
  struct ItemIconHeight {
    double height = 0;
    bool isBig = false;
  };
  // The art style's item height below 1.25 times it, else the wanted height, which is big.
  static ItemIconHeight getItemIconHeight(double wanted);
};

}  // namespace com::corvanta::vexil
