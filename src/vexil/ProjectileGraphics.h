#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// The picture of an attack's projectile: its frames, size, offset and rotations.
class ProjectileGraphics : public vellum::core::Object {
 public:
  std::optional<std::string> name;
  int32_t rotations = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t off_x = 0;
  int32_t off_y = 0;
  int32_t frames = 0;
  int32_t framerate = 0;
  bool useEffect = false;

  // A new record of the same nine fields.
  virtual vellum::core::Ref<ProjectileGraphics> copy();

  // The name (U.xml_name) and the seven integers of the element, each 0 when absent.
  static vellum::core::Ref<ProjectileGraphics> fromXML(const vellum::xml::XmlElement& xml);
};

}  // namespace com::corvanta::vexil
