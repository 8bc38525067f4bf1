/*
 * Builds the full-inventory dialog by filling the cap into a locale text first and the caller's
 * placeholders after it.
 */
#include "vexil/app/InventoryFullNotice.h"

#include "vexil/items/Inventory.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

vellum::core::Ref<Popup_Confirmation> InventoryFullNotice::make(
    const std::string& bodyKey, const std::vector<std::pair<std::string, std::string>>& fill) {
  std::string body = UU::uReplace(UU::sysTxt(bodyKey), "<MAX>",
                                  std::to_string(Inventory::MAX_SAVED_ITEMS), false);
  // Pairs apply in order to the text so far, so a placeholder inside an earlier value can be
  // filled by a later pair.
  for (const auto& [find, value] : fill) body = UU::uReplace(body, find, value, false);
  return vellum::core::make<Popup_Confirmation>(
      UU::sysTxt(TITLE), body, std::string(EVENT),
      Popup_Confirmation::Button{UU::sysTxt("$MISC_OKAY", "fu"), std::string("ok")});
}

}  // namespace com::corvanta::vexil
