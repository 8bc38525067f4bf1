#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// A named point on a battle map's square grid, of one kind: start, end, boss, teleport or ally.
// Start and end locations named "a" to "e" take their colour from the letter when none is
// given. Shared by reference between the battlefield's lists and their users.
class MapLoc : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  // Kind codes, in the order of KIND_NAMES.
  static constexpr int32_t START = 0;
  static constexpr int32_t END = 1;
  static constexpr int32_t BOSS = 2;
  static constexpr int32_t TELEPORT = 3;
  static constexpr int32_t ALLY = 4;
  static constexpr const char* KIND_NAMES[] = {"start", "end", "boss", "teleport", "ally"};

  // One record per child element: "nodeName" and the child's attributes, as texts.
  using ExtraData = std::shared_ptr<std::vector<vellum::core::Ref<vellum::core::DynamicMap>>>;

  // A colour of 0 is replaced by the default colour of the kind and name.
  void init(int32_t x = -1, int32_t y = -1, int32_t type = 0, const std::string& name = "",
            uint32_t rgb = 0, const std::string& char_class = "",
            const std::string& char_handle = "");

  int32_t x = -1;
  int32_t y = -1;
  std::string name;
  int32_t type = 0;
  // 0xRRGGBB, with an alpha byte above it when read from a file.
  uint32_t rgb = 0;
  std::string char_class;
  std::string char_handle;
  std::string data_casual;
  std::string data_easy;
  std::string data_medium;
  std::string data_hard;
  ExtraData extraData;

  // Start and end locations "a" to "e" take their letter's colour; others keep theirs.
  virtual void defaultRGB();
  // Reads one location element; a colour that is no colour raises "U.parseHex() unable to
  // parse hex String <text>" and nothing is made.
  static vellum::core::Ref<MapLoc> fromXML(const vellum::xml::XmlElement& xml);
  // The element fromXML reads back to the same location (extra data is not written).
  virtual vellum::xml::XmlElement toXML();
  void destroy() override;
};

}  // namespace com::corvanta::vexil
