#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexil/app/VEXILState.h"
#include "vexil/ui/ChosenNameField.h"

namespace kite {
class KtSprite;
}
namespace kite::util {
class KtTimer;
}

namespace com::corvanta::vexil {

class Character;
class HeroEntry;
class Item;

// The reward screen: announces one reward (an item of a list, money, a spell the protected
// hero learns, a story hero to name, a recruit, or the second pass) and hands it over when the
// player confirms it. Each reward is recorded as started when shown and as got when confirmed,
// in the campaign progress of the pass being played.
class State_YouGot : public VEXILState {
  VELLUM_CLASS(State_YouGot)
 public:
  static constexpr const char* LAYOUT_ID = "ui/state_yougot";
  static constexpr double GET_SOUND_DELAY = 0.25;

  // A cost above -1 with a hero makes a recruit (0 too).
  void init(const vellum::core::Ref<Character>& hero = nullptr,
            std::optional<int32_t> recruitCost = std::nullopt,
            const std::string& thing = std::string());

  void create() override;
  // The pictures an opening for the hero or the reward ("spell,<id>", "gold,<n>", ...) decodes
  // (the hero's portrait; the keeper's, the bubble and the spell's icon; the gold's icon), for
  // the screen before it to have them decoded ahead.
  static std::vector<std::string> picturesFor(const vellum::core::Ref<Character>& hero,
                                              const std::string& thing);
  std::vector<std::string> picturesAhead() const override;
  // The portrait's pictures of the naming of the class's story hero: the party's hero of the
  // class, or one still to join.
  static std::vector<std::string> namingPictures(const std::string& heroClass);
  void update(double elapsed) override;
  void destroy() override;
  // A reward shown is a reward kept: closed here, the save keeps its started record, which
  // the next start reopens (money, a spell, a story hero to name), or, for what the party
  // holds already (an item, a recruit), books it as got. The second pass's screen saves
  // nothing of its own.
  bool savesOnClose() const override { return !destroyed && !_newgameplus; }
  void bookOnClose() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override;

  virtual void restoreInputFocus();
  virtual void onEquip();
  virtual void onContinue();
  virtual void showItem(const vellum::core::Ref<Item>& item);
  virtual void showNewGamePlus();
  virtual void showMoney(int32_t amount, const std::string& bodyKey);
  virtual bool onContinueItem();
  virtual bool onContinueSpell();
  virtual bool onContinueMoney();
  // False when the spell names no base spell: the screen then offers only its way on.
  virtual bool showSpell(const std::string& spell);
  virtual void showCharacter(const vellum::core::Ref<Character>& hero);
  virtual void showRecruit(const vellum::core::Ref<Character>& hero);
  // False when the typed name is refused.
  virtual bool onContinueChar();

  // Whether a party hero's class can take the item; whether any class at all can.
  static bool partyCanEquip(const vellum::core::Ref<Item>& item);
  static bool anyClassCanEquip(const vellum::core::Ref<Item>& item);
  // The typed name as stored, as the saved party reads it back (HeroName::kept).
  static std::string storedName(const std::string& typed);

  bool _newgameplus = false;
  std::optional<std::string> _orig_spell_str;
  std::optional<std::string> _orig_item_str;
  vellum::core::Ref<Item> _item_obj;
  int32_t _the_item_count = 0;
  std::shared_ptr<std::vector<std::string>> _all_items;
  int32_t _more_items = 0;
  int32_t _money = 0;
  std::optional<std::string> _spell = std::string();
  std::optional<std::string> _money_text = std::string();
  vellum::core::Ref<Character> _char;
  bool _isRecruit = false;
  vellum::core::Ref<HeroEntry> _hero_data;
  std::string _thing;
  int32_t _recruitCost = -1;
  // Nothing to show (no reward, no hero, or a spell without its data): the screen offers only
  // "btn_continue", which goes on to the hub.
  bool _nothing = false;
  // The hero joined without starting items the full inventory refused: the screen goes on once
  // the player has read why.
  bool _gearRefused = false;
  vellum::core::Ref<kite::util::KtTimer> _getTimer;
  // The hero's name field as a stop of the hand ("text_input_pick").
  ChosenNameField _nameKeys;

 private:
  // The way on once a character has joined.
  void leaveAfterChar();
  void readThing();
  void recordOnMaking();
  void placeIcon(const vellum::core::Ref<kite::KtSprite>& icon);
  // The hero's portrait at the icon spot's height, or an empty sprite without a factory.
  vellum::core::Ref<kite::KtSprite> heroIcon(const vellum::core::Ref<Character>& hero);
  void placeBody(const vellum::core::Ref<kite::KtSprite>& icon);
  void placeBlurb();
  void setText(const std::string& id, const std::string& text);
  void recordStarted(const std::string& kind, const std::string& value);
  void recordGot(const std::string& kind, const std::string& value);
  std::string moneyValue() const;
};

}  // namespace com::corvanta::vexil
