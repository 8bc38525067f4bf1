/*
 * Reads a projectile's picture settings from an XML element and duplicates them field by field.
 * Both ways yield a new record that can be changed without touching its source.
 */
#include "vexil/ProjectileGraphics.h"

#include "kite/addons/ui/U.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;

vellum::core::Ref<ProjectileGraphics> ProjectileGraphics::fromXML(
    const vellum::xml::XmlElement& xml) {
  auto g = vellum::core::make<ProjectileGraphics>();
  g->name = U::xml_name(xml);
  g->rotations = U::xml_i(xml, "rotations");
  g->width = U::xml_i(xml, "width");
  g->height = U::xml_i(xml, "height");
  g->off_x = U::xml_i(xml, "off_x");
  g->off_y = U::xml_i(xml, "off_y");
  g->frames = U::xml_i(xml, "frames");
  g->framerate = U::xml_i(xml, "framerate");
  // useEffect is not read from the element and stays false until other code sets it.
  return g;
}

vellum::core::Ref<ProjectileGraphics> ProjectileGraphics::copy() {
  auto g = vellum::core::make<ProjectileGraphics>();
  g->name = name;
  g->rotations = rotations;
  g->width = width;
  g->height = height;
  g->off_x = off_x;
  g->off_y = off_y;
  g->frames = frames;
  g->framerate = framerate;
  // Fields are copied by hand, so a new one must be added here too.
  g->useEffect = useEffect;
  return g;
}

}  // namespace com::corvanta::vexil
