#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "ScriptedPad.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIColorSwatch.h"
#include "kite/addons/ui/KtUIColorSwatchSelecter.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/EntitySprite.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/RecruitFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil::testing {
namespace {

using kite::addons::ui::KtUIButton;
using vellum::core::Ref;

class UI_RecruitTest : public RecruitFixture {};

std::string label(const Ref<KtUIButton>& b) { return b->getLabel() ? b->getLabel()->text : ""; }

// The spare tabs are taken out of the panel, so showing it shows none of them (hidden, they
// came back empty with it); the used ones show.
TEST_F(UI_RecruitTest, TabsShowTheTownsClassesAndTakeOutTheSpareOnes) {
  pin({});
  auto p = panel();
  ASSERT_EQ(p->tabBtns.size(), 3u);
  EXPECT_EQ(label(p->tabBtns[0].btn), "Knight");
  EXPECT_EQ(label(p->tabBtns[1].btn), "Berserker");
  EXPECT_EQ(label(p->tabBtns[2].btn), "Ranger");
  for (const char* spare : {"recruit_tab4", "recruit_tab5"}) EXPECT_EQ(p->getAsset(spare), nullptr) << spare;
  p->set_visible(false);
  p->set_visible(true);
  for (const auto& tab : p->tabBtns) EXPECT_TRUE(tab.btn->visible && tab.btn->active);
  EXPECT_EQ(p->getAsset("recruit_tab3")->y, 56);
  EXPECT_EQ(p->selectedTab, p->tabBtns[0].btn);
  EXPECT_TRUE(p->tabBtns[0].btn->toggled);

  p->selectClass("ranger");
  EXPECT_EQ(p->selectedTab, p->tabBtns[2].btn);
  EXPECT_TRUE(p->tabBtns[2].btn->toggled);
  EXPECT_FALSE(p->tabBtns[0].btn->toggled);
  EXPECT_EQ(p->txtClassName->text, "RANGED");
  EXPECT_EQ(p->txtClassDesc->text, "$CLASS_RANGER_BLURB");  // no such text: the blurb itself
  EXPECT_EQ(p->getClassNameFromTab(p->hireBtn), "");

  p->selectRecruitTabNumber(0);
  EXPECT_EQ(p->selectedTab, p->tabBtns[0].btn);
}

// The members' holders show the class on show: one nobody joined yet shows none, not the
// members of the class shown before it.
TEST_F(UI_RecruitTest, TheMembersShownAreTheSelectedClasssEvenWhenItHasNone) {
  pin({});
  hire("knight", "kn0", "Ada");
  hire("knight", "kn1", "Bo");
  auto p = panel();
  auto drawn = [&](size_t i) {
    return UU::transparentBounds(p->charHolders[i]->updateFramePixels()).width > 0;
  };
  ASSERT_GE(p->charHolders.size(), 3u);
  p->selectClass("knight");
  EXPECT_TRUE(drawn(0));
  EXPECT_TRUE(drawn(1));
  EXPECT_FALSE(drawn(2));
  p->selectClass("ranger");
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(drawn(i)) << "holder " << i;
}

TEST_F(UI_RecruitTest, PriceAndHireButtonFollowMoneyAndMembers) {
  // Prices of the fixture's table "recruit_round" 100, 150, 200, 250, 300 (entries 1 to 5):
  // entry n + 1 for n members that are no story heroes, 0 past the end.
  struct Case {
    int32_t others;
    int32_t knights;
    int32_t gold;
    int32_t price;
    bool hire;
    const char* reason;
  };
  const Case cases[] = {
      {0, 0, 100, 100, true, ""},
      {0, 0, 99, 100, false, "$MISC_CANT_AFFORD"},
      {1, 0, 150, 150, true, ""},
      {0, 3, 250, 250, true, ""},
      {2, 2, 300, 300, true, ""},  // the price does not depend on the class
      {0, 5, 0, 0, true, ""},      // past the table
      {0, 6, 0, 0, false, "$UI_RECRUIT_CLASS_FULL"},  // full, though free
      {0, 6, 10, 0, false, "$UI_RECRUIT_CLASS_FULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.others) + " others, " + std::to_string(c.knights) +
                 " knights, " + std::to_string(c.gold) + " scrap");
    hub->party_data = vellum::core::make<PartyData>();
    hire("mcguffin", "hero", "Keeper", 5, true);  // a story hero never counts
    for (int32_t i = 0; i < c.others; ++i) hire("berserker", "ber" + std::to_string(i), "B" + std::to_string(i));
    for (int32_t i = 0; i < c.knights; ++i) hire("knight", "kni" + std::to_string(i), "K" + std::to_string(i));
    hub->party_data->gold = c.gold;
    pin({});
    auto p = panel();
    EXPECT_EQ(p->txtCost->text, std::to_string(c.price));
    EXPECT_EQ(p->txtScrap->text, std::to_string(c.gold));
    EXPECT_EQ(p->hireBtn->alive, c.hire);
    EXPECT_EQ(p->cantHireBtn->alive, !c.hire);
    if (!c.hire) {
      EXPECT_EQ(label(p->cantHireBtn), UU::sysTxt(c.reason));
    }
    EXPECT_FALSE(p->cantHireBtn->active);
  }
}

TEST_F(UI_RecruitTest, NamesAreDrawnFreeFromTheClassCultureAndSex) {
  hire("knight", "kni0", "tavish");
  // Draws: culture, then names. Highland is culture 0, dragon culture 1.
  pin({0.0, 0.0, 0.5});  // highland; Tavish (taken), then Odran
  EXPECT_EQ(UI_Recruit::drawName("knight"), "ODRAN");
  pin({0.0, 0.0});  // the same name in another class is free
  EXPECT_EQ(UI_Recruit::drawName("berserker"), "TAVISH");
  pin({0.9, 0.9, 0.0, 0.4});  // dragon, dragon, highland: never dragon names for a knight
  EXPECT_EQ(UI_Recruit::drawName("knight"), "ODRAN");
  pin({0.5});  // a dragon takes the dragon culture without drawing one
  EXPECT_EQ(UI_Recruit::drawName("dragon"), "SKARN");
  pin({0.0, 0.5});  // female list
  EXPECT_EQ(UI_Recruit::drawName("ranger"), "MORVEN");
  EXPECT_THROW(
      {
        try {
          UI_Recruit::drawName("oddling");
        } catch (const vellum::core::Error& e) {
          EXPECT_STREQ(e.what(), " Unknown class gender.");
          throw;
        }
      },
      vellum::core::Error);
  try {
    UI_Recruit::getCulture(std::string("elfin"));
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "culture elfinnot found.");
  }
}

