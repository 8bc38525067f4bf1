#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Ref.h"
#include "vexil/app/Popup_Confirmation.h"

namespace com::corvanta::vexil {

// The dialog that tells the player the party's inventory holds all it can keep and so nothing
// was bought, equipped or added: a locale text whose "<MAX>" is the inventory's cap, with the
// caller's other placeholders filled in, and one okay that answers EVENT.
class InventoryFullNotice {
 public:
  static constexpr const char* EVENT = "confirm_inventory_full";
  static constexpr const char* TITLE = "$UI_INVENTORY_FULL_TITLE";

  static vellum::core::Ref<Popup_Confirmation> make(
      const std::string& bodyKey,
      const std::vector<std::pair<std::string, std::string>>& fill = {});
};

}  // namespace com::corvanta::vexil
