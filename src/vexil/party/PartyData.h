#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/FileLoader.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

class CharacterClass;
class Character;
class DefenderStats;
class Inventory;
class InventoryEntry;
class Item;
class PartySaveData;
class Spell;
class StructStringStringPair;

// The live party of the loaded game: the classes it has with their members in joining order,
// the protected hero (class "mcguffin", kept apart from the roster), the purse, the inventory,
// the hero names of the story texts, the new-game settings and the first-time flags.
// It owns its lists and members; the class definitions belong to the hub.
class PartyData : public FileLoader {
  VELLUM_CLASS(PartyData)
 public:
  using CharRef = vellum::core::Ref<Character>;
  using Roster = std::vector<CharRef>;
  using RosterRef = std::shared_ptr<Roster>;
  using TextList = std::shared_ptr<std::vector<std::string>>;
  using EntryRef = vellum::core::Ref<InventoryEntry>;
  using Flags = std::vector<bool>;

  // The most goodies one data file may grant.
  static constexpr size_t MAX_GOODIES = 1024;

  // Set when a hero joins; nothing clears it.
  static bool new_character;
  // Called when a hero joins (tutorials/TutorialEntry fills it: its tables name the heroes).
  using HeroJoined = void (*)();
  static HeroJoined HERO_JOINED;
  // A character's class stats at its level with its worn items (creatures/Factory_Defender
  // through the hub's factory fills it); null without one.
  using AdjustedStats = vellum::core::Ref<DefenderStats> (*)(const CharRef& c);
  static AdjustedStats ADJUSTED_STATS;

  // With a save record the party is rebuilt from it; without one it starts empty.
  void init(vellum::core::Callable<void()> onBake_function = {},
            const vellum::core::Ref<PartySaveData>& save = nullptr, bool test_mode = false,
            vellum::core::Callable<void(double)> loadCallback = {});

  bool test_mode = false;
  int32_t level_ups = 0;
  int32_t points_spent = 0;
  int32_t gold_spent = 0;
  TextList _list_classes;
  std::shared_ptr<std::vector<vellum::core::Ref<StructStringStringPair>>> _list_hero_names;
  // Parallel to _list_classes.
  std::shared_ptr<std::vector<RosterRef>> _list_characters;
  CharRef _mcguffin;
  int32_t gold = 0;
  // Null unless fake progress was loaded; the world map hands such a party straight to the hub.
  TextList list_fake_progress;
  vellum::core::Ref<Inventory> _inventory;
  vellum::core::Callable<void()> onBake_function;
  bool virgin_hit_any = true;
  Flags virgin_hit_hero;
  Flags virgin_hit_gen;
  Flags virgin_die_hero;
  Flags virgin_die_gen;
  Flags virgin_boost5_hero;
  vellum::core::Callable<void(double)> loadCallback;
  double pre_time = 0.05;
  double preload_char_length = 0;
  RosterRef preload_chars;
  bool from_imported_file = false;
  std::string imported_file_version;
  TextList plus_classes_hidden;
  double xpMult = 1;
  double goldMult = 1;
  double failPenalty = -0.5;
  bool heroMode = false;

  // --- Roster ---
  // The game's classes, not the party's: it needs no loaded party.
  static vellum::core::Ref<CharacterClass> getCharacterClass(const std::string& id);
  // The same lookup for callers that cannot go on without the list: without a class list it
  // reports "CLASS LIST EMPTY!" and raises the null-reference error.
  static vellum::core::Ref<CharacterClass> requireCharacterClass(const std::string& id);
  virtual bool checkClass(const std::string& id);
  virtual vellum::core::Ref<CharacterClass> getCharacterClassFromDesc(const std::string& desc);
  virtual int32_t countClasses(bool includeHidden = false);
  virtual int32_t getClassIndex(const std::string& cls);
  // A new list; the protected hero's class gives it alone; null for a class not in the party.
  virtual RosterRef getCharactersFromClass(const std::string& cls);
  // By handle first, then by index; "mcguffin" gives the protected hero.
  virtual CharRef getCharacter(const std::string& cls,
                               const std::optional<std::string>& handle = std::nullopt,
                               std::optional<int32_t> index = std::nullopt);
  // "<class id>_<handle>".
  virtual CharRef getCharacterFromClassHandle(const std::string& classHandle);
  virtual int32_t getCharacterIndex(const CharRef& c);
  // The protected hero first (null when unset), then the roster in class order.
  virtual RosterRef getAllCharacters(bool includeHidden = false);
  virtual CharRef getHero(const std::string& cls);
  // "all" counts every class; the protected hero never counts.
  virtual int32_t countCharacters(const std::string& cls);
  virtual int32_t countCharactersSpecial(const std::string& cls, std::optional<bool> onField,
                                         std::optional<bool> absent);
  virtual bool checkNameCollision(const std::string& name, const std::string& cls,
                                  const CharRef& exclude = nullptr);
  virtual bool isHeroMode();
  virtual void allCharactersAbsent(bool v);
  virtual void allCharactersOnField(bool v);
  virtual void getGold(int32_t amount);
  virtual void spendGold(int32_t amount);
  virtual void spendPoints(int32_t n);

