// The battle screen's root layout: the child layout it remembers, the groups it shows
// together, and the icons of the target buttons sized by the button's height.
#include "vexil/hud/UI_BattleMenu.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/graphics/KtGraphic.h"
#include "vexil/BattleScreenFixture.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUITypedButton;
using vellum::core::make;
using vellum::xml::XmlElement;

// Builds menus from literal XML instead of opening the sample battle, so each test sees just the
// elements it writes down.
class UI_BattleMenuTest : public test::BattleScreenFixture {
 protected:
  // The menu is made over an empty element and filled by `load`; when the text has no child
  // layout, `_layout` stays null. `init` is left to the caller, because it changes heights.
  vellum::core::Ref<UI_BattleMenu> build(const std::string& text) {
    auto menu = make<UI_BattleMenu>(XmlElement(), nullptr);
    menu->load(XmlElement::parse(text, "test layout").firstElement());
    return menu;
  }
  // Reads `_layout` unchecked, so the menu must have been built with a child layout. The cast
  // gives null for a widget of another type.
  vellum::core::Ref<KtUITypedButton> button(UI_BattleMenu& m, const std::string& name) {
    return vellum::core::cast<KtUITypedButton>(m._layout->getAsset(name));
  }
};

TEST_F(UI_BattleMenuTest, TargetButtonsGrowAPixelAndOnlyTallOnesGetTheirIcon) {
  auto m = build(
      "<layout><layout name='first'/><layout name='second'>"
      "<button name='target_first' width='60' height='39' label='a'/>"
      "<button name='target_last' width='60' height='29' label='b'/>"
      "<button name='target_fast' width='60' height='39' label='c'/>"
      "<region name='target_weak' width='60' height='40'/>"
      "<button name='other' width='60' height='39' label='d'/></layout></layout>");
  ASSERT_TRUE(m->_layout);
  EXPECT_EQ(m->_layout->name.value_or(""), "second") << "the last layout element";
  m->init();
  struct Case {
    const char* name;
    double height;
    int32_t icon;  // 0: none
  };
  // Heights are those after `init`: 39 + 1 = 40 gets a 32 pixel icon, while 29 + 1 = 30 gets none.
  // `other` starts as tall as `target_first` but stays at 39, so the name decides who grows.
  const Case cases[] = {{"target_first", 40, 32}, {"target_last", 30, 0}, {"target_fast", 40, 32},
                        {"other", 39, 0}};
  for (const Case& c : cases) {
    auto b = button(*m, c.name);
    ASSERT_TRUE(b) << c.name;
    EXPECT_DOUBLE_EQ(b->get_height(), c.height) << c.name;
    auto label = b->get_spriteLabel();
    ASSERT_TRUE(label) << c.name;
    if (c.icon) {
      EXPECT_EQ(label->frameWidth, c.icon) << c.name;
      EXPECT_EQ(label->frameHeight, c.icon) << c.name;
    } else {
      // A text's width has no fixed value here, so the check rules out the icon's 32 alone.
      EXPECT_NE(label->frameWidth, 32) << c.name << " keeps its text";
    }
  }
  auto fast = button(*m, "target_fast")->get_spriteLabel();
  ASSERT_TRUE(fast->graphic);
  EXPECT_NE(fast->graphic->key.value_or("").find("stat_speed"), std::string::npos)
      << "the fast mode shows the speed icon";
  EXPECT_DOUBLE_EQ(m->_layout->getAsset("target_weak")->get_height(), 40) << "no button: skipped";
}

TEST_F(UI_BattleMenuTest, CharacterInfoShowsAndHidesItsThreeGroupsOnly) {
  auto m = build(
      "<layout><layout name='layout'><group name='info'/><group name='target'/>"
      "<group name='boost'/><group name='spells'/>"
      "<region name='a' width='5' height='5' group='info'/>"
      "<region name='b' width='5' height='5' group='target'/>"
      "<region name='c' width='5' height='5' group='boost'/>"
      "<region name='d' width='5' height='5' group='spells'/></layout></layout>");
  m->showCharacterInfo(false);
  for (const char* g : {"info", "target", "boost"})
    EXPECT_FALSE(m->_layout->getGroup(g)->visible) << g;
  // The control group: it sits in the same layout and must stay visible while the other three
  // hide.
  EXPECT_TRUE(m->_layout->getGroup("spells")->visible);
  m->showCharacterInfo(true);
  EXPECT_TRUE(m->_layout->getGroup("info")->visible);
  // Without a child layout there is no group or button to reach, so both calls must return quietly
  // with `_layout` null.
  auto none = build("<layout/>");
  none->showCharacterInfo(false);
  none->initTarget();
  EXPECT_FALSE(none->_layout);
  m->destroy();
  EXPECT_FALSE(m->_layout);
}

}  // namespace
}  // namespace com::corvanta::vexil
