// An item's special text over arbitrary bytes: the item made from it as the catalogue makes it,
// its abilities used as their takers use them, copied and destroyed. Everything must end in an
// item or a vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/items/Item.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpecialAugmentFlavor.h"
#include "vexil/spells/SpecialStat.h"
#include "vexil/spells/SpecialThorns.h"

using namespace com::corvanta::vexil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string special(reinterpret_cast<const char*>(data), size);
  try {
    auto item = vellum::core::make<Item>("$fuzz", "", enums::ItemClass::Weapon, "sword", 1.0, 1, 1,
                                         special, std::string());
    if (item->specials) {
      auto flavour = vellum::core::make<CreatureAttackFlavor>(std::string("fire"), 1.0, 1.0);
      for (const auto& ability : *item->specials) {
        if (auto stat = vellum::core::cast<SpecialStat>(ability)) (void)stat->apply(10);
        if (auto thorns = vellum::core::cast<SpecialThorns>(ability))
          (void)CreatureAttack::thorns(*thorns->getThorns(), 40);
        if (auto augment = vellum::core::cast<SpecialAugmentFlavor>(ability))
          (void)augment->apply(flavour, false);
      }
    }
    auto copy = item->copy();
    copy->destroy();
    item->destroy();
    item->destroy();
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
