// The tutorial popup over a tutorial screen: the option filter, talk and plain pages, the
// button modes, the portrait path, the pointer's box and point, the invisible button in the
// background's hole, the click sent through to the screen, the X key and closing once.
#include "vexil/screens/Popup_Tutorial.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "BuildPaths.h"
#include "kite/KtG.h"
#include "kite/addons/display/shapes/KtShapeArrow.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/math/KtPoint.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/ScreenFixture.h"
#include "vexil/screens/State_TutorialHaver.h"
#include "vexil/tutorials/TutorialArrow.h"
#include "vexil/tutorials/TutorialBackground.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/tutorials/TutorialEntry.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::geom::Rectangle;
using Point = Ref<kite::math::KtPoint>;

// A tutorial screen over the three-button layout whose targets are its buttons, counting the
// closes.
class TargetScreen : public State_TutorialHaver {
 public:
  int closes = 0;
  // The screen's own buttons clicked, by name.
  std::vector<std::string> clicked;

  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params = nullptr) override {
    if (name == "click_button")
      if (auto b = cast<kite::addons::ui::KtUIButton>(sender)) clicked.push_back(b->name.value_or(""));
    State_TutorialHaver::getEvent(name, sender, data, params);
  }

  std::optional<Rectangle> getTutTargetObject(const std::string& type,
                                              const std::string& value) override {
    if (type != "button") return std::nullopt;
    auto w = _ui ? _ui->getAsset(value) : nullptr;
    if (!w) return std::nullopt;
    return Rectangle(w->x, w->y, w->get_width(), w->get_height());
  }
  void onCloseTutorial() override {
    ++closes;
    State_TutorialHaver::onCloseTutorial();
  }
};

// Ash's hero is off the field.
class GhostPopup : public Popup_Tutorial {
 public:
  std::string getGhostStr(const std::string& speaker) override {
    return speaker == "ash" ? "_ghost" : "";
  }
};

std::string readSource(const std::string& path) {
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/" + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Point pt(double x, double y) { return make<kite::math::KtPoint>(x, y); }

class Popup_TutorialTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    addText("assets/xml/ui/popup_tutorial.xml", readSource("assets/xml/ui/popup_tutorial.xml"));
    image("assets/gfx/_hd/ui/doodads/tutorial_arrow.png", 192, 48);
    screen = make<TargetScreen>();
    screen->_xml_id = "ui/three";
    open(screen);
    screen->tut_waiting = false;
  }
  void image(const std::string& id, int32_t w, int32_t h) {
    auto b = make<vellum::display::BitmapData>(w, h, true, 0xFFF0C040u);
    _library->entries[id] = {"IMAGE", b->encode(b->rect()), ""};
  }
  void setOptions(const std::string& tutorials, const std::string& dialogue) {
    auto gameplay = Dynamic::map();
    gameplay->set("show_tutorials", tutorials);
    gameplay->set("show_dialogue", dialogue);
    auto tree = Dynamic::map();
    tree->set("gameplay", gameplay);
    hub->options = make<OptionsData>(Dynamic(tree));
  }
  // Opens a popup of the pages over the screen, as the engine does, and steps it in.
  Ref<Popup_Tutorial> openPopup(TutorialBucket::Pages pages, Point root = nullptr) {
    auto bucket = make<TutorialBucket>("start", TutorialBucket::Pairs{}, std::move(pages));
    screen->openSubState(make<Popup_Tutorial>(root, bucket));
    step();
    return cast<Popup_Tutorial>(screen->subState);
  }
  static Ref<TutorialEntry> plain(const std::string& title = "Plain") {
    return make<TutorialEntry>(title, "text");
  }
  // A page pointing at the screen's button, by target or by a box of design units.
  static Ref<TutorialEntry> pointed(const std::string& target, bool mouseOver = false) {
    return make<TutorialEntry>("Point", "look", std::nullopt, std::nullopt, nullptr, pt(0, 0),
                               "right", "button", target, nullptr, nullptr, mouseOver);
  }
  std::string mode(const Ref<Popup_Tutorial>& p) { return p->_ui->get_currMode(); }
  bool shown(const Ref<Popup_Tutorial>& p, const std::string& name) {
    auto w = p->_ui->getAsset(name);
    return w && w->visible;
  }
  Ref<TutorialBackground> background(const Ref<Popup_Tutorial>& p) {
    return cast<TutorialBackground>(p->_ui->getAsset("tutorial_background"));
  }
  void clickAt(double x, double y) {
    clickAtWith(x, y, [this] { step(); });
  }
  Ref<TargetScreen> screen;
};

