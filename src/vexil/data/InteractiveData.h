#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/math/KtPoint.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// Who an interactive map object belongs to.
struct InteractiveOwner {
  std::optional<std::string> type;
  std::optional<std::string> classID;
  std::optional<std::string> handle;
  std::optional<std::string> skill;
  int32_t skillLevel = -1;
};

// The bomb block of an interactive map object.
struct InteractiveBomb {
  double baseDmg = 0;
  int32_t size = 1;
  std::optional<std::string> sfx;
  std::optional<std::string> sfxSplash;
};

// One kind of interactive map object of the battles, read from a `feature` of the map index.
class InteractiveData : public vellum::core::Object {
 public:
  using Text = std::optional<std::string>;

  Text id;
  Text type;
  // Damage, radius and a third multiplier.
  double x = 0;
  double y = 0;
  double z = 0;
  std::optional<InteractiveOwner> owner;
  std::optional<InteractiveBomb> bomb;
  bool center = false;
  // In tiles; a record read from the index always has one.
  vellum::core::Ref<kite::math::KtPoint> offset;
  Text terrain;

  // name (else id) lower-cased, type, x, y, z, center; the offset, terrain, owner and bomb
  // children.
  static vellum::core::Ref<InteractiveData> fromXML(const vellum::xml::XmlElement& feature);

  // A record that shares nothing with this one.
  virtual vellum::core::Ref<InteractiveData> copy();
  // The multipliers and the bomb's damage factor to 1.
  virtual void resetBaseValues();
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
