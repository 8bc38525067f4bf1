#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/util/KtTimer.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/State_TutorialHaver.h"
#include "vexil/enums/GameState.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

class Character;
class CharacterClass;
class Item;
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

  // ---- character panel: selection and portrait, equipment slots, stat rows, gem rows
 public:
  using ButtonRef = vellum::core::Ref<kite::addons::ui::KtUIButton>;
  using TextRef = vellum::core::Ref<kite::addons::ui::KtUIText>;
  using UISpriteRef = vellum::core::Ref<kite::addons::ui::KtUISprite>;

  // Every gem set is drawn in one pass; the timed mode is not used.
  static constexpr bool _DRAM_GEMS_IMMEDIATELY = true;
  static constexpr int32_t _DRAW_GEMS_AT_A_TIME = 3;
  static constexpr double _DRAW_GEM_DELAY = 0.001;

  // The two equipment slots of the character panel and the frame around the selected one.
  ButtonRef btn_equip1, btn_equip2;
  UISpriteRef spr_equip1, spr_equip2;
  TextRef txt_equip1_noWeapon, txt_equip1_weapon, txt_equip2_noArmor, txt_equip2_armor;
  vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite> _item_selecter;
  // The battle's experience shared out to the party, set when the rewards are counted.
  double _share_exp = 0;

  // Gem rows: the setup's walk over the class panels (cleared once the gems are drawn).
  int32_t _counter = 0;
  int32_t _counterMax = 6;
  int32_t _curr_class = 0;
  vellum::core::Ref<CharacterClass> _char_class;
  std::shared_ptr<std::vector<vellum::core::Ref<Character>>> _list_chars;
  int32_t _curr_char = 0;
  int32_t _curr_charMax = 6;
  // Class gems drawn so far; names the gem assets and bounds animateGems.
  int32_t _gem_count = 0;
  vellum::core::Ref<kite::KtSprite> _panel;
  TextRef _panel_text;
  double _locX = 0;
  double _locY = 0;
  GemRef _main_char_btn;
  ButtonRef _btn_char, _btn_char_gold, _btn_char_mcguffin, _btn_char_mcguffin_gold;
  TextRef _txt_char, _txt_lvl_char, _txt_bonus_char;
  vellum::core::Ref<kite::KtSprite> _spr_char_item;

  // The slot widgets by name, their texts hidden until a hero is shown.
  virtual void findSlotWidgets();
  virtual void showCharacter(const vellum::core::Ref<Character>& c);
  virtual void updateIcon(const vellum::core::Ref<Character>& c);
  virtual void buttonsOnTop();
  virtual void updateEquipIcons();
  virtual void setStatTexts(const vellum::core::Ref<Character>& c);
  virtual void setStatText(const std::string& id, const std::string& text,
                           const vellum::core::Ref<Item>& item);
  virtual void setText(const std::string& id, const std::string& text);
  virtual void setIcon(const std::string& id, const std::string& stat);
  // Type 1: class panels of gems; type 2 (more than seven classes): a grid of empty frames.
  virtual void setupEV(int32_t type, const vellum::core::Ref<kite::KtSprite>& placeholder);
  virtual GemRef drawMcguffinGem(bool cleanup = true);
  virtual void drawNextGemSet(const vellum::core::Ref<kite::util::KtTimer>& timer);
  virtual bool getNextCharClass();
  virtual void drawNextClassGem(const vellum::core::Ref<kite::util::KtTimer>& timer);
  virtual void drawLevelUpGemEV1(const ButtonRef& btn, const TextRef& name, const TextRef& lvl,
                                 const TextRef& bonus, const ButtonRef& gold);
  virtual void finishSetupEV(const GemRef& gem);
  // The shared experience flows into every hero: levels, points, the gems' count, then a save.
  virtual void animateGems();
  // The panel's methods by name (called from the class's reflection).
  static void describePanel(vellum::core::ClassBuilder<State_Party>& c);
};

}  // namespace com::corvanta::vexil
