#pragma once

#include "kite/addons/ui/KtUIState.h"

namespace displayDemo {

// The stat-rows scene: over the game's own data, three stat rows (plain, a bonus, a penalty
// with the item that gives it), four skill lines of the sample heroes and two character faces.
// Its script (scripts/stat_rows.txt) rests the mouse on the first row; the scene prints
// "tooltip <title>" for every tooltip it shows.
class StatRowsState : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(StatRowsState)
 public:
  void create() override;
  void destroy() override;
  void onShowTooltip(const vellum::core::Ref<vellum::core::Object>& tooltip) override;

 private:
  vellum::core::Ref<vellum::core::Object> _init;
};

}  // namespace displayDemo