TEST_F(UI_RecruitTest, NameDrawsAreBoundedWhenNamesOrCulturesRunOut) {
  for (const char* n : {"Tavish", "Odran", "Bramble"}) hire("knight", vellum::core::Ascii::lower(n), n);
  pin({});  // every draw gives the taken Tavish: the list is walked, and nothing is free
  EXPECT_EQ(UI_Recruit::drawName("knight"), "");
  hub->party_data = vellum::core::make<PartyData>();
  hire("knight", "tavish", "Tavish");
  pin({});  // draws stop and the first free name of the list is taken
  EXPECT_EQ(UI_Recruit::drawName("knight"), "ODRAN");
  hub->list_cultures->erase(hub->list_cultures->begin());  // only "dragon" is left
  pin({0.0, 0.0});
  EXPECT_EQ(UI_Recruit::drawName("knight"), "VORTHAX");
}

TEST_F(UI_RecruitTest, HiringAddsTheRecruitWithNameHandleLevelAndColours) {
  struct Case {
    const char* cls;
    int32_t members;
    int32_t heroLevel;  // 0: no story hero of the class
    const char* typed;  // null: the drawn name, untouched
    const char* name;   // null: the drawn name with a capital first letter only
    const char* handle;
    int32_t level;
  };
  // A name typed or drawn is kept as the field shows it, as the saved party reads it back:
  // each word with a capital, the rest lower-cased (letters outside a to z as they are).
  const Case cases[] = {
      {"ranger", 1, 10, "bRAMBLE", "Bramble", "ran2", 7},  // the third ranger, hero counted
      {"ranger", 0, 1, "sedge", "Sedge", "ran1", 1},
      {"berserker", 1, 0, "ODRAN", "Odran", "ber1", 1},
      {"berserker", 0, 0, nullptr, nullptr, "ber0", 1},
      {"knight", 0, 0, "\xC3\x89LAN", "\xC3\x89lan", "kni0", 1},  // non-ASCII letters stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "(drawn)");
    // A fresh screen each time: the hire switched the last one out.
    pointer.screen = vellum::core::make<test::FieldScreen>();
    kite::KtG::switchState(pointer.screen);
    pointer.step();
    hub->party_data = vellum::core::make<PartyData>();
    if (c.heroLevel > 0) hire(c.cls, "hero", "Hero", c.heroLevel, true);
    for (int32_t i = 0; i < c.members; ++i)
      hire(c.cls, std::string(c.cls).substr(0, 3) + "m" + std::to_string(i), "M" + std::to_string(i));
    const int32_t price = hub->party_data->getRecruitCost();
    hub->party_data->gold = price + 7;
    pin({});
    auto p = panel();
    p->selectClass(c.cls);
    if (c.typed) type(p, c.typed);
    std::string name = c.name ? c.name : p->inputName->text;
    if (!c.name) {
      ASSERT_FALSE(name.empty());
      for (size_t i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    const auto before = hub->party_data->countCharacters(c.cls);
    p->onConfirmHire();
    pointer.step();
    ASSERT_EQ(hub->party_data->countCharacters(c.cls), before + 1);
    auto list = hub->party_data->getCharactersFromClass(c.cls);
    auto recruit = list->back();
    EXPECT_EQ(recruit->get_name(), name);
    EXPECT_EQ(recruit->get_handle(), c.handle);
    EXPECT_EQ(recruit->get_level(), c.level);
    EXPECT_FALSE(recruit->get_isHero());
    EXPECT_EQ(hub->party_data->gold, 7);
    EXPECT_FALSE(hub->party_data->heroMode);
    EXPECT_EQ(Main::last_screen, "town_recruit");
    auto* shown = dynamic_cast<State_YouGot*>(kite::KtG::get_state().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->_char, recruit);
    EXPECT_TRUE(shown->_isRecruit);
    EXPECT_EQ(shown->_recruitCost, price);
    // The recruit keeps the preview's colours.
    if (p->charGraphics) {
      auto skin = p->charGraphics->get_skin();
      ASSERT_TRUE(skin);
      ASSERT_TRUE(recruit->get_colors());
      ASSERT_EQ(recruit->get_colors()->size(), skin->list_colors->size());
      for (size_t i = 0; i < skin->list_colors->size(); ++i)
        EXPECT_EQ(static_cast<uint32_t>((*recruit->get_colors())[i]), (*skin->list_colors)[i]);
    }
  }
}

TEST_F(UI_RecruitTest, RefusedHiresChangeNothing) {
  hire("ranger", "ran0", "Bramble");
  pin({});
  auto p = panel();
  p->selectClass("ranger");
  const int32_t gold = hub->party_data->gold;
  for (const char* name : {"bramble", "BRAMBLE", "ran0"}) {  // a member's name in any case, a handle
    type(p, name);
    p->onConfirmHire();
    EXPECT_EQ(hub->party_data->countCharacters("ranger"), 1) << name;
    EXPECT_EQ(hub->party_data->gold, gold) << name;
  }
  p->selectClass("knight");  // the same name in another class is free
  type(p, "bramble");
  p->onConfirmHire();
  EXPECT_EQ(hub->party_data->countCharacters("knight"), 1);
}

TEST_F(UI_RecruitTest, HireErrorsComeInTheirOrderBeforeAnythingIsPaid) {
  auto expectError = [&](const Ref<UI_Recruit>& p, const std::string& text) {
    const int32_t gold = hub->party_data->gold;
    const int32_t count = hub->party_data->countCharacters(p->getClassNameFromTab(p->selectedTab));
    try {
      p->onConfirmHire();
      ADD_FAILURE() << "no error, wanted " << text;
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(std::string(e.what()), text);
    }
    EXPECT_EQ(hub->party_data->gold, gold);
    EXPECT_EQ(hub->party_data->countCharacters(p->getClassNameFromTab(p->selectedTab)), count);
  };
  for (int32_t i = 0; i < 6; ++i) hire("knight", "kni" + std::to_string(i), "K" + std::to_string(i));
  hub->party_data->gold = 0;
  pin({});
  auto p = panel();
  type(p, "Newcomer");
  p->hireBtn->visible = false;
  expectError(p, "hire transaction called when it should not be available");
  p->hireBtn->visible = true;
  // Six knights put the price past the table, so only a price above the money refuses first.
  hub->party_data->gold = -1;
  expectError(p, "Cannot recruit member without enough gold");
  hub->party_data->gold = 1000;
  expectError(p, "Cannot recruit member without free slots for this character.");
}

TEST_F(UI_RecruitTest, ColourRowsStandBesideTheirLabelsAndFollowThePalettedFeatures) {
  pin({});
  auto p = panel();
  ASSERT_EQ(p->swatchHolders.size(), 4u);
  for (const SwatchHolder& row : p->swatchHolders) {
    EXPECT_EQ(row.swatch->spacingH, 2);
    EXPECT_EQ(row.swatch->spacingV, 2);
    EXPECT_EQ(row.swatch->_swatchGraphic.width, 16);
    EXPECT_EQ(row.swatch->_swatchGraphic.height, 16);
    EXPECT_EQ(row.swatch->_previewGraphic.height, 16);
    EXPECT_DOUBLE_EQ(row.swatch->x, row.text->x + row.text->get_width() + 25);
    EXPECT_EQ(row.swatch->y, row.text->y);
  }
  // The knight has no graphic: no rows.
  for (const SwatchHolder& row : p->swatchHolders) EXPECT_FALSE(row.swatch->alive);

  pin({0.0, 0.0, 0.7, 0.9});  // culture, name, cloak swatch 2 of 3, paint swatch 2 of 3
  p->selectClass("ranger");
  const auto& rows = p->swatchHolders;
  EXPECT_TRUE(rows[0].swatch->alive);
  EXPECT_TRUE(rows[1].swatch->alive);
  EXPECT_FALSE(rows[2].swatch->alive);
  EXPECT_FALSE(rows[2].text->alive);
  EXPECT_FALSE(rows[3].swatch->alive);
  EXPECT_EQ(rows[0].swatch->name, "cloak");
  EXPECT_EQ(rows[1].swatch->name, "paint");  // "hood" has no palette and no row
  EXPECT_EQ(rows[0].text->text, "Cloak");
  EXPECT_EQ(rows[1].text->text, "War paint");
  // Centred as a block of three rows on the preview region.
  const double h = std::trunc(rows[0].swatch->get_height());
  const auto& region = p->newCharHolder;
  EXPECT_EQ(rows[0].swatch->y, std::trunc((region->height - 3 * h) * 0.5 + region->y));
  EXPECT_EQ(rows[1].swatch->y, rows[0].swatch->y + h);
  EXPECT_EQ(rows[1].text->y, rows[1].swatch->y);
  // The preview carries the picked swatches: slate cloak, ash paint.
  auto skin = p->charGraphics->get_skin();
  EXPECT_EQ((*skin->list_colors)[0] & 0xFFFFFF, 0xA0A8B8u);
  EXPECT_EQ((*skin->list_colors)[1] & 0xFFFFFF, 0xE0E0E0u);
  EXPECT_EQ(skin->list_colors->size(), 2u);  // "hood" is never written
}

TEST_F(UI_RecruitTest, RowsRunOutBeforeFeaturesAndAnEmptyPaletteCountsAsNone) {
  std::string features;
  for (int i = 0; i < 6; ++i)
    features += "<feature name=\"f" + std::to_string(i) + "\" palette=\"" +
                (i == 1 ? "empty" : "cloth") + "\" c0=\"" + std::to_string(i) +
                "\" c1=\"-1\" c2=\"-1\" c3=\"-1\"/>";
  addText("assets/xml/entities/defenders/knight.xml",
          "<data><graphic name=\"knight\"><facing value=\"right\" default=\"right\"/>"
          "<skin name=\"generic_icon_big\" default=\"true\" path=\"_orig/defenders\" asset_src=\"berserker\" "
          "width=\"40\" height=\"48\" off_x=\"-20\" off_y=\"-44\"><colors mode=\"layers_baked\">" +
              features + "</colors></skin></graphic></data>");
  hub->color_index->fromXML(vellum::xml::XmlElement::parse(
                                "<data><swatch_data><swatch name=\"crimson\" c0=\"#F05A5A\"/>"
                                "</swatch_data><palette_data><palette name=\"cloth\">"
                                "<swatch name=\"crimson\"/></palette><palette name=\"empty\"/>"
                                "</palette_data></data>",
                                "test/colors.xml")
                                .firstElement());
  pin({});
  auto p = panel();  // the knight's tab
  const auto& rows = p->swatchHolders;
  ASSERT_EQ(rows.size(), 4u);
  // The index holds no palette without swatches, so "empty" takes no row; f5 finds none left.
  const char* names[] = {"f0", "f2", "f3", "f4"};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].swatch->alive) << i;
    EXPECT_EQ(rows[i].swatch->name, names[i]);
  }
  auto skin = p->charGraphics->get_skin();
  ASSERT_EQ(skin->list_colors->size(), 5u);
  EXPECT_EQ((*skin->list_colors)[0] & 0xFFFFFF, 0xF05A5Au);
  EXPECT_EQ((*skin->list_colors)[1], 0u) << "f1 is never written";
  EXPECT_EQ((*skin->list_colors)[4] & 0xFFFFFF, 0xF05A5Au);
}

