// The new-game dialogs over a screen: the answer of the new-game dialog when it closes, the
// custom settings it keeps, and the custom dialog's defaults, hero-mode rule and 4:3 shift.
#include "vexil/ui/Popup_NewGame.h"
#include "vexil/ui/Popup_NewGameCustom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "vellum/display/BitmapData.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/input/mouse/KtMouse.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/data/OmniData.h"
#include "vexil/ScreenFixture.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Keeps every answer that is no click.
class AnsweredScreen : public VEXILState {
 public:
  // The data is kept as a value and not as text, because the tests look inside it for the slot and
  // the custom settings.
  struct Answer {
    std::string name;
    Dynamic data;
  };
  std::vector<Answer> answers;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    VEXILState::getEvent(name, sender, data, params);
    // Clicks and the end of loading are left out, so the size of the list is the number of dialog
    // answers.
    if (name.rfind("click", 0) == 0 || name == "finish_load") return;
    answers.push_back({name, data});
  }
};

class Popup_NewGameTest : public testing::SampleScreenFixture {
 protected:
  Popup_NewGameTest() {
    width = 800;
    height = 600;
  }
  void SetUp() override {
    SampleScreenFixture::SetUp();
    // The global hub is swapped for a fresh one during the test. It is put back after the base
    // TearDown, when the screen that used it is gone.
    _savedHub = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    OmniData::OMNI->LOCALE_DATA = make<LexiconEx>();
    OmniData::OMNI->LOCALE_DATA->init("en-US", nullptr, true, true);
    kite::addons::ui::KtUIState::static_tongue = OmniData::OMNI->LOCALE_DATA;
    KtG::mouse->set_visible(false);
    screen = make<AnsweredScreen>();
    KtG::switchState(screen);
    frame(17);
  }
  void TearDown() override {
    screen = nullptr;
    SampleScreenFixture::TearDown();
    OmniData::OMNI = _savedHub;
  }
  // Opened over `parent` and stepped past its first tenth of a second, when it is filled.
  template <typename Dialog, typename Parent, typename... Args>
  Ref<Dialog> open(const Parent& parent, Args&&... args) {
    // The arguments go straight to the dialog's constructor: a slot number for the new-game
    // dialog, a settings record or null for the custom one.
    auto d = make<Dialog>(std::forward<Args>(args)...);
    parent->openSubState(d);
    settle();
    return d;
  }
  void settle() {
    for (int i = 0; i < 12; ++i) frame(17);
  }
  // The button's code travels as the first param, and the dialogs tell their buttons apart by it.
  static VEXILState::Params click(const char* code) { return Dynamic::array({code}); }
  // The record must be a map, so a test that could get null checks the kind before calling this.
  static double field(const Dynamic& record, const char* key) {
    return record.asMap()->get(key).as<double>();
  }
  // Puts the four settings in a fixed order, xp, gold, fail and hero mode as 1 or 0, so that one
  // comparison covers them all. The defaults read 1, 1, -0.5, 0.
  static std::vector<double> shown(const Ref<Popup_NewGameCustom>& d) {
    return {d->getMult("xp"), d->getMult("gold"), d->getMult("fail"), d->getHeroMode() ? 1.0 : 0.0};
  }
  // Does both halves of a click on the box: sets its state, then sends the dialog the event with
  // the new value.
  void checkHero(const Ref<Popup_NewGameCustom>& d, bool on) {
    auto box = cast<kite::addons::ui::KtUICheckBox>(d->_ui->getAsset("hero_mode", true));
    ASSERT_TRUE(box);
    box->set_checked(on);
    d->getEvent(kite::addons::ui::KtUICheckBox::CLICK_EVENT, nullptr, Dynamic(on), nullptr);
  }
  Ref<AnsweredScreen> screen;
  Ref<OmniData> _savedHub;
};

