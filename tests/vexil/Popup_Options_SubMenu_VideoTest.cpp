// The video page's window-size lists: the player's screen joining the list of its shape, the
// labels, and the sizes too large for the screen made unavailable.
#include "vexil/ui/Popup_Options_SubMenu_Video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/ui/KtUIRadioGroup.h"
#include "vellum/geom/Point.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Sizes = std::vector<std::string>;

class Popup_Options_SubMenu_VideoTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    page = make<Popup_Options_SubMenu_Video>("video", nullptr, nullptr);
  }
  void TearDown() override {
    page = nullptr;
    screen();
    StartUpFixture::TearDown();
  }
  static void screenOf(int32_t w, int32_t h) {
    Main::setScreenSource([w, h] { return vellum::geom::Point{double(w), double(h)}; });
  }
  // A table of the asset folder's name in place of the sample one.
  void table(const std::string& text) {
    library->entries["assets/xml/resolutions.xml"] = {
        "TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  }
  Ref<Popup_Options_SubMenu_Video> page;
};

const char* const kTable = R"(<resolutions>
  <category id="16:9"><resolution width="1280" height="720"/>
    <resolution width="1600" height="900"/><resolution width="1920" height="1080"/></category>
  <category id="4:3"><resolution width="800" height="600"/>
    <resolution width="1024" height="768"/></category>
</resolutions>)";

// The screen joins the list whose shape it has, once: at an equal size, before the first larger
// area, or last. A ratio 0.25 or more off both shapes goes with the narrow list.
TEST_F(Popup_Options_SubMenu_VideoTest, TheScreenJoinsTheListOfItsShapeInAreaOrder) {
  table(kTable);
  struct Case {
    int32_t w, h;
    Sizes wide, narrow;
  };
  const Sizes wide = {"1280,720", "1600,900", "1920,1080"};
  const Sizes narrow = {"800,600", "1024,768"};
  const Case cases[] = {
      {1920, 1080, wide, narrow},
      {1680, 1050, {"1280,720", "1600,900", "1680,1050", "1920,1080"}, narrow},
      {1280, 1024, wide, {"800,600", "1024,768", "1280,1024"}},
      {2560, 1080, wide, {"800,600", "1024,768", "2560,1080"}},
      {2560, 1440, {"1280,720", "1600,900", "1920,1080", "2560,1440"}, narrow},
      {1024, 600, {"1024,600", "1280,720", "1600,900", "1920,1080"}, narrow},
      {640, 480, wide, {"640,480", "800,600", "1024,768"}},
      // 1000 / 640 is 1.5625, within 0.25 of both shapes: in both lists.
      {1000, 640, {"1000,640", "1280,720", "1600,900", "1920,1080"},
       {"800,600", "1000,640", "1024,768"}},
  };
  for (const auto& c : cases) {
    screenOf(c.w, c.h);
    const auto w = page->getRadioResolutions("16:9");
    const auto n = page->getRadioResolutions("4:3");
    ASSERT_TRUE(w && n) << c.w << "x" << c.h;
    EXPECT_EQ(w->ids, c.wide) << c.w << "x" << c.h;
    EXPECT_EQ(n->ids, c.narrow) << c.w << "x" << c.h;
    EXPECT_EQ(w->labels.size(), w->ids.size());
  }
}

// A ratio exactly 0.25 off a shape does not match it (these ratios are 0.25 off in doubles
// too): 1460 by 720 is that far above 16:9 and so in neither list, 1520 by 960 that far above
// 4:3 and so wide only.
TEST_F(Popup_Options_SubMenu_VideoTest, ARatioExactlyAQuarterOffDoesNotMatch) {
  const struct {
    int32_t w, h;
    bool wide, narrow;
  } cases[] = {{1460, 720, false, false}, {1520, 960, true, false}, {1314, 876, false, true},
               {1600, 1000, true, false}, {1000, 640, true, true},  {2560, 1080, false, true}};
  for (const auto& c : cases) {
    screenOf(c.w, c.h);
    EXPECT_EQ(page->getCurrResolutionIfMatch("16:9").has_value(), c.wide) << c.w << "x" << c.h;
    EXPECT_EQ(page->getCurrResolutionIfMatch("4:3").has_value(), c.narrow) << c.w << "x" << c.h;
  }
  screenOf(300, 900);
  const auto other = page->getCurrResolutionIfMatch("21:9");
  ASSERT_TRUE(other) << "any other category takes the screen";
  EXPECT_EQ(*other, (std::pair<int32_t, int32_t>{300, 900}));
}