TEST(UI_RecruitPreview, TheOriginalArtsScaleIsWholeAtTheDesign) {
  struct Case {
    double region, skin, unit, scale;
  };
  // The town's region of 188 design rows over its 96-row art, at 600, 720 and 1,080 rows.
  const Case cases[] = {{100, 30, 1, 3},           {100, 150, 1, 1},       {100, 0, 1, 1},
                        {188, 96, 1, 1},           {188 * 1.2, 96, 1.2, 1.2},
                        {188 * 1.8, 96, 1.8, 1.8}, {192 * 1.8, 96, 1.8, 3.6}, {100, 30, 0, 3}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(UI_Recruit::previewScale(c.region, c.skin, c.unit), c.scale)
        << c.region << "/" << c.skin << " at " << c.unit;
}

TEST_F(UI_RecruitTest, ThePreviewIsCentredInItsRegionOnWholePixels) {
  pin({});
  auto p = panel();
  p->selectClass("berserker");
  const auto& icon = p->newCharIcon;
  const auto& region = p->newCharHolder;
  EXPECT_EQ(p->charGraphics->scaleX, 1);  // 188 / 96 (the big icon), whole
  // The frame, drawn at the sprite's place less its offset, stands centred on whole pixels.
  EXPECT_EQ(icon->x - icon->offset->x, std::trunc(region->x + (region->width - icon->width) * 0.5));
  EXPECT_EQ(icon->y - icon->offset->y, std::trunc(region->y + (region->height - icon->height) * 0.5));
  EXPECT_EQ(icon->x, std::trunc(icon->x));
}

TEST_F(UI_RecruitTest, EventsReachTheirActions) {
  pin({});
  auto p = panel();
  auto params = [](const char* v) { return vellum::core::Dynamic::array({std::string(v)}); };
  p->selectClass("ranger");
  pin({0.0, 0.99});
  p->getEvent("click_button", nullptr, vellum::core::Dynamic(), params("recruit_rand_name"));
  EXPECT_EQ(p->inputName->text, "Sedge") << "shown as it is read back";
  EXPECT_EQ(p->inputName->caretIndex, 5);
  p->getEvent("click_button", p->tabBtns[1].btn, vellum::core::Dynamic(), params("recruit_tab2"));
  EXPECT_EQ(p->getClassNameFromTab(p->selectedTab), "berserker");
  p->getEvent("click_button", nullptr, vellum::core::Dynamic(), params("recruit_hire_btn"));
  pointer.step();
  auto sub = pointer.screen->subState;
  auto* dialog = dynamic_cast<Popup_Confirmation*>(sub.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->_affirm_code, "evtConfirmHire");
  EXPECT_EQ(dialog->_cancel_code, "");
  EXPECT_EQ(dialog->_event_code, "confirm_popup");
  // The drawn name, shown in capitals, is named with a capital first letter.
  std::string drawn = p->inputName->text;
  for (size_t i = 1; i < drawn.size(); ++i)
    drawn[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(drawn[i])));
  EXPECT_EQ(dialog->_body,
            "Hire " + drawn + " the Berserker for " + p->txtCost->text + " scrap?");
  const auto members = hub->party_data->countCharacters("berserker");
  p->getEvent("confirm_popup", nullptr, vellum::core::Dynamic(std::string("evtConfirmHire")));
  EXPECT_EQ(hub->party_data->countCharacters("berserker"), members + 1);
}

