#pragma once

#include <string>
#include <vector>

#include "kite/addons/ui/KtUIState.h"
#include "vexil/ui/ISkillsMenuOwner.h"

namespace com::corvanta::vexil {
class Character;
class UI_SkillsMenu;
}  // namespace com::corvanta::vexil

namespace displayDemo {

// The skills scene: over the game's own data and art, the skills menu of a berserker whose
// tree holds six skills in two branches (one orb locked by its required points); its script
// (scripts/skills.txt) rests the mouse on an orb, which the menu selects and describes.
class SkillsState : public kite::addons::ui::KtUIState,
                    public com::corvanta::vexil::ISkillsMenuOwner {
  VELLUM_CLASS(SkillsState)
 public:
  void create() override;
  void destroy() override;
  void refreshCharacter() override {}
  void tutTrigger(const std::string&, const std::vector<std::string>&) override {}
  vellum::core::Ref<kite::KtObject> getScreen() override;

 private:
  vellum::core::Ref<vellum::core::Object> _init;
  vellum::core::Ref<com::corvanta::vexil::UI_SkillsMenu> _menu;
};

}  // namespace displayDemo