TEST_F(Popup_TutorialTest, PagesStepWithTheButtonModesAndCloseOnceAfterTheLast) {
  auto p = openPopup({plain("One"), plain("Two"), plain("Three")});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->last_tut_index, 2);
  EXPECT_EQ(cast<kite::addons::ui::KtUIText>(p->_ui->getAsset("title"))->text, "One");
  EXPECT_FALSE(shown(p, "btn_prev"));
  EXPECT_TRUE(shown(p, "btn_next"));
  EXPECT_FALSE(shown(p, "portrait"));
  // Back at page 0 does nothing.
  p->onPrev();
  EXPECT_EQ(p->curr_index, 0);
  p->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string("next"))}));
  EXPECT_EQ(p->curr_index, 1);
  EXPECT_TRUE(shown(p, "btn_prev"));
  p->onNext();
  EXPECT_EQ(cast<kite::addons::ui::KtUIText>(p->_ui->getAsset("title"))->text, "Three");
  EXPECT_TRUE(shown(p, "btn_next"));  // its "next" closes on the last page
  p->onPrev();
  EXPECT_EQ(p->curr_index, 1);
  p->onNext();
  p->onNext();
  p->close();
  step();
  EXPECT_FALSE(screen->subState);
  EXPECT_EQ(screen->closes, 1);
}

TEST_F(Popup_TutorialTest, TheOptionFilterDropsPagesAndAnEmptyBucketClosesAtOnce) {
  struct Case {
    const char* tutorials;
    const char* dialogue;
    size_t kept;
  };
  const Case cases[] = {{"always", "never", 1}, {"never", "always", 2}, {"never", "never", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tutorials) + "/" + c.dialogue);
    setOptions(c.tutorials, c.dialogue);
    screen->closes = 0;
    auto p = openPopup({plain(), make<TutorialEntry>("TALK_ASH", "hi"), make<TutorialEntry>("TALK_BO", "yo")});
    if (c.kept == 0) {
      step();
      EXPECT_FALSE(screen->subState);
      EXPECT_EQ(screen->closes, 1);
      continue;
    }
    ASSERT_TRUE(p);
    EXPECT_EQ(p->list_tuts.size(), c.kept);
    p->close();
    step();
  }
  // Speech pages only with dialogue off: never shows, the screen is told once.
  setOptions("always", "never");
  screen->closes = 0;
  openPopup({make<TutorialEntry>("TALK_ASH", "hi")});
  step();
  EXPECT_FALSE(screen->subState);
  EXPECT_EQ(screen->closes, 1);
}

TEST_F(Popup_TutorialTest, TalkPagesLoadTheGhostPortraitOrRetryWithoutTheTalkMarker) {
  image("assets/gfx/_orig/ui/portraits/ash_ghost_happy.png", 40, 50);
  image("assets/gfx/_orig/ui/portraits/bo_sad.png", 40, 50);
  // No party: no ghost.
  hub->party_data = nullptr;
  EXPECT_EQ(make<Popup_Tutorial>()->getGhostStr("ash"), "");
  auto ghost = make<TutorialEntry>("TALK_ash_happy", "hi");
  auto retry = make<TutorialEntry>("TALK_bo_sad", "hey");
  retry->speaker = "$talk_bo";
  auto bucket = make<TutorialBucket>("start", TutorialBucket::Pairs{},
                                     TutorialBucket::Pages{ghost, retry});
  screen->openSubState(make<GhostPopup>(nullptr, bucket));
  step();
  auto p = cast<Popup_Tutorial>(screen->subState);
  ASSERT_TRUE(p);
  EXPECT_EQ(mode(p), "next");
  EXPECT_TRUE(shown(p, "portrait"));
  EXPECT_NE(p->portraitPath.find("_orig/ui/portraits/ash_ghost_happy"), std::string::npos);
  EXPECT_TRUE(shown(p, "speaker"));
  EXPECT_FALSE(shown(p, "title"));
  p->onNext();
  EXPECT_NE(p->portraitPath.find("_orig/ui/portraits/bo_sad"), std::string::npos);
  EXPECT_EQ(p->portraitPath.find("$talk_"), std::string::npos);
  p->close();
  step();
}

