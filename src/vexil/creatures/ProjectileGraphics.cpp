/*
 * Reads a projectile's look from XML and duplicates it, with copy relying on copyOver for every
 * field.
 */
#include "vexil/creatures/ProjectileGraphics.h"

#include "kite/addons/ui/U.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;

void ProjectileGraphics::init() {}

Ref<ProjectileGraphics> ProjectileGraphics::fromXML(const vellum::xml::XmlElement& element) {
  // useEffect is not read from the element, so it stays false here until other code sets it.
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

Ref<ProjectileGraphics> ProjectileGraphics::copy() {
  auto g = make<ProjectileGraphics>();
  copyOver(*g);
  return g;
}

// A field added to the class must be added here too, or both ways of copying leave it out: copy
// would give its default, and copyOver would keep the target's old value.
void ProjectileGraphics::copyOver(ProjectileGraphics& o) const {
  o.name = name;
  o.rotations = rotations;
  o.width = width;
  o.height = height;
  o.off_x = off_x;
  o.off_y = off_y;
  o.frames = frames;
  o.framerate = framerate;
  o.useEffect = useEffect;
}

}  // namespace com::corvanta::vexil
