// The achievements page over the title, on records of the test's own: rows of a category in
// "sort" order, the completion over every category, the footnote of a "*", the progress
// shown, and deleting after the row's confirmation.
#include "vexil/data/HandState.h"
#include "vexil/ui/Popup_Options_SubMenu_Achievements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/display/BitmapData.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "kite/addons/ui/KtUICursor.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/AchievementData.h"
#include "vexil/screens/State_Options.h"
#include "vexil/ui/UI_Achievement.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::addons::ui::KtUIRadioGroup;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A checker whose store hooks note what reached them.
class NotingChecker : public AchievementChecker {
  VELLUM_CLASS(NotingChecker)
 public:
  void API_clearAchievement(const std::string& id, bool store) override {
    cleared.push_back(id + (store ? "+store" : ""));
  }
  std::vector<std::string> cleared;
};

class AchievementsPageTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
    step();
    kept = OmniData::OMNI->achievementChecker;
    checker = make<NotingChecker>();
    checker->achievements.clear();
    OmniData::OMNI->achievementChecker = checker;
  }
  void TearDown() override {
    if (OmniData::OMNI) OmniData::OMNI->achievementChecker = kept;
    StartUpFixture::TearDown();
  }
  // A record of the category; sort numbers are given out in reverse of the calls, so the page's
  // order can only come from them.
  Ref<AchievementData> add(const std::string& id, const std::string& category,
                           bool achieved = false, double value = 0, double max = 1,
                           const std::string& desc = "A plain task") {
    auto r = make<AchievementData>();
    r->id = id;
    r->title = "T_" + id;
    r->desc = desc;
    r->diff = category;
    r->achieved = achieved;
    r->value = value;
    r->max = max;
    r->sort = 1000 - static_cast<int32_t>(checker->achievements.size());
    checker->achievements[id] = r;
    return r;
  }
  Ref<Popup_Options_SubMenu_Achievements> openPage() {
    Main::openStateOptions(enums::GameState::Title);
    step();
    step();
    options = cast<State_Options>(KtG::get_state()->subState);
    if (!options) return nullptr;
    options->getEvent("click_button", nullptr, Dynamic(),
                      Dynamic::array({"achievements", "class=Popup_Options_SubMenu_Achievements"}));
    step();
    step();
    return cast<Popup_Options_SubMenu_Achievements>(options->subState);
  }
  static Ref<UI_Achievement> row(const Ref<Popup_Options_SubMenu_Achievements>& page, int i) {
    return cast<UI_Achievement>(page->_ui->getAsset("achievement_" + std::to_string(i)));
  }
  static std::string text(const Ref<Popup_Options_SubMenu_Achievements>& page, const char* id) {
    auto t = cast<KtUIText>(page->_ui->getAsset(id));
    return t ? t->text : "?";
  }
  // The ids the visible rows show, top first.
  static std::vector<std::string> shown(const Ref<Popup_Options_SubMenu_Achievements>& page) {
    std::vector<std::string> ids;
    for (int i = 0; i < Popup_Options_SubMenu_Achievements::ROWS; ++i)
      if (auto r = row(page, i); r && r->visible) ids.push_back(r->achievementId);
    return ids;
  }
  void chooseCategory(const Ref<Popup_Options_SubMenu_Achievements>& page, const char* id) {
    auto group = cast<KtUIRadioGroup>(page->_ui->getAsset("radio_categories"));
    ASSERT_NE(group, nullptr);
    group->set_selectedId(std::string(id));
    page->getEvent("click_radio_group",
                   std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(group), Dynamic());
  }
  Ref<Popup_Confirmation> dialogOver(const Ref<Popup_Options_SubMenu_Achievements>& page) {
    return cast<Popup_Confirmation>(page->subState);
  }
  Ref<AchievementChecker> kept;
  Ref<NotingChecker> checker;
  Ref<State_Options> options;
};

