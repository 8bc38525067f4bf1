/*
 * Holds a spell's numbers, cost, description and effect data, and keeps the dependent ones in
 * step. The cost exists as a number and as a text whose setters call each other until both agree.
 * The description is rebuilt from the raw text by updateText, which fills in x, y, z and the
 * level. copy rebuilds a spell through init and then adds deep copies of its lists, while
 * effectFromXML turns a spell's XML element into the effect record.
 */
#include "vexil/spells/Spell.h"

#include <cmath>

#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpellAction.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/StructStringNumPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text
// cannot loop forever. `find` must not be empty.
void replaceAll(std::string& text, std::string_view find, std::string_view with) {
  size_t at = 0;
  while ((at = text.find(find, at)) != std::string::npos) {
    text.replace(at, find.size(), with);
    at += with.size();
  }
}

// Two decimals, halves up, through the game's integer conversion (NaN gives 0).
double twoDecimals(double v) {
  // For example 2.346 becomes 235.1, then 235, then 2.35; -0.125 becomes -0.12.
  return Conventions::floorInt(v * 100 + 0.5) / 100.0;
}

// The difference to the next values stands between @ marks: 25 with a difference of 5 in percent
// gives "25% @+5%@". A difference of 0 is left out.
std::string valueText(double current, double diff, bool compare, bool percent) {
  std::string out = Num::toText(current) + (percent ? "%" : "");
  if (compare && diff != 0) out += " @+" + Num::toText(diff) + (percent ? "%@" : "@");
  return out;
}

// Empties the vector itself, so other holders of the same vector see it empty too. Entries are
// destroyed from the back, null ones are just dropped.
template <typename T>
void clearOwned(std::shared_ptr<std::vector<Ref<T>>>& list) {
  if (!list) return;
  while (!list->empty()) {
    // Resolved at compile time, so that element types without a destroy() can be used here too.
    if constexpr (requires(T & t) { t.destroy(); })
      if (list->back()) list->back()->destroy();
    list->pop_back();
  }
}

// No list gives a null value, an empty list an empty array.
Dynamic numbers(const std::optional<std::vector<double>>& list) {
  if (!list) return Dynamic();
  auto out = Dynamic::array();
  // Made in place: of a moved temporary GCC 12 warns it may be read uninitialized.
  for (double v : *list) out->emplace_back(v);
  return out;
}

}  // namespace

void Spell::init(const std::string& type_, const std::string& id, int32_t number,
                 const std::string& costText, const std::string& text_, double x, double y,
                 double z, int32_t magnitude_, const std::string& sound_, const Dynamic& effect,
                 const PointRef& offset_, bool unique_, const List<SpellAction>& actions,
                 bool placeAnywhere_) {
  type = type_;
  magnitude = magnitude_;
  str_id = id;
  num_id = number;
  name = U::FU(str_id);
  std::erase(name, '_');
  _text_flag_raw = text_;
  _text_orig = text_;
  text = text_;
  // x, y and z must be set before the cost text, which may be "x", "y" or "z" and then takes its
  // number from them.
  _x = x;
  _y = y;
  _z = z;
  set_cost_str(costText);
  text = updateText(_x, _y, _z);
  sound = sound_;
  offset = offset_;
  unique = unique_;
  spellEffect = effect;
  // The list is shared with the caller, not copied: destroy() on this spell empties the caller's
  // list as well.
  spellActions = actions;
  placeAnywhere = placeAnywhere_;
}

void Spell::setCooldown(double value) {
  COOLDOWN_TIME = value;
}

void Spell::set_cooldown(double value) {
  COOLDOWN_TIME = value;
}

// Stores copies, so the caller keeps its own flavours. The argument must not be this spell's own
// list, which is emptied first. A null argument leaves an empty list, not a null one.
void Spell::setFlavors(const List<CreatureAttackFlavor>& flavors) {
  clearOwned(list_flavors);
  list_flavors = std::make_shared<std::vector<Ref<CreatureAttackFlavor>>>();
  if (flavors)
    for (const auto& f : *flavors) list_flavors->push_back(f ? f->copy() : nullptr);
}

void Spell::destroy() {
  clearOwned(effects);
  clearOwned(list_flavors);
  clearOwned(spellActions);
  effects = nullptr;
  list_flavors = nullptr;
  spellActions = nullptr;
}

// Returns the filled text without storing it, so a preview with other numbers leaves `text` alone.
std::string Spell::getText(double x, double y, double z, double nextX, double nextY, double nextZ) {
  return updateText(x, y, z, nextX, nextY, nextZ);
}

