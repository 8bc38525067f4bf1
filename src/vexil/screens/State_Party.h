#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/util/KtTimer.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/enums/GameState.h"
#include "vexil/enums/ItemClass.h"
#include "vexil/screens/State_TutorialHaver.h"
#include "vexil/ui/IEquipHost.h"

namespace com::corvanta::vexil {

class Character;
class CharacterClass;
class Item;
class ISkillsMenuOwner;
class LevelUpGem;
class RewardParameters;
class TutorialBucket;
class UI_EquipMenu;
class UI_RewardsMenu;
class UI_SkillsMenu;

// The party screen between battles: the layout "ui/state_party" with the modes "rewards",
// "skills" and "equip", one gem per party member, the battle's rewards flowing into the gems,
// the skills menu, the equipment panel, renaming, respec and leaving.
class State_Party : public State_TutorialHaver, public IEquipHost {
  VELLUM_CLASS(State_Party)
 public:
  using GemRef = vellum::core::Ref<LevelUpGem>;

  void init(enums::GameState returnState = enums::GameState::None,
            const vellum::core::Ref<RewardParameters>& rewards = nullptr,
            const std::string& mode = std::string(), const std::string& unused = std::string(),
            const vellum::core::Ref<vellum::core::DynamicArray>& params = nullptr);

  enums::GameState _returnState = enums::GameState::None;
  vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite> _selecter;
  // The selecter's size as the layout made it, taken at its first move.
  std::optional<std::pair<double, double>> _selecterSize;
  vellum::core::Ref<Character> _selected_char;
  vellum::core::Ref<UI_RewardsMenu> _rewardsMenu;
  vellum::core::Ref<UI_EquipMenu> _equipMenu;
  vellum::core::Ref<UI_SkillsMenu> _skillsMenu;
  // One "class-type-level-count" per item won in the battle; none when none was.
  std::shared_ptr<std::vector<std::string>> _list_items;
  enums::ItemClass _equip_class = enums::ItemClass::Empty;
  std::string _equip_type;
  vellum::core::Ref<RewardParameters> _rewards;
  double _total_exp = 0;
  double _total_gold = 0;
  int32_t _participants = 0;
  int32_t _benchWarmers = 0;
  std::vector<GemRef> gems;
  int32_t _selected_item_slot = 0;
  bool clickedSomethingNotEmpty = false;
  GemRef _selectedGem;
  // What the skills menu asks of the screen, answered for it (the screen's own getScreen has
  // another result type).
  std::shared_ptr<ISkillsMenuOwner> _skillsOwner;

  void destroy() override;
  // Builds the skills tree the opening left hidden behind the rewards, in the frame after it.
  void tryUpdate(double elapsed) override;
  void update(double elapsed) override;
  void create() override;
  // After a battle the layout leaves the panels the rewards cover (equipment, skills, the
  // hero's card) to the frame after the opening.
  vellum::core::Ref<kite::addons::ui::KtUI> createUI(
      const vellum::xml::XmlElement& data = vellum::xml::XmlElement(),
      kite::addons::ui::IEventGetter* receiver = nullptr,
      const vellum::core::Ref<kite::addons::ui::KtUI>& superIndex = nullptr,
      const std::shared_ptr<kite::addons::ui::ILexicon>& tongue = nullptr,
      const std::string& liquidMode = std::string()) override;
  // picturesFor the screen's rewards.
  std::vector<std::string> picturesAhead() const override;
  // The pictures the data has the screen's opening load: each gem's hero, the gems' bubble,
  // the protected hero's portrait, stat icons and skill tree, and after a battle its title
  // bar.
  static std::vector<std::string> picturesFor(const vellum::core::Ref<RewardParameters>& rewards);
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;

  void doTutAct(const std::string& id, const std::vector<std::string>& params) override;
  // After a battle the rewards are still being handed out: the save that ends them keeps it.
  bool savesTutorialBooking() override { return !_rewards; }
  // Leaving saves the points spent, the names and the gear; after a battle only once its
  // rewards are paid, since the win is booked before them and a save between would keep the win
  // without them.
  bool savesOnClose() const override { return !destroyed && (!_rewards || _rewardsPaid); }
  std::optional<vellum::geom::Rectangle> getTutTargetObject(const std::string& type,
                                                            const std::string& value) override;
  bool checkDontShowCondition(const std::string& condition, const std::string& value) override;
  bool checkTrigger(const vellum::core::Ref<TutorialBucket>& bucket,
                    const std::vector<std::string>& values) override;

