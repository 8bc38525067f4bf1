#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Matrix.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/UI_BattleCharacterButtonGroup.h"
#include "vexil/UI_BattleCharacterMenu.h"
#include "vexil/UI_CharacterPreview.h"

namespace com::corvanta::vexil::test {
namespace {

using vellum::core::make;

class SummonMenuTest : public BattleScreenFixture {
 protected:
  Ref<UI_BattleCharacterMenu> menu(const Ref<State_Battle>& s) { return s->_battleCharMenu; }
};

TEST_F(SummonMenuTest, Explore) {
  auto s = openBattle();
  auto m = menu(s);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->_initialized);
  EXPECT_EQ(m->_numCharButtons, 6);
  m->onSelectClass("archer", std::nullopt, true);
  m->onSelectCharacter(1);
  step(3);
  auto pv = m->_characterPreviewUI;
  ASSERT_TRUE(pv);
  std::cerr << "preview visible " << pv->visible << " x " << pv->x << " y " << pv->y << " w " << pv->get_width() << " h " << pv->get_height()
            << " name " << (pv->txt_name ? pv->txt_name->text : "-") << " at " << (pv->txt_name ? pv->txt_name->x : -1) << "," << (pv->txt_name ? pv->txt_name->y : -1)
            << " alpha " << (pv->txt_name ? pv->txt_name->alpha : -1) << " menu visible " << m->visible << "\n";
  for (int i = 0; i < 2; ++i) { auto f = m->face(i); std::cerr << "face " << i << " hot " << f->hotKeyText->text << " at " << f->hotKeyText->x << "," << f->hotKeyText->y << " vis " << f->hotKeyText->visible << "\n"; }
  auto shot = make<vellum::display::BitmapData>(160, 516, false, 0xFF000000u);
  vellum::geom::Matrix at;
  at.translate(-640, -40);
  shot->draw(*vellum::Lib::get_stage(), &at);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_battle_character_menu.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil::test