  // --- Hero names ---
  // "Stranger" for a class without a name.
  virtual std::string getHeroName(const std::string& cls);
  virtual std::string getHeroNameFromAbrev(const std::string& abrev);
  virtual std::string replaceHeroNameFlags(const std::string& text);
  virtual void updateHeroNames();

  // --- First-time flags: a write past the end lengthens, a negative index does nothing ---
  virtual void setHitDefender(int32_t index = 0, bool isHero = false);
  virtual void setDieDefender(int32_t index = 0, bool isHero = false);
  virtual void setBoost5Defender(int32_t index = 0, bool isHero = false);
  virtual bool checkVirginHitAny();
  virtual bool checkVirginHit(int32_t index = 0, bool isHero = false);
  virtual bool checkVirginDie(int32_t index, bool isHero = false);
  virtual bool checkVirginBoost5(int32_t index);

  // --- Equipment ---
  virtual vellum::core::Ref<Item> fetchItem(const EntryRef& entry);
  virtual EntryRef getEquippedItem(const CharRef& c, std::optional<int32_t> slot,
                                   std::optional<enums::ItemClass> itemClass);
  // Slot -1: the first free fitting slot. Raises on a slot that does not fit, before
  // anything changes.
  virtual void equipItem(const CharRef& c, const EntryRef& entry, int32_t slot);
  virtual void equipItemEntry(const EntryRef& entry);
  virtual void unequipItem(const CharRef& c, int32_t slot, bool force = false);
  virtual void unequipItemEntry(const EntryRef& entry);
  // A new entry worn by c and added to the inventory; the entry the inventory keeps. Null,
  // with nothing worn, when the inventory refuses it (full, or a unique item it holds).
  virtual EntryRef createItemOn(enums::ItemClass itemClass, const std::string& type, int32_t level,
                                const CharRef& c);

  // --- Spells and special rules ---
  // A copy levelled by the caster's tree and stats; the base spell only takes the skill's
  // default flavours.
  virtual vellum::core::Ref<Spell> updateSpell(const vellum::core::Ref<Spell>& spell,
                                               const CharRef& caster, int32_t level = -1);
  virtual vellum::core::Ref<Spell> getSpellByIndex(int32_t numId, const CharRef& caster,
                                                   int32_t level = -1);
  virtual vellum::core::Ref<Spell> getSpell(const std::string& strId, const CharRef& caster,
                                            int32_t level = -1);
  // Whether the hub's base spells hold one of that id (what getSpell looks up).
  static bool isBaseSpell(const std::string& strId);
  virtual bool knowsSpell(const std::string& strId);
  virtual bool learnSpell(const std::string& strId);
  virtual bool checkCharForSpecialRule(const CharRef& c, int32_t rule);
  virtual bool checkForSpecialRule(int32_t rule);

  // --- Joining ---
  virtual void addCharacter(const CharRef& c);
  virtual void addHiddenCharacter(const CharRef& c);
  virtual int32_t getRecruitCost();
  virtual void plus_disableClasses(const std::vector<std::string>& ids);
  virtual void plus_unDisableClass(const std::string& id);
  virtual bool checkClassPlusDisabled(const std::string& id);

  // --- Skills of every member: the protected hero first, then the roster ---
  virtual void backupSkills();
  virtual void restoreSkills();
  virtual void freezeSkills();

  // --- Loading ---
  virtual void loadData(const std::string& kind, const vellum::core::Ref<PartySaveData>& record);
  virtual void loadFromSave(const vellum::core::Ref<PartySaveData>& record);
  // The goodies data; the count of items added.
  virtual int32_t synchWithGoodies();
  // The same from a goodies document already read.
  virtual int32_t synchWithGoodies(const vellum::xml::XmlElement& goodies);
  virtual void preloadCharacters();

 private:
  void forEachMember(const std::function<void(Character&)>& f);
  static void clearFlag(Flags& flags, int32_t index);
  static bool readFlag(const Flags& flags, int32_t index);
};

}  // namespace com::corvanta::vexil