TEST_F(Popup_NewGameTest, TheAnswerComesAtTheCloseWithTheSlotAndTheLastConfirmedSettings) {
  // Default without the custom dialog: custom null.
  auto d = open<Popup_NewGame>(screen, 2);
  EXPECT_EQ(d->_ui->currMode, "cancel");
  EXPECT_EQ(d->_text_title->text, UU::sysTxt("$SAVE_SLOT_NEW_GAME"));
  // "affirm" is a code of the custom dialog; here it must neither close the dialog nor start a
  // game.
  d->getEvent("click_button", nullptr, Dynamic(), click("affirm"));
  d->getEvent("confirm_delete", nullptr, Dynamic("yes"), nullptr);
  EXPECT_TRUE(screen->answers.empty()) << "the menu select and other events do nothing";
  d->getEvent("click_button", nullptr, Dynamic(), click("default"));
  frame(17);
  EXPECT_EQ(screen->subState, nullptr) << "the answer comes with the close";
  ASSERT_EQ(screen->answers.size(), 1u);
  EXPECT_EQ(screen->answers[0].name, "confirm_newgame");
  auto answer = screen->answers[0].data.asMap();
  EXPECT_EQ(answer->get("slot").as<int32_t>(), 2);
  // Null says that the custom dialog was never confirmed. The slot is the number given when the
  // dialog was opened.
  EXPECT_TRUE(answer->get("custom").isNull());

  // Cancel answers null.
  screen->answers.clear();
  d = open<Popup_NewGame>(screen, 1);
  d->getEvent("click_button", nullptr, Dynamic(), click("cancel"));
  frame(17);
  ASSERT_EQ(screen->answers.size(), 1u);
  // A cancel still answers, once and under the dialog's usual event, so the receiver must check
  // for null before it reads a slot.
  EXPECT_TRUE(screen->answers[0].data.isNull());

  // The custom dialog's "Okay" starts the game: its settings travel with the answer.
  screen->answers.clear();
  d = open<Popup_NewGame>(screen, 3);
  d->getEvent("click_button", nullptr, Dynamic(), click("custom"));
  // The custom dialog needs its own opening time before its values can be read or set.
  settle();
  auto custom = cast<Popup_NewGameCustom>(d->subState);
  ASSERT_TRUE(custom);
  EXPECT_EQ(shown(custom), (std::vector<double>{1, 1, -0.5, 0})) << "the defaults at first";
  // Its cancel (the pad's B, the keys' BackSpace) is a step back to the choice, nothing
  // started.
  custom->getEvent("click_button", nullptr, Dynamic(), click("cancel"));
  settle();
  EXPECT_EQ(d->subState, nullptr) << "the cancel closed the custom dialog";
  EXPECT_EQ(screen->subState, d) << "the new-game choice stays";
  EXPECT_TRUE(screen->answers.empty()) << "no game started";
  d->getEvent("click_button", nullptr, Dynamic(), click("custom"));
  settle();
  custom = cast<Popup_NewGameCustom>(d->subState);
  ASSERT_TRUE(custom);
  // Changing xp alone shows that the other three travel at their defaults and are not left out of
  // the record.
  custom->setMult("xp", 2);
  custom->getEvent("click_button", nullptr, Dynamic(), click("affirm"));
  // One click closes two dialogs: the custom one hands its record to the new-game dialog, which
  // then closes and answers the screen with slot and record together.
  settle();
  EXPECT_EQ(d->subState, nullptr);
  EXPECT_EQ(screen->subState, nullptr) << "the new-game dialog closed with it";
  ASSERT_EQ(screen->answers.size(), 1u);
  EXPECT_EQ(screen->answers[0].name, "confirm_newgame");
  answer = screen->answers[0].data.asMap();
  EXPECT_EQ(answer->get("slot").as<int32_t>(), 3);
  const Dynamic settings = answer->get("custom");
  ASSERT_EQ(settings.kind(), Dynamic::Kind::Map);
  EXPECT_EQ(field(settings, "xpMult"), 2);
  EXPECT_EQ(field(settings, "goldMult"), 1);
  EXPECT_EQ(field(settings, "failPenalty"), -0.5);
  EXPECT_FALSE(settings.asMap()->get("heroMode").as<bool>());
}

