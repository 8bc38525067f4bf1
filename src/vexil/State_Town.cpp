/*
 * Runs a town screen: it looks up the town's entry by id, then lets the base state build itself,
 * and opens a recruiting panel on demand. The entry lives in the static data, shared by every
 * instance and cleared through a start-reset hook. The panel is requested by name through
 * getRequest on the first onRecruit, kept in recruit and reused from then on. Once it exists, each
 * event goes to the base state and then to the panel.
 */
#include "vexil/State_Town.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtUICursor.h"
#include "vellum/core/Reflect.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/UI_Recruit.h"

namespace com::corvanta::vexil {

using vellum::core::cast;
using vellum::core::Ref;

void State_Town::resetStatics() { data = nullptr; }

namespace {
// Initializing this constant registers the hook during static initialization, before any town is
// created.
const bool staticsReset = kite::KtG::addStartReset(&State_Town::resetStatics);
}  // namespace

void State_Town::init(const std::string& town_id_, const std::string& param_a_,
                      const std::string& param_b_, const vellum::core::Dynamic& param_c_) {
  town_id = town_id_;
  param_a = param_a_;
  param_b = param_b_;
  param_c = param_c_;
  VEXILState::init();
}

void State_Town::create() {
  if (Main::OMNI && Main::OMNI->list_towns) {
    // The first entry whose id equals town_id wins. Entries of another type cast to null and are
    // skipped, and data stays as it was when none matches.
    for (const auto& object : *Main::OMNI->list_towns) {
      auto town = cast<TownEntry>(object);
      if (town && town->id == town_id) {
        data = town;
        break;
      }
    }
  }
  // The lookup comes first so that data is already set while the base state creates itself.
  // last_town still holds its earlier value during that call.
  VEXILState::create();
  Main::last_town = town_id;
}

void State_Town::openSubState(const Ref<kite::KtSubState>& subState) {
  VEXILState::openSubState(subState);
}

// ---- recruiting

void State_Town::onRecruit() {
  if (!recruit) {
    recruit = cast<UI_Recruit>(getRequest("ui_get:recruit", nullptr, vellum::core::Dynamic()).asObject());
    if (recruit) {
      add(recruit);
      // The keyboard and gamepad cursor reach the panel's widgets too.
      if (cursor) cursor->addWidgetsFromUI(recruit);
    }
  }
  // A request that yields no UI_Recruit leaves recruit null, so nothing opens and the next call
  // asks again.
  if (!recruit) return;
  recruit->set_visible(true);
  recruit->selectRecruitTabNumber(0);
}

vellum::core::Dynamic State_Town::getRequest(const std::string& name, const Sender& sender,
                                             const vellum::core::Dynamic& data,
                                             const Params& params) {
  // Each request builds a new panel with this state as its event receiver; onRecruit is what keeps
  // a single one.
  if (name == "ui_get:recruit")
    return vellum::core::Dynamic(
        vellum::core::make<UI_Recruit>(static_cast<IEventGetter*>(this), _ui, _tongue));
  return VEXILState::getRequest(name, sender, data, params);
}

void State_Town::getEvent(const std::string& name, const Sender& sender,
                          const vellum::core::Dynamic& data, const Params& params) {
  VEXILState::getEvent(name, sender, data, params);
  if (recruit) recruit->getEvent(name, sender, data, params);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Town, "com.corvanta.vexil.State_Town",
                    com::corvanta::vexil::VEXILState) {}
