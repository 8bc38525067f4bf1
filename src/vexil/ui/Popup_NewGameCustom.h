#pragma once

#include <string>

#include "kite/addons/ui/TooltipData.h"
#include "vellum/core/Dynamic.h"
#include "vexil/app/Popup_Confirmation.h"

namespace com::corvanta::vexil {

// The custom settings of a new game ("ui/popup_newgamecustom"): the steppers "xp", "gold" and
// "fail" and the check box "hero_mode". "affirm" (its button and the menu select) answers
// "confirm_custom" with {heroMode, goldMult, xpMult, failPenalty} when the dialog closes;
// "default" puts back 1, 1, -0.5 and no hero mode. Hero mode raises both multipliers from 1
// to 3, and its end lowers them from 3 to 1; other values stay as the player set them.
class Popup_NewGameCustom : public Popup_Confirmation {
  VELLUM_CLASS(Popup_NewGameCustom)
 public:
  static constexpr const char* LAYOUT = "ui/popup_newgamecustom";
  void init(const vellum::core::Dynamic& shown = vellum::core::Dynamic());

  // The settings to show when built; dropped once shown.
  vellum::core::Dynamic settings;

  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  virtual vellum::core::Ref<kite::addons::ui::TooltipData> getTooltip(const std::string& titleKey,
                                                                      const std::string& bodyKey);
  // Null shows the defaults; a field missing from a record reads as 0 (false).
  virtual void refresh(const vellum::core::Dynamic& shown);
  virtual void defaults();
  virtual bool getHeroMode();
  // The stepper's value; 0 without a stepper of that id.
  virtual double getMult(const std::string& id);
  void setMult(const std::string& id, double value);
};

}  // namespace com::corvanta::vexil
