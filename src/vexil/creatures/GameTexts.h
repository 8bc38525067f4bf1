#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/UU.h"

namespace kite::text {
class KtText;
}
namespace kite::input::actions {
class KtActionInput;
}
namespace kite::addons::ui {
class KtUISprite;
}

namespace com::corvanta::vexil {

class Character;
class CharacterSave;
class CreatureAttackFlavor;
class DefenderStats;
class Item;
class Skill;
class StructStringNumPair;
class StructStringStringPair;

// The texts and icons the game's objects show: stat labels and icons, item powers and
// specials, flavour and skill paragraphs, character art keys and tutorial flags. They read the
// hub's locale, party, hot keys and hero factory; plain text helpers stay in UU.
class GameTexts {
 public:
  GameTexts() = delete;

  // The standard flags of tutorial texts filled in: "<N>", "$MCG", "<PAUSE>", "<RECALL>",
  // "<ACCEPT>" (the press of the finger's widget) and "$" + the first three letters of each
  // party class (its hero's name). Without a party the text comes back unchanged.
  static std::string stdStringFlagReplace(const std::string& text);
  // The key or pad button bound to the verb and value in the hot keys in force, as "[SPACE]"
  // (a value below 0: any value); empty when none is. The pad binds no pause ("time" 0): it
  // stops the battle by its menu button, which is named then.
  static std::string keyName(const std::string& verb, int32_t value);
  // The key of a text shown by the device in force: with the pad's hot keys its "_GAMEPAD"
  // variant where the "ui" table has one, else the key itself.
  static std::string textKeyForDevice(const std::string& key);
  // The label of a stat under any of its spellings; other names come back as given.
  static std::string statTxt(const std::string& stat, bool isShort = true,
                             const std::string& caseOption = std::string());
  // A sprite (the given one, else a new one at 0, 0) showing the stat's icon `size` pixels
  // high: in high detail (by default the sprite mode's) above 16 pixels from the "_hd" art at
  // a power-of-two height, else the "_orig" art magnified by whole factors.
  static vellum::core::Ref<kite::addons::ui::KtUISprite> getStatIcon(
      const std::string& stat, double size,
      vellum::core::Ref<kite::addons::ui::KtUISprite> sprite = nullptr,
      std::optional<bool> hd = std::nullopt, const std::string& extra = std::string());
  // The two pictures getStatIcon draws the stat's icon from: the "_orig" art and the "_hd"
  // art (each the "unknown" icon's when the stat has none).
  static std::vector<std::string> statIconPictures(const std::string& stat);
  // A hero's stat as the stats table names and tells it for the heroes' cards ("defense_abs"
  // is the armour taken off every hit), else the fixed label and sentence.
  static std::string statNameShown(const std::string& stat, const std::string& caseOption);
  static std::string statDescriptionShown(const std::string& stat);
  // The tooltip sentence of a stat, "*" first when `star`.
  static std::string getStatDescription(const std::string& stat, bool star = true,
                                        bool forEnemies = false);
  // "+" or "-" for adding or subtracting (nothing for a negative value or NaN, which show
  // their own sign), "x" multiply, "÷" divide, nothing else.
  static std::string getOperatorSign(int32_t op, double value);
  // The "$BOOK_<NAME>_OP" line of a named value with its operator; "" when the value is absent.
  static std::string getOperatorStr(const std::map<std::string, double>& values,
                                    const std::map<std::string, int32_t>& operators,
                                    const std::string& name);
  // "+2.3 attack": a signed change of one stat, by the stat's own rounding.
  static std::string getStatDeltaString(const UU::Text& stat, double value);
  // What the item's power adds to its kind's primary stat.
  static std::string getItemPowerStr(const vellum::core::Ref<Item>& item);
  // The item's description ("items" texts, "$MCG" the protected hero), then its specials.
  static std::string getItemDescription(const vellum::core::Ref<Item>& item);
  // One paragraph per described special ability, "\n\n" between them.
  static std::string getSpecialStr(const vellum::core::Ref<Item>& item);
  // The gamepad name of a gamepad input's id (none when it has no name); "blank" for others.
  static UU::Text getActionInputString(
      const vellum::core::Ref<kite::input::actions::KtActionInput>& input);
  // "*" and the sentence that explains a flavour of the skill at the level, its figures filled
  // in, with the next level's gain when `next` (below level 9); "" for a flavour without one.
  static std::string getFlavorDescription(
      const vellum::core::Ref<Skill>& skill, int32_t level, const std::string& flavor,
      double damage, const vellum::core::Ref<CreatureAttackFlavor>& attackFlavor,
      bool next = false);
  // A skill's numbers at a level (below 1: 1) as (entry name, display text): the hero's spells
  // in their fixed order, attack skills sorted by sortSkillDesc, other skills none.
  static std::vector<vellum::core::Ref<StructStringStringPair>> getSkillDescShort(
      const vellum::core::Ref<Character>& character, const vellum::core::Ref<DefenderStats>& stats,
      const vellum::core::Ref<Skill>& skill, int32_t level);
  // The order of summary entries by category: -1, 0 or 1.
  static int32_t sortSkillDesc(const vellum::core::Ref<StructStringStringPair>& a,
                               const vellum::core::Ref<StructStringStringPair>& b);
  // The paragraph of a skill (`num` always 0): a hero's spell text with its cost and cool-down
  // (laid out in `text` to see how many lines it takes), a flavour passive's chance, a stat
  // passive's total bonus; the next level's gain when `next`.
  static vellum::core::Ref<StructStringNumPair> getSkillDescription(
      const vellum::core::Ref<Character>& character, const vellum::core::Ref<DefenderStats>& stats,
      const vellum::core::Ref<Skill>& skill, int32_t level,
      const vellum::core::Ref<kite::text::KtText>& text = nullptr, bool padShortOnly = true,
      bool next = false);
  // The title (`a`) and body (`b`) of a skill's tooltip.
  static vellum::core::Ref<StructStringStringPair> getSkillTooltipStrings(
      const vellum::core::Ref<Character>& character, const vellum::core::Ref<Skill>& skill,
      int32_t level, bool boostMode = false, std::optional<int32_t> boost = std::nullopt,
      vellum::core::Ref<DefenderStats> stats = nullptr,
      const vellum::core::Ref<kite::text::KtText>& text = nullptr);
  // Whether the flavour is never shown: in enemy descriptions for the context "enemy", in the
  // interface for any other.
  static bool isHiddenFlavor(const std::string& flavor, const std::string& context = std::string());
  // class id + "_" + handle, from the live character when given, else the saved one.
  static std::string charHandle(const vellum::core::Ref<Character>& character,
                                const vellum::core::Ref<CharacterSave>& saved);
  // The key of a character's art: the handle text, "_big", "_crop", "_" + its colours.
  static std::string charHash(const vellum::core::Ref<Character>& character,
                              const vellum::core::Ref<CharacterSave>& saved, bool big = false,
                              bool crop = false);
};

}  // namespace com::corvanta::vexil
