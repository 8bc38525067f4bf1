#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// One puppet of the puppet shows: its name, the sprite graphic and skin it shows, and the
// colours it is drawn in.
class PuppetEntry : public vellum::core::Object {
  VELLUM_CLASS(PuppetEntry)

 public:
  std::string name;
  std::string skin;
  std::string graphic;
  // 32-bit ARGB; none when the puppet names no colours.
  std::shared_ptr<std::vector<uint32_t>> colors;

  // The name is the lower-cased name, else the lower-cased id; graphic and skin keep their
  // case. A colour that does not read raises the colour reader's error.
  static vellum::core::Ref<PuppetEntry> fromXML(const vellum::xml::XmlElement& element);
  // "{name:…,graphic:…,skin:…,colors:[…]}", the colours as signed decimals, "null" for none.
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
