/*
 * Turns stats, items, flavours and skills into the localized texts and icon pictures of the
 * interface. Sentences are fetched by keys built from upper-cased data names, and their tokens,
 * such as <X> or <AMOUNT>, are then filled with figures worked out here. An item's text grows
 * ability by ability, while a skill's tooltip joins the short figure list, the description and the
 * flavour sentences, the damage read from the list feeding those sentences. The item texts,
 * hidden-flavour checks and tutorial flags read the hub directly, so it must be in place before
 * they are called.
 */
#include "vexil/creatures/GameTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/actions/KtActionInputAnalogGamepad.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "lexicon/Replace.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/data/StatBucket.h"
#include "vexil/enums/Operator.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/enums/Stat.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/SpecialAddFlavor.h"
#include "vexil/spells/SpecialAugmentFlavor.h"
#include "vexil/spells/SpecialAugmentSpell.h"
#include "vexil/spells/SpecialReplaceSpell.h"
#include "vexil/spells/SpecialStat.h"
#include "vexil/spells/SpecialStrong.h"
#include "vexil/spells/SpecialThorns.h"
#include "vexil/spells/Spell.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/StructStringNumPair.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {

using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Object;
using vellum::core::Ref;

// ---- texts of stats, items, flavours and characters
namespace {

// The spellings that share one label key. The list only refers to its array, so rows belong in a
// static table, where the array lives as long as the table itself.
struct StatKey {
  std::initializer_list<std::string_view> names;
  const char* key;
};

// A sentence key, its enemy form (null: the same) and the token of attack_speed.
struct StatSentence {
  std::string_view name;
  const char* key;
  const char* enemyKey;
};

// Matched letter for letter against the stat's name. The absolute and multiplied forms of armour,
// defence and regeneration share one sentence. A stat without a row is shown by its own name.
constexpr StatSentence STAT_SENTENCES[] = {
    {"hp", "$STAT_DESC_HP", nullptr},
    {"xp", "$STAT_DESC_XP", nullptr},
    {"attack_speed", "$STAT_DESC_SPEED", nullptr},
    {"walk_speed", "$STAT_DESC_SPEED_ENEMY", nullptr},
    {"attack_enemy", "$STAT_DESC_ATTACK_ENEMY", nullptr},
    {"attack", "$STAT_DESC_ATTACK", "$STAT_DESC_ATTACK_ENEMY"},
    {"armor_abs", "$STAT_DESC_ARMOR", "$STAT_DESC_ARMOR_ENEMY"},
    {"armor_mult", "$STAT_DESC_ARMOR", "$STAT_DESC_ARMOR_ENEMY"},
    {"defense_abs", "$STAT_DESC_DEFENSE", "$STAT_DESC_DEFENSE_ENEMY"},
    {"defense_mult", "$STAT_DESC_DEFENSE", "$STAT_DESC_DEFENSE_ENEMY"},
    {"regen_abs", "$STAT_DESC_REGEN", "$STAT_DESC_REGEN_ENEMY"},
    {"regen_mult", "$STAT_DESC_REGEN", "$STAT_DESC_REGEN_ENEMY"},
    {"dodge", "$STAT_DESC_EVADE", "$STAT_DESC_EVADE_ENEMY"},
    {"range", "$STAT_DESC_RANGE", "$STAT_DESC_RANGE_ENEMY"},
    {"thorns", "$STAT_DESC_THORNS", nullptr},
    {"phasing", "$STAT_DESC_PHASING", nullptr},
    {"barrier", "$STAT_DESC_BARRIER", nullptr},
    {"spawn", "$STAT_DESC_SPAWN", nullptr},
    {"psi", "$STAT_DESC_PSI", nullptr},
};

std::string fillFlags(const std::string& text, const std::vector<std::string>& flags,
                      const std::vector<std::string>& values) {
  return lexicon::Replace::flags(text, flags, values);
}

// Expects a name already in lower case, since the rows are compared as they stand. Null means no
// label, and the caller then shows the name itself.
const char* statLabelKey(const std::string& lower) {
  static const StatKey LABELS[] = {
      {{"range", "rng"}, "$MISC_RANGE"},
      {{"dodge", "evade", "eva"}, "$MISC_EVADE"},
      {{"health", "hp"}, "$MISC_HP"},
      {{"attack", "atk"}, "$MISC_ATTACK"},
      {{"defense", "def", "defense_abs", "defense_mult"}, "$MISC_DEFENSE"},
      {{"armor", "armor_abs", "armor_mult", "armr"}, "$MISC_ARMOR"},
      {{"regen", "reg", "regen_abs", "regen_mult"}, "$MISC_REGEN"},
      {{"speed", "attack_speed", "walk_speed"}, "$MISC_SPEED"},
      // The hero's own stat, raised by its traits: without a key its name would show raw.
      {{"psi", "mana", "mp"}, "$MISC_PSI"},
  };
  for (const auto& row : LABELS)
    for (auto name : row.names)
      if (lower == name) return row.key;
  return nullptr;
}

}  // namespace

// An unknown stat comes back exactly as given, without the case option applied. "ATK" asked for in
// short form is lower-cased, found in the attack row and read from "$MISC_ATTACK_SHORT".
std::string GameTexts::statTxt(const std::string& stat, bool isShort,
                               const std::string& caseOption) {
  const char* key = statLabelKey(Conventions::lower(stat));
  if (!key) return stat;
  return UU::sysTxt(std::string(key) + (isShort ? "_SHORT" : ""), caseOption);
}

// The name from the hub's bucket wins. When there is no hub, no bucket, no name or only an empty
// text behind it, the built-in label takes over.
std::string GameTexts::statNameShown(const std::string& stat, const std::string& caseOption) {
  auto bucket = OmniData::OMNI ? OmniData::OMNI->getStatBucket(stat) : nullptr;
  const std::string named =
      bucket && bucket->name ? UU::sysTxt(*bucket->name, caseOption) : std::string();
  return named.empty() ? statTxt(stat == "dodge" ? "evade" : stat, false, caseOption) : named;
}

// The bucket's own sentence wins when its text is not empty. Line breaks are filled here only for
// that sentence, because getStatDescription has already filled them in the one it returns.
std::string GameTexts::statDescriptionShown(const std::string& stat) {
  auto bucket = OmniData::OMNI ? OmniData::OMNI->getStatBucket(stat) : nullptr;
  const std::string told = bucket ? UU::sysTxt(bucket->description) : std::string();
  return told.empty() ? getStatDescription(stat, false) : fillFlags(told, {"$N"}, {"\n"});
}

// Starts from the stat's raw name so that a stat without a row still shows something; "final_hit",
// "spell" and "strong" start empty instead. With `star` set, an empty sentence still gives "*".
std::string GameTexts::getStatDescription(const std::string& stat, bool star, bool forEnemies) {
  std::string sentence = stat;
  if (stat == "final_hit" || stat == "spell" || stat == "strong") sentence.clear();
  for (const auto& row : STAT_SENTENCES) {
    if (stat != row.name) continue;
    sentence = UU::sysTxt(forEnemies && row.enemyKey ? row.enemyKey : row.key);
    // Attack speed is shown at ten times its stored value, as getStatDeltaString does, so the
    // sentence has to name the same factor.
    if (stat == "attack_speed") sentence = fillFlags(sentence, {"<SPEED_SHOW_MULT>"}, {"10"});
    break;
  }
  sentence = fillFlags(sentence, {"$N"}, {"\n"});
  return star ? "*" + sentence : sentence;
}

// A negative added value gets no sign here because its number text brings its own minus: 5 gives
// "+" and reads "+5", while -5 gives nothing and reads "-5". An unknown operator also gives an
// empty sign, which augmentFlavorText takes as a reason to leave the amount out.
std::string GameTexts::getOperatorSign(int32_t op, double value) {
  switch (op) {
    case enums::Operator::ADD:
      return value >= 0 ? "+" : "";
    case enums::Operator::SUBTRACT:
      return value >= 0 ? "-" : "";
    case enums::Operator::MULTIPLY:
      return "x";
    case enums::Operator::DIVIDE:
      return "\xC3\xB7";
    default:
      return "";
  }
}

// A name missing from `values` gives an empty text, while one missing only from `operators` counts
// as added. A "cooldown" of -2 without an operator therefore puts "-2" into the sentence
// "$BOOK_COOLDOWN_OP".
std::string GameTexts::getOperatorStr(const std::map<std::string, double>& values,
                                      const std::map<std::string, int32_t>& operators,
                                      const std::string& name) {
  auto found = values.find(name);
  if (found == values.end()) return std::string();
  auto op = operators.find(name);
  int32_t code = op == operators.end() ? enums::Operator::ADD : op->second;
  double value = found->second;
  std::string line = UU::sysTxt("$BOOK_" + Conventions::upper(name) + "_OP");
  return fillFlags(line, {"<X>"}, {getOperatorSign(code, value) + Num::toText(value)});
}

