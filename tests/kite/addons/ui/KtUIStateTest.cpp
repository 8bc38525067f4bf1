// The UI state stepped through the engine loop: create order, the two layout attempts, the
// text fallback chain, cursor hiding, layout variables, reload, resize and destroy.
#include "kite/addons/ui/KtUIState.h"

#include <gtest/gtest.h>

#include "kite/KtSubState.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIPopup.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/UITestUtil.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// Records every layout it is handed and what it saw of the UI layer at that moment.
class ScreenState : public KtUIState {
 public:
  std::vector<std::string> loads;
  bool tooltipsBeforeLoad = false;
  bool leafWhileLoading = false;
  // The notes are taken before the base class loads, so they show what was already in place when
  // the layout arrived.
  void loadUIFromData(const XmlElement& data) override {
    loads.push_back(data ? data.name() : "null");
    IKtUIState* leaf = KtUI::getLeafUIState();
    leafWhileLoading = leaf == static_cast<IKtUIState*>(this);
    // The null check on leaf comes first, so a load outside any UI state records false instead of
    // crashing.
    tooltipsBeforeLoad = leaf && leaf->get_tooltips() != nullptr;
    KtUIState::loadUIFromData(data);
  }
};

// Replaces the measuring step with a record of its arguments; the base version is not called.
class RecordingScaleMode : public kite::system::scaleModes::BaseScaleMode {
 public:
  std::vector<std::pair<int32_t, int32_t>> measured;
  void onMeasure(int32_t w, int32_t h) override { measured.push_back({w, h}); }
};

class KtUIStateTest : public UIFixture {
 protected:
  // The layout id is set before the state is opened, because create reads it.
  Ref<ScreenState> screen(const std::optional<std::string>& id) {
    auto s = make<ScreenState>();
    s->_xml_id = id;
    return s;
  }
  // Counts the layout engines among the members. An empty slot casts to null and is not counted.
  int uiMembers(const Ref<KtUIState>& s) {
    int n = 0;
    for (const auto& m : *s->members)
      if (std::dynamic_pointer_cast<KtUI>(m)) ++n;
    return n;
  }
};

// Member order is part of the check: the UI comes first and the cursor after it.
TEST_F(KtUIStateTest, CreateMakesTooltipsBeforeTheLayoutAndTheCursorAfterTheUI) {
  addText("assets/xml/ui/screen.xml", "<screen/>");
  auto s = screen("ui/screen");
  s->_makeCursor = true;
  open(s);
  EXPECT_EQ(s->loads, (std::vector<std::string>{"screen"}));
  EXPECT_TRUE(s->leafWhileLoading) << "the state is the innermost UI state while it loads";
  EXPECT_TRUE(s->tooltipsBeforeLoad);
  ASSERT_EQ(s->members->size(), 2u);
  EXPECT_EQ((*s->members)[0], s->_ui);
  EXPECT_EQ((*s->members)[1], s->cursor);
  EXPECT_EQ(s->tooltips->get_state(), s);
  EXPECT_EQ(s->_ui->get_receiver(), static_cast<IEventGetter*>(s.get()));
}

// An id is first looked up as assets/xml/<id>.xml and then as <id>.xml under a layout root.
// "ui/first" exists in both places and the first wins; "kite/kite-ui/xml/second" is found on the
// second attempt. The "raw:" prefix names the path directly, but the folder rule still holds for
// it.
TEST_F(KtUIStateTest, LayoutComesFromTheDataFolderThenTheLayoutRoots) {
  addText("assets/xml/ui/first.xml", "<first/>");
  addText("ui/first.xml", "<root_copy/>");
  addText("kite/kite-ui/xml/second.xml", "<second/>");
  addText("extra/second.xml", "<outside/>");
  addText("assets/xml/ui/broken.xml", "<broken");
  addText("ui/broken.xml", "<outside/>");
  addText("extra/raw.xml", "<raw/>");
  addText("assets/xml/ui/empty.xml", "<!-- no element -->");
  struct Case {
    std::optional<std::string> id;
    std::vector<std::string> loads;
    // How many messages the fixture must have collected while this screen opened.
    size_t traces;
  };
  const Case cases[] = {
      {"ui/first", {"first"}, 0},
      {"kite/kite-ui/xml/second", {"second"}, 0},  // the second attempt, under a layout root
      {"raw:kite/kite-ui/xml/second", {"second"}, 0},
      {"extra/second", {}, 0},    // outside the layout folders: no layout
      {"raw:extra/raw", {}, 1},   // refused, and said so once
      {"raw:../x", {}, 1},
      {"ui/broken", {}, 1},       // malformed, and nothing outside the folders to fall back on
      {"ui/empty", {}, 1},        // no root element
      {"ui/nowhere", {}, 0},
      {std::string(), {"null"}, 0},
      {std::nullopt, {"null"}, 0},
  };
  for (const Case& c : cases) {
    // Messages pile up in the fixture across screens, so each row starts from none.
    traces.clear();
    auto s = screen(c.id);
    open(s);
    // An empty list means the loader was not called at all. That differs from {"null"}, where an
    // empty or absent id leads to a call with null data.
    EXPECT_EQ(s->loads, c.loads) << c.id.value_or("(none)");
    EXPECT_EQ(traces.size(), c.traces) << c.id.value_or("(none)");
    // Even when no layout was found, the state must own a UI.
    ASSERT_TRUE(s->_ui);
    EXPECT_EQ(KtG::get_state(), s) << "the screen runs";
  }
}