// A name the player typed stays through a change of class (a new one was drawn over it:
// "rowan" became ISLA), where a drawn one is drawn again; a roll of the name draws one all the
// same.
TEST_F(UI_RecruitTest, ANameTypedStaysThroughAChangeOfClass) {
  pin({});
  auto p = panel();
  p->selectClass("ranger");
  pin({0.0, 0.99});
  p->selectClass("berserker");
  const std::string drawn = p->inputName->text;
  pin({0.99, 0.0});
  p->selectClass("ranger");
  EXPECT_NE(p->inputName->text, drawn) << "a drawn name is drawn again for the class";
  type(p, "rowan");
  p->selectClass("berserker");
  EXPECT_EQ(p->inputName->text, "rowan");
  p->getEvent("click_button", nullptr, vellum::core::Dynamic(),
              vellum::core::Dynamic::array({std::string("recruit_rand_name")}));
  EXPECT_NE(p->inputName->text, "rowan") << "the roll draws a name";
}

TEST_F(UI_RecruitTest, ATownWithoutClassesSelectsNoneAndHiresNobody) {
  town({});
  pin({});
  auto p = panel();
  EXPECT_TRUE(p->tabBtns.empty());
  EXPECT_EQ(p->getClassNameFromTab(p->selectedTab), "");
  EXPECT_EQ(p->getCurrentChar(), nullptr);
  p->selectRecruitTabNumber(0);
  p->onHire();
  pointer.step();
  EXPECT_EQ(pointer.screen->subState, nullptr);
  EXPECT_EQ(hub->party_data->countCharacters("all"), 0);
}