// Empty for a missing or unknown stat. Sign and number fill separate tokens, so each branch must
// produce a magnitude without a sign. The branches differ in rounding and unit, and the percentage
// stats also use a key of their own.
std::string GameTexts::getStatDeltaString(const UU::Text& stat, double value) {
  if (!stat || stat->empty()) return std::string();
  std::string name = enums::Stat::_new(*stat);
  if (name == enums::Stat::UNKNOWN) return std::string();
  // NaN has to be tested first: it fails value >= 0 and would otherwise be shown as a loss.
  std::string sign = std::isnan(value) ? "" : value >= 0 ? "+" : "-";
  std::string number;
  std::string addition;
  auto oneOf = [&](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // The sign is written on its own, so a negative change shows the magnitude after it.
  double magnitude = std::fabs(value);
  if (name == enums::Stat::HP) {
    // Health drops its fraction instead of rounding it: 12.9 shows as 12.
    number = Num::toText(std::abs(Conventions::toInt(value)));
  } else if (oneOf({enums::Stat::ATTACK, enums::Stat::DEFENSE_ABS, enums::Stat::REGEN_ABS,
                    enums::Stat::ARMOR_ABS})) {
    // Rounded to one decimal: 2.34 becomes 23, then 2.3.
    number = Num::toText(std::fabs(Conventions::roundInt(value * 10) / 10.0));
  } else if (oneOf({enums::Stat::DODGE, enums::Stat::DEFENSE_MULT, enums::Stat::REGEN_MULT,
                    enums::Stat::ARMOR_MULT})) {
    // These stats are stored as fractions and shown as whole percentages: -0.05 gives the number
    // 5, with the minus already held in the sign.
    number = Num::toText(std::abs(Conventions::roundInt(value * 100)));
    addition = "%";
  } else if (name == enums::Stat::RANGE) {
    number = Num::toText(std::fabs(Conventions::roundInt(value * 100) / 100.0));
  } else if (name == enums::Stat::ATTACK_SPEED) {
    // Multiplying by 1000 and dividing by 100 gives ten times the value with two decimals: 0.256
    // shows as 2.56.
    number = Num::toText(std::fabs(Conventions::roundInt(value * 1000) / 100.0));
  } else {
    number = Num::toText(magnitude);
  }
  // The percent sign is part of the key, so a percentage stat needs its text stored under
  // "$MISC_PLUS_X%_TO_" and the stat's name.
  std::string key = "$MISC_PLUS_X" + addition + "_TO_" + Conventions::upper(name);
  std::string text = UU::sysTxt(key, std::string(), true);
  return fillFlags(text, {"<PLUS_OR_MINUS>", "<X>"}, {sign, number});
}

// Only the two kinds of gamepad action are named, by their input id; another kind of input reads
// "blank".
UU::Text GameTexts::getActionInputString(const Ref<kite::input::actions::KtActionInput>& input) {
  using kite::input::actions::KtActionInputAnalogGamepad;
  using kite::input::actions::KtActionInputDigitalGamepad;
  if (vellum::core::Reflect::is<KtActionInputDigitalGamepad>(input.get()) ||
      vellum::core::Reflect::is<KtActionInputAnalogGamepad>(input.get()))
    return kite::input::gamepad::KtGamepadInputID::toString(input->inputID);
  return std::string("blank");
}

// Only the exact word "enemy" picks the enemies' list; another context means the interface's list.
// A list that is not there hides nothing.
bool GameTexts::isHiddenFlavor(const std::string& flavor, const std::string& context) {
  const auto& list = context == "enemy" ? OmniData::OMNI->list_enemy_hidden_flavors
                                        : OmniData::OMNI->list_ui_hidden_flavors;
  return list && std::find(list->begin(), list->end(), flavor) != list->end();
}

namespace {

void requireCharacter(const Ref<Character>& character, const Ref<CharacterSave>& saved) {
  if (!character && !saved)
    throw Error("You must provide either a Character or a CharacterSave object!");
}

}  // namespace

// The live character wins when both are given. With neither, the check throws before anything is
// read.
std::string GameTexts::charHandle(const Ref<Character>& character,
                                  const Ref<CharacterSave>& saved) {
  requireCharacter(character, saved);
  if (character) return character->get_charClass() + "_" + character->get_handle();
  return saved->_charClass + "_" + saved->_handle;
}

std::string GameTexts::charHash(const Ref<Character>& character, const Ref<CharacterSave>& saved,
                                bool big, bool crop) {
  // Must come before the colours are read: charHandle throws when both objects are missing, and
  // the next line would otherwise reach through a null one.
  std::string key = charHandle(character, saved);
  const auto& colors = character ? character->_colors : saved->_colors;
  // The parts keep a fixed order, giving "<class>_<handle>_big_crop_<colours>" when all are there.
  // Changing the order or leaving a part out changes the key for the same picture.
  if (big) key += "_big";
  if (crop) key += "_crop";
  if (colors) key += "_" + UU::joinColors(*colors);
  return key;
}

// ---- item and special texts
namespace {

std::string num(double v) {
  return Num::toText(v);
}

std::string intText(double v) {
  return Num::toText(Conventions::roundInt(v));
}

// The name of a flavour in the interface: "$FLAV_" + it, upper-cased key.
std::string flavKey(const std::string& flavor) {
  return "$FLAV_" + Conventions::upper(flavor);
}

// Words one interaction with a flavour or, when the flavour starts with "type_", with an enemy
// type, whose name is kept in T; an empty T picks the flavour wording. Only "save" adds to `flags`
// and `values`, because its sentence still holds tokens that getSpecialStr fills afterwards. An
// unknown effect gives no text.
std::string strongText(const SpecialStrong& strong, std::vector<std::string>& flags,
                       std::vector<std::string>& values) {
  if (!strong.interaction) return std::string();
  std::string f = strong.interaction->flavor.value_or("");
  const std::string& e = strong.interaction->effect;
  double a = strong.interaction->amount;
  // P is the amount as a percentage and R its complement. A damage factor of 0.75 leaves three
  // quarters of the damage, so R shows 25% resistance, while a dodge of 0.3 shows P as 30%. The
  // clamps keep both from falling below 0.
  std::string P = intText(std::max(a, 0.0) * 100);
  std::string R = intText((1 - std::min(a, 1.0)) * 100);
  std::string T = f.rfind("type_", 0) == 0 ? f.substr(5) : std::string();
  std::string F = UU::sysTxt(flavKey(f));
  if (F.empty()) F = f;
  F = UU::upperText(F);
  // An enemy type without a text of its own is named by the type, as F is by the flavour.
  std::string N = UU::sysTxt(flavKey(T));
  if (N.empty()) N = T;
  N = UU::upperText(N);
  if (e == "damage_mult") {
    if (T.empty()) return R + "% " + F + " " + UU::sysTxt("$MISC_DAMAGE_RESIST");
    return R + "% " + UU::sysTxt("$MISC_DAMAGE_RESIST") + " vs " + N;
  }
  if (e == "dodge") {
    if (T.empty()) return P + "% " + UU::sysTxt("$MISC_EVADE") + " " + F;
    return P + "% " + UU::sysTxt("$MISC_EVADE") + " " + UU::sysTxt("$MISC_VS") + " " + N;
  }
  if (e == "save") {
    flags.push_back("<FLAVOR>");
    values.push_back(T.empty() ? UU::sysTxt(flavKey(f), "u") : N);
    flags.push_back("<PERCENT>");
    values.push_back(P);
    return UU::sysTxt("$SPECIAL_SAVE_VS");
  }
  return std::string();
}

// Up to two parts follow the title: a share of the attack, when it rounds above 0%, and a flavour
// with its amount, seconds and chance. The separator depends on both: " + " joins the two, " -- "
// sets a flavour off from the title when there is no share, and a share alone needs none.
std::string thornsText(const SpecialThorns& thorns) {
  std::string n, text;
  double fa = 0, ft = 0, fr = 0;
  if (thorns.flavor) {
    n = thorns.flavor->flavor;
    fa = thorns.flavor->amount;
    ft = thorns.flavor->time;
    fr = thorns.flavor->rate;
  }
  int32_t P = Conventions::roundInt(thorns.amount * 100);
  text = UU::sysTxt("$MISC_THORNS", "fu");
  if (P > 0) {
    text += "(" + Num::toText(P) + "% " + UU::sysTxt("$MISC_ATTACK_SHORT") + ")";
    if (!n.empty()) text += " + ";
  } else if (!n.empty()) {
    text += " -- ";
  }
  if (!n.empty()) {
    text += UU::sysTxt(flavKey(n), "u") + ":\n";
    text += UU::sysTxt("$MISC_AMOUNT_SHORT", "fu") + ":" + num(fa);
    text += ", " + num(ft) + " " + UU::sysTxt("$MISC_SECOND_SHORT");
    text += ", " + intText(fr * 100) + "% " + UU::sysTxt("$MISC_CHANCE");
  }
  return text;
}

std::string statText(const SpecialStat& stat) {
  std::string s = stat.stat.value_or("");
  double a = stat.amount;
  auto D = [&] { return GameTexts::statTxt(s, false, "u"); };
  switch (stat.op) {
    case enums::Operator::ADD:
      return GameTexts::getStatDeltaString(stat.stat, a);
    case enums::Operator::SUBTRACT:
      // A subtraction is worded as the negated gain, so both directions share one sentence:
      // subtracting 3 reads like adding -3.
      return GameTexts::getStatDeltaString(stat.stat, -a);
    case enums::Operator::MULTIPLY: {
      // A factor is shown as its change from 1: 1.25 gives "+25%", and 0.8 gives -20, whose minus
      // comes from the number text.
      int32_t p = Conventions::roundInt((a - 1) * 100);
      return (p >= 0 ? "+" : "") + Num::toText(p) + "% " + D();
    }
    case enums::Operator::DIVIDE: {
      // A divisor is shown as the change it causes: dividing by 1.25 leaves 0.8 of the stat and
      // reads "-20%". Dividing by 0.8 gives p = -25, which is turned round to read "+25%".
      int32_t p = Conventions::roundInt((1 - 1 / a) * 100);
      return (p < 0 ? "+" + Num::toText(-p) : "-" + Num::toText(p)) + "% " + D();
    }
    default:
      return std::string();
  }
}

// Joins up to three changes, to amount, time and chance, after an opening line. A value or
// operator missing from the maps counts as 0. <FLAVOR> is only queued here, since getSpecialStr
// does the replacing once the paragraph is complete.
std::string augmentFlavorText(const SpecialAugmentFlavor& aug, std::vector<std::string>& flags,
                              std::vector<std::string>& values) {
  std::string f = aug.flavor.value_or("");
  auto v = [&](const char* name) {
    auto it = aug.valueMap.find(name);
    return it == aug.valueMap.end() ? 0.0 : it->second;
  };
  auto o = [&](const char* name) {
    auto it = aug.operatorMap.find(name);
    return it == aug.operatorMap.end() ? 0 : it->second;
  };
  flags.push_back("<FLAVOR>");
  values.push_back(UU::upperText(UU::sysTxt(flavKey(f))));
  std::string text = UU::sysTxt("$SPECIAL_IMPROVES") + "\n";
  const int32_t MUL = enums::Operator::MULTIPLY;

  std::string A;
  double va = v("amount");
  int32_t oa = o("amount");
  std::string s = GameTexts::getOperatorSign(oa, va);
  // An amount of 0 says nothing unless it is a factor, as multiplying by 0 does change the
  // flavour. An operator without a sign is left out too.
  if (!((oa != MUL && va == 0) || s.empty())) {
    // For these two a stronger effect means less speed, so an added 0.1 reads "-10%" speed. A
    // factor is worded by the slowing itself instead.
    if (f == "slow" || f == "chill") {
      if (s == "+")
        A = "-" + intText(va * 100) + "% " + UU::sysTxt("$MISC_SPEED_SHORT", "u");
      else if (s == "x")
        A = "x" + num(va) + " " + UU::sysTxt("$FLAV_SLOW", "fu");
    } else {
      A = s + num(va) + " " + UU::sysTxt("$MISC_AMOUNT_SHORT", "fu");
    }
  }
  std::string B;
  double vt = v("time");
  // A factor on the time is shown whatever its value, an added time only when it is above 0.
  if (o("time") == MUL)
    B = "x" + num(vt) + " " + UU::sysTxt("$MISC_SECOND_SHORT");
  else if (vt > 0)
    B = "+" + num(vt) + " " + UU::sysTxt("$MISC_SECOND_SHORT");
  std::string C;
  double vr = v("rate");
  // Unlike the time, an added chance is shown in both directions: 0.05 reads "+5%" and -0.05 reads
  // "-5%", the minus coming from the number.
  if (o("rate") == MUL)
    C = "x" + num(vr) + " " + UU::sysTxt("$MISC_CHANCE");
  else if (vr != 0)
    C = (vr > 0 ? "+" : "") + intText(vr * 100) + "% " + UU::sysTxt("$MISC_CHANCE");
  text += A;
  if (!A.empty()) text += ", ";
  text += B;
  if (!B.empty()) text += ", ";
  return text + C;
}

// The amount of a flavour means something else from one flavour to the next, so each group below
// has its own wording. The flavour's name is queued for getSpecialStr to fill in.
std::string addFlavorText(const SpecialAddFlavor& add, std::vector<std::string>& flags,
                          std::vector<std::string>& values) {
  if (!add.flavor) return std::string();
  const auto& fl = *add.flavor;
  const std::string& n = fl.flavor;
  double a = fl.amount, t = fl.time, r = fl.rate;
  // A certain critical hit against one enemy type is simply a damage factor, so it skips the
  // flavour sentence. getSpecialStr has by then written the type in front, and the whole reads as
  // "vs", the type and the factor.
  if (n == "critical" && r >= 1 && !fl.vs_type.empty())
    return num(a) + "x " + UU::sysTxt("$MISC_DAMAGE_SHORT", std::string(), true);
  flags.push_back("<FLAVOR>");
  values.push_back(UU::sysTxt(flavKey(n), "u"));
  std::string text = UU::sysTxt("$SPECIAL_PLUS_FLAV") + "\n";
  std::string E;
  if (n == "devour") {
    // Here the amount is a threshold stored as a fraction: 0.2 shows as 20%.
    E = UU::sysTxt("$MISC_THRESHOLD", "fu") + ": " + intText(a * 100) + "%";
  } else if (n == "chill") {
    // A chill's amount is the share of speed that is left, so the loss is its complement: 0.7
    // reads "-30%" speed.
    E = "-" + intText((1 - a) * 100) + "% " + UU::sysTxt("$MISC_SPEED_SHORT", "u");
  } else if (n == "light" || n == "bleed" || n == "critical") {
    // A damage factor of exactly 1 changes nothing and is left out, so only the chance and any
    // time remain.
    if (a != 1)
      E = UU::sysTxt("$MISC_DAMAGE_SHORT", "u") + " x " + num(Conventions::roundInt(a * 10) / 10.0);
  } else if (n == "poison" || n == "burn") {
    // A share of the damage dealt: 0.5 shows as 50%.
    E = intText(a * 100) + "% " + UU::sysTxt("$MISC_OF_DAMAGE");
  } else {
    E = UU::sysTxt("$MISC_AMOUNT_SHORT") + ":" + num(a);
  }
  if (!E.empty()) text += E + ", ";
  std::string p = intText(r * 100);
  // A flavour without a duration tells only its chance.
  if (t <= 0)
    text += p + "% " + UU::sysTxt("$MISC_CHANCE", "l");
  else
    text += num(t) + " " + UU::sysTxt("$MISC_SECOND_SHORT", "l") + ", " + p + "% " +
            UU::sysTxt("$MISC_CHANCE", "l");
  return text;
}

}  // namespace

// The item's class and type decide which stat its power counts for, and the power is then worded
// as a gain in that stat. The result is empty when that stat is not a known one.
std::string GameTexts::getItemPowerStr(const Ref<Item>& item) {
  auto index = OmniData::OMNI->itemIndex;
  return getStatDeltaString(index->getPrimaryStat(item->itemClass, item->itemType), item->power);
}

std::string GameTexts::getItemDescription(const Ref<Item>& item) {
  auto looked = OmniData::OMNI->LOCALE_DATA->get(item->description, std::string("items"), true);
  std::string text = looked ? *looked : std::string();
  auto party = OmniData::OMNI->party_data;
  // Without a party or a hero the flag stays in the text.
  if (party && party->_mcguffin && text.find("$MCG") != std::string::npos)
    text = UU::uReplace(text, "$MCG", party->_mcguffin->get_name());
  std::string specials = getSpecialStr(item);
  if (!specials.empty()) text += "\n\n" + specials;
  return text;
}

// Gives one paragraph per ability that may be described. The helpers return text that may still
// hold tokens and queue the values for them, and the end of each pass fills them in.
std::string GameTexts::getSpecialStr(const Ref<Item>& item) {
  using enums::SpecialAbilityType;
  if (!item->specials) return std::string();
  std::string text;
  int32_t count = 0;
  for (const auto& ability : *item->specials) {
    if (!ability || ability->noDescription) continue;
    // Counts the abilities told so far, not the index, so skipped ones at the front leave no blank
    // lines.
    if (count > 0) text += "\n\n";
    // These lists are made anew for each ability, because tokens like <FLAVOR> and <PERCENT> mean
    // that ability's own values. Kept across passes, the first ability's flavour would be filled
    // into a later paragraph. Flag and value belong together by position, so they must be added in
    // pairs.
    std::vector<std::string> flags{"$n", "$N", "<N>", "<n>", "$t", "$T", "<T>", "<t>"};
    std::vector<std::string> values{"\n", "\n", "\n", "\n", "\t", "\t", "\t", "\t"};
    Object* raw = ability.get();
    // The enemy type goes in front of the text that the switch appends, so this step has to come
    // before it.
    if (ability->type == SpecialAbilityType::ADD_FLAVOR) {
      auto* add = dynamic_cast<SpecialAddFlavor*>(raw);
      if (add && add->flavor && !add->flavor->vs_type.empty())
        text +=
            UU::sysTxt("$MISC_VS") + " " +
            UU::sysTxt("$TYPE_" + Conventions::upper(add->flavor->vs_type), std::string(), true) +
            ": ";
    }
    switch (ability->type) {
      case SpecialAbilityType::STRONG:
        if (auto* s = dynamic_cast<SpecialStrong*>(raw)) text += strongText(*s, flags, values);
        break;
      case SpecialAbilityType::THORNS:
        if (auto* s = dynamic_cast<SpecialThorns*>(raw)) text += thornsText(*s);
        break;
      case SpecialAbilityType::STAT:
        if (auto* s = dynamic_cast<SpecialStat*>(raw)) text += statText(*s);
        break;
      case SpecialAbilityType::AUGMENT_FLAVOR:
        if (auto* s = dynamic_cast<SpecialAugmentFlavor*>(raw))
          text += augmentFlavorText(*s, flags, values);
        break;
      case SpecialAbilityType::ADD_FLAVOR:
        if (auto* s = dynamic_cast<SpecialAddFlavor*>(raw))
          text += addFlavorText(*s, flags, values);
        break;
      case SpecialAbilityType::AUGMENT_SPELL:
      case SpecialAbilityType::REPLACE_SPELL:
        // The spell cases assign to `text` instead of appending, as UU::addLine takes the text so
        // far and gives back the longer one.
        if (ability->psiTax > 0)
          text = UU::addLine(
              text, fillFlags(UU::sysTxt("$BOOK_PSI_TAX"), {"<X>"}, {num(ability->psiTax)}));
        // Both kinds of ability keep their changes in maps of the same names, and the casts only
        // settle which object to read. A change that is not in the map gives an empty line text.
        if (auto* s = dynamic_cast<SpecialAugmentSpell*>(raw)) {
          text = UU::addLine(text, getOperatorStr(s->valueMap, s->operatorMap, "cooldown"));
          text = UU::addLine(text, getOperatorStr(s->valueMap, s->operatorMap, "cost"));
        } else if (auto* r = dynamic_cast<SpecialReplaceSpell*>(raw)) {
          text = UU::addLine(text, getOperatorStr(r->valueMap, r->operatorMap, "cooldown"));
          text = UU::addLine(text, getOperatorStr(r->valueMap, r->operatorMap, "cost"));
        }
        break;
      default:
        break;
    }
    // Runs over the whole text so far. Earlier paragraphs had their tokens filled in their own
    // pass, so they keep their values.
    text = lexicon::Replace::flags(text, flags, values);
    ++count;
  }
  return text;
}

// ---- stat icons

namespace {
// The party member's head drawn `size` high as the sprite's picture, shown unscaled.
// Whether the hero has a head to show. A class without head art (the keeper's) gets the stat's
// own icon instead: the pooled sprite kept its last icon, at 1:1, over the value beside it.
bool loadHead(kite::addons::ui::KtUISprite& sprite, const Ref<Character>& hero, double size) {
  if (!OmniData::OMNI || !OmniData::OMNI->factory_defender) return false;
  auto head = OmniData::OMNI->factory_defender->getHeadBitmap(hero, nullptr, size);
  if (!head) return false;
  sprite.loadGraphic(head);
  // Undoes the scale and offset of the sprite's earlier use; the head already comes at the wanted
  // size.
  sprite.scale->set(1, 1);
  sprite.offset->set(0, 0);
  return true;
}
}  // namespace

namespace {

// The stat's "_orig" and "_hd" icon art, each the unknown icon where the stat has none.
std::pair<std::string, std::string> statIconArt(const std::string& stat) {
  using kite::addons::ui::U;
  // Related stats share one picture, such as the absolute and multiplied armour and defence with
  // "defense". A stat not listed here looks for a picture of its own name.
  std::string icon = stat;
  if (stat == "hp")
    icon = "heal";
  else if (stat == "attack_speed" || stat == "walk_speed")
    icon = "speed";
  else if (stat == "armor_abs" || stat == "armor_mult" || stat == "defense_abs" ||
           stat == "defense_mult")
    icon = "defense";
  else if (stat == "regen_abs" || stat == "regen_mult")
    icon = "regen";
  else if (stat == "attack_enemy")
    icon = "attack";
  // The stat name is data: an id the asset library refuses counts as a missing image.
  auto exists = [](const std::string& id) {
    try {
      return vellum::Assets::exists(U::gfx(id));
    } catch (const Error&) {
      return false;
    }
  };
  std::string normal = "_orig/ui/doodads/stat_" + icon;
  std::string detailed = "_hd/ui/doodads/stat_" + icon;
  // Each style falls back by itself, so a stat drawn in only one style keeps its picture there.
  if (!exists(normal)) normal = "_orig/ui/doodads/stat_unknown";
  if (!exists(detailed)) detailed = "_hd/ui/doodads/stat_unknown";
  return {normal, detailed};
}

}  // namespace

std::vector<std::string> GameTexts::statIconPictures(const std::string& stat) {
  const auto [normal, detailed] = statIconArt(stat);
  return {kite::addons::ui::U::gfx(normal), kite::addons::ui::U::gfx(detailed)};
}

Ref<kite::addons::ui::KtUISprite> GameTexts::getStatIcon(const std::string& stat, double size,
                                                         Ref<kite::addons::ui::KtUISprite> sprite,
                                                         std::optional<bool> hd,
                                                         const std::string& extra) {
  using kite::addons::ui::U;
  // A sprite handed in is reused and returned, so a caller can refresh a pooled icon; a new one is
  // made only when none is given.
  if (!sprite) sprite = make<kite::addons::ui::KtUISprite>(0, 0);
  // "final_hit" with "<class>-<handle>" shows the head of that party member.
  Ref<Character> head;
  if (stat == "final_hit" && !extra.empty() && OmniData::OMNI && OmniData::OMNI->party_data) {
    const std::vector<std::string> parts = Conventions::split(extra, '-');
    // The text must split into exactly two parts at the hyphen. With more or fewer there is no
    // head, and the stat's own icon is shown.
    if (parts.size() == 2) head = OmniData::OMNI->party_data->getCharacter(parts[0], parts[1]);
  }
  auto [normal, detailed] = statIconArt(stat);
  // An explicit choice of style wins over the hub's current one.
  bool highDetail = hd ? *hd : OmniData::OMNI->isSpriteModeHD();
  auto graphics = OmniData::OMNI->GRAPHICS;
  const double headHeight = graphics ? graphics->getHeight("head") : -1;
  const double statHeight = graphics ? graphics->getHeight("stat") : -1;
  // A head is drawn at least as high as the style's head height. This must come before the size is
  // tested below, as the larger size may bring in the high-definition branch.
  if (head && headHeight > size) size = headHeight;
  if (highDetail && size > 16) {
    int32_t whole = Conventions::toInt(size);
    // p grows to the largest power of two not above the whole size, and the picture is loaded at
    // twice that and shown reduced. A size of 20 gives p = 16, a height of 32 and a scale of
    // 0.625; a size of 32 gives p = 32, 64 and 0.5. The scale thus stays between 0.5 and 1.
    int32_t p = 1;
    while (p <= whole / 2) p *= 2;
    double height = 2.0 * p;
    double shown = size / height;
    sprite->set_antialiasing(true);
    if (head && loadHead(*sprite, head, size)) {
      // Shifts the taller head by half of its extra height over a stat icon: with heights of 32
      // and 16 and a scale of 0.5 this is trunc(0.5 * 16 * 0.5) = 4. It has to follow loadHead,
      // which sets the offset to 0.
      const double o = std::trunc(shown * (headHeight - statHeight) * 0.5);
      sprite->offset->set(o, o);
    } else {
      if (auto key = U::loadImageScaleToHeight(detailed, height)) sprite->loadGraphic(*key);
      sprite->scale->set(shown, shown);
      sprite->updateHitbox();
    }
  } else if (!(head && loadHead(*sprite, head, size))) {
    double ratio = size / statHeight;
    // Written as a negation so that NaN also ends at 1. Without a style table the stat height is
    // -1, the ratio is negative, and this line raises it to 1 as well.
    if (!(ratio >= 1)) ratio = 1;
    if (auto key = U::loadMonoScaledImage(normal, SquareScale::wholeFactor(ratio)))
      sprite->loadGraphic(*key);
  }
  return sprite;
}

// ---- flavour descriptions
namespace {

// A stat the level does not give comes out as NaN, not 0, which is why callers test with
// std::isnan before counting with it.
double levelValue(const Skill& skill, int32_t level, std::string_view name) {
  return Num::parseFloat(skill.GetLevelStat(level, name));
}

double round2(double v) {
  return Conventions::roundInt(v * 100) / 100.0;
}

double round1(double v) {
  return Conventions::roundInt(v * 10) / 10.0;
}

}  // namespace

std::string GameTexts::getFlavorDescription(const Ref<Skill>& skill, int32_t level,
                                            const std::string& flavor, double damage,
                                            const Ref<CreatureAttackFlavor>& attackFlavor,
                                            bool next) {
  // Works out the amount A and time T at this level, then the gains N (amount), TG (time) and DG
  // (damage) towards the next, picks the flavour's sentence and fills its tokens. Without `next`
  // the gains stay 0. For an attack skill the flavour must be among its default flavours, as A and
  // T are first read from there.
  const int32_t L = level;
  auto lv = [&](std::string_view name) { return levelValue(*skill, L, name); };
  auto lv1 = [&](std::string_view name) { return levelValue(*skill, L + 1, name); };
  const bool attack = skill->skillClass == std::string(Skill::ATTACK);
  Ref<CreatureAttackFlavor> def = attack ? skill->GetDefaultFlav(flavor) : nullptr;
  const bool splash = skill->GetInfo("type") == "splash_projectile";
  // A splash attack not yet learned takes its splash share from level 1, as level 0 has none to
  // read.
  double s = splash ? levelValue(*skill, L == 0 ? 1 : L, "splash_mult") : 0;
  // No gain is shown from level 9 on, nor for an unlearned splash attack, whose share is already
  // that of level 1.
  const bool showNext = L < 9 && next && !(splash && L == 0);

  double A, T;
  if (skill->skillClass == std::string(Skill::PASSIVE)) {
    A = lv("amount");
    T = lv("time");
  } else {
    A = def->amount;
    T = def->time;
  }
  double NA = 0, NT = 0, M = 0;
  if (showNext) {
    NA = lv1("amount");
    NT = lv1("time");
    if (!skill->GetLevelStat(L, "attack_mult").empty()) {
      // `damage` already contains this level's multiplier, so it is divided out before the next
      // one is applied: 30 at 1.5 becomes 40 at 2. Missing multipliers or 0 / 0 give NaN, which is
      // turned into 0.
      M = damage / lv("attack_mult") * lv1("attack_mult");
      if (std::isnan(M)) M = 0;
    }
  }
  if (attackFlavor) {
    // A per-level value of exactly 0 stands for the attack flavour's own; so does a level
    // that gives none, as a level's attack in battle keeps the flavour's own then.
    auto pick = [](double v, double own) { return v == 0 || std::isnan(v) ? own : v; };
    // With an attack flavour, the level's own "<flavor>_amount" and "<flavor>_time" replace what
    // was read above, and the next level is read the same way so that the two can be compared.
    A = pick(lv(flavor + "_amount"), attackFlavor->amount);
    T = pick(lv(flavor + "_time"), attackFlavor->time);
    if (showNext) {
      NA = pick(lv1(flavor + "_amount"), attackFlavor->amount);
      NT = pick(lv1(flavor + "_time"), attackFlavor->time);
    }
  }
  // Only amounts are scaled by the splash share, not times. Both levels are scaled before the
  // difference is taken, so that the gain is in splash terms too.
  if (s != 0) {
    NA *= s;
    A *= s;
  }
  double DG = 0, TG = 0, N = 0;
  if (showNext) {
    // The next level's damage times its amount, less the same product now: going from 30 at 0.5 to
    // 40 at 0.6 gives 24 - 15 = 9. TG and N are plain differences.
    DG = round2(M * NA - A * damage);
    TG = round2(NT - T);
    N = NA - A;
  }
  auto t = [](double v) { return Num::toText(v); };
  // Percentages with one decimal: 0.125 becomes 125, then 12.5.
  const double P = Conventions::roundInt(A * 1000) / 10.0;
  const double P2 = Conventions::roundInt(N * 1000) / 10.0;
  // The change in the reciprocal, for amounts below 1. A + N is the next level's amount when a
  // gain is worked out: 0.5 rising to 0.8 gives 1.25 - 2 = -0.75.
  const double INV2 = round2(1 / (A + N) - round2(1 / A));
  // The share above a factor of 1: 1.5 gives 50. Below 1% the light flavour uses its short
  // sentence.
  const int32_t MM = Conventions::roundInt((A - 1) * 100);
  const double N1 = round1(N);
  const double N2 = round2(N);
  // The extra texts appear only if the next level betters at least one of amount, time or damage.
  const bool gainShown = showNext && (N > 0 || TG > 0 || DG > 0);
  const std::string timeGain = TG > 0 ? "@+" + t(TG) + "@ " : std::string();

  // The sentence and the gain text of the flavour; most gains only when N is not 0.
  std::string key, gain;
  auto withN = [&](const std::string& text) { return N != 0 ? text : std::string(); };
  // In the branches below, a flavour takes its full sentence when the figure that matters to it,
  // amount or time, is there, and the "_SHORT" one otherwise. A flavour that is not listed leaves
  // the key empty.
  const std::string& f = flavor;
  if (f == "light") {
    if (MM < 1)
      key = "$FLAV_DESC_LIGHT_SHORT";
    else
      key = "$FLAV_DESC_LIGHT", gain = withN("@+" + t(N2) + "x@ ");
  } else if (f == "blinded") {
    if (T > 0)
      key = "$FLAV_DESC_BLINDED", gain = withN("@+" + t(P2) + "%@ ");
    else
      key = "$FLAV_DESC_BLINDED_SHORT";
  } else if (f == "confused") {
    key = T > 0 ? "$FLAV_DESC_CONFUSED" : "$FLAV_DESC_CONFUSED_SHORT";
  } else if (f == "bleed") {
    // A next level whose wound is milder shows no gain, and no "+-" either.
    if (P > 0)
      key = "$FLAV_DESC_BLEED", gain = N > 0 ? "@+" + t(P2) + "%@ " : std::string();
    else
      key = "$FLAV_DESC_BLEED_SHORT";
  } else if (f == "knock_back" || f == "knock back") {
    if (A > 0)
      key = "$FLAV_DESC_KNOCK_BACK", gain = withN("@+" + t(N1) + "@ ");
    else
      key = "$FLAV_DESC_KNOCK_BACK_SHORT";
  } else if (f == "disease") {
    key = A > 0 ? "$FLAV_DESC_DISEASE" : "$FLAV_DESC_DISEASE_SHORT";
  } else if (f == "poison") {
    // With a damage figure the poison can be told in points, otherwise as a percentage. Passive
    // skills are described with a damage of 0 and so take the percentage.
    if (A > 0 && damage != 0)
      key = "$FLAV_DESC_POISON_DIRECT", gain = withN("@+" + t(DG) + " ");
    else if (A > 0)
      key = "$FLAV_DESC_POISON", gain = withN("@+" + t(P2) + "%@ ");
    else
      key = "$FLAV_DESC_POISON_SHORT";
  } else if (f == "single_stun") {
    key = T > 0 ? "$FLAV_DESC_SINGLE_STUN" : "$FLAV_DESC_SINGLE_STUN_SHORT";
  } else if (f == "stun") {
    key = T > 0 ? "$FLAV_DESC_STUN" : "$FLAV_DESC_STUN_SHORT";
  } else if (f == "auto kill" || f == "auto_kill" || f == "devour") {
    if (A > 0)
      key = "$FLAV_DESC_AUTO_KILL", gain = withN("@+" + t(P2) + "%@ ");
    else
      key = "$FLAV_DESC_AUTO_KILL_SHORT";
  } else if (f == "burn") {
    if (T > 0)
      key = "$FLAV_DESC_BURN", gain = DG != 0 ? "@+" + t(DG) + "@ " : std::string();
    else
      key = "$FLAV_DESC_BURN_SHORT";
  } else if (f == "inspire") {
    if (T > 0)
      key = "$FLAV_DESC_INSPIRE",
      gain = withN("@+" + Num::toText(Conventions::roundInt(N * 100)) + "%@ ");
    else
      key = "$FLAV_DESC_INSPIRE_SHORT";
  } else if (f == "freeze") {
    key = T > 0 ? "$FLAV_DESC_FREEZE" : "$FLAV_DESC_FREEZE_SHORT";
  } else if (f == "armor_pierce" || f == "armor_break") {
    const std::string up =
        f == "armor_pierce" ? "$FLAV_DESC_ARMOR_PIERCE" : "$FLAV_DESC_ARMOR_BREAK";
    // With a damage figure the effect is told directly. Without one the wording depends on the
    // amount: below 1 it has a sentence of its own, for which the reciprocal is at hand (0.25
    // gives 4), and from 1 up it has another.
    if (A > 0 && damage > 0) {
      key = up + "_DIRECT", gain = withN("@+" + t(DG) + "@ ");
    } else if (A > 0 && A < 1) {
      key = up + "_AMT_LESS_1";
      if (f == "armor_pierce")
        gain = withN("@" + t(INV2) + "@ ");
      else
        gain = INV2 != 0 ? "@" + t(INV2) + "@" : std::string();
    } else if (A > 0) {
      key = up + "_AMT_GRTR_1";
      if (f == "armor_pierce") gain = withN("@+" + t(N1) + "@ ");
    } else {
      key = up + "_SHORT";
    }
  } else if (f == "chill") {
    // A chill needs both a strength and a duration for the full sentence, where slow below asks
    // only for the strength.
    if (P > 0 && T > 0)
      key = "$FLAV_DESC_CHILL", gain = withN("@+" + t(P2) + "%@ ");
    else
      key = "$FLAV_DESC_CHILL_SHORT";
  } else if (f == "slow") {
    if (P > 0)
      key = "$FLAV_DESC_SLOW", gain = withN("@+" + t(P2) + "%@ ");
    else
      key = "$FLAV_DESC_SLOW_SHORT";
  } else if (f == "strike_through") {
    if (A > 0)
      key = "$FLAV_DESC_STRIKE_THROUGH",
      gain = withN("@+" + Num::toText(Conventions::toInt(N + 0.5)) + "@ ");
    else
      key = "$FLAV_DESC_STRIKE_THROUGH_SHORT";
  } else if (f == "critical") {
    if (A > 0)
      key = "$FLAV_DESC_CRITICAL", gain = withN("@+" + t(N1) + "x@ ");
    else
      key = "$FLAV_DESC_CRITICAL_SHORT";
  }
  // An unknown flavour, or one whose sentence has no text, gives an empty result without the
  // leading star, so that the tooltip can leave the paragraph out.
  if (key.empty()) return std::string();
  std::string sentence = UU::sysTxt(key);
  if (sentence.empty()) return std::string();
  // Tokens and figures belong together by position, so a new token must go to the same place in
  // both lists. All figures are worked out whichever sentence was chosen.
  const std::vector<std::string> tokens{
      "<AMOUNT>",         "<AMOUNT2>",         "<TIME>",        "<TIME2>",       "<PERCENT>",
      "<PERCENT2>",       "<INV_AMOUNT>",      "<INV_AMOUNT2>", "<INV_PERCENT>", "<INV_PERCENT2>",
      "<M_MULT_PERCENT>", "<M_MULT_PERCENT2>", "<INTI>",        "<INTI2>",       "<AMTDMG>",
      "<AMTDMG2>",        "<AMT_1DIG>",        "<AMT_2DIG>",    "<AMT2_1DIG>",   "<AMT2_2DIG>",
      "<EXTRA>",          "<EXTRA_TIME>"};
  const std::vector<std::string> figures{t(A),
                                         t(N),
                                         t(T),
                                         t(TG),
                                         t(P),
                                         t(P2),
                                         t(round2(1 / A)),
                                         t(INV2),
                                         t((1 - A) * 100),
                                         t((1 - N) * 100),
                                         t(MM),
                                         t(Conventions::roundInt(N * 100)),
                                         t(Conventions::toInt(A + 0.5)),
                                         t(Conventions::toInt(N + 0.5)),
                                         t(round2(A * damage)),
                                         t(DG),
                                         t(round1(A)),
                                         t(round2(A)),
                                         t(round2(A)),
                                         t(round2(N)),
                                         gainShown ? gain : std::string(),
                                         gainShown ? timeGain : std::string()};
  return "*" + lexicon::Replace::flags(sentence, tokens, figures);
}

// ---- skill summary entries
namespace {

using Pair = Ref<StructStringStringPair>;

Pair entry(const std::string& a, const std::string& b) {
  return make<StructStringStringPair>(a, b);
}

// One decimal, the half up: truncation(x × 10 + 0.5) / 10.
double tenth(double x) {
  return Conventions::toInt(x * 10 + 0.5) / 10.0;
}

std::string filled(const std::string& key, std::vector<std::string> flags,
                   std::vector<std::string> values) {
  return lexicon::Replace::flags(UU::sysTxt(key), flags, values);
}

}  // namespace

// The first category that either label starts with decides: the label that matches it goes first,
// and two that match are equal. Matching by prefix lets "flavor_burn" count as "flavor", and
// lower-casing lets "DMG" count as "dmg". Labels outside the list end up behind those in it and
// are equal among themselves.
int32_t GameTexts::sortSkillDesc(const Ref<StructStringStringPair>& x,
                                 const Ref<StructStringStringPair>& y) {
  static const char* const ORDER[] = {"special", "target", "raw_hits", "# hits",
                                      "dmg",     "hp",     "flavor",   "cooldown"};
  std::string a = Conventions::lower(x->a.value_or("")), b = Conventions::lower(y->a.value_or(""));
  for (const char* category : ORDER) {
    bool inA = a.rfind(category, 0) == 0, inB = b.rfind(category, 0) == 0;
    if (inA && inB) return 0;
    if (inA) return -1;
    if (inB) return 1;
  }
  return 0;
}

std::vector<Ref<StructStringStringPair>> GameTexts::getSkillDescShort(
    const Ref<Character>& character, const Ref<DefenderStats>& stats, const Ref<Skill>& skill,
    int32_t level) {
  // An unlearned skill is listed with the figures of level 1.
  if (level < 1) level = 1;
  std::vector<Pair> list;
  auto lv = [&](std::string_view name) { return levelValue(*skill, level, name); };
  auto t = [](double v) { return Num::toText(v); };
  auto cls = PartyData::getCharacterClass(character->get_charClass());
  // The hero's skills are spells with figures of their own and return early in the order written
  // here, without the sort below. A spell that is not found leaves the effect text empty.
  if (cls && cls->isMcguffin) {
    auto spell =
        Ref<PartyData>(OmniData::OMNI->party_data)->getSpell(skill->GetInfo("spell"), character);
    double x = lv("x"), y = lv("y"), z = lv("z"), cost = lv("cost");
    list.push_back(entry(UU::sysTxt("$SKILL_DESC_PSI_COST"), t(cost)));
    list.push_back(entry("cooldown", t(lv("cooldown"))));
    list.push_back(entry("x", t(x)));
    list.push_back(entry("y", t(y)));
    list.push_back(entry("z", t(z)));
    list.push_back(entry("effect", spell ? spell->getText(x, y, z) : std::string()));
    return list;
  }
  // Other skills that are not attacks have no figures to list; getSkillDescription words them
  // instead.
  if (skill->skillClass != std::string(Skill::ATTACK)) return list;

  const std::string type = skill->GetInfo("type");
  const bool splash = type == "splash_projectile";
  const bool areaHeal = type == "heal_attack_all";
  if (skill->defaultFlavors) {
    for (const auto& f : *skill->defaultFlavors) {
      if (!f || isHiddenFlavor(f->flavor)) continue;
      double chance = f->rate;
      std::string rate = skill->GetLevelStat(level, f->flavor + "_rate");
      // The text "null" means that the level sets no rate, so the flavour's own stays. A rate of
      // 0.15 is listed as 15.
      if (rate != "null") chance = Num::parseFloat(rate);
      list.push_back(
          entry("flavor_" + f->flavor, Num::toText(Conventions::roundInt(chance * 100))));
    }
  }
  const std::string heal = skill->GetInfo("heal");
  const bool friends = heal == "major" || heal == "minor";
  if (friends) list.push_back(entry("special", "heal"));
  // Healing uses the same figure as damage and differs only in this label, which readers of the
  // list match as "hp" or "dmg".
  const std::string label = friends ? "HP" : "DMG";
  if (skill->GetInfo("counter") == "true") list.push_back(entry("special", "counter"));
  const std::string n = skill->GetLevelStat(level, "num_attacks");
  // k starts at 0 and serves only for comparisons; the texts show the number of attacks as it is
  // written in the data.
  int32_t k = 0;
  Conventions::readInt(n, k);
  const double m = lv("attack_mult");
  // Attack times the level's multiplier, to one decimal: 12 at 1.25 gives 15.
  const double damage = tenth(stats->attack * m);
  double splashDamage = 0, splashRadius = 0;
  if (splash) {
    // Computed from the unrounded damage, so that rounding happens once and not twice.
    splashDamage = tenth(lv("splash_mult") * (m * stats->attack));
    splashRadius = lv("radius");
  }
  const double r = lv("radius");
  const bool hitall = skill->GetInfo("hitall") == "true";
  std::string target, hits;
  std::vector<Pair> splashEntries;
  // Chooses how to say whom the skill reaches: a single target, an area, everyone, or up to a
  // number of targets. `friends` switches each wording between allies and foes.
  if (skill->GetInfo("single_target") == "true") {
    if (hitall) {
      target = filled(friends ? "$MISC_ALL_FRIENDS" : "$MISC_ALL_FOES", {"<NUM>"}, {n});
      hits = n;
    } else {
      target = filled(friends ? "$MISC_1_FRIEND" : "$MISC_1_FOE", {"<NUM>"}, {n});
      hits = UU::sysTxt(friends ? "$MISC_X_HITS_FRIEND" : "$MISC_X_HITS_FOE");
    }
    if (k <= 1 && !UU::boolify(skill->GetInfo("hitall")))
      hits = UU::sysTxt(friends ? "$MISC_X_HITS_FRIEND" : "$MISC_X_HITS_FOE");
    if (splash) {
      list.push_back(entry("splash", filled("$MISC_SPLASH_LINE", {"<AMT>", "<TILES>"},
                                            {t(splashDamage), t(splashRadius)})));
      // The "raw_" entries repeat the figures without words, for readers that need the numbers;
      // the tooltip passes over them.
      list.push_back(entry("raw_splash_num", Num::toText(Conventions::roundInt(splashDamage))));
      list.push_back(entry("raw_splash_radius", t(splashRadius)));
    }
  } else if (type == "splash") {
    if (friends) {
      target = UU::sysTxt("$MISC_ALL_FRIENDS");
      hits = UU::sysTxt("$MISC_X_HITS_FRIEND");
    } else {
      // A level without a radius gives NaN, and the sentence then speaks of all foes instead of
      // those within some tiles.
      target = filled(std::isnan(r) ? "$MISC_ALL_FOES" : "$MISC_ALL_FOES_IN", {"<TILES>"}, {t(r)});
      hits = UU::sysTxt("$MISC_X_HITS_FOE");
    }
  } else if (hitall) {
    target = UU::sysTxt(friends ? "$MISC_ALL_FRIENDS" : "$MISC_ALL_FOES");
    hits = UU::sysTxt(friends ? "$MISC_X_HITS_FRIEND" : "$MISC_X_HITS_FOE");
  } else {
    // The noun follows the count: below 2 attacks it is singular, from 2 on plural.
    if (friends)
      target = filled("$MISC_UP_TO_X_FRIENDS", {"<NUM>", "<FRIEND>"},
                      {n, UU::sysTxt(k < 2 ? "$MISC_FRIEND_SINGULAR" : "$MISC_FRIEND_PLURAL")});
    else
      target = filled("$MISC_UP_TO_X_FOES", {"<NUM>", "<FOE>"},
                      {n, UU::sysTxt(k < 2 ? "$MISC_FOE_SINGULAR" : "$MISC_FOE_PLURAL")});
    hits = UU::sysTxt("$MISC_X_HITS_TOTAL");
  }
  // Attack speed is a bonus on top of 1, so a cool-down of 2 with a bonus of 0.25 becomes 2 / 1.25
  // = 1.6.
  const double cooldown = lv("cooldown") / (stats->attack_speed + 1);
  // This kind heals and harms at once. It gets a second entry with damage from its own multiplier,
  // and its target and hits replace the wording chosen above. A missing or zero radius means all
  // targets.
  if (areaHeal) {
    list.push_back(entry("special", "attack"));
    list.push_back(entry("dmg", t(tenth(lv("dmg_mult") * stats->attack))));
    target = std::isnan(r) || r <= 0 ? UU::sysTxt("$MISC_ALL_TARGETS")
                                     : filled("$MISC_ALL_TARGETS_IN", {"<TILES>"}, {t(r)});
    hits = UU::sysTxt("$MISC_X_HITS_TARGET");
  }
  // The hit sentences chosen above still hold <NUM>; filling it here serves every branch at once,
  // so this has to come after the last choice.
  hits = fillFlags(hits, {"<NUM>"}, {n});
  list.push_back(entry("target", target));
  list.push_back(entry("raw_hits", n));
  list.push_back(entry("# hits", hits));
  list.push_back(entry(label, t(damage)));
  list.push_back(entry("cooldown", t(cooldown)));
  // The sort must be stable, as entries of one category compare equal: several flavours then keep
  // the order in which the skill lists them.
  std::stable_sort(list.begin(), list.end(),
                   [](const Pair& a, const Pair& b) { return sortSkillDesc(a, b) < 0; });
  return list;
}

// ---- skill descriptions and tooltips

Ref<StructStringNumPair> GameTexts::getSkillDescription(const Ref<Character>& character,
                                                        const Ref<DefenderStats>&,
                                                        const Ref<Skill>& skill, int32_t level,
                                                        const Ref<kite::text::KtText>& text,
                                                        bool padShortOnly, bool next) {
  // The level as asked is kept beside the one raised to 1. An unlearned skill is thus described
  // with the figures of level 1 but promises no gain, since gains need a given level of at least
  // 1.
  const int32_t given = level;
  const int32_t L = level < 1 ? 1 : level;
  auto lv = [&](int32_t at, std::string_view name) { return levelValue(*skill, at, name); };
  auto t = [](double v) { return Num::toText(v); };
  auto result = make<StructStringNumPair>(std::string(), 0.0);
  auto cls = PartyData::getCharacterClass(character->get_charClass());
  // Past its last level a skill gains nothing more to show.
  const int32_t levels = skill->levelStats ? static_cast<int32_t>(skill->levelStats->size()) : 0;
  const bool gainAllowed = next && L < 9 && given >= 1 && L < levels;
  std::string paragraph;
  // Only the hero's spells read as a spell; its traits (no spell named) as any passive, else
  // their cost and cool-down would be missing numbers.
  if (cls && cls->isMcguffin && !skill->GetInfo("spell").empty()) {
    auto spell =
        Ref<PartyData>(OmniData::OMNI->party_data)->getSpell(skill->GetInfo("spell"), character);
    paragraph = spell ? spell->getText(lv(L, "x"), lv(L, "y"), lv(L, "z")) : std::string();
    // The widget lays the text out with its own font, so short texts get the same height.
    text->set_text(paragraph);
    // The blank line goes in for texts under four lines, and for texts of any length when
    // `padShortOnly` is off. The text must be set in the widget first, as its line count is what
    // is read here.
    if (text->textField->get_numLines() < 4 || !padShortOnly) paragraph += "\n";
    paragraph += "\n" + UU::sysTxt("$SKILL_DESC_PSI_COST") + "   = " + t(lv(L, "cost"));
    paragraph += "\n" + UU::sysTxt("$SKILL_DESC_COOLDOWN", "fu") + " = " + t(lv(L, "cooldown")) +
                 " " + UU::sysTxt("$MISC_SECOND_SHORT") + ".";
  } else if (skill->skillClass == std::string(Skill::ATTACK)) {
    // Attack skills have no paragraph here; the tooltip describes them through their figures and
    // flavour sentences.
    paragraph.clear();
  } else if (skill->GetInfo("type") == "flavor") {
    const double r = lv(L, "rate");
    const double p = Conventions::roundInt(r * 1000) / 10.0;
    // Rate and gain are percentages with one decimal: a rate of 0.155 gives p = 15.5, and 0.2 at
    // the next level gives a gain of 4.5.
    const double g = gainAllowed ? Conventions::roundInt((lv(L + 1, "rate") - r) * 1000) / 10.0 : 0;
    const std::string f = UU::clearCrap(skill->GetInfo("flav"));
    // The flavour may apply to all attacks or to one named attack, whose title is looked up by the
    // character's class and the attack's name. From 100% on the sentence without a chance is used.
    const std::string attack = skill->GetInfo("attack");
    std::string sentence;
    if (attack == "all") {
      sentence =
          p < 100 ? fillFlags(UU::sysTxt("$SKILL_DESC_ADDS_CHANCE_TO_ALL"), {"<PERCENT>"}, {t(p)})
                  : UU::sysTxt("$SKILL_DESC_ADDS_TO_ALL");
    } else {
      const std::string name =
          UU::sysTxt("$SKILL_" + Conventions::upper(character->get_charClass()) + "_A_" +
                     UU::clearCrap(Conventions::upper(attack)));
      sentence = p < 100 ? fillFlags(UU::sysTxt("$SKILL_DESC_ADDS_CHANCE_TO_ONE"),
                                     {"<PERCENT>", "<ATTACK>"}, {t(p), name})
                         : fillFlags(UU::sysTxt("$SKILL_DESC_ADDS_TO_ONE"), {"<ATTACK>"}, {name});
    }
    // A gain is shown only while the chance is below 100% and the next level really adds
    // something.
    const std::string extra = p < 100 && g >= 0.01 ? " @+" + t(g) + "%@" : std::string();
    paragraph = fillFlags(sentence, {"<EXTRA>", "<FLAV>"},
                          {extra, UU::upperText(UU::sysTxt("$FLAV_" + Conventions::upper(f)))});
  } else if (skill->GetInfo("type") == "stat_boost") {
    std::string s = skill->GetInfo("stat");
    // From here on the stat goes by "evade", both for reading the character's stats and for
    // choosing the format; the shown name is still taken from the skill's own entry.
    if (s == "dodge") s = "evade";
    const double a = lv(L, "amount");
    double b = lv(L, "bonus");
    if (std::isnan(b)) b = 0;
    double h = 0;
    if (b > 0) {
      // Only a bonus reads the character's stats (without skills, with equipment).
      try {
        // The figures come without skills, so that the bonus is not counted on top of what this
        // very skill already adds. A stat that cannot be read counts as 0.
        h = character->getStats(false, true, -1, false)->get(s);
      } catch (const Error&) {
        h = 0;
      }
    }
    // A fixed amount plus a share of the character's own stat: 2 with a bonus of 0.1 on a stat of
    // 30 gives 5.
    const double v = a + b * h;
    double g = 0;
    if (gainAllowed) {
      double b1 = lv(L + 1, "bonus");
      if (std::isnan(b1)) b1 = 0;
      // The next level uses the same stat h, so only the skill's own figures make the difference:
      // an amount of 3 with the bonus still 0.1 gives 3 + 3 - 5 = 1.
      g = lv(L + 1, "amount") + h * b1 - v;
    }
    std::string amount, extra;
    if (s == "evade") {
      // With a gain to show, the percent sign moves behind the gain: 0.12 with 0.03 to come gives
      // "12" and " @+3%@", without a gain "12%".
      amount = Num::toText(Conventions::roundInt(v * 100)) + (g == 0 ? "%" : "");
      if (g != 0) extra = " @+" + Num::toText(Conventions::roundInt(g * 100)) + "%@";
    } else if (s == "speed") {
      // Shown at ten times the stored value with two decimals, as attack speed is elsewhere: 0.25
      // shows as 2.5.
      amount = t(Conventions::roundInt(v * 1000) / 100.0);
      if (g != 0) extra = " @+" + t(Conventions::roundInt(g * 1000) / 100.0) + "@";
    } else if (s == "regen") {
      amount = g != 0 ? t(round2(v)) : t(v);
      if (g != 0) extra = " @+" + t(round2(g)) + "@";
    } else {
      amount = t(round1(v));
      if (g != 0) extra = " @+" + t(round1(g)) + "@";
    }
    paragraph = fillFlags(UU::sysTxt("$SKILL_DESC_TOTAL_BONUS"), {"<STAT>", "<AMOUNT>", "<EXTRA>"},
                          {statNameShown(skill->GetInfo("stat"), "u"), amount, extra});
  }
  result->str = paragraph;
  return result;
}

Ref<StructStringStringPair> GameTexts::getSkillTooltipStrings(
    const Ref<Character>& character, const Ref<Skill>& skill, int32_t level, bool boostMode,
    std::optional<int32_t> boost, Ref<DefenderStats> stats, const Ref<kite::text::KtText>& text) {
  auto t = [](double v) { return Num::toText(v); };
  // Stats handed in are used as they are. Otherwise they are worked out here for the boost less
  // one, or for -1 when no boost is given.
  if (!stats) stats = character->getStats(true, true, boost ? *boost - 1 : -1, true);
  auto entries = getSkillDescShort(character, stats, skill, level);
  auto description = getSkillDescription(character, stats, skill, level, text, false, false);
  const std::string unlock =
      fillFlags(UU::sysTxt("$UI_DEFENDER_BOOST_UNLOCK"), {"<LVL>"}, {Num::toText(skill->reqBoost)});
  std::string body;
  // Holds the damage read back from the "dmg" entry for the flavour sentences further down, so the
  // entries must be walked first. It stays 0 when there is no such entry.
  double d = 0;
  auto line = [&](const std::string& key, const std::string& value) {
    body += UU::sysTxt(key, "fu") + ": " + value + "\n";
  };
  for (const auto& e : entries) {
    std::string name = Conventions::lower(e->a.value_or(""));
    const std::string value = e->b.value_or("");
    std::string flavor;
    if (name.rfind("flavor", 0) == 0) {
      // "flavor_" has seven characters, and what follows is the flavour's name: "flavor_burn"
      // gives "burn". It is cut from the entry's label as written, not from the lower-cased copy.
      flavor = name.size() > 7 ? e->a.value_or("").substr(7) : std::string();
      name = "flavor";
    }
    // A label not handled below ends the loop instead of being skipped. The sort in
    // getSkillDescShort puts labels outside its list, such as "splash", at the end, so the handled
    // lines have been written by then. A new label needs a place both there and here.
    if (name == "target")
      line("$SKILL_DESC_TARGET", value);
    else if (name == "# hits")
      line("$SKILL_DESC_HITS", value);
    else if (name == "dmg")
      d = Num::parseFloat(value), line("$SKILL_DESC_DMG", t(d));
    else if (name == "hp")
      line("$SKILL_DESC_HEAL", Num::toText(Conventions::roundInt(Num::parseFloat(value))));
    else if (name == "cooldown")
      line("$SKILL_DESC_COOLDOWN", t(Conventions::roundInt(Num::parseFloat(value) * 100) / 100.0));
    else if (name == "flavor")
      body += UU::FU_("*" +
                      UU::FU_(UU::sysTxt("$FLAV_" + Conventions::upper(flavor)))) +
              ": " + Num::toText(Conventions::roundInt(Num::parseFloat(value))) + "%\n";
    else if (name == "special" || name == "raw_hits" || name == "raw_splash_num" ||
             name == "raw_splash_radius")
      continue;
    else
      break;
  }
  std::string title;
  // For an attack skill the title is the unlock text and the body holds the figures and flavour
  // sentences. For another skill the description becomes the title, and the body is replaced by
  // the sentence of its flavour or stat.
  if (skill->skillClass == std::string(Skill::ATTACK)) {
    if (skill->defaultFlavors) {
      for (const auto& f : *skill->defaultFlavors) {
        if (!f) continue;
        std::string sentence = getFlavorDescription(skill, level, f->flavor, d, f, false);
        if (!sentence.empty()) body += "\n" + sentence + "\n";
      }
    }
    if (boostMode) body += "\n" + UU::sysTxt("$UI_DEFENDER_CLICK_TO");
    title = unlock;
  } else {
    const std::string type = skill->GetInfo("type");
    if (type == "flavor")
      body = getFlavorDescription(skill, level, skill->GetInfo("flav"), 0, nullptr, false);
    else if (type == "stat_boost")
      body = getStatDescription(skill->GetInfo("stat"), true, false);
    else
      body.clear();
    title = description->str.value_or("");
  }
  return make<StructStringStringPair>(title, body);
}

// ---- tutorial text flags

std::string GameTexts::stdStringFlagReplace(const std::string& text) {
  auto party = OmniData::OMNI->party_data;
  // Without a party the text comes back untouched, its "<N>" breaks included.
  if (!party) return text;
  std::vector<std::string> flags{"<N>"};
  std::vector<std::string> values{"\n"};
  // A flag whose value cannot be found (no hero, no such hot key) stays in the text.
  auto add = [&](std::string flag, const Ref<Character>& who) {
    if (!who) return;
    flags.push_back(std::move(flag));
    values.push_back(who->get_name());
  };
  add("$MCG", party->_mcguffin);
  auto hotkeys = OmniData::OMNI->the_hotkeys;
  if (hotkeys) {
    for (const auto& key : hotkeys->getHotKeys("time")) {
      // The pause key is the one in the "time" group whose value is 0; the search stops at the
      // first, so one flag gets one value.
      if (key && key->value == 0) {
        flags.push_back("<PAUSE>");
        values.push_back("[" + key->key + "]");
        break;
      }
    }
    auto recall = hotkeys->getHotKeys("recall");
    // Of several recall keys only the first is shown.
    if (!recall.empty() && recall.front()) {
      flags.push_back("<RECALL>");
      values.push_back("[" + recall.front()->key + "]");
    }
  }
  if (party->_list_classes) {
    for (const auto& cls : *party->_list_classes) {
      auto hero = party->getHero(cls);
      // A hero's flag is "$" and the first three letters of the class in upper case, so "knight"
      // would give "$KNI". Classes need different first three letters to have flags of their own.
      if (hero) add("$" + Conventions::upper(hero->get_charClass().substr(0, 3)), hero);
    }
  }
  return lexicon::Replace::flags(text, flags, values);
}

}  // namespace com::corvanta::vexil
