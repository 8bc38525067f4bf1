/*
 * Reads one interactive map object from its XML element, and copies, neutralises or prints such a
 * record. The owner and bomb blocks are optional throughout: fromXML fills them only where their
 * child element stands, and the other methods test for them before use.
 */
#include "vexil/data/InteractiveData.h"

#include "kite/addons/ui/U.h"
#include "vellum/core/Num.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;

Ref<InteractiveData> InteractiveData::fromXML(const vellum::xml::XmlElement& xml) {
  auto d = make<InteractiveData>();
  d->id = U::xml_name(xml);
  d->type = U::xml_str(xml, "type");
  d->x = U::xml_f(xml, "x");
  d->y = U::xml_f(xml, "y");
  d->z = U::xml_f(xml, "z");
  d->center = U::xml_bool(xml, "center");
  // Made before the child is looked for, so a record without an `offset` element has a zero offset
  // and not a null one.
  d->offset = make<kite::math::KtPoint>(0.0, 0.0);
  if (xml.hasElement("offset")) {
    auto o = xml.element("offset");
    d->offset->set(U::xml_f(o, "x"), U::xml_f(o, "y"));
  }
  d->terrain = xml.hasElement("terrain") ? U::xml_str(xml.element("terrain"), "value") : "";
  if (xml.hasElement("owner")) {
    auto o = xml.element("owner");
    d->owner =
        InteractiveOwner{U::xml_str(o, "type"), U::xml_str(o, "class"), U::xml_str(o, "handle"),
                         U::xml_str(o, "skill"), U::xml_i(o, "skill_level", -1)};
  }
  if (xml.hasElement("bomb")) {
    auto b = xml.element("bomb");
    d->bomb = InteractiveBomb{U::xml_f(b, "base_dmg"), U::xml_i(b, "size", 1), U::xml_str(b, "sfx"),
                              U::xml_str(b, "sfx_splash")};
  }
  return d;
}

// Owner and bomb are plain values and are copied whole by assignment. The offset is a reference,
// so it needs a new point, or moving one record's offset would move the other's; a null offset
// stays null.
Ref<InteractiveData> InteractiveData::copy() {
  auto d = make<InteractiveData>();
  d->id = id;
  d->type = type;
  d->x = x;
  d->y = y;
  d->z = z;
  d->center = center;
  d->terrain = terrain;
  d->owner = owner;
  d->bomb = bomb;
  if (offset) d->offset = make<kite::math::KtPoint>(offset->x, offset->y);
  return d;
}

// Changes this record in place; the bomb's size and sounds stay, and a record without a bomb gains
// none.
void InteractiveData::resetBaseValues() {
  x = y = z = 1;
  if (bomb) bomb->baseDmg = 1;
}

namespace {

// Sets an absent text apart from an empty one, which prints as nothing.
std::string text(const std::optional<std::string>& t) {
  return t ? *t : "null";
}

}  // namespace

std::string InteractiveData::toString() {
  using vellum::core::Num;
  std::string b = "null";
  if (bomb)
    b = "{baseDmg:" + Num::toText(bomb->baseDmg) + ",size:" + std::to_string(bomb->size) +
        ",sfx:" + text(bomb->sfx) + ",sfxSplash:" + text(bomb->sfxSplash) + "}";
  std::string o = "null";
  if (owner)
    o = "{type:" + text(owner->type) + ",classID:" + text(owner->classID) +
        ",handle:" + text(owner->handle) + ",skill:" + text(owner->skill) +
        ",skillLevel:" + std::to_string(owner->skillLevel) + "}";
  return "InteractiveData(" + text(id) + ") type=" + text(type) + " xyz=(" + Num::toText(x) + "," +
         Num::toText(y) + "," + Num::toText(z) + ") bomb=" + b + " owner=" + o;
}

}  // namespace com::corvanta::vexil