// A library whose reads fail with something other than the system's error.
class FailingLibrary : public loom::AssetLibrary {
 public:
  // Throws for one id and leaves the others to the base library. A std::runtime_error stands for
  // any failure that is not the system's own error type.
  std::optional<std::string> getText(const std::string& id) override {
    if (id == "assets/xml/ui/fails.xml") throw std::runtime_error("disk on fire");
    return loom::AssetLibrary::getText(id);
  }
};

TEST_F(KtUIStateTest, OnlyTheSystemsErrorIsSwallowed) {
  auto failing = make<FailingLibrary>();
  // The entry is registered as text so that the asset exists and the loader goes on to read it,
  // which is where the throw happens.
  failing->entries["assets/xml/ui/fails.xml"] = {"TEXT", {'<', 'a', '/', '>'}, ""};
  loom::Assets::registerLibrary("default", failing);
  // Switching only asks for the new state. It is created in the next step, so the exception comes
  // out of step().
  KtG::switchState(screen("ui/fails"));
  EXPECT_THROW(step(), std::runtime_error);
}

// Three sources are tried in turn, with a new one added at each stage: with neither service nor
// fallback the flag itself comes back, then the fallback answers, then the service takes over from
// it.
TEST_F(KtUIStateTest, TextComesFromTheServiceThenTheFallbackThenTheFlag) {
  auto s = screen("");
  open(s);
  EXPECT_EQ(s->getText("$FLAG"), "$FLAG");
  s->getTextFallback = [](const KtUI::Text& f, const std::string& c, bool safe) -> KtUI::Text {
    return "fb:" + f.value_or("") + ":" + c + (safe ? ":safe" : ":unsafe");
  };
  // Called with the flag alone, getText passes the context "ui" and safe as true.
  EXPECT_EQ(s->getText("$FLAG"), "fb:$FLAG:ui:safe");
  EXPECT_EQ(s->getText("$FLAG", "data", false), "fb:$FLAG:data:unsafe");

  auto lex = std::make_shared<FakeLexicon>();
  s->_tongue = lex;
  // The fallback is still set here, so this answer shows that the service is asked first.
  EXPECT_EQ(s->getText("$FLAG"), "ui:$FLAG");
  ASSERT_EQ(lex->calls.size(), 1u);
  EXPECT_EQ(lex->calls[0].context, "ui");
  EXPECT_TRUE(lex->calls[0].safe);
  // A null answer from the service is final: neither the fallback nor the flag replaces it.
  EXPECT_EQ(s->getText("?missing"), std::nullopt) << "the service's answer stands";
}

// The static service is read at create, so it has to be set before a state is opened. While it is
// null, a service already given to the state survives.
TEST_F(KtUIStateTest, StatesTakeTheStaticServiceAtCreateAndKeepTheirOwnWithoutOne) {
  auto own = std::make_shared<FakeLexicon>();
  auto a = screen("");
  a->_tongue = own;
  open(a);
  EXPECT_EQ(a->_tongue, own) << "a null static leaves the field";

  auto shared = std::make_shared<FakeLexicon>();
  KtUIState::static_tongue = shared;
  auto b = screen(""), c = screen("");
  open(b);
  EXPECT_EQ(b->_tongue, shared);
  EXPECT_EQ(b->_ui->get_tongue(), shared) << "handed to the layout engine";
  open(c);
  EXPECT_EQ(c->_tongue, shared) << "every later state holds the same service";
}

// The UI keeps its own fallback, filled from the state at create. The second screen has none, so
// its UI's stays empty.
TEST_F(KtUIStateTest, FallbackIsHandedToTheUIOnlyWhenSet) {
  auto s = screen("");
  s->getTextFallback = [](const KtUI::Text&, const std::string&, bool) -> KtUI::Text {
    return std::string("fallback");
  };
  open(s);
  EXPECT_EQ(s->_ui->getText("$X"), "fallback");
  auto t = screen("");
  open(t);
  EXPECT_FALSE(t->_ui->getTextFallback);
}

