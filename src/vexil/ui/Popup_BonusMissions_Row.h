#pragma once

#include <memory>
#include <string>

#include "kite/addons/ui/KtUI.h"

namespace kite::addons::ui {
class KtUIButton;
class KtUISprite;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class BonusData;

// One bonus mission of the bonus missions list: its title, the stars of its colour it needs,
// and a select button; a locked row shows the same in the locked styles and only an inactive
// button.
class Popup_BonusMissions_Row : public kite::addons::ui::KtUI {
  VELLUM_CLASS(Popup_BonusMissions_Row)
 public:
  static constexpr const char* LAYOUT = "ui/popup_bonus_missions_row";

  void init(double x, double y, const vellum::core::Ref<BonusData>& bonus,
            const vellum::core::Ref<KtUI>& parent,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue);

  vellum::core::Ref<kite::addons::ui::KtUIButton> btnSelect, btnLocked;
  vellum::core::Ref<kite::addons::ui::KtUISprite> starGold, starBlue;
  vellum::core::Ref<kite::addons::ui::KtUIText> txtChallenge, txtChallengeLocked, txtStarsCount,
      txtStarsCountLocked;
  vellum::core::Ref<BonusData> bonus;

  // "gold" or "blue"; any other colour raises "unknown star color".
  virtual void setStarColor(const std::string& color);
  virtual void setLocked(bool locked);
  // Its buttons' clicks go to the list, the innermost UI state.
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  // The world map's star of that colour, `height` pixels high, in the art style in use.
  static vellum::core::Ref<kite::addons::ui::KtUISprite> worldStar(const std::string& color,
                                                                  double height);
};

}  // namespace com::corvanta::vexil
