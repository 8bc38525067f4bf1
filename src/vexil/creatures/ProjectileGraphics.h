#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// What a projectile looks like: its graphic's name, rotations, size, offset and animation.
class ProjectileGraphics : public vellum::core::Object {
 public:
  void init();

  std::optional<std::string> name;
  int32_t rotations = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t off_x = 0;
  int32_t off_y = 0;
  int32_t frames = 0;
  int32_t framerate = 0;
  bool useEffect = false;

  // The name (`name`, else `id`, lower-cased) and the integer attributes, 0 when absent.
  static vellum::core::Ref<ProjectileGraphics> fromXML(const vellum::xml::XmlElement& element);
  virtual vellum::core::Ref<ProjectileGraphics> copy();
  // `o` as copy() would make it, written in place.
  void copyOver(ProjectileGraphics& o) const;
};

}  // namespace com::corvanta::vexil
