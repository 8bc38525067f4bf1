// The layouts' shared unit ("ui/units"): 1pt is the game's height / 600, exactly 1 at 800 x 600,
// and an 800pt design centred across a wider game stands where the 800 x 600 one does, scaled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/ScreenFixture.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::xml::XmlElement;

struct Size {
  int32_t width, height;
};

class LayoutUnitsTest : public testing::SampleScreenFixture,
                        public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    width = GetParam().width;
    height = GetParam().height;
    SampleScreenFixture::SetUp();
  }
};

TEST_P(LayoutUnitsTest, OnePointIsTheHeightOverSixHundredAndTheDesignCentres) {
  ASSERT_EQ(kite::KtG::width, width);
  ASSERT_EQ(kite::KtG::height, height);
  const std::string text =
      "<layout><include name='ui/units'/>"
      "<sprite name='back' center_x='true' y='190pt' width='360pt' height='220pt' color='0xFF000000'/>"
      "<sprite name='side' center_x='true' x='-180pt' y='20pt' width='100pt' height='10pt' color='0xFF000000'/>"
      "<sprite name='inner' x='back.x+20pt' y='back.bottom-30pt' width='40pt' height='4pt' color='0xFF000000'/>"
      "<sprite name='band' width='100%' height='2' color='0xFF000000'/>"
      "<text name='title' center_x='true' width='320pt' size='16pt' text='x'/></layout>";
  auto ui = make<kite::addons::ui::KtUI>(XmlElement(), nullptr);
  ui->load(XmlElement::parse(text, "units.xml").firstElement());
  const double pt = height / 600.0;
  EXPECT_EQ(ui->_pointX, pt);
  EXPECT_EQ(ui->_pointY, pt);
  if (height == 600) {
    EXPECT_EQ(ui->_pointY, 1.0) << "exact at 600 rows";
  }

  auto back = ui->getAsset("back");
  ASSERT_TRUE(back);
  // A sprite's size is whole pixels: 360pt truncated.
  EXPECT_EQ(back->get_width(), std::trunc(360 * pt));
  EXPECT_DOUBLE_EQ(back->x, (width - back->get_width()) / 2);
  EXPECT_DOUBLE_EQ(back->y, 190 * pt);
  // At x 170 of the 800 design (centred place 350, offset -180), the same scaled offset from
  // the centre at every size; 170 exactly at 800 x 600.
  auto side = ui->getAsset("side");
  EXPECT_DOUBLE_EQ(side->x, (width - side->get_width()) / 2 - 180 * pt);
  if (width == 800) {
    EXPECT_EQ(side->x, 170);
  }
  auto inner = ui->getAsset("inner");
  EXPECT_DOUBLE_EQ(inner->x, back->x + 20 * pt);
  EXPECT_DOUBLE_EQ(inner->y, back->y + back->get_height() - 30 * pt);
  EXPECT_DOUBLE_EQ(ui->getAsset("band")->get_width(), width) << "the window's width";
  auto title = vellum::core::cast<kite::addons::ui::KtUIText>(ui->getAsset("title"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->get_size(), static_cast<int32_t>(std::floor(16 * pt)));
}

// The redesign dialog is the town's recruiting panel over a backdrop: at every size each of
// its widgets stands where the town's widget of that name does, so the panel follows the
// window as the town's does (it was the 800 x 600 panel at 40,40 in every window).
TEST_P(LayoutUnitsTest, TheRedesignPanelStandsWhereTheTownsRecruitingPanelDoes) {
  auto load = [](const char* id) {
    auto ui = make<kite::addons::ui::KtUI>(XmlElement(), nullptr);
    ui->load(kite::addons::ui::U::xml(id));
    return ui;
  };
  auto redesign = load("ui/popup_redesign"), town = load("ui/ui_recruit");
  for (const char* name :
       {"recruit_back", "recruit_close", "recruit_txt_class_name", "recruit_txt_class_desc",
        "char_holder1", "char_holder6", "new_char_back", "new_char_holder", "swatch_holder1",
        "swatch_holder4", "recruit_rand_char_btn", "input_back", "recruit_input_name",
        "recruit_rand_name_btn", "recruit_hire_btn"}) {
    auto mine = redesign->getAsset(name), theirs = town->getAsset(name);
    ASSERT_TRUE(mine && theirs) << name;
    EXPECT_DOUBLE_EQ(mine->x, theirs->x) << name;
    EXPECT_DOUBLE_EQ(mine->y, theirs->y) << name;
    EXPECT_DOUBLE_EQ(mine->get_width(), theirs->get_width()) << name;
    EXPECT_DOUBLE_EQ(mine->get_height(), theirs->get_height()) << name;
  }
  auto back = redesign->getAsset("recruit_back");
  for (const char* own : {"btn_confirm_redesign", "btn_cancel_redesign"}) {
    auto b = redesign->getAsset(own);
    ASSERT_TRUE(b) << own;
    EXPECT_GE(b->x, back->x) << own;
    EXPECT_LE(b->x + b->get_width(), back->x + back->get_width()) << own;
    EXPECT_LE(b->y + b->get_height(), back->y + back->get_height()) << own;
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutUnitsTest,
                         ::testing::Values(Size{800, 600}, Size{1024, 768}, Size{1280, 720},
                                           Size{1366, 768}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace com::corvanta::vexil
