#include "vexil/screens/State_Town.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUICursor.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/ui/UI_Recruit.h"
#include "vexil/ui/UI_Shop.h"
#include "vexil/util/UU.h"
#include "vexil/enums/ItemClasses.h"

namespace com::corvanta::vexil {

using vellum::core::cast;
using vellum::core::Ref;

void State_Town::resetStatics() { data = nullptr; }

namespace {
const bool staticsReset = kite::KtG::addStartReset(&State_Town::resetStatics);
}  // namespace

void State_Town::init(const std::string& town_id_, const std::string& param_a_,
                      const std::string& param_b_, const vellum::core::Dynamic& param_c_) {
  town_id = town_id_;
  param_a = param_a_;
  param_b = param_b_;
  param_c = param_c_;
  VEXILState::init();
  _xml_id = std::string(LAYOUT_ID);
}

void State_Town::create() {
  if (Main::OMNI && Main::OMNI->list_towns) {
    for (const auto& object : *Main::OMNI->list_towns) {
      auto town = cast<TownEntry>(object);
      if (town && town->id == town_id) {
        data = town;
        break;
      }
    }
  }
  itemCategories.clear();
  if (data && data->list_items) {
    for (const auto& [key, list] : *data->list_items) itemCategories.push_back(key);
    auto rank = [](const std::string& c) { return c == "weapon" ? 0 : c == "armor" ? 1 : 2; };
    std::stable_sort(itemCategories.begin(), itemCategories.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
  }
  VEXILState::create();
  Main::last_town = town_id;
  if (_ui) {
    _ui->setMode("default");
    for (int32_t i = 0; i < 3; ++i) {
      auto button = _ui->getAsset("btn_item_" + std::to_string(i), true);
      if (!button) continue;
      button->set_visible(i < static_cast<int32_t>(itemCategories.size()));
    }
  }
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
  if (!recruit) return;
  recruit->set_visible(true);
  recruit->selectRecruitTabNumber(0);
}

// ---- the shop

vellum::core::Dynamic State_Town::getRequest(const std::string& name, const Sender& sender,
                                             const vellum::core::Dynamic& data,
                                             const Params& params) {
  vellum::core::Dynamic answer;
  if (shopRequest(name, answer)) return answer;
  if (name == "ui_get:recruit")
    return vellum::core::Dynamic(
        vellum::core::make<UI_Recruit>(static_cast<IEventGetter*>(this), _ui, _tongue));
  return VEXILState::getRequest(name, sender, data, params);
}

void State_Town::getEvent(const std::string& name, const Sender& sender,
                          const vellum::core::Dynamic& data, const Params& params) {
  if (shopEvent(name, sender, data, params)) return;
  VEXILState::getEvent(name, sender, data, params);
  if (recruit) recruit->getEvent(name, sender, data, params);
}

bool State_Town::shopRequest(const std::string& name, vellum::core::Dynamic& answer) {
  if (name != "ui_get:shop") return false;
  shop = vellum::core::make<UI_Shop>(vellum::xml::XmlElement(), this, _ui, _tongue);
  answer = vellum::core::Dynamic(Ref<vellum::core::Object>(shop));
  return true;
}

bool State_Town::shopEvent(const std::string& name, const Sender& sender,
                           const vellum::core::Dynamic& data, const Params& params) {
  std::string first;
  if (params && !params->empty() && !(*params)[0].isNull()) first = (*params)[0].toString();
  if (shop && first.rfind("shop", 0) == 0) {
    shop->getEvent(name, sender, data, params);
    return true;
  }
  if (name != "click_button") return false;
  if (first.rfind("item_", 0) == 0 && first.size() == 6 && first[5] >= '0' && first[5] <= '2') {
    onItem(first[5] - '0');
    return true;
  }
  if (first == "close_shop") {
    gotoDefaultMode();
    return true;
  }
  return false;
}

void State_Town::onItem(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(itemCategories.size()) || !shop) return;
  if (_ui) _ui->setMode("shop");
  shop->setup(enums::ItemClasses::fromString(itemCategories[index]));
}

void State_Town::gotoDefaultMode() {
  if (_ui) _ui->setMode("default");
}

void State_Town::destroy() {
  shop = nullptr;
  recruit = nullptr;
  VEXILState::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Town, "com.corvanta.vexil.State_Town",
                    com::corvanta::vexil::VEXILState) {}