Spell::Numbers Spell::get_vars() {
  return std::make_shared<std::vector<double>>(std::vector<double>{_x, _y, _z});
}

// Pads the caller's own vector with zeros up to three entries and ignores further ones: {4}
// becomes {4, 0, 0}. The description is rebuilt because it shows these numbers.
Spell::Numbers Spell::set_vars(Numbers vars) {
  if (!vars) vars = std::make_shared<std::vector<double>>();
  while (vars->size() < 3) vars->push_back(0);
  _x = (*vars)[0];
  _y = (*vars)[1];
  _z = (*vars)[2];
  text = updateText(_x, _y, _z);
  return vars;
}

// Effect and actions are passed to the constructor as null and filled in below as copies; passing
// the originals would make both spells share them, and destroying one would empty the other's
// actions.
Ref<Spell> Spell::copy() {
  PointRef point = offset ? offset->copyTo() : nullptr;
  auto spell = make<Spell>(type, str_id, num_id, cost_str, _text_orig, _x, _y, _z, magnitude, sound,
                           Dynamic(), point, unique, nullptr, placeAnywhere);
  // init takes no level, radius or cooldown, so they are carried over by hand; a new field of this
  // kind needs a line here.
  spell->level = level;
  spell->max_level = max_level;
  spell->radius = radius;
  spell->COOLDOWN_TIME = COOLDOWN_TIME;
  if (list_flavors) spell->setFlavors(list_flavors);
  if (effects) {
    spell->effects = std::make_shared<std::vector<Ref<StructStringNumPair>>>();
    for (const auto& e : *effects) spell->effects->push_back(e ? e->copy() : nullptr);
  }
  if (!spellEffect.isNull()) spell->spellEffect = copySpellEffect(spellEffect);
  if (spellActions) {
    spell->spellActions = std::make_shared<std::vector<Ref<SpellAction>>>();
    for (const auto& a : *spellActions) spell->spellActions->push_back(a ? a->copy() : nullptr);
  }
  return spell;
}

Dynamic Spell::copySpellEffect(const Dynamic& effect) {
  return UU::deepCopy(effect);
}

double Spell::set_cost(double value) {
  // NaN becomes 0, which also ends the exchange with set_cost_str: an unreadable text leads here,
  // the text becomes "0", and 0 equals the cost.
  cost = std::isnan(value) ? 0 : value;
  std::string s = Num::toText(cost);
  // Called only on a difference, or the two setters would call each other without end.
  if (s != cost_str) set_cost_str(s);
  return cost;
}

std::string Spell::set_cost_str(const std::string& value) {
  // Lower case lets "X" name the field as "x" does. With x at 4 and a cost of 0, "x" yields 4, and
  // set_cost then rewrites the text to "4".
  cost_str = Conventions::lower(value);
  double c;
  if (cost_str == "x")
    c = _x;
  else if (cost_str == "y")
    c = _y;
  else if (cost_str == "z")
    c = _z;
  else
    c = Num::parseFloat(cost_str);
  if (c != cost || std::isnan(c) || std::isnan(cost)) set_cost(c);
  return cost_str;
}

std::string Spell::updateText(double x, double y, double z, double nextX, double nextY,
                              double nextZ) {
  // The hub must exist before the first spell is built, since init comes through here. The
  // translation is fetched anew on each call; a missing one falls back to the raw text.
  auto& hub = *OmniData::OMNI;
  if (hub.LOCALE_DATA)
    _text_orig =
        hub.LOCALE_DATA->get(_text_flag_raw, std::string("ui"), true).value_or(_text_flag_raw);
  std::string t = _text_orig;
  bool hasNextX = nextX != NOT_GIVEN;
  bool hasNextY = nextY != NOT_GIVEN;
  bool hasNextZ = nextZ != NOT_GIVEN;
  // A percent sign behind the letter means the number is a fraction shown as a percentage: 0.25
  // with "$X%" becomes "25%".
  bool px = t.find("X%") != std::string::npos;
  bool py = t.find("Y%") != std::string::npos;
  bool pz = t.find("Z%") != std::string::npos;
  if (px) {
    x *= 100;
    // Scaled like the current value, or the difference would mix fractions with percentages.
    // NOT_GIVEN itself is not scaled.
    if (hasNextX) nextX *= 100;
  }
  if (py) {
    y *= 100;
    if (hasNextY) nextY *= 100;
  }
  if (pz) {
    z *= 100;
    if (hasNextZ) nextZ *= 100;
  }
  // Differences appear only when all three next values are given; two of them count as none.
  bool compare = hasNextX && hasNextY && hasNextZ;
  double dx = compare ? twoDecimals(nextX - x) : 0;
  double dy = compare ? twoDecimals(nextY - y) : 0;
  double dz = compare ? twoDecimals(nextZ - z) : 0;
  std::string vx = valueText(twoDecimals(x), dx, compare, px);
  std::string vy = valueText(twoDecimals(y), dy, compare, py);
  std::string vz = valueText(twoDecimals(z), dz, compare, pz);
  // The percent sign is part of the searched text because valueText has already added one; "$X"
  // alone would leave "25%%".
  replaceAll(t, px ? "$X%" : "$X", vx);
  replaceAll(t, py ? "$Y%" : "$Y", vy);
  replaceAll(t, pz ? "$Z%" : "$Z", vz);
  replaceAll(t, "$LVL", Num::toText(level));
  for (std::string before; before != t;) {
    before = t;
    replaceAll(t, "$N", "\n");
  }
  return t;
}

