/*
 * Reads a map location from an XML element, fills in a colour where none is given, and writes the
 * location back as an element. The element's name carries the type: KIND_NAMES is indexed by the
 * type's value, and fromXML and toXML both depend on that order. Child elements are kept as loose
 * records in extraData, which toXML does not write.
 */
#include "vexil/battle/MapLoc.h"

#include <cstdio>
#include <iterator>

#include "kite/addons/ui/U.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::xml::XmlElement;

namespace {

// Start colours of "a" to "e"; an end location's is the same with every full channel at 0x88.
struct DefaultColour {
  const char* name;
  uint32_t start;
  uint32_t end;
};
constexpr DefaultColour DEFAULT_COLOURS[] = {{"a", 0xFF0000, 0x880000},
                                             {"b", 0x00FFFF, 0x008888},
                                             {"c", 0xFFFF00, 0x888800},
                                             {"d", 0x00FF00, 0x008800},
                                             {"e", 0xFF00FF, 0x880088}};

}  // namespace

void MapLoc::init(int32_t x_, int32_t y_, int32_t type_, const std::string& name_, uint32_t rgb_,
                  const std::string& char_class_, const std::string& char_handle_) {
  x = x_;
  y = y_;
  type = type_;
  name = name_;
  rgb = rgb_;
  char_class = char_class_;
  char_handle = char_handle_;
  // An rgb of 0 counts as no colour, so a start or end named "a" to "e" cannot be black: start "b"
  // given 0 becomes 0x00FFFF, and end "b" becomes 0x008888.
  if (rgb == 0) defaultRGB();
}

void MapLoc::defaultRGB() {
  if (type != START && type != END) return;
  // A name outside the table matches nothing and leaves rgb as it was.
  for (const auto& d : DEFAULT_COLOURS)
    if (name == d.name) rgb = type == START ? d.start : d.end;
}

vellum::core::Ref<MapLoc> MapLoc::fromXML(const XmlElement& xml) {
  int32_t x = U::xml_i(xml, "x", -1);
  int32_t y = U::xml_i(xml, "y", -1);
  std::string name = U::xml_name(xml);
  // The colour as written; an empty one is none.
  uint32_t rgb = 0;
  std::string text = xml.optionalAttribute("rgb").value_or("");
  if (!text.empty()) rgb = static_cast<uint32_t>(U::parseHex(text));
  std::string element = xml.name();
  // An element name not in KIND_NAMES leaves the location a start.
  int32_t type = START;
  for (int32_t k = 0; k < int32_t(std::size(KIND_NAMES)); ++k)
    if (element == KIND_NAMES[k]) type = k;
  auto loc = vellum::core::make<MapLoc>(x, y, type, name, rgb, U::xml_str(xml, "char_class", true),
                                        U::xml_str(xml, "char_handle", true));
  loc->data_casual = U::xml_str(xml, "casual");
  loc->data_easy = U::xml_str(xml, "easy");
  loc->data_medium = U::xml_str(xml, "medium");
  loc->data_hard = U::xml_str(xml, "hard");
  std::vector<XmlElement> children = xml.elements();
  // Without children extraData stays null, so readers must test it before use.
  if (!children.empty()) {
    loc->extraData = std::make_shared<ExtraData::element_type>();
    for (const auto& child : children) {
      auto record = vellum::core::make<vellum::core::DynamicMap>();
      // The element's name shares one record with its attributes. It is set first, so an attribute
      // also called "nodeName" would take its place.
      record->set("nodeName", child.name());
      for (const auto& a : child.node().attributes()) record->set(a.name(), std::string(a.value()));
      loc->extraData->push_back(record);
    }
  }
  return loc;
}

XmlElement MapLoc::toXML() {
  // A type outside the table is written as "start", matching what fromXML falls back to. The range
  // test also keeps the index inside the array.
  const char* kind = type >= 0 && type < int32_t(std::size(KIND_NAMES)) ? KIND_NAMES[type] : "start";
  // Room for "0x", up to 16 hex digits and the terminator. The value is padded to six digits, so
  // 0xFF00 is written as "0x00FF00".
  char colour[24];
  std::snprintf(colour, sizeof colour, "0x%06llX", static_cast<unsigned long long>(rgb));
  auto attr = [](const std::string& n, const std::string& v) {
    // Values are escaped because the element is built as text and parsed again below; a raw quote
    // in a name would end the attribute early.
    return " " + n + "=\"" + XmlElement::escape(v) + "\"";
  };
  std::string text = std::string("<") + kind + attr("x", std::to_string(x)) +
                     attr("y", std::to_string(y)) + attr("name", name) + attr("rgb", colour) +
                     attr("char_class", char_class) + attr("char_handle", char_handle);
  // The difficulty texts are left out when empty, while the attributes above are written even
  // then.
  if (!data_casual.empty()) text += attr("casual", data_casual);
  if (!data_easy.empty()) text += attr("easy", data_easy);
  if (!data_medium.empty()) text += attr("medium", data_medium);
  if (!data_hard.empty()) text += attr("hard", data_hard);
  text += "/>";
  return XmlElement::parse(text, "MapLoc.toXML").firstElement();
}

void MapLoc::destroy() {
  if (extraData) extraData->clear();
  extraData = nullptr;
}

}  // namespace com::corvanta::vexil