// The page is built from its templates: eight rows, the templates gone, the row's texts as wide
// as the bar template, and the achievement page's own texts in the layout.
TEST_F(AchievementsPageTest, RowsAreBuiltFromTheTemplatesWhichAreThenRemoved) {
  add("A1", "menus");
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  for (const char* id : Popup_Options_SubMenu_Achievements::TEMPLATES)
    EXPECT_EQ(page->_ui->getAsset(id), nullptr) << id;
  for (int i = 0; i < Popup_Options_SubMenu_Achievements::ROWS; ++i) {
    auto r = row(page, i);
    ASSERT_NE(r, nullptr) << i;
    ASSERT_NE(r->title, nullptr);
    EXPECT_EQ(r->title->get_fieldWidth(), r->bar->get_width()) << i;
    EXPECT_EQ(r->body->get_fieldWidth(), r->bar->get_width()) << i;
  }
  EXPECT_EQ(page->currPage, "menus") << "the first radio of the layout";
  auto group = cast<KtUIRadioGroup>(page->_ui->getAsset("radio_categories"));
  ASSERT_NE(group, nullptr);
  const auto radios = group->getRadios();
  ASSERT_EQ(radios.size(), 2u);
  EXPECT_TRUE(radios[0]->checked) << "the shown category's radio is checked";
  EXPECT_FALSE(radios[1]->checked);
}

// A category with fewer than eight shows that many and hides the rest; with more, its first
// eight by sort; the other category's records never show.
TEST_F(AchievementsPageTest, ACategoryShowsItsFirstEightBySort) {
  const struct {
    int inCategory;
    size_t visible;
  } cases[] = {{3, 3}, {10, 8}, {0, 0}};
  for (const auto& c : cases) {
    checker->achievements.clear();
    std::vector<std::string> expected;
    for (int i = 0; i < c.inCategory; ++i) {
      add("C" + std::to_string(i), "campaign");
      add("M" + std::to_string(i), "menus");
    }
    // add gives later records lower sort numbers: the page lists them from the last added.
    for (int i = c.inCategory - 1; i >= 0 && expected.size() < 8; --i)
      expected.push_back("C" + std::to_string(i));
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    chooseCategory(page, "campaign");
    EXPECT_EQ(page->currPage, "campaign");
    EXPECT_EQ(shown(page).size(), c.visible) << c.inCategory;
    EXPECT_EQ(shown(page), expected) << c.inCategory;
    if (c.visible > 0) {
      EXPECT_EQ(row(page, 0)->title->text, "T_" + expected[0]) << "a key without text shows itself";
    }
    page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"cancel"}));
    step();
    options->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"close"}));
    step();
    step();
  }
}

// The completion counts what is achieved in every category over all records.
TEST_F(AchievementsPageTest, TheCompletionCountsEveryCategory) {
  add("M1", "menus", true);
  add("M2", "menus");
  add("C1", "campaign", true);
  add("C2", "campaign", true);
  add("X1", "elsewhere", true);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(text(page, "value_completion"), "4/5");
  chooseCategory(page, "campaign");
  EXPECT_EQ(text(page, "value_completion"), "4/5");
}

// A "*" in a description: the row keeps the part before it and the "*", the footnote shows "*"
// and the part after it with its bottom on the row's bottom; the last such row wins, and a
// category without one empties the footnote.
TEST_F(AchievementsPageTest, AStarMovesTheRestOfTheDescriptionToTheFootnote) {
  add("M1", "menus", false, 0, 1, "First part*first note");
  add("M2", "menus", false, 0, 1, "Plain");
  add("M3", "menus", false, 0, 1, "Second*second note*ignored");
  add("C1", "campaign");
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  // Reverse sort: M3 is row 0, M1 row 2.
  ASSERT_EQ(shown(page), (std::vector<std::string>{"M3", "M2", "M1"}));
  EXPECT_EQ(row(page, 0)->body->text, "Second*");
  EXPECT_EQ(row(page, 1)->body->text, "Plain");
  EXPECT_EQ(row(page, 2)->body->text, "First part*");
  auto footnote = cast<KtUIText>(page->_ui->getAsset("footnote"));
  ASSERT_NE(footnote, nullptr);
  EXPECT_EQ(footnote->text, "*first note");
  auto last = row(page, 2);
  EXPECT_DOUBLE_EQ(footnote->y + footnote->get_height(), last->y + last->get_height());
  chooseCategory(page, "campaign");
  EXPECT_EQ(footnote->text, "");
}

