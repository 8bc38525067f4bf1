#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vexil/CustomUIGroup.h"

namespace kite::addons::ui {
class IEventGetter;
class ILexicon;
class KtUI;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class Character;
class DefenderSprite;

// The selected defender's panel of the battle HUD. Its least form: the operations the battle
// screen calls, each doing nothing yet; the panel's stats, traits, target buttons and bars
// come with the HUD's unit panels.
class UI_BattleDefenderMenu : public CustomUIGroup {
 public:
  using Defender = vellum::core::Ref<DefenderSprite>;

  void init(kite::addons::ui::IEventGetter* receiver,
            const vellum::core::Ref<kite::addons::ui::KtUI>& parent,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue);
  using CustomUIGroup::init;

  kite::addons::ui::IEventGetter* _receiver = nullptr;

  virtual void showStats(const Defender&) {}
  virtual void showTraits(const Defender&) {}
  virtual void getEvent(const std::string&, const vellum::core::Dynamic&,
                        const vellum::core::Dynamic&, const vellum::core::Dynamic&) {}
  // None empties the panel.
  virtual void showDefender(const Defender&, int32_t, bool, double) {}
  virtual void showDefenderHealth(const Defender&, int32_t) {}
  virtual void refreshPSI(const Defender&, bool, double) {}
  virtual void refreshTechniqueBars(const std::vector<double>&, int32_t) {}
  virtual void setTechniqueBars(const std::vector<std::string>&,
                                const vellum::core::Ref<Character>&, int32_t) {}
  virtual void changeTargetFromDefender(const Defender&, bool) {}
};

}  // namespace com::corvanta::vexil