TEST_F(Popup_NewGameTest, HeroModeRaisesAndLowersOnlyUntouchedMultipliersAndDefaultRestores) {
  auto custom = open<Popup_NewGameCustom>(screen, Dynamic());
  struct Case {
    double xp, gold;
    bool hero;
    double xpAfter, goldAfter;
  };
  // The box moves both multipliers or neither. Ticking it raises them when both stand at 1, and
  // clearing it lowers them when both stand at 3. With xp at 2 and gold at 1, gold stays at 1 too,
  // and with 3 and 1 nothing is lowered.
  const std::vector<Case> cases = {
      {1, 1, true, 3, 3},   // hero mode from the defaults: both to 3
      {3, 3, false, 1, 1},  // and back
      {2, 1, true, 2, 1},   // a multiplier the player set stays
      {3, 1, false, 3, 1},
      {3, 3, true, 3, 3},
  };
  for (const auto& c : cases) {
    // Both values are set before the box is clicked, because the dialog decides by what they are
    // at that moment. The box goes on and off in turn through the cases and ends on.
    custom->setMult("xp", c.xp);
    custom->setMult("gold", c.gold);
    checkHero(custom, c.hero);
    EXPECT_EQ(custom->getMult("xp"), c.xpAfter) << c.xp << " " << c.gold << " " << c.hero;
    EXPECT_EQ(custom->getMult("gold"), c.goldAfter) << c.xp << " " << c.gold << " " << c.hero;
  }
  // With both multipliers at 3 and hero mode on from the last case, this moves the last setting
  // off its default, so "default" has all four to restore.
  custom->setMult("fail", -1);
  custom->getEvent("click_button", nullptr, Dynamic(), click("default"));
  EXPECT_EQ(shown(custom), (std::vector<double>{1, 1, -0.5, 0}));
  EXPECT_EQ(screen->subState, custom) << "default does not close";
  // An unknown name reads as 0 and is no error.
  EXPECT_EQ(custom->getMult("nothing"), 0);
  // A record missing fields shows 0 for them.
  auto partial = Dynamic::map();
  partial->set("goldMult", Dynamic(2.0));
  custom->refresh(Dynamic(partial));
  EXPECT_EQ(shown(custom), (std::vector<double>{custom->getMult("xp"), 2, custom->getMult("fail"), 0}));
  custom->getEvent("click_button", nullptr, Dynamic(), click("affirm"));
  frame(17);
  ASSERT_EQ(screen->answers.size(), 1u);
  // Opened straight over the screen, the custom dialog answers it under its own event name, with
  // the record itself as the data.
  EXPECT_EQ(screen->answers[0].name, "confirm_custom");
  const auto record = screen->answers[0].data;
  EXPECT_EQ(field(record, "goldMult"), 2);
}

TEST_F(Popup_NewGameTest, TheCancelButtonStandsOnTheNewGameDialog) {
  auto d = open<Popup_NewGame>(screen, 2);
  auto cancel = d->_ui->getAsset("btn_cancel", true);
  ASSERT_TRUE(cancel && cancel->visible);
  // The button's left, right and bottom edges must lie within the 800 x 600 screen.
  EXPECT_GE(cancel->x, 0);
  EXPECT_LE(cancel->x + cancel->get_width(), 800);
  EXPECT_LE(cancel->y + cancel->get_height(), 600);
}

TEST_F(Popup_NewGameTest, TheCustomDialogMovesLeftOnAFourToThreeScreenOnly) {
  // 800 x 600 is 4:3.
  auto custom = open<Popup_NewGameCustom>(screen, Dynamic());
  // The shift is 50 to the left, scaled by pt600 and cut to a whole pixel.
  EXPECT_EQ(custom->_ui->x, std::trunc(UU::pt600(-50)));
  // The "black" backdrop must stay at 0 while the layout moves, or it would leave a strip of the
  // screen uncovered at the right.
  EXPECT_EQ(custom->_ui->getAsset("black", true)->x, 0);
  ASSERT_TRUE(custom->tooltips);
  // findThing gives an index, so 0 or more means that the widget has a tooltip.
  for (const char* id : {"xp", "gold", "fail", "hero_mode"})
    EXPECT_GE(custom->tooltips->findThing(custom->_ui->getAsset(id, true)), 0) << id;
}

// The custom settings at hero mode, over the 4:3 screen where the dialog stands left.
TEST_F(Popup_NewGameTest, TheCustomDialogPicture) {
  auto custom = open<Popup_NewGameCustom>(screen, Dynamic());
  checkHero(custom, true);
  settle();
  // The mode places the OK button on the dialog (from the layout's 0, 0, as the base dialog's).
  auto ok = custom->_ui->getAsset("btn_affirm", true);
  ASSERT_TRUE(ok && ok->visible);
  // The position is pinned in numbers as well as in the picture, so a misplaced button is reported
  // by its coordinates.
  EXPECT_EQ(ok->x, 430) << "the layout moves as a whole";
  EXPECT_EQ(ok->y, 404 + std::trunc(UU::pt600(2)));
  KtG::mouse->set_visible(false);
  frame(17);
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  // Draws the whole game, so the screen beside the shifted dialog is compared too.
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_popup_newgamecustom.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
