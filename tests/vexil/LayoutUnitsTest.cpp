// The layouts' shared unit ("ui/units"): 1pt is the game's height / 600, exactly 1 at 800 x 600,
// and an 800pt design centred across a wider game stands where the 800 x 600 one does, scaled.
// Every layout document the game loads is written so: no place, size or font size in plain
// pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "TestFiles.h"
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
#include "kite/addons/ui/U.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/ScreenFixture.h"
#include "vexil/WindowSizes.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::xml::XmlElement;

class LayoutUnitsTest : public testing::SampleScreenFixture,
                        public ::testing::WithParamInterface<testing::WindowSize> {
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
  EXPECT_DOUBLE_EQ(title->get_size(), 16 * pt) << "the size keeps its fraction";
}

// The choices a layout leaves at the stock look (no <text> child): check boxes, radios (also
// those a dialog adds when it fills its choices), tabs, a stepper's field and buttons, and the
// tooltips game code builds without a font, all take the layout's unit as written sizes do.
TEST_P(LayoutUnitsTest, StockLabelsFieldsAndTooltipLettersTakeTheUnit) {
  const double pt = height / 600.0;
  const double stock = 8 * pt;
  auto sizeOf = [](const vellum::core::Ref<kite::KtSprite>& sprite) {
    auto text = vellum::core::cast<kite::text::KtText>(sprite);
    return text ? text->get_size() : -1.0;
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
  EXPECT_DOUBLE_EQ(sizeOf(check->button->label), stock) << "check box label";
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
    EXPECT_DOUBLE_EQ(sizeOf(radio->button->label), stock) << "radio " << radio->get_text().value_or("");
    EXPECT_EQ(radio->box->get_height(), std::floor(16 * pt)) << "radio";
    // Where a click takes: as high as the box beside it, not the unscaled box's 16 pixels.
    EXPECT_EQ(radio->button->get_height(), radio->box->get_height()) << "radio's label button";
  }

  auto tabs = vellum::core::cast<kite::addons::ui::KtUITabMenu>(ui->getAsset("tabs"));
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->_tabs.size(), 1u);
  auto tab = std::dynamic_pointer_cast<kite::addons::ui::KtUIButton>(tabs->_tabs[0]);
  ASSERT_TRUE(tab);
  EXPECT_DOUBLE_EQ(sizeOf(tab->label), stock) << "tab label";

  auto stepper =
      vellum::core::cast<kite::addons::ui::KtUINumericStepper>(ui->getAsset("stepper"));
  ASSERT_TRUE(stepper && stepper->text_field && stepper->button_plus);
  EXPECT_DOUBLE_EQ(stepper->text_field->get_size(), stock) << "stepper digits";
  EXPECT_EQ(stepper->text_field->get_width(), std::floor(25 * pt)) << "stepper field";
  EXPECT_GE(stepper->button_plus->get_height(), stepper->text_field->get_height())
      << "the buttons are as high as the field";
  // 14 and 16 pixels at 600 rows, scaled as a whole (the digits' line alone grows less).
  EXPECT_GE(stepper->text_field->get_height(), std::floor(14 * pt)) << "stepper field";
  EXPECT_GE(stepper->button_plus->get_height(), std::floor(16 * pt) - 1) << "stepper buttons";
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
  EXPECT_DOUBLE_EQ(sizeOf(choice->button->label), stock) << "the check-box dialog's choices";
  auto data = make<kite::addons::ui::TooltipData>();
  data->title = "Save";
  data->body = "Keeps the game as it stands.";
  tips->add(anchor, data);
  tips->show(tips->findThing(anchor));
  ASSERT_TRUE(tips->tooltip);
  EXPECT_DOUBLE_EQ(tips->tooltip->_titleText->get_size(), stock) << "tooltip title";
  EXPECT_DOUBLE_EQ(tips->tooltip->_bodyText->get_size(), stock) << "tooltip body";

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
    EXPECT_DOUBLE_EQ(sizeOf(radio->button->label), stock) << "the dialog's " << radio->get_text().value_or("");
    EXPECT_EQ(radio->button->get_height(), radio->box->get_height())
        << "the dialog's " << radio->get_text().value_or("") << " label button";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutUnitsTest, ::testing::ValuesIn(testing::WINDOW_SIZES),
                         testing::windowSizeName);

