/*
 * Extends the gem fixture's hub with classes, cultures, colours and money, then hands a test small
 * helpers to shape the scene. A test usually sets the offer with town(), fixes the draws with
 * pin(), and then opens a bare panel() or a whole openTown() screen. The current TownEntry and the
 * random source are static, so they outlive a test unless TearDown resets them. Panels made by
 * panel() are remembered here so that they can be destroyed before the base fixture goes.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/ColorIndex.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Random.h"
#include "vexil/GemFixture.h"
#include "vexil/data/CultureBucket.h"
#include "vexil/screens/State_Town.h"
#include "vexil/tutorials/TownEntry.h"
#include "vexil/ui/UI_Recruit.h"

namespace com::corvanta::vexil::testing {

// The gem fixture's running game and party hub, made a recruiting ground: the classes knight and
// berserker (male), ranger (female, a graphic of three colour features, "hood" without a
// palette, with its icons), dragon (male) and oddling (neither sex); the cultures "highland"
// and "dragon"; the sample colour index; a town offering knight, berserker and ranger; 1000 scrap; and the
// platform's random fraction pinned to a list of draws (0 once it runs out).
class RecruitFixture : public GemFixture {
 protected:
  // The c0 numbers match the order of the color entries: cloak 0, paint 1, hood 2. The hood
  // feature has no layer of its own. The small icon borrows its structure from "generic" through
  // use_structure, while the big icon spells out its own layers and features.
  static constexpr const char* RANGER =
      "<data><graphic name=\"ranger\"><facing value=\"right\" default=\"right\"/>"
      "<skin name=\"generic\" default=\"true\" path=\"_orig/defenders\" asset_src=\"berserker\" "
      "width=\"40\" height=\"48\" off_x=\"-20\" off_y=\"-44\">"
      "<colors mode=\"layers_stacked\">"
      "<layer name=\"cloak\" asset_src=\"berserker_cloak\" sort=\"0\"/>"
      "<layer name=\"paint\" asset_src=\"berserker_paint\" sort=\"1\"/>"
      "<color name=\"cloak\" value=\"0xC02828\"/><color name=\"paint\" value=\"0x2A6AC0\"/>"
      "<color name=\"hood\" value=\"0x101010\"/>"
      "<feature name=\"cloak\" palette=\"cloth\" c0=\"0\" c1=\"-1\" c2=\"-1\" c3=\"-1\"/>"
      "<feature name=\"hood\" palette=\"nowhere\" c0=\"2\" c1=\"-1\" c2=\"-1\" c3=\"-1\"/>"
      "<feature name=\"paint\" palette=\"paint\" c0=\"1\" c1=\"-1\" c2=\"-1\" c3=\"-1\"/>"
      "</colors></skin>"
      "<skin name=\"generic_icon\" path=\"_orig/defenders\" asset_src=\"berserker\" width=\"40\" "
      "height=\"48\" off_x=\"-20\" off_y=\"-44\">"
      "<colors mode=\"layers_stacked\" use_structure=\"generic\"/></skin>"
      "<skin name=\"generic_icon_big\" path=\"_orig/defenders\" asset_src=\"berserker_big\" "
      "width=\"80\" height=\"96\" off_x=\"-40\" off_y=\"-88\">"
      "<colors mode=\"layers_stacked\">"
      "<layer name=\"cloak\" asset_src=\"berserker_big_cloak\" sort=\"0\"/>"
      "<layer name=\"paint\" asset_src=\"berserker_big_paint\" sort=\"1\"/>"
      "<feature name=\"cloak\" palette=\"cloth\" c0=\"0\" c1=\"-1\" c2=\"-1\" c3=\"-1\"/>"
      "<feature name=\"hood\" palette=\"nowhere\" c0=\"2\" c1=\"-1\" c2=\"-1\" c3=\"-1\"/>"
      "<feature name=\"paint\" palette=\"paint\" c0=\"1\" c1=\"-1\" c2=\"-1\" c3=\"-1\"/>"
      "</colors></skin></graphic></data>";

  // The base set-up comes first because everything below writes into the hub it leaves behind.
  void SetUp() override {
    GemFixture::SetUp();
    addText("assets/xml/entities/defenders/ranger.xml", RANGER);
    // This loop covers just the classes the base fixture made. It must run before the addClass
    // calls, or it would overwrite the ranger's "female" and the oddling's "none".
    for (const auto& c : *hub->list_classes) c->default_sex = std::string("male");
    addClass("ranger", "female", "ranged");
    addClass("dragon", "male", "magic");
    addClass("oddling", "none", "melee");
    hub->list_cultures = std::make_shared<std::vector<Ref<CultureBucket>>>();
    hub->list_cultures->push_back(culture("highland", {"Tavish", "Odran", "Bramble"},
                                          {"Isla", "Morven", "Sedge"}));
    hub->list_cultures->push_back(culture("dragon", {"Vorthax", "Skarn"}, {"Ysolde"}));
    hub->color_index = vellum::core::make<kite::editors::ColorIndex>();
    hub->color_index->fromXML(kite::addons::ui::U::xml("entities/colors"));
    town({"knight", "berserker", "ranger"});
    hub->party_data->gold = 1000;
  }
  // Panels go first, while the screen and hub they were built on still exist; the base tear-down
  // comes last.
  void TearDown() override {
    for (auto& p : panels) p->destroy();
    panels.clear();
    // The pinned source is a static callback, so leaving it in place would carry one test's draws
    // into the next.
    vellum::core::Random::setSource(nullptr);
    TownEntry::current = nullptr;
    GemFixture::TearDown();
  }

  // Appends to the hub's existing class list and derives the blurb token from the id: "ranger"
  // gives "$CLASS_RANGER_BLURB". A repeated id is not checked for.
  void addClass(const std::string& id, const std::string& sex, const std::string& range) {
    auto c = makeClass(id, {}, nullptr);
    c->default_sex = sex;
    c->range_type = range;
    c->blurb = "$CLASS_" + vellum::core::Ascii::upper(id) + "_BLURB";
    hub->list_classes->push_back(c);
  }
  static Ref<CultureBucket> culture(const std::string& id, std::vector<std::string> male,
                                    std::vector<std::string> female) {
    return vellum::core::make<CultureBucket>(
        id, nullptr, nullptr, nullptr,
        std::make_shared<CultureBucket::Names>(std::move(male)),
        std::make_shared<CultureBucket::Names>(std::move(female)));
  }
  // Puts a fresh entry in place of the current one, so a second call replaces the offer of SetUp
  // instead of adding to it.
  void town(std::vector<std::string> classes) {
    TownEntry::current = vellum::core::make<TownEntry>();
    TownEntry::current->list_classes =
        std::make_shared<std::vector<std::string>>(std::move(classes));
  }
  // The draws the random fraction gives, in order; 0 after the last.
  void pin(std::vector<double> draws) {
    // The callback holds the queue by shared pointer, so it stays alive after pin() returns and
    // each call uses up one draw. pin({0.5, 0.25}) gives 0.5, 0.25, 0, 0 and so on; a second pin()
    // starts a new queue.
    auto queue = std::make_shared<std::deque<double>>(draws.begin(), draws.end());
    vellum::core::Random::setSource([queue]() {
      if (queue->empty()) return 0.0;
      const double v = queue->front();
      queue->pop_front();
      return v;
    });
  }
  // A panel on the recording screen.
  Ref<UI_Recruit> panel() {
    auto p = vellum::core::make<UI_Recruit>(
        static_cast<kite::addons::ui::IEventGetter*>(pointer.screen.get()), nullptr, nullptr);
    pointer.screen->add(p);
    // Kept so that TearDown can destroy it; a panel made in any other way is the test's own to
    // clean up.
    panels.push_back(p);
    return p;
  }
  // Puts a finished character straight into the party, without going through a recruit panel.
  Ref<Character> hire(const std::string& cls, const std::string& handle, const std::string& name,
                      int32_t level = 1, bool hero = false) {
    auto c = vellum::core::make<Character>(cls, handle, name, 0.0, level, nullptr, hero);
    hub->party_data->addCharacter(c);
    return c;
  }
  // Sets the field's text directly, so no key events are involved.
  static void type(const Ref<UI_Recruit>& p, const std::string& name) {
    p->inputName->set_text(name);
  }

  // A town screen as the current state, its controls on the given device.
  Ref<State_Town> openTown(const std::string& device) {
    // The device is chosen before the town is built, so the screen comes up with those controls
    // already in force.
    controls(device);
    auto t = vellum::core::make<State_Town>("sample_town");
    kite::KtG::switchState(t);
    // Two steps run after the switch, so the caller receives a town that has already been through
    // them.
    pointer.step();
    pointer.step();
    return t;
  }

  std::vector<Ref<UI_Recruit>> panels;
};

}  // namespace com::corvanta::vexil::testing
