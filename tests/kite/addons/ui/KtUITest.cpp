// The layout engine's index, text lookup, modes, cached images and the static UI event bus.
#include "kite/addons/ui/KtUI.h"

#include <gtest/gtest.h>

#include "kite/KtSubState.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/addons/ui/UITestUtil.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Writes down the events that reach it, with a prefix that tells which state got them. It also
// answers requests, which the sub-state below does not; the bus test uses that difference to see
// who was asked.
class BusState : public KtUIState {
 public:
  std::vector<std::string> got;
  bool focusOn = false;
  void getEvent(const std::string& name, const Sender&, const Dynamic&, const Params&) override {
    if (name != "finish_load") got.push_back("state:" + name);  // its layout's own report
  }
  Dynamic getRequest(const std::string& name, const Sender&, const Dynamic&,
                     const Params&) override {
    return Dynamic("state:" + name);
  }
};

class BusSubState : public KtUISubState {
 public:
  std::vector<std::string> got;
  void getEvent(const std::string& name, const Sender&, const Dynamic&, const Params&) override {
    if (name != "finish_load") got.push_back("sub:" + name);
  }
};

using KtUITest = UIFixture;

// Codes are matched by case: "fu" raises the first letter of the text and "fu_" that of each word,
// while "FU" leaves this text as it came. Missing text stays missing whatever the code.
TEST_F(KtUITest, FormatFromCode) {
  struct Case {
    const char* code;
    const char* expect;
  };
  for (const Case& c :
       {Case{"u", "HELLO WORLD"}, Case{"l", "hello world"}, Case{"fu", "Hello world"},
        Case{"fu_", "Hello World"}, Case{"FU", "hello world"}, Case{"", "hello world"}}) {
    EXPECT_EQ(KtUI::formatFromCode(std::string("hello world"), c.code), c.expect) << c.code;
  }
  EXPECT_EQ(KtUI::formatFromCode(std::nullopt, "u"), std::nullopt);
}

TEST_F(KtUITest, TextComesFromTheServiceThenTheFallbackThenTheFlag) {
  auto ui = make<KtUI>();
  // With neither service nor fallback the flag itself is the text, and the format code still
  // applies to it.
  EXPECT_EQ(ui->getText("$A", "data", true, "l"), "$a");
  ui->getTextFallback = [](const KtUI::Text& f, const std::string& c, bool s) -> KtUI::Text {
    return "fb " + f.value_or("") + " " + c + (s ? " safe" : "");
  };
  EXPECT_EQ(ui->getText("$A"), "fb $A data safe");
  auto lex = std::make_shared<FakeLexicon>();
  auto withService = make<KtUI>(vellum::xml::XmlElement(), nullptr, nullptr, lex);
  // The fallback is set here as well, so an answer without its "fb" mark shows that the service is
  // asked first.
  withService->getTextFallback = ui->getTextFallback;
  EXPECT_EQ(withService->getText("$A", "data", true, "u"), "DATA:$A");
  EXPECT_EQ(lex->calls.at(0).context, "data");
  EXPECT_TRUE(lex->calls.at(0).safe);
}

TEST_F(KtUITest, NameIndexLooksUpTheLayoutAbove) {
  auto above = make<KtUI>();
  auto ui = make<KtUI>(vellum::xml::XmlElement(), nullptr, above);
  auto a = make<KtUIRegion>(), b = make<KtUIRegion>();
  // Writes straight into the indexes, so the lookup is tested without loading a layout. The search
  // goes upwards only: the lower layout finds "a" in the one above, but not the other way round,
  // and passing false keeps it to its own index.
  above->_asset_index["a"] = a;
  ui->_asset_index["b"] = b;
  EXPECT_TRUE(ui->hasAsset("a"));
  EXPECT_FALSE(ui->hasAsset("a", false));
  EXPECT_EQ(ui->getAsset("a"), a);
  EXPECT_EQ(ui->getAsset("a", false), nullptr);
  EXPECT_EQ(ui->getAsset("b"), b);
  EXPECT_FALSE(above->hasAsset("b"));
  EXPECT_EQ(ui->getAsset("none"), nullptr);
  ui->load(vellum::xml::XmlElement());
  EXPECT_FALSE(ui->hasAsset("b", false)) << "a load starts from fresh indexes";
}

TEST_F(KtUITest, ConstructionCopiesVariablesAndSetModeMakesTheModeCurrent) {
  auto vars = std::make_shared<KtUI::Variables>(KtUI::Variables{{"v", "1"}});
  auto ui = make<KtUI>(vellum::xml::XmlElement(), nullptr, nullptr, nullptr, "", vars);
  // Emptying the caller's map after construction shows that the layout holds its own copy.
  vars->clear();
  EXPECT_EQ(ui->getVariable("v"), "1");
  ui->setMode("2btn");
  EXPECT_EQ(ui->currMode, "2btn");
  ui->setMode("other", "sublayout");
  EXPECT_EQ(ui->currMode, "other") << "the name is recorded also when a target takes the mode";
  EXPECT_FALSE(ui->getDefinition("default:tooltip"));
}

TEST_F(KtUITest, FocusIsTakenFromTheOldWidgetBeforeTheNewGetsIt) {
  // Logs the two focus hooks in call order. Both dereference the widget, so setting the focus to
  // null must call the loss hook for "b" and no gain hook at all.
  class FocusUI : public KtUI {
   public:
    std::vector<std::string> log;
    void onFocus(const Sender& w) override { log.push_back("on " + w->get_name().value_or("")); }
    void onFocusLost(const Sender& w) override {
      log.push_back("lost " + w->get_name().value_or(""));
    }
  };
  auto ui = make<FocusUI>();
  auto a = make<KtUIRegion>(), b = make<KtUIRegion>();
  a->name = "a";
  b->name = "b";
  ui->set_focus(a);
  ui->set_focus(b);
  ui->set_focus(nullptr);
  EXPECT_EQ(ui->log, (std::vector<std::string>{"on a", "lost a", "on b", "lost b"}));
  EXPECT_EQ(ui->get_focus(), nullptr);
}