// The bar and its text: value over max, capped at full; a max of 0, a NaN or a value below 0
// is an empty bar; the percent is whole, rounded down. The picture's name follows the state.
TEST_F(AchievementsPageTest, TheProgressIsValueOverMaxCappedAtFull) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value, max, progress;
    const char* percent;
  } cases[] = {{5, 3, 1, "100%"}, {0, 0, 0, "0%"},  {3, 0, 0, "0%"},   {nan, 2, 0, "0%"},
               {-1, 4, 0, "0%"},  {1, 4, 0.25, "25%"}, {0.29, 1, 0.29, "29%"}, {2, 3, 2.0 / 3, "66%"}};
  for (const auto& c : cases) add("P" + std::to_string(checker->achievements.size()), "menus",
                                  false, c.value, c.max);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  // Rows list the records from the last added.
  const size_t n = std::size(cases);
  for (size_t i = 0; i < n; ++i) {
    const auto& c = cases[n - 1 - i];
    auto r = row(page, static_cast<int>(i));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->progress, c.progress, 1e-12) << c.value << "/" << c.max;
    EXPECT_EQ(r->barText->text, c.percent) << c.value << "/" << c.max;
    // The bar fills in whole divisions.
    EXPECT_NEAR(r->bar->get_percent(), c.progress * 100, 1) << c.value << "/" << c.max;
  }
  EXPECT_EQ(UI_Achievement::picturePath("Keen_Edge", true), "_hd/ui/achievements/keen_edge");
  EXPECT_EQ(UI_Achievement::picturePath("Keen_Edge", false), "_hd/ui/achievements/keen_edge_null");
}

// The row's delete button asks first; the affirm locks the achievement again with its progress
// at min, lowers the completion and writes the file without the old state; a cancel changes
// nothing. The dialog carries the row's id also on a cancel.
TEST_F(AchievementsPageTest, DeleteAfterTheConfirmationLocksTheAchievementAndWritesTheFile) {
  auto r = add("KEEN", "menus", true, 3, 3);
  r->min = 1;
  add("OTHER", "menus", true, 1, 1);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(text(page, "value_completion"), "2/2");
  auto keenRow = row(page, 1);
  ASSERT_EQ(keenRow->achievementId, "KEEN");
  keenRow->onClickBtn();
  step();
  auto dialog = dialogOver(page);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->get_eventCode(), UI_Achievement::EVENT);
  EXPECT_EQ(dialog->_affirm_code, "KEEN");
  EXPECT_EQ(dialog->_cancel_code, "cancel");
  EXPECT_EQ(dialog->_payload.toString(), "KEEN");
  // Cancel: nothing changes.
  page->getEvent(UI_Achievement::EVENT, dialog, Dynamic("cancel"), Dynamic::array({"KEEN"}));
  EXPECT_TRUE(r->achieved);
  EXPECT_EQ(text(page, "value_completion"), "2/2");
  // A list, or any value that is not a text, is no answer.
  page->getEvent(UI_Achievement::EVENT, dialog, Dynamic::array({"KEEN"}));
  page->getEvent(UI_Achievement::EVENT, dialog, Dynamic(3));
  EXPECT_TRUE(r->achieved);
  // Affirm.
  page->getEvent(UI_Achievement::EVENT, dialog, Dynamic("KEEN"), Dynamic::array({"KEEN"}));
  EXPECT_FALSE(r->achieved);
  EXPECT_EQ(r->value, 1);
  EXPECT_EQ(text(page, "value_completion"), "1/2");
  EXPECT_FALSE(keenRow->achieved);
  EXPECT_NEAR(keenRow->progress, 1.0 / 3, 1e-12);
  const std::string file = UU::loadDataFile("achievements.xml");
  EXPECT_NE(file.find("id=\"KEEN\" achieved=\"false\""), std::string::npos) << file;
  EXPECT_TRUE(checker->cleared.empty()) << "local only";
}

// Locking an achievement again opens with the hand on Cancel, after a key or the pad alike,
// and Cancel keeps it.
TEST_F(AchievementsPageTest, LockingAgainAsksWithTheHandOnTheChoiceThatKeeps) {
  auto r = add("KEEN", "menus", true, 3, 3);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto keenRow = row(page, 0);
  ASSERT_EQ(keenRow->achievementId, "KEEN");
  const int32_t kept = OmniData::OMNI->hand->lastInputMoved;
  for (int32_t last : {GameInput::LAST_INPUT_KEYBOARD, GameInput::LAST_INPUT_GAMEPAD}) {
    SCOPED_TRACE(last == GameInput::LAST_INPUT_KEYBOARD ? "after a key" : "after the pad");
    OmniData::OMNI->hand->lastInputMoved = last;
    keenRow->onClickBtn();
    for (int i = 0; i < 30; ++i) step();
    auto dialog = dialogOver(page);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->cursor && dialog->cursor->visible);
    ASSERT_TRUE(dialog->cursor->getCurrentWidget());
    EXPECT_EQ(dialog->cursor->getCurrentWidget()->get_name(), "btn_cancel");
    dialog->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"cancel"}));
    for (int i = 0; i < 30; ++i) step();
    EXPECT_FALSE(dialogOver(page));
    EXPECT_TRUE(r->achieved);
  }
  OmniData::OMNI->hand->lastInputMoved = kept;
}

