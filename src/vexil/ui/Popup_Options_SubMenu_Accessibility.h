#pragma once

#include <optional>
#include <string>

#include "vexil/ui/Popup_Options_SubMenu.h"

namespace kite::addons::ui {
class TooltipData;
}

namespace com::corvanta::vexil {

// The accessibility page: the loaded game's experience and gold multipliers, failure penalty
// and hero mode, which live in the party, not in the options. Without a game the four widgets
// and their titles are greyed and do not react. A cancel gives the party the four values it had
// when the page opened; a close writes only the widgets the player changed, so a party value
// outside a stepper's bounds survives a visit that did not touch it.
class Popup_Options_SubMenu_Accessibility : public Popup_Options_SubMenu {
  VELLUM_CLASS(Popup_Options_SubMenu_Accessibility)
 public:
  void init(const std::string& name = std::string(),
            std::shared_ptr<OptionsArray> options = nullptr,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr);

  static constexpr uint32_t GREY = 0xFFA0A0A0u;
  static constexpr uint32_t GREY_BORDER = 0xFF404040u;

  void create() override;
  void close() override;
  void cancel(bool andClose = true) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void setOption(const std::string& key, const vellum::core::Dynamic& value) override;

  virtual void addTooltips();
  virtual vellum::core::Ref<kite::addons::ui::TooltipData> getTooltip(const std::string& titleKey,
                                                                      const std::string& textKey);
  virtual void loadFromSave();
  virtual void checkHero();
  virtual void restoreDefaults();

  static bool gameLoaded();

  // What the party and the widgets held once the page opened.
  struct Values {
    double xp = 1, gold = 1, fail = -0.5;
    bool hero = false;
  };
  std::optional<Values> partyOnOpen;
  std::optional<Values> shownOnOpen;

 private:
  Values shown();
  bool cancelling = false;
};

}  // namespace com::corvanta::vexil
