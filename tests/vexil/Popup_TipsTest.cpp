// The tips dialog over a screen: stepping both ways round the list, the place kept for the
// run, no tips, a key without a text, the body centred on its region on whole pixels, closing
// by its button only, the achievement, the tips' map hint, and the mouse, keyboard and pad.
#include "vexil/ui/Popup_Tips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/keyboard/KtKey.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/ScreenFixture.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/tutorials/HintBucket.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A screen noting "close_tips", and whether its dialog was still open when it came.
class TipsScreen : public VEXILState {
 public:
  int closes = 0;
  bool openAtClose = false;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params = nullptr) override {
    if (name == "close_tips") {
      ++closes;
      // Taken at the moment of the event: a dialog that destroyed itself before telling its parent
      // would leave this false. Each close overwrites it, so it needs no reset between passes.
      openAtClose = subState && !subState->get_destroyed();
    }
    VEXILState::getEvent(name, sender, data, params);
  }
};

// Says yes to whichever rule id is asked, so no hint is held back for want of a special rule.
class SecretParty : public PartyData {
 public:
  bool checkForSpecialRule(int32_t) override { return true; }
};

class Popup_TipsTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    // The index is static and outlives each dialog; a test that ended on the second tip would
    // otherwise start the next one there.
    Popup_Tips::_index = 0;
    screen = make<TipsScreen>();
    kite::KtG::switchState(screen);
    step();
  }
  void TearDown() override {
    // Both references go before the base fixture tears down, so the test does not keep the dialog
    // or screen alive past it.
    popup = nullptr;
    screen = nullptr;
    BattleScreenFixture::TearDown();
  }
  // Replaces the hub's whole list with pairs of title and body. The tests call it before open(),
  // so that the dialog starts on the new list.
  void useTips(std::initializer_list<std::pair<const char*, const char*>> tips) {
    auto list = std::make_shared<std::vector<Ref<StructStringStringPair>>>();
    for (const auto& [a, b] : tips) list->push_back(make<StructStringStringPair>(a, b));
    hub->list_tips = list;
  }
  // Returns null when no tips dialog is the open substate, which is why callers assert on it. It
  // also replaces popup, so the helpers below act on the dialog opened last.
  Ref<Popup_Tips> open() {
    screen->openSubState(make<Popup_Tips>());
    step();
    popup = cast<Popup_Tips>(screen->subState);
    return popup;
  }
  void click(const std::string& button) {
    popup->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(button)}));
  }
  // Valid only while the dialog lives: destroy drops the text fields, and this dereferences one
  // unchecked.
  std::string title() { return popup->_text_title->text; }
  std::string body() { return popup->_text_body->text; }
  void clickOn(const std::string& widget) {
    auto w = popup->_ui->getAsset(widget);
    // A failed assertion leaves this helper only; the calling test runs on and fails at its next
    // check.
    ASSERT_TRUE(w) << widget;
    // Aims at the widget's centre and steps the game as the click proceeds, so callers need no
    // step of their own.
    clickAtWith(w->x + w->get_width() / 2, w->y + w->get_height() / 2, [this] { step(); });
  }
  Ref<TipsScreen> screen;
  Ref<Popup_Tips> popup;
};

TEST_F(Popup_TipsTest, ThreeTipsStepRoundBothWays) {
  useTips({{"first", "one"}, {"second", "two"}, {"third", "three"}});
  ASSERT_TRUE(open());
  EXPECT_EQ(title(), "first");
  struct Move {
    const char* button;
    const char* title;
    const char* body;
  };
  // The index runs 0, 1, 2, 0, 2, 1, 0, crossing each end once. Going back from 0 is the delicate
  // case: in C++ -1 % 3 is -1, not 2.
  for (const Move& m : {Move{"next", "second", "two"}, Move{"next", "third", "three"},
                        Move{"next", "first", "one"}, Move{"prev", "third", "three"},
                        Move{"prev", "second", "two"}, Move{"prev", "first", "one"}}) {
    click(m.button);
    EXPECT_EQ(title(), m.title) << m.button;
    EXPECT_EQ(body(), m.body) << m.button;
  }
}