TEST_F(Popup_TutorialTest, TheBoxScalesWithTheWidthAndThePointWithTheHeight) {
  // On 800 x 600 a box x of 300 lands at 400; a pointer x of 300 stays at 300.
  auto box = make<TutorialEntry>("Box", "b", std::nullopt, std::nullopt, nullptr, pt(10, 10),
                                 "up", "", "", pt(60, 30), pt(300, 100));
  auto point = make<TutorialEntry>("Point", "p", std::nullopt, std::nullopt, nullptr, pt(300, 300),
                                   "up");
  auto lost = make<TutorialEntry>("Lost", "l", std::nullopt, std::nullopt, nullptr, pt(10, 10),
                                  "up", "button", "nothing", pt(60, 30), pt(300, 100));
  auto p = openPopup({box, point, lost});
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->tutBtn);
  EXPECT_EQ(p->tutBtn->x, 400);
  EXPECT_EQ(p->tutBtn->get_width(), 80);
  // The button counts as no next; with no previous either the mode is "no_buttons", in which
  // the sample layout still shows its next button: no page waits on the target alone.
  EXPECT_EQ(mode(p), "no_buttons");
  EXPECT_TRUE(shown(p, "btn_next"));
  ASSERT_TRUE(p->tutArrow);
  const double w = p->tutArrow->get_width();
  p->onNext();
  EXPECT_FALSE(p->tutBtn);
  EXPECT_EQ(p->tutArrow->base_x, 300 - w * 0.5);
  EXPECT_EQ(p->tutArrow->base_y, 300);
  // A box whose named target is not found gives no button, though the box was given.
  p->onNext();
  EXPECT_FALSE(p->tutBtn);
  EXPECT_FALSE(background(p)->hasHole());
  EXPECT_TRUE(shown(p, "btn_next"));
  p->close();
  step();
}

TEST_F(Popup_TutorialTest, TheBackgroundIsKeptWithoutHolesAndFreshForAndAfterAHole) {
  auto p = openPopup({plain("A"), plain("B"), pointed("one"), plain("C")});
  ASSERT_TRUE(p);
  auto first = background(p);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->alpha, 0.5);
  p->onNext();
  EXPECT_EQ(background(p), first);
  p->onNext();
  auto holed = background(p);
  EXPECT_NE(holed, first);
  EXPECT_TRUE(holed->hasHole());
  // The hole is the button's rectangle grown by half its smaller side: (100, 100, 80, 20).
  EXPECT_EQ(holed->children.back()->rect, Rectangle(95, 95, 90, 30));
  p->onNext();
  EXPECT_NE(background(p), holed);
  EXPECT_FALSE(background(p)->hasHole());
  EXPECT_FALSE(p->tutArrow->visible);
  p->close();
  step();
}

TEST_F(Popup_TutorialTest, ClickingTheTargetOnTheLastPageClosesAndSendsTheClickToTheStage) {
  auto p = openPopup({pointed("one")});
  ASSERT_TRUE(p);
  EXPECT_EQ(mode(p), "no_buttons");
  ASSERT_TRUE(p->tutBtn);
  std::vector<std::string> seen;
  auto listener = vellum::events::Listener([&](vellum::events::Event& e) {
    auto& m = static_cast<vellum::events::MouseEvent&>(e);
    seen.push_back(e.type() + " " + std::to_string(int(m.localX)) + "," + std::to_string(int(m.localY)));
  });
  stage->addEventListener(vellum::events::MouseEvent::MOUSE_DOWN, listener);
  stage->addEventListener(vellum::events::MouseEvent::MOUSE_UP, listener);
  clickAt(140, 110);
  EXPECT_EQ(screen->closes, 1);
  EXPECT_FALSE(screen->subState);
  // The player's press and release, then the popup's own a step later each.
  EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown 140,110", "mouseUp 140,110",
                                            "mouseDown 140,110"}));
  step();
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.back(), "mouseUp 140,110");
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(seen.size(), 4u);
  stage->removeEventListener(vellum::events::MouseEvent::MOUSE_DOWN, listener);
  stage->removeEventListener(vellum::events::MouseEvent::MOUSE_UP, listener);
  // The engine mouse stands at the target for the screen beneath.
  EXPECT_EQ(kite::KtG::mouse->x, 140);
  EXPECT_EQ(kite::KtG::mouse->y, 110);
}

