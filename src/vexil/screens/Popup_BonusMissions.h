#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vexil/app/VEXILPopUp.h"

namespace kite::addons::ui {
class KtUIButton;
}

namespace com::corvanta::vexil {

class BonusData;
class Popup_BonusMissions_Row;

// The world map's list of bonus missions of the pass being played: the party's blue and gold
// star totals, and a row per mission with the stars of its colour it needs, locked while the
// party has fewer. A row's select opens the mission's map preview over the list.
class Popup_BonusMissions : public VEXILPopUp {
  VELLUM_CLASS(Popup_BonusMissions)
 public:
  static constexpr const char* LAYOUT = "ui/popup_bonus_missions";

  void init();

  // The rows' distance at a 600-pixel-high game.
  double ROW_SPACING_Y = 40.0;
  std::vector<vellum::core::Ref<Popup_BonusMissions_Row>> rows;
  int32_t starsGold = 0;
  int32_t starsBlue = 0;

  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void destroy() override;

  virtual vellum::core::Ref<Popup_BonusMissions_Row> createRow(
      const vellum::core::Ref<BonusData>& bonus, double x, double y);
  // Opens the preview of the row holding the button, after closing an earlier one.
  virtual void selectRowWithButton(const vellum::core::Ref<kite::addons::ui::KtUIButton>& button);

 private:
  void headerIcon(const std::string& color, bool used);
};

}  // namespace com::corvanta::vexil