// The answer's prefixes choose the stores: "local:" the record only, "api:" the store hook
// only, "both:" both, none the record; an unknown id changes nothing and still redraws.
TEST_F(AchievementsPageTest, ThePrefixesChooseTheStoresToClear) {
  const struct {
    const char* answer;
    bool locked;
    const char* atStore;
  } cases[] = {{"local:R", true, ""},     {"api:R", false, "R+store"}, {"both:R", true, "R+store"},
               {"R", true, ""},           {"local:api:R", false, ""},  {"NOPE", false, ""}};
  for (const auto& c : cases) {
    checker->achievements.clear();
    checker->cleared.clear();
    auto r = add("R", "menus", true, 1, 1);
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    page->getEvent(UI_Achievement::EVENT, nullptr, Dynamic(c.answer));
    EXPECT_EQ(r->achieved, !c.locked) << c.answer;
    std::string store;
    for (const auto& s : checker->cleared) store += s;
    EXPECT_EQ(store, c.atStore) << c.answer;
    EXPECT_EQ(text(page, "value_completion"), c.locked ? "0/1" : "1/1") << c.answer;
    page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"close"}));
    step();
    options->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"close"}));
    step();
    step();
  }
}

// What a row shows for an achievement: unlocked, full whatever the progress, untinted, with its
// button; locked, the "_null" picture, a grey bar at the progress, the truncated percent inside
// the bar's right end (placed by the empty text, "100%" ran past it), the title at 90 % and no
// button.
TEST_F(AchievementsPageTest, ARowShowsTheStateTheProgressAndThePercent) {
  add("KEEN_EDGE", "menus");
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto r = row(page, 0);
  ASSERT_NE(r, nullptr);
  const struct {
    bool achieved;
    double progress, shown;
    const char* percent;
    uint32_t tint;
    double titleMult;
  } cases[] = {{true, 0.3, 1, "100%", 0xFFFFFF, 1},
               {false, 0.456, 0.456, "45%", 0x808080, 0.9},
               {false, 0.999, 0.999, "99%", 0x808080, 0.9},
               {false, 0, 0, "0%", 0x808080, 0.9}};
  for (const auto& c : cases) {
    r->setAchievement("Keen_Edge", "Title", "Body", c.achieved, c.progress);
    EXPECT_EQ(r->achievementId, "Keen_Edge");
    EXPECT_DOUBLE_EQ(r->bar->get_value(), c.shown) << c.progress;
    EXPECT_EQ(r->barText->text, c.percent) << c.progress;
    EXPECT_GT(r->barText->x, r->bar->x) << c.percent;
    EXPECT_LE(r->barText->x + r->barText->get_width(), r->bar->x + r->bar->get_width())
        << c.percent;
    EXPECT_EQ(r->bar->color & 0xFFFFFFu, c.tint) << c.progress;
    EXPECT_DOUBLE_EQ(r->title->colorTransform.redMultiplier, c.titleMult) << c.progress;
    EXPECT_DOUBLE_EQ(r->title->colorTransform.blueMultiplier, c.titleMult) << c.progress;
    EXPECT_EQ(r->btn->visible, c.achieved) << c.progress;
    EXPECT_EQ(r->btn->active, c.achieved) << c.progress;
  }
  EXPECT_EQ(UI_Achievement::picturePath("Keen_Edge", false), "_hd/ui/achievements/keen_edge_null");
}

// The row's layout: the picture at its left, the title at its top a pad to the right, the body
// under the title, the bar's bottom on the picture's bottom and its text at its right; the pad
// is height × 5 / 1200 truncated; the button lies over the picture, its plate shared by every
// row through the bitmap cache.
TEST_F(AchievementsPageTest, TheRowLaysItselfOutAndSharesOnePlate) {
  const int32_t oldHeight = KtG::height;
  for (const auto& [height, pad] : {std::pair{600, 2}, std::pair{900, 3}, std::pair{1200, 5}}) {
    KtG::height = height;
    EXPECT_EQ(UI_Achievement::pad(), pad) << height;
  }
  KtG::height = oldHeight;
  add("KEEN_EDGE", "menus");
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto r = row(page, 0);
  ASSERT_NE(r, nullptr);
  const double right = r->img->x + r->img->get_width();
  EXPECT_EQ(r->title->x, right + 2);
  EXPECT_EQ(r->title->y, r->img->y);
  EXPECT_EQ(r->body->x, r->title->x);
  EXPECT_GT(r->body->y, r->title->y) << "under the title as it was built";
  EXPECT_EQ(r->bar->y + r->bar->get_height(), r->img->y + r->img->get_height());
  EXPECT_EQ(r->btn->x, r->img->x);
  EXPECT_EQ(r->btn->y, r->img->y);
  auto plate = KtG::bitmap->get(UI_Achievement::PLATE_KEY);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->bitmap->getPixel32(0, 0), 0x80000000u);
  EXPECT_EQ(plate->bitmap->width(), static_cast<int32_t>(r->img->get_width()));
  EXPECT_EQ(row(page, 7)->btn->graphic, r->btn->graphic) << "the second row made no bitmap";
}