  virtual void setSelectedSlot(int32_t slot);
  virtual void refreshEquipMenu();
  virtual void enterSkillMode();
  virtual void enterEquipMode();
  virtual void placeItemSelecter();
  virtual void setup();
  // The battle's outcome on the rewards panel; the gold goes to the party at once.
  virtual void setupRewards();
  // The short shown name of a difficulty; the names are one step below their words.
  virtual std::string getDiffStr(const std::string& difficulty);
  virtual bool checkSkill(const vellum::core::Ref<TutorialBucket>& bucket,
                          const std::vector<std::string>& params);
  virtual bool checkLevelUpGem(const vellum::core::Ref<TutorialBucket>& bucket,
                               const std::vector<std::string>& params);
  virtual void countRewards();
  virtual void removeSelecterFrom(const GemRef& gem);
  virtual void moveSelecterTo(const GemRef& gem);
  // Points were spent during this visit, by the protected hero or anyone of the party.
  virtual bool haveSkillsChanged();
  virtual void showConfirmation();
  virtual int32_t getRespecCost(const vellum::core::Ref<Character>& c);
  virtual void respecCharacter();
  virtual void onRespec();
  virtual void onContinue();
  // Back (the pad's B, the keys' BackSpace) is Continue where Continue leads back: opened
  // from the map or the town, not after a battle.
  void onHotKey(const std::string& name, int32_t value, int32_t kind) override;
  virtual void leavePartyScreen();
  // After a final battle: the ending the grades earned.
  virtual void endScreen();
  virtual void selectChar(const vellum::core::Ref<Character>& c);
  // Deselects shortly, unless a gem or a button took the same frame's click.
  virtual void onEmptyClick();
  virtual void selectGem(const GemRef& gem, const vellum::core::Ref<Character>& c);
  // Adds the widget to the layout under the id, into the named group wherever the layout
  // nests it.
  void addUIComponent(const vellum::core::Ref<kite::KtSprite>& widget, const std::string& id,
                      const std::string& group) override;
  // One gem per party member from the layout's templates, the protected hero's first, in a
  // column over the layout's "ev1panel".
  virtual void drawGems();
  // The selected gem shows the hero's skill points again.
  virtual void refreshCharacter();

  // The ending index of a final battle's grades: a piece of the basic reward's value.
  static int32_t endingIndex(bool exalted, bool perfect, bool allAtLeast2, bool allAtLeast1);

 private:
  // The battle's rewards panel while it shows, else none.
  vellum::core::Ref<kite::KtSprite> shownRewardsPanel();
  // The hero whose tree the opening left to build (hidden behind the rewards); none once built.
  vellum::core::Ref<Character> _treeFor;
  bool _openingFrame = false;
  // The battle's rewards are handed out and saved (animateGems).
  bool _rewardsPaid = false;
  // Whether the panels' menus wait for the panels the layout left to build.
  bool _panelsLeft = false;
  // The won items a full inventory refused, named for the notice that opens once the screen
  // is up (a request made while it is built gives way to its opening transition).
  std::string _leftBehind;
  // The won unique items the party holds already, so not given again; told after the above.
  std::string _alreadyOwned;
  // What the opening left to build, now, with the cursor listing it as the layout's load would
  // have: the panels the rewards cover (and their menus' set-up), then the skills tree.
  void buildTree();
  // The panels the layout left to build, and the menus on them set up.
  void buildPanels();
  // The menus on the panels and the item slots' buttons, once the panels are built.
  void startPanels();
  void onButton(const std::string& code);
  // After an item went on or off the selected hero: the stat rows again.
  void onEquipmentChanged();
  // The item slots' icons again.
  void onSlotsChanged();
  // The character panel shows the selected hero again.
  void onCharacterChanged();
  // The hero's picture changed.
  void onRedesigned();
  // The experience goes into the gems.
  void onRewardsCounted();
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
  // The notice of won unique items the party holds already: "<ITEMS>" names them.
  static constexpr const char* OWNED_TITLE = "$UI_REWARD_OWNED_TITLE";
  static constexpr const char* OWNED_BODY = "$UI_REWARD_OWNED";
  static constexpr const char* OWNED_EVENT = "confirm_reward_owned";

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