TEST_F(Popup_TutorialTest, TheClickSentThroughPressesTheScreensButtonBeneathOnce) {
  // The screen beneath is not stepped while a next page stays open, and on the last page the
  // popup closes only after the press: both times its button must see the press and release.
  struct Case {
    const char* name;
    TutorialBucket::Pages pages;
    bool staysOpen;
  };
  const Case cases[] = {{"a page with one after it", {pointed("one"), plain("After")}, true},
                        {"the last page", {pointed("one")}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen->clicked.clear();
    auto p = openPopup(c.pages);
    ASSERT_TRUE(p);
    clickAt(140, 110);
    for (int i = 0; i < 4; ++i) step();
    EXPECT_EQ(screen->clicked, std::vector<std::string>{"one"});
    EXPECT_EQ(screen->subState != nullptr, c.staysOpen);
    if (c.staysOpen) {
      EXPECT_EQ(p->curr_index, 1);
      p->close();
      step();
    }
    EXPECT_FALSE(screen->pending_mouse);
  }
}

TEST_F(Popup_TutorialTest, APadsSelectPagesAsNextAndClosesAfterTheLastPage) {
  auto p = openPopup({plain("One"), plain("Two")});
  ASSERT_TRUE(p);
  p->setupActions();
  auto select = action("MenuControls", "menu_select");
  ASSERT_TRUE(select);
  VEXILState::sendActionDigital(*select);
  step();
  ASSERT_EQ(screen->subState, p);
  EXPECT_EQ(p->curr_index, 1);
  EXPECT_EQ(cast<kite::addons::ui::KtUIText>(p->_ui->getAsset("title"))->text, "Two");
  EXPECT_EQ(screen->closes, 0);
  VEXILState::sendActionDigital(*select);
  step();
  EXPECT_FALSE(screen->subState);
  EXPECT_EQ(screen->closes, 1);
  // Cancel still closes on the first page.
  screen->closes = 0;
  p = openPopup({plain("One"), plain("Two")});
  ASSERT_TRUE(p);
  p->setupActions();
  VEXILState::sendActionDigital(*action("MenuControls", "menu_cancel"));
  step();
  EXPECT_FALSE(screen->subState);
  EXPECT_EQ(screen->closes, 1);
}

TEST_F(Popup_TutorialTest, AClickSentThroughNeverReachesAnotherScreen) {
  auto p = openPopup({pointed("one")});
  ASSERT_TRUE(p);
  std::vector<std::string> seen;
  auto listener = vellum::events::Listener([&](vellum::events::Event& e) { seen.push_back(e.type()); });
  stage->setPointerPosition(140, 110);
  step();
  stage->dispatchEvent(make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  // The screen is left before the timers are due.
  kite::KtG::switchState(make<VEXILState>());
  stage->addEventListener(vellum::events::MouseEvent::MOUSE_DOWN, listener);
  stage->addEventListener(vellum::events::MouseEvent::MOUSE_UP, listener);
  for (int i = 0; i < 4; ++i) step();
  stage->removeEventListener(vellum::events::MouseEvent::MOUSE_DOWN, listener);
  stage->removeEventListener(vellum::events::MouseEvent::MOUSE_UP, listener);
  EXPECT_TRUE(seen.empty());
  screen = nullptr;
}

TEST_F(Popup_TutorialTest, TheXKeyClosesAndLineArrowsPointAtTargetsOrHide) {
  auto arrowed = make<TutorialEntry>("Arrow", "a", TutorialEntry::Arrow{"button", "two"});
  auto lost = make<TutorialEntry>("Lost", "l", TutorialEntry::Arrow{"button", "none"});
  auto p = openPopup({arrowed, lost});
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->arrow1);
  EXPECT_TRUE(p->arrow1->visible);
  EXPECT_FALSE(p->arrow2);
  p->onNext();
  // Its target is not on this screen: hidden rather than left on the old one.
  EXPECT_FALSE(p->arrow1->visible);
  // The engine keyboard as its key manager marks it.
  kite::KtG::keys->updateKeyStates(Popup_Tutorial::KEY_X, true);
  step();
  kite::KtG::keys->updateKeyStates(Popup_Tutorial::KEY_X, false);
  step();
  EXPECT_FALSE(screen->subState);
  EXPECT_EQ(screen->closes, 1);
}

TEST_F(Popup_TutorialTest, TheMenuSelectAndCancelCloseThroughTheBaseDialogOnce) {
  // The menu select action arrives as "affirm", cancel and exit as "cancel" (the base dialog).
  for (const char* code : {"affirm", "cancel"}) {
    SCOPED_TRACE(code);
    screen->closes = 0;
    auto p = openPopup({plain("One"), plain("Two")});
    ASSERT_TRUE(p);
    p->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string(code))}));
    step();
    step();
    EXPECT_FALSE(screen->subState);
    EXPECT_EQ(screen->closes, 1);
  }
}

TEST_F(Popup_TutorialTest, TheScreenOpensThePopupOfItsShownBucket) {
  auto bucket = make<TutorialBucket>("go", TutorialBucket::Pairs{},
                                     TutorialBucket::Pages{plain("Shown")});
  screen->setTutList({bucket});
  screen->showTutorialBucket(screen->list_tuts[0]);
  step();
  auto p = cast<Popup_Tutorial>(screen->subState);
  ASSERT_TRUE(p);
  EXPECT_EQ(cast<kite::addons::ui::KtUIText>(p->_ui->getAsset("title"))->text, "Shown");
  EXPECT_EQ(mode(p), "no_next_no_prev_tutorial");
  // Centred on the screen without a root point.
  auto box = p->_ui->getGroup("tutorial");
  EXPECT_EQ(box->x, 200);
  EXPECT_EQ(box->y, 210);
}

}  // namespace
}  // namespace com::corvanta::vexil
