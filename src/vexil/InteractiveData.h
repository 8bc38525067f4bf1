#pragma once

#include <optional>
#include <string>

#include "kite/math/KtPoint.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// One kind of interactive map object of the battles, read from a `feature` of the map index.
// The owner and bomb blocks arrive with the interactive objects themselves.
class InteractiveData : public vellum::core::Object {
 public:
  using Text = std::optional<std::string>;

  Text id;
  Text type;
  double x = 0;
  double y = 0;
  double z = 0;
  bool center = false;
  // In tiles; a record read from the index always has one.
  vellum::core::Ref<kite::math::KtPoint> offset;
  Text terrain;

  // name (else id) lower-cased, type, x, y, z, center; the offset and terrain children.
  static vellum::core::Ref<InteractiveData> fromXML(const vellum::xml::XmlElement& feature);
};

}  // namespace com::corvanta::vexil
