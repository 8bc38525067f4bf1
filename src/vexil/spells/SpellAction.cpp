/*
 * Builds spell actions from XML or JSON and answers questions about their values while a spell is
 * cast. Both readers collect the data's key and text pairs and hand them to read, which fills the
 * new action and settles its target count. Lookups by key all go through find; the numeric ones
 * take a plain number from the text first and otherwise follow a magnitude name to the field of
 * the spell passed in. The flavour methods build on those lookups, so their result depends on the
 * spell's current magnitudes and level and is worked out anew on each call.
 */
#include "vexil/spells/SpellAction.h"

#include "kite/addons/ui/U.h"
#include "vellum/core/Num.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/Flavor.h"
#include "vexil/spells/Spell.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Num;
using vellum::xml::XmlElement;

namespace {

// Attributes and fields an action reads itself or never keeps.
bool isReserved(const std::string& name) {
  // "targets" is not in this list, so it stays among the pairs as well as being passed to read by
  // itself; the rule there relies on finding that pair.
  return name == "x" || name == "y" || name == "z" || name == "verb" || name == "target" ||
         name == "target_type" || name == "exclusive";
}

}  // namespace

bool SpellAction::isMagnitudeName(const std::string& text) {
  return text == "x" || text == "y" || text == "z" || text == "level";
}

// Compares on a lowered text stripped of separators, so "Give Status", "give-status" and
// "GIVE_STATUS" all arrive as "givestatus". A new verb has to be listed here in that stripped form
// or it will never match.
SpellVerb SpellAction::strToVerb(const std::optional<std::string>& text) {
  if (!text) return SpellVerb::Unknown;
  std::string clean;
  for (char c : Conventions::lower(*text))
    if (c != ' ' && c != '-' && c != '_') clean += c;
  if (clean == "heal") return SpellVerb::Heal;
  if (clean == "healpercent") return SpellVerb::HealPercent;
  if (clean == "damage") return SpellVerb::Damage;
  if (clean == "splash") return SpellVerb::Splash;
  if (clean == "givestatus") return SpellVerb::GiveStatus;
  if (clean == "removestatus") return SpellVerb::RemoveStatus;
  if (clean == "create") return SpellVerb::Create;
  if (clean == "boost") return SpellVerb::Boost;
  return SpellVerb::Unknown;
}

SpellAction::Ref SpellAction::read(
    const std::optional<std::string>& targetType, const std::optional<std::string>& verb,
    bool exclusive, const std::vector<std::pair<std::string, std::optional<std::string>>>& pairs,
    const std::string& targets) {
  auto action = make<SpellAction>();
  action->targetType = targetType.value_or("");
  action->verb = strToVerb(verb.value_or(""));
  action->exclusive = exclusive;
  // The list has to exist before the pairs are pushed and before the "targets" rule, because
  // setValue returns at once without one.
  action->values = ArrayStringPair::_new();
  for (const auto& [key, text] : pairs) ArrayStringPair::push(action->values, key, text);
  // "all" is stored as -1, so later numeric lookups of "targets" can parse it. A text that is
  // neither empty nor a number stays as the data wrote it.
  if (targets == "all")
    action->setValue("targets", "-1");
  else if (!U::isStrNum(targets) && action->getValue("targets").empty())
    // Only a present but empty "targets" becomes "1": setValue adds no pair.
    action->setValue("targets", "1");
  return action;
}

SpellAction::Ref SpellAction::fromXML(const XmlElement& element) {
  std::vector<std::pair<std::string, std::optional<std::string>>> pairs;
  for (const auto& attribute : element.node().attributes()) {
    std::string name = attribute.name();
    if (!isReserved(name)) pairs.emplace_back(name, attribute.value());
  }
  return read(U::xml_str(element, "target_type"), U::xml_str(element, "verb"),
              U::xml_bool(element, "exclusive"), pairs, U::xml_str(element, "targets"));
}

SpellAction::List SpellAction::arrayFromXML(const XmlElement& spell) {
  auto list = std::make_shared<std::vector<Ref>>();
  for (const auto& element : spell.elements("action")) list->push_back(fromXML(element));
  return list;
}