// Listed twice by id or by label, a size stays once; a table without the category, with it
// empty, or without categories gives no list.
TEST_F(Popup_Options_SubMenu_VideoTest, DuplicatesAreDroppedAndAMissingCategoryGivesNoList) {
  screenOf(1920, 1080);
  table(R"(<resolutions><category id="16:9"/><category id="16:9">
    <resolution width="1280" height="720"/><resolution width="1280" height="720"/>
    <resolution width="1920" height="1080"/></category>
    <category id="4:3"><resolution width="800" height="600"/><resolution width="800" height="600"/>
    </category></resolutions>)");
  const auto w = page->getRadioResolutions("16:9");
  ASSERT_TRUE(w) << "the empty category is passed over";
  EXPECT_EQ(w->ids, (Sizes{"1280,720", "1920,1080"}));
  EXPECT_EQ(w->labels, (Sizes{"128O x 72O", "192O x 1O8O"}));
  Popup_Options_SubMenu_Video::SizeList list;
  page->tryAddResolution(list, "1,2", "same");
  page->tryAddResolution(list, "3,4", "same");
  page->tryAddResolution(list, "1,2", "other");
  EXPECT_EQ(list.ids, (Sizes{"1,2"}));
  table(R"(<resolutions><category id="4:3"/></resolutions>)");
  EXPECT_FALSE(page->getRadioResolutions("4:3")) << "empty";
  EXPECT_FALSE(page->getRadioResolutions("16:9")) << "missing";
  table(R"(<resolutions/>)");
  EXPECT_FALSE(page->getRadioResolutions("16:9")) << "no categories";
}

TEST_F(Popup_Options_SubMenu_VideoTest, LabelsWriteZerosAsOAndPadShortWidths) {
  const struct {
    int32_t w, h;
    const char* label;
  } cases[] = {{1280, 720, "128O x 72O"}, {800, 600, "8OO  x 6OO"}, {1920, 1080, "192O x 1O8O"},
               {640, 48, "64O  x 48"}, {2560, 1440, "256O x 144O"}};
  for (const auto& c : cases) EXPECT_EQ(page->getResolutionLabel(c.w, c.h), c.label);
}

// A size as large as the screen stays available, one pixel wider or taller is not; with no
// screen size reported all are available, and an id that is no size fits.
TEST_F(Popup_Options_SubMenu_VideoTest, SizesLargerThanTheScreenAreUnavailable) {
  using Texts = kite::addons::ui::KtUIRadioGroup::Texts;
  const Texts ids = {"1280,720", "1281,720", "1280,721", "800,600", "wide"};
  auto group = make<kite::addons::ui::KtUIRadioGroup>(0, 0, ids, ids);
  screenOf(1280, 720);
  page->filterRadio(group);
  EXPECT_EQ(group->_list_active, (std::vector<bool>{true, false, false, true, true}));
  page->filterRadio(group, true);
  EXPECT_EQ(group->_list_active, (std::vector<bool>{false, false, false, true, true}))
      << "less the window frame";
  screenOf(0, 0);
  page->filterRadio(group);
  EXPECT_EQ(group->_list_active, (std::vector<bool>(5, true))) << "no screen size";
  screenOf(1920, 0);
  page->filterRadio(group);
  EXPECT_EQ(group->_list_active, (std::vector<bool>(5, true))) << "half a screen size";
}

}  // namespace
}  // namespace com::corvanta::vexil
