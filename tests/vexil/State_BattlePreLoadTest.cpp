// The measuring screen: the battle layout pruned to what is marked for measuring, and the
// battlefield's squares handed to the callback once during create.
#include "vexil/screens/State_BattlePreLoad.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/KtUITileTest.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/hud/UI_BattlePreloadMenu.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::xml::XmlElement;

// Joins the direct children's names with commas in document order, so one string comparison checks
// which elements are present, how many and in what order. An element without children gives an
// empty string.
std::string childNames(const XmlElement& e) {
  std::string names;
  for (const XmlElement& c : e.elements()) names += (names.empty() ? "" : ",") + c.name();
  return names;
}

TEST(UI_BattlePreloadMenuTest, PruningKeepsTheMarkedAndTheStructuralInPlace) {
  const XmlElement e = XmlElement::parse(
                           "<layout><button name='b'/><chrome name='c' x='4' width='9'><preload/>"
                           "<sub/><chrome_x/><chrome/></chrome><definition name='d'/><text name='t'/>"
                           "<button name='kept'><preload/></button><layout name='l'><button/>"
                           "</layout><group name='g'/><failure/><change/><mode name='m'/>"
                           "<region name='r'/></layout>",
                           "t")
                           .firstElement();
  const XmlElement p = UI_BattlePreloadMenu::prune(e);
  // Eight of the eleven children remain, in their old order. The marked chrome comes back as a
  // region, while the first button, the text and the source's own region r carry no preload mark
  // and are dropped.
  EXPECT_EQ(childNames(p), "region,definition,button,layout,group,failure,change,mode");
  const XmlElement region = p.elements()[0];
  EXPECT_EQ(region.attribute("name"), "c");
  EXPECT_EQ(region.attribute("x"), "4");
  EXPECT_TRUE(region.hasElement("preload"));
  // Only the exact name chrome is turned into region: chrome_x keeps its name, and the inner
  // chrome is renamed although it has no mark itself.
  EXPECT_EQ(childNames(region), "preload,sub,chrome_x,region")
      << "the content goes with it, a chrome in it a region too";
  // Index 3 is the layout named l. Its button is unmarked and still there, so the mark is only
  // asked of the top-level children.
  EXPECT_EQ(childNames(p.elements()[3]), "button") << "kept elements are not pruned inside";
  EXPECT_EQ(childNames(e), "button,chrome,definition,text,button,layout,group,failure,change,mode,region")
      << "the document read stays whole";
}

class State_BattlePreLoadTest : public test::BattleScreenFixture {};

TEST_F(State_BattlePreLoadTest, TheSampleLayoutIsMeasuredOnceDuringCreate) {
  std::vector<Dynamic> calls;
  // The lambda holds calls by reference, so the vector has to outlive any call the state makes.
  auto s = make<State_BattlePreLoad>(State_BattlePreLoad::Callback([&](Dynamic r) { calls.push_back(r); }));
  kite::KtG::switchState(s);
  frame(17);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].asMap()->get("squareHeight").asInt(), 32);
  EXPECT_EQ(calls[0].asMap()->get("widthInSquares").asInt(), 20);
  EXPECT_EQ(calls[0].asMap()->get("heightInSquares").asInt(), 12);
  EXPECT_FALSE(s->_model) << "no battle is set up";
  EXPECT_FALSE(s->_battlefield);
  // Passes either without a menu object or with one whose health bar was not built.
  EXPECT_FALSE(s->_mcguffinMenu && s->_mcguffinMenu->healthBar) << "no menus";
  auto menu = vellum::core::cast<UI_BattlePreloadMenu>(s->_ui);
  ASSERT_TRUE(menu && menu->_layout);
  EXPECT_FALSE(menu->_layout->getAsset("battlefield")->visible);
  EXPECT_FALSE(menu->_layout->getAsset("time_3")) << "unmarked widgets are not built";
  EXPECT_GE(s->constructTime, 0);
  // Two more frames show that updating the screen does not report the measurements again.
  frame(17);
  frame(17);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(State_BattlePreLoadTest, TheLastOfTwoLayoutElementsIsMeasured) {
  // The text has to be in place before the switch, since the layout is read during create. Both
  // tile tests share one name, so only the numbers tell them apart: the first would give 3 by 3
  // squares of 300 / 3 = 100, the second gives 10 by 5 of 320 / 5 = 64.
  addText("assets/xml/ui/state_battle.xml",
          "<layout><layout name='a'><tile_test name='battlefield' width='300' height='300' "
          "tiles_w='3' tiles_h='3'><preload/></tile_test></layout><layout name='b'><tile_test "
          "name='battlefield' width='640' height='320' tiles_w='10' tiles_h='5'><preload/>"
          "</tile_test></layout></layout>");
  std::vector<Dynamic> calls;
  auto s = make<State_BattlePreLoad>(State_BattlePreLoad::Callback([&](Dynamic r) { calls.push_back(r); }));
  kite::KtG::switchState(s);
  frame(17);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].asMap()->get("widthInSquares").asInt(), 10);
  EXPECT_EQ(calls[0].asMap()->get("heightInSquares").asInt(), 5);
  EXPECT_EQ(calls[0].asMap()->get("squareHeight").asInt(), 64);
}

}  // namespace
}  // namespace com::corvanta::vexil
