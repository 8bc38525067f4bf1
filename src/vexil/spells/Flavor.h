#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil {

// A damage flavour: its name text, taken as given. Every text is a flavour (no folding, no
// aliases), so "Burn" is neither BURN nor harmful. A flavour held in a record may be absent,
// which is not the empty name NONE.
struct Flavor {
  static constexpr std::string_view NONE = "";
  static constexpr std::string_view MULTIPLE = "multiple";
  static constexpr std::string_view BURN = "burn";
  static constexpr std::string_view POISON = "poison";
  static constexpr std::string_view EVER_POISON = "ever_poison";
  static constexpr std::string_view WOUND = "wound";
  static constexpr std::string_view BLEED = "bleed";
  static constexpr std::string_view EVER_BLEED = "ever_bleed";
  static constexpr std::string_view BLINDED = "blinded";
  static constexpr std::string_view CONFUSED = "confused";
  static constexpr std::string_view DISEASE = "disease";
  static constexpr std::string_view PSI_BURN = "psi_burn";
  static constexpr std::string_view INSPIRE = "inspire";
  static constexpr std::string_view STUN = "stun";
  static constexpr std::string_view SINGLE_STUN = "single_stun";
  static constexpr std::string_view CHILL = "chill";
  static constexpr std::string_view SLOW = "slow";
  static constexpr std::string_view FREEZE = "freeze";
  static constexpr std::string_view LIGHT = "light";
  static constexpr std::string_view DARK = "dark";
  static constexpr std::string_view PHASED = "phased";
  static constexpr std::string_view FRENZY = "frenzy";
  static constexpr std::string_view DARK_FRENZY = "dark_frenzy";
  static constexpr std::string_view TOXIC = "toxic";
  static constexpr std::string_view EVER_TOXIC = "ever_toxic";
  static constexpr std::string_view AREA = "area";
  static constexpr std::string_view MAGIC = "magic";
  static constexpr std::string_view PHYSICAL = "physical";
  static constexpr std::string_view MELEE = "melee";
  static constexpr std::string_view RANGED = "ranged";
  static constexpr std::string_view UNDODGEABLE = "undodgeable";
  static constexpr std::string_view PHYSICAL_RANGED = "physical-ranged";
  static constexpr std::string_view REDUCE_HEALTH = "reduce_health";
  static constexpr std::string_view GROW_ARMOR = "grow_armor";
  static constexpr std::string_view ARMOR_PIERCE = "armor_pierce";
  static constexpr std::string_view ARMOR_IGNORE = "armor_ignore";
  static constexpr std::string_view ARMOR_BREAK = "armor_break";
  static constexpr std::string_view CRITICAL = "critical";
  static constexpr std::string_view INSPIRED_HIT = "inspired_hit";
  static constexpr std::string_view KNOCK_BACK = "knock_back";
  static constexpr std::string_view AUTOKILL = "auto_kill";
  static constexpr std::string_view DEVOUR = "devour";
  static constexpr std::string_view STRIKE_THROUGH = "strike_through";
  static constexpr std::string_view DE_INVINCIBLE = "de_invincible";
  static constexpr std::string_view DELAY_DAMAGE = "delay_damage";
  static constexpr std::string_view MAX_DAMAGE = "max_damage";
  static constexpr std::string_view EXALT_STRIKE = "exalt_strike";
  static constexpr std::string_view ANONYMOUS = "anonymous";
  static constexpr std::string_view TROLL = "troll";
  static constexpr std::string_view FB_HAPPY = "fb_happy";
  static constexpr std::string_view FB_SAD = "fb_sad";
  static constexpr std::string_view FB_BORED = "fb_bored";
  static constexpr std::string_view FB_EXISTENTIAL = "fb_existential";
  static constexpr std::string_view FB_LOL = "fb_lol";
  static constexpr std::string_view FB_OMG = "fb_omg";
  static constexpr std::string_view ARMOR = "armor";
  static constexpr std::string_view CHECK_DARK = "check_dark";
  static constexpr std::string_view DAMAGE = "damage";

  // The text unchanged; an absent text is the empty name.
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
  // Whether the text occurs, byte for byte, in the flavour's name. An absent flavour
  // contains only an absent text; an empty or absent text occurs in every present flavour.
  static bool containsStr(std::optional<std::string_view> flavor,
                          std::optional<std::string_view> text);
  // ASCII upper case, for text keys such as "$FLAV_" + it; absent gives the empty text.
  static std::string toUpperCase(std::optional<std::string_view> flavor);
  // Whether the flavour harms its target.
  static bool isBad(std::optional<std::string_view> flavor);
};

}  // namespace com::corvanta::vexil