// What of a layout document is written for one window size: a place, size or font size in
// plain pixels (a number past 1 with neither "pt" nor "%", and no factor after "*" or "/"),
// and "pt" without the unit that makes it the height's share. One line each, naming the element
// (an element without a name by the widget it styles, its nearest named parent).
std::vector<std::string> oneSizeParts(const XmlElement& root) {
  static const char* const GEOMETRY[] = {"x", "y", "width", "height", "size"};
  std::vector<std::string> out;
  bool unit = false, usesPt = false;
  // Each element with its nearest named parent, and whether it is the document's root.
  std::vector<std::tuple<XmlElement, std::string, bool>> open{{root, "", true}};
  while (!open.empty()) {
    const auto [e, owner, top] = open.back();
    open.pop_back();
    const std::string named = e.optionalAttribute("name").value_or(owner);
    // A definition of widgets is built as a layout of its own (a list's rows): it takes no
    // unit from the document around it, so it is judged as one.
    if (e.name() == "definition" && !top && !e.elements().empty()) {
      for (const std::string& fault : oneSizeParts(e))
        out.push_back("<definition name=\"" + named + "\">: " + fault);
      continue;
    }
    for (const auto& child : e.elements()) open.emplace_back(child, named, false);
    if (e.name() == "point_size") unit = true;
    if (e.name() == "include" && e.optionalAttribute("name").value_or("") == "ui/units") unit = true;
    for (const auto& [name, value] : e.attributes()) {
      if (std::find(std::begin(GEOMETRY), std::end(GEOMETRY), name) == std::end(GEOMETRY))
        continue;
      for (size_t i = 0; i < value.size();) {
        const auto c = static_cast<unsigned char>(value[i]);
        const bool partOfName =
            i > 0 && (std::isalnum(static_cast<unsigned char>(value[i - 1])) ||
                      value[i - 1] == '_' || value[i - 1] == '.');
        if (!std::isdigit(c) || partOfName) {
          ++i;
          continue;
        }
        size_t end = i;
        while (end < value.size() && (std::isdigit(static_cast<unsigned char>(value[end])) ||
                                      value[end] == '.'))
          ++end;
        const double number = std::stod(value.substr(i, end - i));
        const std::string unitAfter = value.substr(end, 2);
        size_t before = i;
        while (before > 0 && value[before - 1] == ' ') --before;
        const bool factor = before > 0 && (value[before - 1] == '*' || value[before - 1] == '/');
        if (unitAfter == "pt") usesPt = true;
        if (number > 1 && unitAfter != "pt" && unitAfter.rfind('%', 0) != 0 && !factor) {
          out.push_back("<" + e.name() + " name=\"" + named + "\"> " + name + "=\"" + value + "\"");
          break;
        }
        i = end;
      }
    }
  }
  if (usesPt && !unit) out.push_back("\"pt\" without <include name=\"ui/units\"/>");
  return out;
}

TEST(LayoutDocumentsTest, APlaceOrSizeInPlainPixelsIsWrittenForOneWindowSize) {
  struct Case {
    const char* layout;
    size_t faults;
  };
  const Case cases[] = {
      {"<layout><include name='ui/units'/><sprite name='back' center_x='true' x='0' y='190pt' "
       "width='360pt' height='220pt'/><sprite name='in' x='back.x+20pt' y='back.bottom-30pt'/>"
       "<sprite name='band' width='100%' height='6%'/><sprite name='black' width='1' "
       "height='1'/><text name='t' size='16pt' width='screen.width/2'/></layout>",
       0},
      {"<layout><sprite name='back' x='190' y='150' width='420' height='300'/></layout>", 4},
      {"<layout><include name='ui/units'/><text name='t' size='12'/><mode name='m'><position "
       "name='t' x='back.x+20' y='8pt'/></mode></layout>",
       2},
      {"<layout><sprite name='back' y='190pt'/></layout>", 1},
      {"<layout><include name='ui/units'/><definition name='row'><sprite name='back' "
       "width='260pt'/></definition></layout>",
       1},
      {"<layout><include name='ui/units'/><definition name='row'><include name='ui/units'/>"
       "<sprite name='back' width='260pt'/></definition><definition name='label' "
       "size='12pt'/></layout>",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const auto faults = oneSizeParts(XmlElement::parse(c.layout, "case.xml").firstElement());
    EXPECT_EQ(faults.size(), c.faults) << (faults.empty() ? "" : faults[0]);
  }
}

// Parts the reader itself scales from the 800 x 600 design: written in its pixels on purpose.
struct ScaledByItsReader {
  const char* file;
  // The element's name, or "*" for all of the document.
  const char* element;
  const char* why;
};
const ScaledByItsReader SCALED_BY_ITS_READER[] = {
    {"ui/secret_ford_market.xml", "*",
     "UI_TownSecret places each widget at its design pixels scaled and centred (pt600)"},
    {"ui/achievement_popup.xml", "*", "the banner scales its definitions' sizes by pt600"},
    {"ui/state_overworld.xml", "tile_size", "the world map's square, in the map's own pixels"},
    {"ui/state_overworld.xml", "btn_battle", "stands on the map, resized by its drawScale"},
    {"ui/state_overworld.xml", "btn_town", "stands on the map, resized by its drawScale"},
    {"ui/sample_screen.xml", "*", "the tests' sample screen: the game never opens it"},
    {"kite/kite-ui/xml/default_popup.xml", "*",
     "the UI layer's stock dialog: each dialog of the game names a layout of its own"},
};

bool listed(const ScaledByItsReader* first, const ScaledByItsReader* last, const std::string& file,
            const std::string& fault) {
  return std::any_of(first, last, [&](const ScaledByItsReader& s) {
    return file == s.file &&
           (std::string(s.element) == "*" ||
            fault.find("name=\"" + std::string(s.element) + "\"") != std::string::npos);
  });
}

// Every layout document under the game's layout roots (the demo layouts aside) places and sizes
// in the layout unit, a share of the window or another widget's place.
TEST(LayoutDocumentsTest, EveryLayoutTheGameLoadsFollowsTheWindow) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const char* root : {"assets/xml/ui", "assets/xml/kite"})
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string path = entry.path().generic_string();
      if (entry.is_regular_file() && entry.path().extension() == ".xml" &&
          path.find("/ui/demo/") == std::string::npos)
        files.push_back(path.substr(std::string("assets/xml/").size()));
    }
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 30u) << "the game's layouts read from the checkout";
  std::string wrong;
  for (const std::string& file : files) {
    const XmlElement doc = XmlElement::parse(testfiles::readAll("assets/xml/" + file), file);
    const XmlElement root = doc.firstElement();
    if (!root || root.name() != "layout") continue;
    for (const std::string& fault : oneSizeParts(root)) {
      if (listed(std::begin(SCALED_BY_ITS_READER), std::end(SCALED_BY_ITS_READER), file, fault))
        continue;
      wrong += file + ": " + fault + "\n";
    }
  }
  EXPECT_EQ(wrong, "");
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

}  // namespace
}  // namespace com::corvanta::vexil