TEST_F(Popup_TipsTest, TheDialogOpensAgainAtTheTipLeftAndUnlocksItsAchievementEachTime) {
  ASSERT_TRUE(hub->achievementChecker);
  ASSERT_TRUE(open());
  EXPECT_EQ(title(), "Placing Heroes") << "the sample tips and their texts";
  EXPECT_TRUE(hub->achievementChecker->getAchievement("MENU_TIPS")->achieved);
  click("next");
  EXPECT_EQ(title(), "Psi");
  click("close");
  step();
  ASSERT_FALSE(screen->subState);
  // Cleared by hand, so that the check at the end can only pass if the second opening unlocks it
  // afresh.
  hub->achievementChecker->getAchievement("MENU_TIPS")->achieved = false;
  ASSERT_TRUE(open());
  EXPECT_EQ(title(), "Psi");
  EXPECT_EQ(Popup_Tips::_index, 1);
  EXPECT_TRUE(hub->achievementChecker->getAchievement("MENU_TIPS")->achieved);
}

TEST_F(Popup_TipsTest, WithoutTipsTheLayoutsTextsStayAndSteppingChangesNothing) {
  useTips({});
  ASSERT_TRUE(open());
  EXPECT_EQ(title(), "Tips");
  EXPECT_EQ(body(), "");
  // Noted after opening: stepping through an empty list must not move the body either.
  const double y = popup->_text_body->y;
  for (const char* b : {"next", "prev", "prev", "next"}) {
    click(b);
    EXPECT_EQ(title(), "Tips") << b;
    EXPECT_EQ(body(), "") << b;
    EXPECT_EQ(popup->_text_body->y, y) << b;
  }
  EXPECT_TRUE(screen->subState) << "still open";
}

TEST_F(Popup_TipsTest, AKeyWithoutATextShowsTheKeyItself) {
  useTips({{"$NO_SUCH_TIP_TITLE", "$TIP_PSI_TEXT"}, {"", ""}});
  ASSERT_TRUE(open());
  EXPECT_EQ(title(), "$NO_SUCH_TIP_TITLE");
  // Searching backwards from position 0 can match only at the start, so this is a "begins with"
  // test and the rest of the text may vary.
  EXPECT_EQ(body().rfind("Fallen enemies drop psi.", 0), 0u) << body();
  click("next");
  EXPECT_EQ(title(), "");
}

TEST_F(Popup_TipsTest, ABodyOfAnyLengthIsCentredOnItsRegionOnWholePixels) {
  // 900 letters without a space give line wrapping no word boundary to break at.
  const std::string longer(900, 'w');
  std::string words;
  for (int i = 0; i < 120; ++i) words += "word ";
  useTips({{"short", "One line."}, {"long", words.c_str()}, {"unbroken", longer.c_str()}});
  ASSERT_TRUE(open());
  auto region = popup->_ui->getAsset("region_body");
  ASSERT_TRUE(region);
  double lastHeight = -1;
  for (int i = 0; i < 3; ++i) {
    const auto& t = popup->_text_body;
    const double h = t->get_height();
    // Each height is compared with the previous tip's, the first with -1, which no height equals.
    // A field that kept its old measure would fail, but so would two neighbouring texts of equal
    // height.
    EXPECT_NE(h, lastHeight) << "tip " << i << ": the new text sets the height";
    lastHeight = h;
    // Half a pixel of tolerance covers the rounding: with a region at y 100, 200 high, and a text
    // 51 high, the centre is 174.5, and 174 or 175 both pass.
    const double centre = region->y + (region->get_height() - h) * 0.5;
    EXPECT_LE(std::abs(t->y - centre), 0.5) << "tip " << i;
    EXPECT_EQ(t->y, std::round(t->y)) << "tip " << i;
    EXPECT_EQ(t->x, std::round(t->x)) << "tip " << i;
    click("next");
  }
}

// Close, and the menu's cancel (the pad's, or the keyboard's Back) alike.
TEST_F(Popup_TipsTest, CloseAndTheMenusCancelTellTheParentBeforeClosing) {
  for (const char* button : {"close", "cancel"}) {
    SCOPED_TRACE(button);
    screen->closes = 0;
    ASSERT_TRUE(open());
    click("next");
    EXPECT_EQ(screen->closes, 0) << "stepping leaves it open";
    click(button);
    EXPECT_EQ(screen->closes, 1);
    EXPECT_TRUE(screen->openAtClose);
    step();
    EXPECT_FALSE(screen->subState);
    // The fixture's own reference keeps the closed dialog readable, so its dropped field can be
    // checked.
    EXPECT_FALSE(popup->_text_title) << "dropped by destroy";
  }
}

