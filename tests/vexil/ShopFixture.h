#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIText.h"
#include "loom/Assets.h"
#include "loom/app/Config.h"
#include "vellum/Lib.h"
#include "vellum/display/Application.h"
#include "vexil/app/InventoryFullNotice.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/GemFixture.h"
#include "vexil/screens/State_Town.h"
#include "vexil/tutorials/TownEntry.h"
#include "vexil/ui/Popup_QuickEquip.h"
#include "vexil/ui/UI_Merchandise.h"
#include "vexil/ui/UI_Shop.h"

namespace com::corvanta::vexil::testing {

// The gem fixture's party in a town whose shop sells, on the weapon class, swords "1,2,3" and
// daggers "1,2,3,4,5"; the catalogue adds herbs (the barter good), a sword 4 costing 3 herbs, a
// unique sword 5 and daggers costing 5, 4, 1, 0 and 7. The town screen runs its own layout
// with the shop panel; `open` shows the weapon class.
class ShopFixture : public GemFixture {
 protected:
  void SetUp() override {
    GemFixture::SetUp();
    auto index = hub->itemIndex;
    index->addDef(def(ItemClass::NonEquip, "herb", {}));
    index->addItem(item(ItemClass::NonEquip, "herb", 1, 0));
    auto barter = item(ItemClass::Weapon, "sword", 4, 4);
    barter->cost = 3;
    barter->cost_type = "nonequip,herb,1";
    index->addItem(barter);
    auto unique = vellum::core::make<Item>("$sword", "$desc", ItemClass::Weapon, "sword", 5.0, 500, 5,
                             std::string("unique"));
    index->addItem(unique);
    index->addDef(def(ItemClass::Weapon, "dagger", {"attack"}));
    const int costs[] = {5, 4, 1, 0, 7};
    for (int l = 1; l <= 5; ++l) {
      auto d = item(ItemClass::Weapon, "dagger", l, l);
      d->cost = costs[l - 1];
      index->addItem(d);
    }
    hero = vellum::core::make<Character>("mcguffin", "", "keeper", 0.0, 5, nullptr, true);
    hub->party_data->addCharacter(hero);
    town = vellum::core::make<TownEntry>();
    town->makeLists();
    town->id = "mill";
    TownEntry::addTo(town->list_items, "weapon", "sword", "1,2,3");
    TownEntry::addTo(town->list_items, "weapon", "dagger", "1,2,3,4,5");
    hub->list_towns = std::make_shared<std::vector<Ref<vellum::core::Object>>>();
    hub->list_towns->push_back(town);
  }
  void TearDown() override {
    screen = nullptr;
    shop = nullptr;
    TownEntry::current = nullptr;
    GemFixture::TearDown();
  }
  // The town screen on the weapon class.
  Ref<UI_Shop> open() {
    screen = vellum::core::make<State_Town>("mill");
    kite::KtG::switchState(screen);
    pointer.step();
    pointer.step();
    shop = screen->shop;
    EXPECT_TRUE(shop);
    if (shop) screen->onItem(0);
    return shop;
  }
  Ref<InventoryEntry> own(ItemClass c, const std::string& type, int32_t level) {
    return hub->party_data->_inventory->addItem(entry(c, type, level));
  }
  int count(ItemClass c, const std::string& type, int32_t level) {
    return hub->party_data->_inventory->countItem(c, type, level);
  }
  // The levels the visible rows show, top to bottom.
  std::vector<int> shownLevels() {
    std::vector<int> out;
    for (auto& m : shop->merchs)
      if (m->visible && m->item) out.push_back(m->item->level);
    return out;
  }
  // A mouse press and release at the point, one step each.
  void pressAt(double x, double y) {
    pointer.moveTo(x, y);
    pointer.test::PointerDriver::press();
    pointer.release();
  }
  void click(const std::string& button) {
    auto params = vellum::core::Dynamic::array({vellum::core::Dynamic(button)});
    screen->getEvent("click_button", nullptr, vellum::core::Dynamic(), params);
  }
  std::string text(const std::string& id) {
    auto t = vellum::core::cast<kite::addons::ui::KtUIText>(shop->getAsset(id, true));
    return t ? t->text : "<none>";
  }
  bool shown(const std::string& id) {
    auto w = shop->getAsset(id, true);
    return w && w->visible;
  }
  // The body of the full inventory's notice open over the state; "<none>" without one.
  static std::string notice(const kite::KtState& over) {
    auto popup = vellum::core::cast<Popup_Confirmation>(over.subState);
    if (!popup || popup->_event_code != InventoryFullNotice::EVENT) return "<none>";
    return popup->_body;
  }

  // A headless application's loop in place of the pointer's game: real SDL events, the
  // software mouse's presses. `appBegin` opens the town in it; `appEnd` gives the pointer's
  // game back.
  void appBegin(const vellum::core::ClassInfo& first) {
    pointer.end();
    vellum::Lib::reset();
    vellum::Lib::setTimerSource([this] { return now; });
    loom::app::Config config;
    loom::app::WindowConfig w;
    w.width = 800;
    w.height = 600;
    config.windows.push_back(w);
    app = vellum::core::make<vellum::display::Application>();
    app->create(config);
    // The application's start registers its own asset library: the shipped files come back.
    loom::Assets::registerLibrary("default", library);
    game = vellum::core::make<kite::KtGame>(800, 600, &first, 1.0, 60, 60, true, false);
    vellum::Lib::get_current()->addChild(game);
    pump(2);
    screen = vellum::core::make<State_Town>("mill");
    kite::KtG::switchState(screen);
    pump(6);
    shop = screen->shop;
  }
  void appEnd() {
    shop = nullptr;
    screen = nullptr;
    vellum::Lib::get_current()->removeChild(game);
    game = nullptr;
    kite::testing::GameFixture::resetHub();
    app = nullptr;
    vellum::Lib::reset();
    vellum::Lib::setTimerSource(nullptr);
    pointer.begin();
  }
  void pump(int frames) {
    for (int i = 0; i < frames; ++i) {
      now += 17;
      app->update();
    }
  }
  int64_t now = 0;
  Ref<vellum::display::Application> app;
  Ref<kite::KtGame> game;

  Ref<Character> hero;
  Ref<TownEntry> town;
  Ref<State_Town> screen;
  Ref<UI_Shop> shop;
};

}  // namespace com::corvanta::vexil::testing