// A null field is kept as a pair without text, which getValue reports as the empty text and not as
// the caller's default. Data that is not an object gives no pairs, and the named fields fall back
// to the defaults passed here.
SpellAction::Ref SpellAction::fromJSON(const DynamicHelper::Json& object) {
  std::vector<std::pair<std::string, std::optional<std::string>>> pairs;
  if (object.is_object())
    for (const auto& [name, value] : object.items())
      if (!isReserved(name))
        pairs.emplace_back(name, value.is_null()
                                     ? std::nullopt
                                     : DynamicHelper::Text(DynamicHelper::textForm(value)));
  auto text = [&](const char* field, std::string_view def) {
    return DynamicHelper::jsonVar(object, field, def).value_or("");
  };
  return read(text("target_type", ""), text("verb", ""),
              DynamicHelper::toBool(DynamicHelper::jsonVar(object, "exclusive", "false")), pairs,
              text("targets", ""));
}

// Keys and texts alternate in one flat list: pair 0 sits at indexes 0 and 1, pair 3 at 6 and 7.
// The first pair of a repeated key wins. The pointer leads into the list itself, so use it before
// the list is changed or dropped.
const std::optional<std::string>* SpellAction::find(const std::string& key) const {
  if (!values.elements) return nullptr;
  int32_t n = ArrayStringPair::pairLength(values);
  const auto& elements = *values.elements;
  for (int32_t i = 0; i < n; ++i) {
    const auto& a = elements[static_cast<size_t>(2 * i)];
    if (a && *a == key) return &elements[static_cast<size_t>(2 * i + 1)];
  }
  return nullptr;
}

// The default stands in only for a key that has no pair; a pair with an absent text gives the
// empty text.
std::string SpellAction::getValue(const std::string& key, const std::string& defaultValue) {
  if (!values.elements) return "";
  const auto* text = find(key);
  return text ? text->value_or("") : defaultValue;
}

std::string SpellAction::getValueStr(const std::string& key, const std::string& defaultValue) {
  return getValue(key, defaultValue);
}

// Here an empty text does count as not given, unlike in getValue.
bool SpellAction::getValueBool(const std::string& key, bool defaultValue) {
  std::string text = getValueStr(key);
  return text.empty() ? defaultValue : U::boolify(text);
}

// It is the text stored under the key that is matched, not the key: with a pair "amount" of "y",
// asking for "amount" gives the spell's _y. A null spell leaves only the default.
double SpellAction::getXYZ(const std::string& key, const Spell* spell, double defaultValue) {
  std::string text = getValueStr(key);
  if (spell) {
    if (text == "x") return spell->_x;
    if (text == "y") return spell->_y;
    if (text == "z") return spell->_z;
    if (text == "level") return spell->level;
  }
  return defaultValue;
}

// With _x at 12, an "amount" of "7.5" gives 7.5 and an "amount" of "x" gives 12. A magnitude name
// needs a spell to resolve; with a null spell it gives the default.
double SpellAction::getValueF(const std::string& key, const Spell* spell, double defaultValue) {
  std::string text = getValue(key);
  if (U::isStrNum(text)) return Num::parseFloat(text);
  if (spell && (isMagnitudeName(text) || isMagnitudeName(key))) return getXYZ(key, spell, 0);
  return defaultValue;
}

// Follows the same order as getValueF, but a plain number is parsed directly as an integer, while
// a magnitude is read as a double and then converted.
int32_t SpellAction::getValueI(const std::string& key, const Spell* spell, int32_t defaultValue) {
  std::string text = getValue(key);
  if (U::isStrNum(text)) return Num::parseInt(text);
  if (spell && (isMagnitudeName(text) || isMagnitudeName(key)))
    return Conventions::toInt(getXYZ(key, spell, 0));
  return defaultValue;
}

