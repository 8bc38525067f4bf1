/*
 * Reads one record from an XML element: id, type, position, centring flag, offset and terrain.
 */
#include "vexil/InteractiveData.h"

#include "kite/addons/ui/U.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;

vellum::core::Ref<InteractiveData> InteractiveData::fromXML(const vellum::xml::XmlElement& xml) {
  auto d = vellum::core::make<InteractiveData>();
  d->id = U::xml_name(xml);
  d->type = U::xml_str(xml, "type");
  d->x = U::xml_f(xml, "x");
  d->y = U::xml_f(xml, "y");
  d->z = U::xml_f(xml, "z");
  d->center = U::xml_bool(xml, "center");
  // Made before the check, so offset is never null in the result: without an offset child it is
  // (0, 0), and without a terrain child the terrain is empty.
  d->offset = vellum::core::make<kite::math::KtPoint>(0.0, 0.0);
  if (xml.hasElement("offset")) {
    auto o = xml.element("offset");
    d->offset->set(U::xml_f(o, "x"), U::xml_f(o, "y"));
  }
  d->terrain = xml.hasElement("terrain") ? U::xml_str(xml.element("terrain"), "value") : "";
  return d;
}

}  // namespace com::corvanta::vexil