TEST_F(UI_RecruitTest, PictureOfThePanelWithARolledBerserker) {
  town({"berserker", "ranger", "knight"});
  hire("berserker", "brak", "Brak", 4);
  // Construction shows the first tab twice (culture, name, cloak, paint each time); the first
  // update rolls the colours again (cloak, paint).
  pin({0.0, 0.4, 0.7, 0.5, 0.0, 0.4, 0.7, 0.5, 0.7, 0.5});
  auto p = panel();
  kite::KtG::mouse->set_visible(false);
  pointer.step();
  pointer.step();
  EXPECT_EQ(p->inputName->text, "Odran");
  auto shot = vellum::core::make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*pointer.theGame());
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/recruit_panel.png"));
}

TEST_F(UI_RecruitTest, AMouseClickOnASwatchRedrawsThePreview) {
  pin({});
  auto townScreen = openTown("keyboard");
  townScreen->onRecruit();
  auto p = townScreen->recruit;
  ASSERT_TRUE(p);
  p->selectClass("berserker");
  pointer.step();
  const auto& row = p->swatchHolders[0];
  ASSERT_TRUE(row.swatch->alive);
  ASSERT_EQ(row.swatch->name, "cloak");
  // The third swatch of the cloak's row: slate.
  std::vector<Ref<kite::KtSprite>> swatches;
  for (const auto& m : *row.swatch->group->members)
    if (std::dynamic_pointer_cast<kite::addons::ui::KtUIColorSwatch>(m) && m != row.swatch->_previewSwatch)
      swatches.push_back(m);
  ASSERT_EQ(swatches.size(), 3u);
  kite::KtG::mouse->set_visible(false);
  auto preview = [&] {
    pointer.step();
    auto shot = vellum::core::make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    shot->draw(*pointer.theGame());
    std::vector<uint32_t> px;
    const auto& r = p->newCharHolder;
    for (int32_t y = int32_t(r->y); y < int32_t(r->y + r->height); y += 2)
      for (int32_t x = int32_t(r->x); x < int32_t(r->x + r->width); x += 2) px.push_back(shot->getPixel32(x, y));
    return px;
  };
  const auto before = preview();
  pointer.click(swatches[2]->x + swatches[2]->get_width() / 2,
                swatches[2]->y + swatches[2]->get_height() / 2);
  EXPECT_EQ(row.swatch->get_selectedSwatch()->colors->name, "slate");
  auto skin = p->charGraphics->get_skin();
  EXPECT_EQ((*skin->list_colors)[0] & 0xFFFFFF, 0xA0A8B8u);
  EXPECT_NE(preview(), before) << "the preview is drawn anew";
}