// Goes through all the pairs and not just the first match, so a repeated key cannot keep an old
// text in a later pair.
void SpellAction::setValue(const std::string& key, const std::string& text) {
  if (!values.elements) return;
  int32_t n = ArrayStringPair::pairLength(values);
  for (int32_t i = 0; i < n; ++i)
    if (ArrayStringPair::a(values, i) == key) ArrayStringPair::setB(values, i, text);
}

vellum::core::Ref<CreatureAttackFlavor> SpellAction::getFlavor(const Spell& spell, bool verbCheck) {
  if (verbCheck && verb != SpellVerb::GiveStatus && verb != SpellVerb::RemoveStatus) return nullptr;
  // "status" takes precedence; "flavor" is read only when "status" is missing or empty.
  std::string name = getValueStr("status");
  if (name.empty()) name = getValueStr("flavor");
  std::string flavor = Flavor::_new(name);
  double amount = getValueF("amount", &spell, 0);
  double time = getValueF("time", &spell, 0);
  double rate = getValueF("rate", &spell, 1);
  double amount2 = getValueF("amount2", &spell, 0);
  std::string vs_type = getValue("vs_type");
  std::string if_target = getValue("if_target");
  double amountUp = getValueF("amount_up", &spell, 0);
  double amount2Up = getValueF("amount2_up", &spell, 0);
  double timeUp = getValueF("time_up", &spell, 0);
  double rateUp = getValueF("rate_up", &spell, 0);
  // Added once a level, not multiplied: the sums are what the balance tables were made with.
  int32_t n = Conventions::toInt(spell.level - 1);
  for (int32_t i = 0; i < n; ++i) {
    amount += amountUp;
    amount2 += amount2Up;
    time += timeUp;
    rate += rateUp;
  }
  return make<CreatureAttackFlavor>(flavor, amount, time, rate, vs_type, amount2, if_target);
}

SpellAction::Flavors SpellAction::getFlavorList(const Spell& spell, int32_t targetPosition) {
  auto list = std::make_shared<std::vector<vellum::core::Ref<CreatureAttackFlavor>>>();
  // Copies the entries into a new list, so the push and the erasing below leave the spell's own
  // list as it was. The flavour objects themselves are still shared with the spell.
  if (spell.list_flavors) *list = *spell.list_flavors;
  // The verb check is off, so an action of any verb adds a flavour here and the result is not
  // null.
  list->push_back(getFlavor(spell, false));
  std::string limit = getValue("max_flavor_targets", "-1");
  // The default "-1" has no colon and so means no limit.
  size_t colon = limit.find(':');
  if (colon == std::string::npos) return list;
  std::string name = limit.substr(0, colon);
  size_t next = limit.find(':', colon + 1);
  // Takes the part between the first and second colon, or up to the end when there is no second:
  // "burn:2:x" gives "2".
  std::string second = limit.substr(colon + 1, next == std::string::npos ? next : next - colon - 1);
  bool ok = false;
  int32_t count = Num::parseInt(second, &ok);
  // With "burn:2", positions 0 and 1 get the full list, and from position 2 on the "burn" flavours
  // are taken out. A count that does not parse, or is zero or less, sets no limit.
  if (!ok || count <= 0 || count > targetPosition) return list;
  // Runs from the back so that erasing an entry does not shift the ones still to be looked at. The
  // match covers the spell's flavours as well as the one just added.
  for (size_t i = list->size(); i-- > 0;)
    if ((*list)[i] && (*list)[i]->flavor == name) list->erase(list->begin() + static_cast<long>(i));
  return list;
}

SpellAction::Ref SpellAction::copy() {
  auto action = make<SpellAction>();
  action->targetType = targetType;
  action->exclusive = exclusive;
  action->verb = verb;
  // The texts are copied into a newly made list, so setValue on one action does not reach the
  // other. An action without a list gives a copy without one.
  if (values.elements) {
    action->values = ArrayStringPair::_new();
    *action->values.elements = *values.elements;
  }
  return action;
}

// Afterwards getValue gives the empty text and setValue does nothing, while the verb, target type
// and exclusive flag keep their values.
void SpellAction::destroy() {
  values = ArrayStringPair();
}

}  // namespace com::corvanta::vexil
