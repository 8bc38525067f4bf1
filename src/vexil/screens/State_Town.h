#pragma once

#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vexil/data/TownEntry.h"
#include "vexil/app/VEXILState.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

// The town screen. Its least form: it keeps the town's id and its re-entry texts and records
// the town as the last one visited when created; the shop, the recruiting and the town's
// layout come with the town screen itself.
class UI_Recruit;
class UI_Shop;

class State_Town : public VEXILState {
  VELLUM_CLASS(State_Town)
 public:
  // The record of the town on screen; `create` sets it from the hub's towns (when the hub
  // knows the town) and nothing clears it, so it keeps the last town shown.
  static inline vellum::core::Ref<TownEntry> data;
  static void resetStatics();

  // The town's id, the re-entry's action word and its argument, and a further argument.
  void init(const std::string& town_id, const std::string& param_a = std::string(),
            const std::string& param_b = std::string(),
            const vellum::core::Dynamic& param_c = vellum::core::Dynamic());

  std::string town_id;
  std::string param_a;
  std::string param_b;
  vellum::core::Dynamic param_c;

  void create() override;
  // The popup opens over the town screen.
  void openSubState(const vellum::core::Ref<kite::KtSubState>& subState) override;

  // ---- the shop: the panel the layout's "shop" element asks for, its events, its categories
  static constexpr const char* LAYOUT_ID = "ui/state_town";
  vellum::core::Ref<UI_Shop> shop;
  // The item categories the town sells, in button order: weapons, armour, then the rest.
  std::vector<std::string> itemCategories;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  // The shop's part of the two: whether it answered ("ui_get:shop") or took the event (the
  // panel's "shop…" events, the category buttons, "close_shop").
  virtual bool shopRequest(const std::string& name, vellum::core::Dynamic& answer);
  virtual bool shopEvent(const std::string& name, const Sender& sender,
                         const vellum::core::Dynamic& data, const Params& params);
  // Opens the shop on the category of that button; an index without a category does nothing.
  virtual void onItem(int32_t index);
  virtual void gotoDefaultMode();
  void destroy() override;

  // ---- recruiting: the panel, its mode and its events
  vellum::core::Ref<UI_Recruit> recruit;
  // Shows the recruiting panel (made on first use) with its first class tab selected.
  virtual void onRecruit();
};

}  // namespace com::corvanta::vexil
