// The spell cursor: the square's side and the two art styles' factors by game height, the
// overlay order, one redraw per update, the fallbacks of a missing or refused image, the
// mouse's cursor while shown and after, and the composed pictures.
#include "vexil/spells/SpellIcon.h"

#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/addons/ui/U.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

bool samePixels(const vellum::display::BitmapData& a, const vellum::display::BitmapData& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int32_t y = 0; y < a.height(); ++y)
    for (int32_t x = 0; x < a.width(); ++x)
      if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
  return true;
}

class SpellIconTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    savedHeight = kite::KtG::height;
  }
  void TearDown() override {
    kite::KtG::height = savedHeight;
    BattleScreenFixture::TearDown();
  }
  void style(const char* sprites) { hub->options->set("video.graphics.sprites", Dynamic(sprites)); }
  Ref<SpellIcon> icon() {
    return make<SpellIcon>(hub->GRAPHICS ? hub->GRAPHICS->getFontDef("spell_icon", true) : nullptr);
  }
  int32_t savedHeight = 0;
};

TEST_F(SpellIconTest, TheSquareAndTheStyleFactorsFollowTheGameHeight) {
  struct Case {
    int32_t height;
    double hd, orig;
    int32_t side;
  };
  for (const Case& c : {Case{600, 0.5, 1, 32}, Case{720, 0.6, 1, 38}, Case{1080, 0.9, 2, 57},
                        Case{1200, 1, 2, 64}, Case{400, 1.0 / 3, 1, 21}}) {
    kite::KtG::height = c.height;
    style("hd");
    EXPECT_DOUBLE_EQ(SpellIcon::styleFactor(), c.hd) << c.height;
    style("original");
    EXPECT_DOUBLE_EQ(SpellIcon::styleFactor(), c.orig) << c.height << ": at least 1";
    EXPECT_EQ(SpellIcon::cursorSide(), c.side) << c.height;
  }
  // Composed at 1080 in the original style: a 57-pixel square; the 32-pixel icons doubled.
  kite::KtG::height = 1080;
  auto i = icon();
  i->set_spell("zap");
  ASSERT_TRUE(i->_customCursor);
  EXPECT_EQ(i->_customCursor->width(), 57);
  EXPECT_EQ(i->_customCursor->height(), 57);
  EXPECT_EQ(i->_icon->get_width(), 64);
}

TEST_F(SpellIconTest, AMissingOrRefusedImageShowsTheX) {
  style("original");
  auto i = icon();
  const auto x = kite::addons::ui::U::getBmp(i->_icon->graphic);
  ASSERT_TRUE(x);
  for (const char* id : {"no_such_spell", "../../xml/spells", "zap"}) {
    i->set_spell(id);
    EXPECT_EQ(i->spell, id);
    const bool same = samePixels(*kite::addons::ui::U::getBmp(i->_icon->graphic), *x);
    EXPECT_EQ(same, std::string(id) != "zap") << id;
  }
  EXPECT_EQ(SpellIcon::imagePath("_orig/", "../x"), kite::addons::ui::U::gfx("_orig/spells/x"));
}

TEST_F(SpellIconTest, FlagsRedrawOnceInTheNextUpdateTheFirstThatHoldsWins) {
  style("original");
  auto i = icon();
  i->set_spell("zap");
  const int32_t drawn = i->_redraws;
  i->set_illegal(false);
  i->update(0);
  EXPECT_EQ(i->_redraws, drawn) << "an unchanged flag draws nothing";
  i->set_needPSI(true);
  i->set_wait(true);
  i->set_illegal(true);
  EXPECT_EQ(i->_redraws, drawn);
  i->update(0);
  i->update(0);
  EXPECT_EQ(i->_redraws, drawn + 1) << "one redraw for three changes";
  // Each state's picture, in the order the overlays win.
  struct Case {
    bool illegal, needPSI, wait;
    const char* golden;
  };
  std::vector<Ref<vellum::display::BitmapData>> pictures;
  for (const Case& c : {Case{false, false, false, "plain"}, Case{true, true, true, "illegal"},
                        Case{false, true, true, "need_psi"}, Case{false, false, true, "wait"}}) {
    i->set_illegal(c.illegal);
    i->set_needPSI(c.needPSI);
    i->set_wait(c.wait);
    i->update(0);
    ASSERT_EQ(i->_customCursor->width(), 32);
    EXPECT_TRUE(matchesGolden(*i->_customCursor, std::string("tests/data/spell_cursor_") + c.golden + ".png"))
        << c.golden;
    pictures.push_back(i->_customCursor);
  }
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_FALSE(samePixels(*pictures[a], *pictures[b])) << a << " and " << b << " differ";
  // The arrow lies over the icon at the top left; the icon sits in the bottom right corner.
  EXPECT_EQ(pictures[0]->getPixel32(1, 1), 0xFFFFFFFFu);
  EXPECT_NE(pictures[0]->getPixel32(16, 16) >> 24, 0u);
}

TEST_F(SpellIconTest, ShownItIsTheMouseCursorAndDestroyedTheOptionsChooseAgain) {
  style("original");
  auto& mouse = kite::KtG::mouse;
  ASSERT_TRUE(mouse);
  hub->options->set("video.mouse", Dynamic("system"));
  auto i = icon();
  i->set_spell("zap");
  i->show(true);
  EXPECT_FALSE(i->visible) << "the group itself is never drawn";
  EXPECT_FALSE(mouse->useSystemCursor);
  ASSERT_TRUE(mouse->_cursor);
  // A redraw while shown puts the new picture on the mouse at once.
  auto before = mouse->_cursor;
  i->set_wait(true);
  i->update(0);
  EXPECT_NE(mouse->_cursor, before);
  i->show(false);
  EXPECT_TRUE(mouse->useSystemCursor) << "the option's cursor again";
  i->show(true);
  i->destroy();
  EXPECT_TRUE(mouse->useSystemCursor) << "a player's system cursor stays after the battle";
  // A left press anywhere is reported, with or without a spell.
  auto j = icon();
  std::vector<std::pair<int32_t, int32_t>> clicks;
  j->onClick->add([&](int32_t x, int32_t y) { clicks.emplace_back(x, y); });
  stage->setPointerPosition(120, 80);
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  frame(17);
  ASSERT_TRUE(mouse->get_justPressed());
  j->update(0);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].first, static_cast<int32_t>(mouse->x));
}

}  // namespace
}  // namespace com::corvanta::vexil