// Hiding and showing follow the requests, not the frames: openSubState hides the cursor before the
// sub-state is opened by a step, and closeSubState shows it again before the sub-state is gone.
TEST_F(KtUIStateTest, CursorIsHiddenWhileASubStateIsOpen) {
  auto s = screen("");
  s->_makeCursor = true;
  s->hideCursorOnSubstate = true;
  open(s);
  ASSERT_TRUE(s->cursor);
  EXPECT_FALSE(s->cursor->visible) << "an empty layout gives the cursor no place";
  s->cursor->set_visible(true);
  s->openSubState(make<KtSubState>());
  EXPECT_FALSE(s->cursor->visible) << "hidden from the request on";
  step();
  EXPECT_FALSE(s->cursor->visible);
  s->closeSubState();
  EXPECT_TRUE(s->cursor->visible);
  step();
  EXPECT_EQ(s->subState, nullptr);

  // A cursor that was already hidden must not come back on closing, so the state has to remember
  // whether it did the hiding.
  s->cursor->set_visible(false);
  s->openSubState(make<KtSubState>());
  step();
  s->closeSubState();
  EXPECT_FALSE(s->cursor->visible) << "a cursor hidden before is left alone";

  auto t = screen("");
  t->_makeCursor = true;
  open(t);
  t->cursor->set_visible(true);
  t->openSubState(make<KtSubState>());
  EXPECT_TRUE(t->cursor->visible) << "without hideCursorOnSubstate nothing changes";
}

// Before create there is no UI to take the variables, so they wait in _ui_vars. Setting "a" twice
// keeps the later value, which makes two entries and not three.
TEST_F(KtUIStateTest, VariablesGivenBeforeCreateReachTheNewUIOnce) {
  auto s = screen("");
  s->setUIVariable("a", "1");
  s->setUIVariable("a", "2");
  s->setUIVariable("b", "3");
  ASSERT_TRUE(s->_ui_vars);
  EXPECT_EQ(s->_ui_vars->size(), 2u);
  open(s);
  // The waiting map is dropped once handed over; from then on setUIVariable writes straight to the
  // UI and makes no new map.
  EXPECT_EQ(s->_ui_vars, nullptr);
  EXPECT_EQ(s->_ui->getVariable("a"), "2");
  EXPECT_EQ(s->_ui->getVariable("b"), "3");
  s->setUIVariable("c", "4");
  EXPECT_EQ(s->_ui_vars, nullptr);
  EXPECT_EQ(s->_ui->getVariable("c"), "4");
}

TEST_F(KtUIStateTest, ReloadLeavesOneFreshUIAndClearsTheFlags) {
  addText("assets/xml/ui/screen.xml", "<screen/>");
  auto s = screen("ui/screen");
  open(s);
  // Held so that the replaced UI can still be asked whether it was destroyed.
  auto first = s->_ui;
  s->onResize(800, 600);
  EXPECT_TRUE(s->_reload);
  EXPECT_EQ(s->_reload_countdown, 1);
  // Called directly instead of waiting for the countdown. It must clear both the flag and the
  // countdown, or the pending reload would remain after the fresh UI is in place.
  s->reloadUI();
  EXPECT_EQ(uiMembers(s), 1);
  EXPECT_NE(s->_ui, first);
  EXPECT_TRUE(first->get_destroyed());
  EXPECT_EQ(s->loads, (std::vector<std::string>{"screen", "screen"}));
  EXPECT_FALSE(s->_reload);
  EXPECT_EQ(s->_reload_countdown, 0);
}

TEST_F(KtUIStateTest, ScreensCanBeMadeByClassName) {
  // A game names its first screen by class.
  auto made = vellum::core::Reflect::createInstance("kite.addons.ui.KtUIState");
  // The cast gives null both when no object was made and when it has another type, so one check
  // covers both.
  ASSERT_TRUE(std::dynamic_pointer_cast<KtUIState>(made));
  EXPECT_TRUE(std::dynamic_pointer_cast<KtUIPopup>(
      vellum::core::Reflect::createInstance("kite.addons.ui.KtUIPopup")));
}

TEST_F(KtUIStateTest, ResizeGoesToTheScaleMode) {
  auto mode = make<RecordingScaleMode>();
  KtG::set_scaleMode(mode);
  auto s = screen("");
  open(s);
  // Drops anything measured while the mode was installed and the screen opened, leaving just the
  // resize.
  mode->measured.clear();
  s->onResize(640, 480);
  EXPECT_EQ(mode->measured, (std::vector<std::pair<int32_t, int32_t>>{{640, 480}}));
}

TEST_F(KtUIStateTest, DestroyReleasesEverythingItHeld) {
  auto s = screen("");
  s->_makeCursor = true;
  s->getTextFallback = [](const KtUI::Text& f, const std::string&, bool) { return f; };
  KtUIState::static_tongue = std::make_shared<FakeLexicon>();
  s->setUIVariable("late", "x");
  open(s);
  // These references outlive the state's own, so the destroyed flags can be read after the state
  // has let go.
  auto ui = s->_ui;
  auto tips = s->tooltips;
  s->setUIVariable("x", "y");
  // Opening another screen is what destroys the first one.
  open(screen(""));
  EXPECT_TRUE(s->destroyed);
  EXPECT_EQ(s->_ui, nullptr);
  EXPECT_EQ(s->tooltips, nullptr);
  EXPECT_EQ(s->cursor, nullptr);
  EXPECT_EQ(s->_ui_vars, nullptr);
  EXPECT_EQ(s->_tongue, nullptr);
  EXPECT_FALSE(s->getTextFallback);
  EXPECT_TRUE(ui->get_destroyed());
  EXPECT_TRUE(tips->get_destroyed());
}

}  // namespace
}  // namespace kite::addons::ui::testing
