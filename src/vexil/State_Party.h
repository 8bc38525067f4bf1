#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "vexil/State_TutorialHaver.h"
#include "vexil/enums/GameState.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

class Character;
class ISkillsMenuOwner;
class LevelUpGem;
class RewardParameters;
class UI_EquipMenu;
class UI_RewardsMenu;
class UI_SkillsMenu;

// The party screen between battles, as far as its gems and its equipment panel need it: the
// layout "ui/state_party" with the modes "rewards", "skills" and "equip", one gem per party
// member, the selection of a gem, and the equipment panel's commands. Its rewards flow, stat
// rows, tutorial hooks and skills menu come with the party screen itself.
class State_Party : public State_TutorialHaver {
  VELLUM_CLASS(State_Party)
 public:
  using GemRef = vellum::core::Ref<LevelUpGem>;

  void init(enums::GameState returnState = enums::GameState::None,
            const vellum::core::Ref<RewardParameters>& rewards = nullptr,
            const std::string& mode = std::string(), const std::string& unused = std::string(),
            const vellum::core::Ref<vellum::core::DynamicArray>& params = nullptr);

  enums::GameState _returnState = enums::GameState::None;
  vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite> _selecter;
  vellum::core::Ref<Character> _selected_char;
  vellum::core::Ref<UI_RewardsMenu> _rewardsMenu;
  vellum::core::Ref<UI_EquipMenu> _equipMenu;
  vellum::core::Ref<UI_SkillsMenu> _skillsMenu;
  enums::ItemClass _equip_class = enums::ItemClass::Empty;
  std::string _equip_type;
  vellum::core::Ref<RewardParameters> _rewards;
  std::vector<GemRef> gems;
  int32_t _selected_item_slot = 0;
  bool clickedSomethingNotEmpty = false;
  GemRef _selectedGem;
  // What the skills menu asks of the screen, answered for it (the screen's own getScreen has
  // another result type).
  std::shared_ptr<ISkillsMenuOwner> _skillsOwner;

  void destroy() override;
  void update(double elapsed) override;
  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;

  virtual void setSelectedSlot(int32_t slot);
  virtual void refreshEquipMenu();
  virtual void enterSkillMode();
  virtual void enterEquipMode();
  virtual void setup();
  virtual void removeSelecterFrom(const GemRef& gem);
  virtual void moveSelecterTo(const GemRef& gem);
  virtual void selectChar(const vellum::core::Ref<Character>& c);
  virtual void selectGem(const GemRef& gem, const vellum::core::Ref<Character>& c);
  // Adds the widget to the layout under the id, into the named group wherever the layout
  // nests it.
  virtual void addUIComponent(const vellum::core::Ref<kite::KtSprite>& widget,
                              const std::string& id, const std::string& group);
  // One gem per party member from the layout's templates, the protected hero's first, in a
  // column over the layout's "ev1panel".
  virtual void drawGems();
  // The selected gem shows the hero's skill points again.
  virtual void refreshCharacter();

 private:
  GemRef gemOf(const vellum::core::Ref<Character>& c);
  void redrawGem(const vellum::core::Ref<Character>& c);
};

}  // namespace com::corvanta::vexil