TEST_F(KtUITest, CleanupDropsTheMaterialAndKeepsTheScaledImages) {
  KtG::bitmap->add(make<vellum::display::BitmapData>(2, 2), false, std::string("scaled_x2"));
  KtG::bitmap->add(make<vellum::display::BitmapData>(2, 2), false, std::string("material"));
  KtG::bitmap->add(make<vellum::display::BitmapData>(2, 2), false, std::string("kept"));
  auto ui = make<KtUI>();
  ui->addToCleanup("material");
  // A key registered twice is kept once. "gone" was never put in the cache, so clean-up also has
  // to cope with a key that has no image.
  ui->addToCleanup("material");
  ui->addToCleanup("gone");
  ui->addToScaledAssets("scaled_x2");
  EXPECT_EQ(*ui->_assetsToCleanUp, (std::vector<std::string>{"material", "gone"}));
  ui->cleanup();
  EXPECT_FALSE(KtG::bitmap->checkCache("material"));
  EXPECT_TRUE(KtG::bitmap->checkCache("scaled_x2")) << "scaled images stay cached";
  EXPECT_TRUE(KtG::bitmap->checkCache("kept"));
  // The lists themselves are gone after clean-up, not merely emptied. That is why a later
  // registration of "kept" has no effect and the second clean-up leaves its image cached.
  EXPECT_FALSE(ui->_assetsToCleanUp);
  EXPECT_FALSE(ui->_scaledAssets);
  ui->addToCleanup("kept");
  ui->cleanup();
  EXPECT_TRUE(KtG::bitmap->checkCache("kept")) << "after clean-up nothing registers";
}

// The bus is static and finds its receiver anew at each call, so the same event or request ends up
// elsewhere as sub-states open and close. With no UI state open, events vanish and requests give
// null.
TEST_F(KtUITest, TheBusReachesTheInnermostUIState) {
  KtUI::event("lost", nullptr, Dynamic());  // no UI state: nothing
  EXPECT_TRUE(KtUI::request("r", nullptr, Dynamic()).isNull());

  auto state = make<BusState>();
  open(state);
  KtUI::event("one", nullptr, Dynamic());
  state->openSubState(make<KtSubState>());
  // A sub-state is opened or closed during a step, so one has to run before the next event is
  // sent; otherwise the event could still meet the previous arrangement.
  step();
  KtUI::event("two", nullptr, Dynamic());
  EXPECT_EQ(state->got, (std::vector<std::string>{"state:one", "state:two"}))
      << "a plain sub-state is passed over";
  state->closeSubState();
  step();

  auto sub = make<BusSubState>();
  state->openSubState(sub);
  step();
  EXPECT_EQ(KtUI::getLeafUIState(), static_cast<IKtUIState*>(sub.get()));
  KtUI::event("three", nullptr, Dynamic());
  EXPECT_EQ(sub->got, (std::vector<std::string>{"sub:three"}));
  // The state underneath would have answered "state:r". Null shows that the innermost UI state
  // alone is asked, with no falling back to its parent.
  EXPECT_TRUE(KtUI::request("r", nullptr, Dynamic()).isNull());
  auto widget = make<KtUIRegion>();
  // Focus goes to the layout of the innermost UI state, the same receiver that events have.
  // Passing false with the focused widget clears it.
  KtUI::forceFocus(true, widget);
  EXPECT_EQ(sub->_ui->get_focus().get(), static_cast<IKtUIWidget*>(widget.get()));
  KtUI::forceFocus(false, widget);
  EXPECT_EQ(sub->_ui->get_focus(), nullptr);
  state->closeSubState();
  step();
  EXPECT_EQ(KtUI::request("r", nullptr, Dynamic()).as<std::string>(), "state:r");
}

TEST_F(KtUITest, SetButtonLabel) {
  auto textButton = make<KtUIButton>(0, 0, std::string("old"));
  U::setButtonLabel(textButton, "new");
  EXPECT_EQ(textButton->label->text, "new");

  auto icon = make<KtSprite>();
  auto first = make<KtUIText>(0, 0, 0, std::string("a"));
  auto second = make<KtUIText>(0, 0, 0, std::string("b"));
  auto label = make<kite::group::KtSpriteGroup>();
  label->add(icon);
  label->add(first);
  label->add(second);
  // Removing without closing the gap leaves null in slot 0, so the search for a text has to step
  // over it. It then stops at the first text it meets, which leaves "b" unchanged.
  label->remove(icon);  // an empty slot first
  auto spriteButton = make<KtUISpriteButton>(0, 0, label);
  U::setButtonLabel(spriteButton, "x");
  EXPECT_EQ(first->text, "x");
  EXPECT_EQ(second->text, "b");

  auto plainLabel = make<KtUISpriteButton>(0, 0, make<KtUIText>(0, 0, 0, std::string("p")));
  U::setButtonLabel(plainLabel, "y");
  EXPECT_EQ(std::dynamic_pointer_cast<KtUIText>(plainLabel->label)->text, "p")
      << "a label that is no group is left alone";
  // A button that was given no label, and then no button at all: both calls must return without
  // touching anything.
  U::setButtonLabel(make<KtUISpriteButton>(), "z");
  U::setButtonLabel(nullptr, "z");
}

}  // namespace
}  // namespace kite::addons::ui::testing