// The town screen hosts the panel; a pad's UI cursor presses the hire button and then the
// dialog's affirm button, and the reward screen takes over with the recruit.
TEST_F(UI_RecruitTest, AGamepadCursorHiresThroughTheTownAndItsDialog) {
  pin({});
  auto townScreen = openTown("gamepad");
  townScreen->onRecruit();
  ASSERT_TRUE(townScreen->recruit);
  auto p = townScreen->recruit;
  p->selectClass("ranger");
  type(p, "Bramble");

  ScriptedPad pad([this] { pointer.step(); });
  pointer.step();
  ASSERT_TRUE(townScreen->cursor);
  townScreen->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::GAMEPAD_DPAD);
  ASSERT_TRUE(townScreen->cursor->jumpTo(p->hireBtn));
  pad.pressA(2, 2);
  auto* dialog = dynamic_cast<Popup_Confirmation*>(townScreen->subState.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->_body, "Hire Bramble the Ranger for 100 scrap?");
  for (int i = 0; i < 8; ++i) pointer.step();  // the dialog fills itself after 0.1 s
  ASSERT_TRUE(dialog->cursor);
  dialog->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::GAMEPAD_DPAD);
  ASSERT_TRUE(dialog->cursor->jumpTo(
      std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(dialog->_btn_affirm)));
  pad.pressA(2, 2);
  pointer.step();
  auto* reward = dynamic_cast<State_YouGot*>(kite::KtG::get_state().get());
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(reward->_char);
  EXPECT_EQ(reward->_char->get_name(), "Bramble");
  EXPECT_EQ(reward->_char->get_charClass(), "ranger");
  EXPECT_EQ(hub->party_data->gold, 1000 - 100);
  pad.unplug();
}

}  // namespace
}  // namespace com::corvanta::vexil::testing
