/*
 * Builds a catalogue item from its raw values, turns its special text into abilities and produces
 * its translated name and description. init stores the plain fields first and then calls
 * makeSpecials, which parses the JSON and takes over the resulting list. get_name and
 * getDescription look their keys up in the hub's locale data and then put the hero's name in
 * through the HERO_NAME hook. Both the hub and the hook may be absent, and the texts then fall
 * back to what the item itself holds.
 */
#include "vexil/items/Item.h"

#include "kite/addons/ui/U.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/JsonReader.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/ItemSpecial.h"
#include "vexil/spells/SpecialAbility.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {

using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Null while there is no hub, so callers must check before looking up a text.
Ref<LexiconEx> localeService() {
  return OmniData::OMNI ? OmniData::OMNI->LOCALE_DATA : nullptr;
}

// "$MCG" read as the protected hero's name; without a party or hero the token stays as written.
std::string withHeroName(std::string text, Item::HeroName heroName) {
  static const std::string TOKEN = "$MCG";
  if (!heroName || text.find(TOKEN) == std::string::npos) return text;
  const std::optional<std::string> hero = heroName();
  if (!hero) return text;
  const std::string name = kite::addons::ui::U::FU(*hero);
  std::string out;
  size_t from = 0;
  // The search resumes behind the token in the source text, so an inserted name is never scanned
  // again, even if it holds the token itself. In "Sword of $MCG" the token is found at 9 and the
  // search goes on from 13.
  for (size_t at; (at = text.find(TOKEN, from)) != std::string::npos; from = at + TOKEN.size())
    out.append(text, from, at - from).append(name);
  return out.append(text, from, std::string::npos);
}

}  // namespace

// Constant initialisation makes this null before any dynamic initialiser runs, so a hook set
// during another file's start-up is not overwritten.
constinit Item::HeroName Item::HERO_NAME = nullptr;

void Item::init(const std::string& name, const std::string& description_,
                enums::ItemClass itemClass_, const std::string& type, double power_,
                int32_t cost_, int32_t level_, const std::string& special_,
                const std::string& cost_type_) {
  _name = "";
  cost_type = "";
  unique = false;
  specials = nullptr;
  set_name(name);
  description = description_;
  itemClass = itemClass_;
  itemType = type;
  power = power_;
  level = level_;
  cost = cost_;
  special = special_;
  cost_type = cost_type_;
  // Catches the plain "unique" text, which makeSpecials skips. A JSON special starts differently
  // and raises the flag through its own "unique" value instead.
  if (special.compare(0, 6, "unique") == 0) unique = true;
  // Must come last: errors raised here name the item through label(), which reads the name, class,
  // type and level set above.
  makeSpecials(special);
}

std::string Item::get_handle() {
  return enums::ItemClasses::toString(itemClass) + "_" + itemType + "_" + std::to_string(level);
}

std::string Item::set_name(const std::string& name) { return _name = name; }

// Without locale data the bare key is returned and "$MCG" stays in it. With locale data a missing
// or empty text falls back to the key, and the token is replaced in either case.
std::string Item::get_name() {
  auto locale = localeService();
  if (!locale) return _name;
  auto text = locale->get(_name, std::string("items"), true);
  return withHeroName(text && !text->empty() ? *text : _name, HERO_NAME);
}

std::string Item::getDescThing(const std::optional<std::string>& key, const std::string& value) {
  if (!key) return "";
  if (*key == "psi_tax") return "PSI Tax: " + value;
  if (*key == "cost_mult") return "Spell cost x" + value;
  if (*key == "cooldown_mult") return "Spell cooldown time x" + value;
  return "";
}

void Item::doDescFlag(const std::string&, const std::string&, Lines&, const std::string&,
                      const std::string&) {
  // Description flags add no line in this game; getDescThing keeps the texts they would use.
}

void Item::checkDescriptionFlags(const std::string& specialText, Lines& lines) {
  doDescFlag("psi_tax\\:[\\d\\.]+", specialText, lines, "psi_tax", "%");
  doDescFlag("cost_mult\\:[\\d\\.]+", specialText, lines, "cost_mult", "x");
  doDescFlag("cooldown_mult\\:[\\d\\.]+", specialText, lines, "cooldown_mult", "x");
}

std::string Item::getDescription() {
  auto locale = localeService();
  std::string text = description;
  // Unlike the name, a description without a translation becomes empty instead of showing its key.
  if (locale) text = locale->get(description, std::string("items"), true).value_or("");
  text = withHeroName(text, HERO_NAME);
  Lines lines;
  checkDescriptionFlags(special, lines);
  // The base doDescFlag leaves the list empty; lines added by an override follow the text after
  // one blank line.
  if (!lines.empty()) {
    text += "\n";
    for (const auto& line : lines) text += "\n" + line;
  }
  return text;
}

void Item::destroy() {
  if (specials) kite::util::KtDestroyUtil::destroyArray(*specials);
  // Dropping the list makes a second destroy() do nothing and hasSpecials() answer false.
  specials = nullptr;
}

bool Item::hasSpecials() { return specials && !specials->empty(); }

void Item::forceMakeSpecials() { makeSpecials(special); }

// Empty and "unique" texts return early and leave an existing list in place. The flag is only
// raised here, never lowered, and the list is replaced after a successful parse, so an error keeps
// the old abilities.
void Item::makeSpecials(const std::string& text) {
  if (text.empty() || text == "unique") return;
  // Checked before parsing, so an oversized text is never read; exactly 65536 bytes still passes.
  if (text.size() > MAX_SPECIAL_BYTES)
    throw Error(label() + ": special is longer than " + std::to_string(MAX_SPECIAL_BYTES) +
                " bytes");
  DynamicHelper::Json json;
  try {
    json = vellum::core::JsonReader::parse(text, MAX_SPECIAL_DEPTH);
  } catch (const Error& e) {
    // The parser knows nothing of the item, so its message is raised again with the item's label
    // in front.
    throw Error(label() + ": special " + e.message());
  }
  auto read = ItemSpecial::fromJSON(json);
  if (read->unique) unique = true;
  specials = read->abilities;
  // Leaves the item's pointer as the one that holds the list once the temporary record goes away.
  read->abilities = nullptr;
}

Ref<InventoryEntry> Item::getEntry() {
  // The empty owner is what makes isEquipped() false on the new entry.
  return make<InventoryEntry>(itemClass, itemType, level, std::string(), -1, special);
}

// The copy's _name holds the shown text, not the key, so its own get_name looks that text up and
// falls back to it. The special is parsed again, so the two items share no ability list.
Ref<Item> Item::copy() {
  return make<Item>(get_name(), description, itemClass, itemType, power, cost, level, special,
                    cost_type);
}

std::string Item::toString() {
  return "Item{class:" + enums::ItemClasses::toString(itemClass) + ",type:" + itemType +
         ",level:" + std::to_string(level) + ",power:" + vellum::core::Num::toText(power) +
         ",cost:" + std::to_string(cost) + ",special:" + special + "}";
}

std::string Item::label() const {
  return "item \"" + _name + "\" (" + enums::ItemClasses::toString(itemClass) + ", " + itemType +
         ", level " + std::to_string(level) + ")";
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Item, "com.corvanta.vexil.Item", vellum::core::Object) {
  c.constructor();
}