TEST_F(Popup_TipsTest, TheMouseStepsBothWaysAndCloses) {
  ASSERT_TRUE(open());
  clickOn("btn_next");
  EXPECT_EQ(Popup_Tips::_index, 1);
  EXPECT_EQ(title(), "Psi");
  clickOn("btn_prev");
  EXPECT_EQ(Popup_Tips::_index, 0);
  clickOn("btn_close");
  EXPECT_EQ(screen->closes, 1);
  EXPECT_FALSE(screen->subState);
}

TEST_F(Popup_TipsTest, OpeningOffersTheTipsHintsOfTheMapIndex) {
  hub->party_data = make<SecretParty>();
  // Made only when the fixture has none; the hint checked below is an Effect.
  if (!hub->factory_effect) hub->factory_effect = make<Factory_Effect>(hub.get());
  ASSERT_TRUE(open());
  ASSERT_TRUE(popup->hintBucket);
  ASSERT_TRUE(popup->hintBucket->hint_effects);
  // Exactly one hint must exist, and the assertion also guards back() against an empty list.
  ASSERT_EQ(popup->hintBucket->hint_effects->size(), 1u);
  Ref<Effect> e = popup->hintBucket->hint_effects->back();
  EXPECT_EQ(e->name.value_or(""), "tips_corner");
  bool inPopup = false;
  // Compares references, so it is this very effect, not one of the same name, that must be among
  // the dialog's members.
  for (const auto& m : *popup->members) inPopup = inPopup || m == e;
  EXPECT_TRUE(inPopup) << "the dialog is the innermost open state";
}

// The keyboard and the pad, over the menu action set of a keyboard player.
class Popup_TipsInputTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    std::ifstream in(std::string(EV_SOURCE_DIR) + "/assets/xml/ui/popup_tips.xml");
    // Registers the real layout from the source tree under the path the game uses, ahead of the
    // dialog that needs it.
    addText("assets/xml/ui/popup_tips.xml",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    auto list = std::make_shared<std::vector<Ref<StructStringStringPair>>>();
    for (const char* t : {"one", "two"}) list->push_back(make<StructStringStringPair>(t, t));
    hub->list_tips = list;
    Popup_Tips::_index = 0;
    screen = make<TipsScreen>();
    open(screen);
    screen->openSubState(make<Popup_Tips>());
    step();
    popup = cast<Popup_Tips>(screen->subState);
  }
  void TearDown() override {
    popup = nullptr;
    screen = nullptr;
    ScreenFixture::TearDown();
  }
  Ref<TipsScreen> screen;
  Ref<Popup_Tips> popup;
};

TEST_F(Popup_TipsInputTest, APadsCancelClosesItAndSoDoesTheKeyboardCursorOnClose) {
  ASSERT_TRUE(popup);
  // Sets the actions up only if opening has not done so, since the next lines dereference aCancel.
  if (!popup->aCancel) popup->setupActions();
  ASSERT_TRUE(popup->aCancel);
  popup->onActionDigital(*popup->aCancel);
  step();
  step();
  EXPECT_EQ(screen->subState, nullptr);
  EXPECT_EQ(screen->closes, 1);

  // Reset for the second half, so the count at the end belongs to the Enter key alone.
  screen->closes = 0;
  screen->openSubState(make<Popup_Tips>());
  step();
  popup = cast<Popup_Tips>(screen->subState);
  ASSERT_TRUE(popup && popup->cursor);
  popup->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_ARROWS);
  auto close =
      std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(popup->_ui->getAsset("btn_close"));
  ASSERT_TRUE(close);
  // The cursor is given the button before being sent to it; Enter then acts on the widget it
  // stands on.
  popup->cursor->addWidget(close);
  ASSERT_TRUE(popup->cursor->jumpTo(close));
  tap(kite::input::keyboard::KtKey::ENTER);
  step();
  step();
  // Exactly one: a key press that also triggered a second close would show here.
  EXPECT_EQ(screen->closes, 1);
  EXPECT_FALSE(screen->subState);
}

}  // namespace
}  // namespace com::corvanta::vexil