// Gives null for a spell without an effect element and for types other than "zap" and "global".
// The type is read from the spell element, not from the effect.
Dynamic Spell::effectFromXML(const XmlElement& spell) {
  if (!spell.hasElement("effect")) return Dynamic();
  std::string kind = U::xml_str(spell, "type");
  // Names the element being read, for the error message in the handler below.
  std::string where = "effect";
  try {
    XmlElement effect = spell.element("effect");
    auto record = Dynamic::map();
    std::string blend = U::xml_str(effect, "blend", true, "normal");
    Dynamic times = numbers(U::xml_fArray(effect, "times"));
    Dynamic alphas = numbers(U::xml_fArray(effect, "alphas"));
    if (kind == "zap") {
      // Fetched before `where` changes, so a failure to get the style is reported under "effect"
      // and a bad value inside it under "style".
      XmlElement style = effect.element("style");
      where = "style";
      record->set("blend", blend);
      record->set("thickness", U::xml_f(style, "thickness"));
      auto color = U::xml_color(style, "color");
      record->set("color", color ? Dynamic(static_cast<int32_t>(*color)) : Dynamic());
      record->set("displacement", U::xml_f(style, "displacement"));
      record->set("detail", U::xml_f(style, "detail"));
      Dynamic halo;
      if (auto colors = U::xml_colorArray(style, "halo_colors")) {
        auto list = Dynamic::array();
        for (const auto& c : *colors) list->emplace_back(static_cast<int32_t>(c));
        halo = list;
      }
      record->set("halo_colors", halo);
      record->set("times", times);
      record->set("alphas", alphas);
      return record;
    }
    if (kind == "global") {
      std::string graphic = U::xml_str(effect, "graphic");
      // These zeros stay in the record when there is no quake or flash element, so its keys are
      // present either way.
      double quakeAmount = 0, quakeTime = 0, flashTime = 0;
      int32_t flashColor = 0;
      if (effect.hasElement("quake")) {
        where = "quake";
        XmlElement quake = effect.element("quake");
        quakeAmount = U::xml_f(quake, "amount");
        quakeTime = U::xml_f(quake, "time");
      }
      if (effect.hasElement("flash")) {
        where = "flash";
        XmlElement flash = effect.element("flash");
        auto color = U::xml_color(flash, "color");
        flashColor = color ? static_cast<int32_t>(*color) : 0;
        flashTime = U::xml_f(flash, "time");
      }
      // Stays null without a tiles element.
      Dynamic tile;
      if (effect.hasElement("tiles")) {
        where = "tiles";
        XmlElement tiles = effect.element("tiles");
        auto t = Dynamic::map();
        t->set("graphic", U::xml_str(tiles, "graphic"));
        t->set("direction",
               make<kite::math::KtPoint>(U::xml_f(tiles, "dir_x"), U::xml_f(tiles, "dir_y")));
        t->set("blend", U::xml_str(tiles, "blend"));
        tile = t;
      }
      record->set("blend", blend);
      record->set("times", times);
      record->set("quakeAmount", quakeAmount);
      record->set("quakeTime", quakeTime);
      record->set("flashColor", flashColor);
      record->set("flashTime", flashTime);
      record->set("graphic", graphic);
      record->set("alphas", alphas);
      record->set("tile", tile);
      return record;
    }
    return Dynamic();
  } catch (const Error& e) {
    // Adds the spell's name and the element to the message and keeps the error number, so handlers
    // that go by the number still work.
    throw Error(
        "spell \"" + U::xml_str(spell, "name", true) + "\", element " + where + ": " + e.message(),
        e.errorID());
  }
}

}  // namespace com::corvanta::vexil
