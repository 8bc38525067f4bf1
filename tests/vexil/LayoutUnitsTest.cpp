// The layouts' shared unit ("ui/units"): 1pt is the game's height / 600, exactly 1 at 800 x 600,
// and an 800pt design centred across a wider game stands where the 800 x 600 one does, scaled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/text/KtText.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILState.h"
#include "vexil/ui/Popup_Radios.h"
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
  // A layout of these elements that takes the shared unit.
  static vellum::core::Ref<kite::addons::ui::KtUI> loadInUnits(const std::string& elements,
                                                              const std::string& file) {
    auto ui = make<kite::addons::ui::KtUI>(XmlElement(), nullptr);
    ui->load(XmlElement::parse("<layout><include name='ui/units'/>" + elements + "</layout>", file)
                 .firstElement());
    return ui;
  }
};

TEST_P(LayoutUnitsTest, OnePointIsTheHeightOverSixHundredAndTheDesignCentres) {
  ASSERT_EQ(kite::KtG::width, width);
  ASSERT_EQ(kite::KtG::height, height);
  auto ui = loadInUnits(
      "<sprite name='back' center_x='true' y='190pt' width='360pt' height='220pt' color='0xFF000000'/>"
      "<sprite name='side' center_x='true' x='-180pt' y='20pt' width='100pt' height='10pt' color='0xFF000000'/>"
      "<sprite name='inner' x='back.x+20pt' y='back.bottom-30pt' width='40pt' height='4pt' color='0xFF000000'/>"
      "<sprite name='band' width='100%' height='2' color='0xFF000000'/>"
      "<text name='title' center_x='true' width='320pt' size='16pt' text='x'/>",
      "units.xml");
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

// The choices a layout leaves at the stock look (no <text> child): check boxes, radios (also
// those a dialog adds when it fills its choices), tabs, a stepper's field and buttons, and the
// tooltips game code builds without a font, all take the layout's unit as written sizes do.
TEST_P(LayoutUnitsTest, StockLabelsFieldsAndTooltipLettersTakeTheUnit) {
  const double pt = height / 600.0;
  const int32_t stock = static_cast<int32_t>(std::floor(8 * pt));
  auto sizeOf = [](const vellum::core::Ref<kite::KtSprite>& sprite) {
    auto text = vellum::core::cast<kite::text::KtText>(sprite);
    return text ? text->get_size() : -1;
  };
  auto ui = loadInUnits(
      "<checkbox name='check' x='10pt' y='10pt' label='Choice'/>"
      "<radio_group name='radios' x='10pt' y='40pt' y_space='24pt'>"
      "<radio name='a' label='First'/><radio name='b' label='Second'/></radio_group>"
      "<tab_menu name='tabs' x='200pt' y='10pt' width='300pt' height='200pt' back_type='region'>"
      "<tab name='one' label='Act I' width='100pt' height='48pt'/></tab_menu>"
      "<numeric_stepper name='stepper' x='10pt' y='300pt' value='1' min='0' max='3'/>",
      "choices.xml");

  auto check = vellum::core::cast<kite::addons::ui::KtUICheckBox>(ui->getAsset("check"));
  ASSERT_TRUE(check && check->button);
  EXPECT_EQ(sizeOf(check->button->label), stock) << "check box label";
  // The stock box, a column of 16-pixel frames, and its mark.
  ASSERT_TRUE(check->box && check->mark);
  EXPECT_EQ(check->box->get_height(), std::floor(16 * pt)) << "check box";
  EXPECT_EQ(check->box->get_width(), std::floor(16 * pt));
  EXPECT_EQ(check->mark->get_height(), std::floor(16 * pt)) << "check mark";

  auto radios = vellum::core::cast<kite::addons::ui::KtUIRadioGroup>(ui->getAsset("radios"));
  ASSERT_TRUE(radios);
  // A dialog fills in more choices than its layout wrote.
  radios->updateRadios({"x", "y", "z"}, kite::addons::ui::KtUIRadioGroup::Texts{"X", "Y", "Z"});
  ASSERT_EQ(radios->getRadios().size(), 3u);
  for (const auto& radio : radios->getRadios()) {
    ASSERT_TRUE(radio && radio->button);
    EXPECT_EQ(sizeOf(radio->button->label), stock) << "radio " << radio->get_text().value_or("");
    EXPECT_EQ(radio->box->get_height(), std::floor(16 * pt)) << "radio";
  }

  auto tabs = vellum::core::cast<kite::addons::ui::KtUITabMenu>(ui->getAsset("tabs"));
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->_tabs.size(), 1u);
  auto tab = std::dynamic_pointer_cast<kite::addons::ui::KtUIButton>(tabs->_tabs[0]);
  ASSERT_TRUE(tab);
  EXPECT_EQ(sizeOf(tab->label), stock) << "tab label";

  auto stepper =
      vellum::core::cast<kite::addons::ui::KtUINumericStepper>(ui->getAsset("stepper"));
  ASSERT_TRUE(stepper && stepper->text_field && stepper->button_plus);
  EXPECT_EQ(stepper->text_field->get_size(), stock) << "stepper digits";
  EXPECT_EQ(stepper->text_field->get_width(), std::floor(25 * pt)) << "stepper field";
  EXPECT_GE(stepper->button_plus->get_height(), stepper->text_field->get_height())
      << "the buttons are as high as the field";
  // The stock 12-pixel plus mark.
  ASSERT_TRUE(stepper->button_plus->get_spriteLabel());
  EXPECT_EQ(stepper->button_plus->get_spriteLabel()->get_height(), std::floor(12 * pt));

  // A tooltip built in code with no font, as the shop's and the save menu's are, on a screen
  // whose layout takes the unit.
  auto screen = make<VEXILState>();
  screen->_xml_id = "ui/popup_checkboxes";
  kite::KtG::switchState(screen);
  frame(17);
  auto tips = screen->get_tooltips();
  auto anchor = screen->_ui ? screen->_ui->getAsset("choice_0", true) : nullptr;
  ASSERT_TRUE(tips && anchor);
  auto choice = vellum::core::cast<kite::addons::ui::KtUICheckBox>(anchor);
  ASSERT_TRUE(choice && choice->button);
  EXPECT_EQ(sizeOf(choice->button->label), stock) << "the check-box dialog's choices";
  auto data = make<kite::addons::ui::TooltipData>();
  data->title = "Save";
  data->body = "Keeps the game as it stands.";
  tips->add(anchor, data);
  tips->show(tips->findThing(anchor));
  ASSERT_TRUE(tips->tooltip);
  EXPECT_EQ(tips->tooltip->_titleText->get_size(), stock) << "tooltip title";
  EXPECT_EQ(tips->tooltip->_bodyText->get_size(), stock) << "tooltip body";

  // The one-choice dialog fills its group with more choices than its layout writes.
  const Popup_Confirmation::Button ok{"okay", "affirm"}, no{"cancel", "cancel"};
  auto dialog = make<Popup_Radios>("Difficulty", "Pick one.", std::nullopt, ok, no,
                                   Popup_Radios::Texts{"easy", "normal", "hard"},
                                   Popup_Radios::Texts{"Easy", "Normal", "Hard"}, "normal");
  screen->openSubState(dialog);
  for (int i = 0; i < 12; ++i) frame(17);
  ASSERT_TRUE(dialog->radios);
  ASSERT_EQ(dialog->radios->getRadios().size(), 3u);
  for (const auto& radio : dialog->radios->getRadios()) {
    ASSERT_TRUE(radio && radio->button);
    EXPECT_EQ(sizeOf(radio->button->label), stock) << "the dialog's " << radio->get_text().value_or("");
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
