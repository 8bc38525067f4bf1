/*
 * Reads a projectile's art description from an XML element and duplicates it field by field.
 */
#include "vexil/effects/ProjectileGraphics.h"

#include "kite/addons/ui/U.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;

void ProjectileGraphics::init() {}

// useEffect is not read from the element, so it keeps its default here.
Ref<ProjectileGraphics> ProjectileGraphics::fromXML(const vellum::xml::XmlElement& element) {
  auto g = make<ProjectileGraphics>();
  g->name = U::xml_name(element);
  g->rotations = U::xml_i(element, "rotations");
  g->width = U::xml_i(element, "width");
  g->height = U::xml_i(element, "height");
  g->off_x = U::xml_i(element, "off_x");
  g->off_y = U::xml_i(element, "off_y");
  g->frames = U::xml_i(element, "frames");
  g->framerate = U::xml_i(element, "framerate");
  return g;
}

// The fields are copied by hand, so a new one must be added here or the copy silently has its
// default.
Ref<ProjectileGraphics> ProjectileGraphics::copy() {
  auto g = make<ProjectileGraphics>();
  g->name = name;
  g->rotations = rotations;
  g->width = width;
  g->height = height;
  g->off_x = off_x;
  g->off_y = off_y;
  g->frames = frames;
  g->framerate = framerate;
  g->useEffect = useEffect;
  return g;
}

}  // namespace com::corvanta::vexil