// A mouse over an unlocked row's picture shows the dark plate and takes it off when it leaves;
// a click there opens the confirmation over the page (the innermost state), and "cancel"
// changes nothing.
TEST_F(AchievementsPageTest, TheMouseShowsThePlateAndAClickAsksFirst) {
  auto r = add("KEEN", "menus", true, 1, 1);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto keenRow = row(page, 0);
  ASSERT_NE(keenRow, nullptr);
  const double cx = keenRow->img->x + keenRow->img->get_width() / 2;
  const double cy = keenRow->img->y + keenRow->img->get_height() / 2;
  stage->setPointerPosition(cx, cy);
  step();
  step();
  EXPECT_EQ(keenRow->btn->alpha, 1) << "over the picture";
  stage->setPointerPosition(2, 2);
  step();
  step();
  EXPECT_EQ(keenRow->btn->alpha, 0) << "off it";
  clickAtWith(cx, cy, [this] { step(); });
  step();
  auto dialog = dialogOver(page);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->_affirm_code, "KEEN");
  dialog->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"cancel"}));
  for (int i = 0; i < 5; ++i) step();
  EXPECT_TRUE(r->achieved);
  EXPECT_EQ(dialogOver(page), nullptr);
}

// The confirmation opens over whatever UI state is innermost: the options page in use, a game
// screen when the row stands on one; with none, nothing opens.
TEST_F(AchievementsPageTest, TheConfirmationOpensOverTheInnermostState) {
  add("KEEN", "menus", true, 1, 1);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto keenRow = row(page, 0);
  keenRow->onClickBtn();
  step();
  EXPECT_NE(dialogOver(page), nullptr) << "a dialog leaf";
  page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"cancel"}));
  step();
  options->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"close"}));
  step();
  step();
  auto screen = KtG::get_state();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->subState, nullptr);
  keenRow->onClickBtn();
  step();
  EXPECT_NE(cast<Popup_Confirmation>(screen->subState), nullptr) << "a screen leaf";
}

// The confirmation answered without a mouse: Enter on the dialog's UI cursor, which starts on
// the affirm button, resets the achievement and writes the file (not merged: the reset stays).
TEST_F(AchievementsPageTest, EnterOnTheAffirmButtonResetsTheAchievement) {
  auto r = add("KEEN", "menus", true, 1, 1);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  row(page, 0)->onClickBtn();
  for (int i = 0; i < 5; ++i) step();
  ASSERT_NE(dialogOver(page), nullptr);
  key("keyDown", 13);
  step();
  key("keyUp", 13);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_FALSE(r->achieved);
  EXPECT_EQ(dialogOver(page), nullptr);
  const std::string file = UU::loadDataFile("achievements.xml");
  EXPECT_NE(file.find("id=\"KEEN\" achieved=\"false\""), std::string::npos) << file;
}

// The page as a player sees it: the campaign category of the sample achievements, one of them
// achieved, one halfway with a footnote, and one of the menus achieved in the count.
TEST_F(AchievementsPageTest, ThePagePicture) {
  OmniData::OMNI->achievementChecker = kept;
  for (const char* id : {"WIN_FIRST", "MENU_TIPS"}) {
    auto rec = kept->getAchievement(id);
    ASSERT_NE(rec, nullptr) << id;
    rec->achieved = true;
    rec->value = rec->max;
  }
  auto keeper = kept->getAchievement("KEEPER_GROWN");
  ASSERT_NE(keeper, nullptr);
  keeper->value = 3;
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  chooseCategory(page, "campaign");
  KtG::mouse->set_visible(false);
  for (int i = 0; i < 20; ++i) step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/options_achievements.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::NotingChecker, "com.corvanta.vexil.test.NotingChecker",
                    com::corvanta::vexil::AchievementChecker) {}
