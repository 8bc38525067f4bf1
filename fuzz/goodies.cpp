// A goodies table over arbitrary bytes, granted to an empty party against a small catalogue with
// every goodie's option on. Everything must end in a count or a vellum::core::Error; any other
// exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/PartyData.h"

using namespace com::corvanta::vexil;
using vellum::core::make;

namespace {

// Options that answer true for every goodie name.
class AllOn : public OptionsData {
 public:
  bool getBool(const std::string&) override { return true; }
};

void setUpHub() {
  if (OmniData::OMNI) return;
  OmniData::OMNI = make<OmniData>();
  OmniData::OMNI->options = make<AllOn>();
  auto index = make<ItemIndex>();
  index->addDef(make<ItemDef>(enums::ItemClass::Weapon, "sword",
                              std::make_shared<ItemDef::Stats>(1, "attack")));
  for (int32_t level = 1; level <= 3; ++level)
    index->addItem(make<Item>("$sword", "", enums::ItemClass::Weapon, "sword", 1.0, 10, level));
  OmniData::OMNI->itemIndex = index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpHub();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto doc = vellum::xml::XmlElement::parse(text, "goodies");
    auto party = make<PartyData>();
    party->synchWithGoodies(doc.firstElement());
    party->synchWithGoodies(doc.firstElement());
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
