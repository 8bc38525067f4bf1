// A spell action from arbitrary JSON, as item specials hand their actions over: reading must end
// in an action or a vellum::core::Error, and its values and flavours must be answerable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/JsonReader.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"

using namespace com::corvanta::vexil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (OmniData::OMNI = vellum::core::make<OmniData>(), true);
  (void)ready;
  static const auto spell =
      vellum::core::make<Spell>("zap", "fuzz", 1, "x", "$X", 2.0, 3.0, 4.0, 0, "",
                                vellum::core::Dynamic(), nullptr, false, nullptr);
  spell->level = 3;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto action = SpellAction::fromJSON(vellum::core::JsonReader::parse(text, 64));
    (void)action->getFlavorList(*spell, 1);
    (void)action->getValueF("amount", spell.get(), 0);
    (void)action->copy()->getValueBool("include_self");
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
