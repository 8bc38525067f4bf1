// The UI sub-state opened over a UI state through the engine loop.
#include "kite/addons/ui/KtUISubState.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/UITestUtil.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/scaleModes/BaseScaleMode.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// A layout engine that records what it is asked to load and what it sees meanwhile.
class RecordingUI : public KtUI {
 public:
  // Both pointers stay null until Dialog sets them, so a UI made without them loads as usual and
  // records nothing.
  std::vector<std::string>* loads = nullptr;
  bool* tooltipsBeforeLoad = nullptr;
  void load(const XmlElement& data) override {
    if (loads) loads->push_back(data ? data.name() : "null");
    if (tooltipsBeforeLoad) {
      IKtUIState* leaf = KtUI::getLeafUIState();
      *tooltipsBeforeLoad = leaf && leaf->get_tooltips();
    }
    KtUI::load(data);
  }
};

class Dialog : public KtUISubState {
 public:
  std::vector<std::string> loads;
  bool tooltipsBeforeLoad = false;
  // Supplies the recording engine in place of the usual one. The records live in the dialog, not
  // in the UI, so they carry on across a reload that makes a second UI.
  Ref<KtUI> createUI(const XmlElement& data, IEventGetter* receiver, const Ref<KtUI>& superIndex,
                     const std::shared_ptr<ILexicon>& tongue,
                     const std::string& liquidMode) override {
    auto ui = make<RecordingUI>(data, receiver, superIndex, tongue, liquidMode, nullptr);
    ui->loads = &loads;
    ui->tooltipsBeforeLoad = &tooltipsBeforeLoad;
    return ui;
  }
};

class RecordingScaleMode : public kite::system::scaleModes::BaseScaleMode {
 public:
  std::vector<std::pair<int32_t, int32_t>> measured;
  void onMeasure(int32_t w, int32_t h) override { measured.push_back({w, h}); }
};

class KtUISubStateTest : public UIFixture {
 protected:
  // A sub-state needs a running state under it, so a plain UI state is opened first for each test.
  void SetUp() override {
    UIFixture::SetUp();
    owner = make<KtUIState>();
    open(owner);
  }
  Ref<Dialog> dialog(const std::optional<std::string>& id) {
    auto d = make<Dialog>();
    d->_xml_id = id;
    return d;
  }
  // openSubState only makes the request; the step is what creates the sub-state and its UI.
  void show(const Ref<KtSubState>& d) {
    owner->openSubState(d);
    step();
  }
  Ref<KtUIState> owner;
};

// The tooltip manager belongs to the sub-state, so its get_state() is null while get_subState()
// names the dialog.
TEST_F(KtUISubStateTest, OpensAsTheInnermostUIStateWithItsTooltipsBeforeTheLayout) {
  addText("assets/xml/ui/dialog.xml", "<dialog/>");
  auto d = dialog("ui/dialog");
  d->_makeCursor = true;
  show(d);
  EXPECT_EQ(d->loads, (std::vector<std::string>{"dialog"}));
  EXPECT_TRUE(d->tooltipsBeforeLoad);
  EXPECT_EQ(KtUI::getLeafUIState(), static_cast<IKtUIState*>(d.get()));
  EXPECT_EQ(d->tooltips->get_subState(), d);
  EXPECT_EQ(d->tooltips->get_state(), nullptr);
  ASSERT_EQ(d->members->size(), 2u);
  EXPECT_EQ((*d->members)[1], d->cursor);
}

// The dialogs share one owner, so each is closed and stepped away before the next opens.
TEST_F(KtUISubStateTest, LayoutAttemptsAndAMalformedFileThatLeavesTheStep) {
  addText("kite/kite-ui/xml/root.xml", "<root/>");
  addText("assets/xml/ui/bad.xml", "<bad");
  auto fromRoot = dialog("kite/kite-ui/xml/root");
  show(fromRoot);
  EXPECT_EQ(fromRoot->loads, (std::vector<std::string>{"root"}));
  owner->closeSubState();
  step();

  auto none = dialog(std::nullopt);
  show(none);
  EXPECT_EQ(none->loads, (std::vector<std::string>{"null"}));
  owner->closeSubState();
  step();

  auto missing = dialog("ui/missing");
  show(missing);
  // A missing file means no load call, whereas the absent id above loads null data. Both leave the
  // dialog with a UI.
  EXPECT_TRUE(missing->loads.empty());
  ASSERT_TRUE(missing->_ui);
  owner->closeSubState();
  step();

  auto bad = dialog("ui/bad");
  // Requested without show(), so that the step which creates the dialog runs inside EXPECT_THROW.
  // KtUIState, by contrast, survives a malformed layout and keeps running.
  owner->openSubState(bad);
  EXPECT_THROW(step(), vellum::core::Error) << "the sub-state catches nothing";
}

// The first dialog's UI answers with its default context "data", while the dialog's own getText
// uses "ui".
TEST_F(KtUISubStateTest, FallbackIsCopiedEvenWhenNull) {
  auto d = dialog("");
  d->getTextFallback = [](const KtUI::Text&, const std::string& c, bool) -> KtUI::Text {
    return "fb:" + c;
  };
  show(d);
  EXPECT_EQ(d->_ui->getText("$X"), "fb:data");
  EXPECT_EQ(d->getText("$X"), "fb:ui");
  d->_ui->getTextFallback = [](const KtUI::Text&, const std::string&, bool) -> KtUI::Text {
    return std::string("stale");
  };
  owner->closeSubState();
  step();
  auto e = dialog("");
  show(e);
  // The second dialog has no fallback and its UI must have none either; without one, getText hands
  // the flag back.
  EXPECT_FALSE(e->_ui->getTextFallback);
  EXPECT_EQ(e->getText("$X"), "$X");
}

// The pointer's earlier hidden state is not restored on closing, so a screen that wants it hidden
// has to hide it again.
TEST_F(KtUISubStateTest, MakesThePointerVisibleAndLeavesItSoOnClose) {
  ASSERT_TRUE(KtG::mouse);
  KtG::mouse->set_visible(false);
  show(dialog(""));
  EXPECT_TRUE(KtG::mouse->visible);
  owner->closeSubState();
  step();
  EXPECT_TRUE(KtG::mouse->visible);
}

TEST_F(KtUISubStateTest, ForceScrollFactorReachesEveryWidgetAfterCreate) {
  auto d = dialog("");
  d->forceScrollFactor(0, 0);  // no UI yet: nothing
  show(d);
  auto a = make<KtUIRegion>(), b = make<KtUIRegion>();
  d->_ui->add(a);
  d->_ui->add(b);
  // Removing leaves an empty slot in the UI's member list, which the walk over the widgets has to
  // step over.
  d->_ui->remove(a);
  d->forceScrollFactor(0, 0);
  EXPECT_EQ(b->scrollFactor->x, 0);
  EXPECT_EQ(b->scrollFactor->y, 0);
  EXPECT_EQ(a->scrollFactor->x, 1) << "an empty slot is skipped";
  EXPECT_EQ(d->_ui->scrollFactor->x, 0);
  EXPECT_EQ(d->_ui->scrollFactor->y, 0);
}

// The file is taken away between opening and reloading. Reload then loads null data, unlike a
// first opening with a missing file, which makes no load call.
TEST_F(KtUISubStateTest, ReloadAfterTheFileWentKeepsOneEmptyUI) {
  addText("assets/xml/ui/dialog.xml", "<dialog/>");
  auto d = dialog("ui/dialog");
  show(d);
  _library->entries.erase("assets/xml/ui/dialog.xml");
  auto mode = make<RecordingScaleMode>();
  KtG::set_scaleMode(mode);
  mode->measured.clear();
  d->onResize(800, 600);
  EXPECT_EQ(mode->measured, (std::vector<std::pair<int32_t, int32_t>>{{800, 600}}));
  // The sub-state waits 5 where KtUIState sets its countdown to 1.
  EXPECT_EQ(d->_reload_countdown, 5);
  EXPECT_TRUE(d->_reload);
  d->reloadUI();
  int uis = 0;
  // The old UI must be gone from the members, or two would be counted here.
  for (const auto& m : *d->members)
    if (std::dynamic_pointer_cast<KtUI>(m)) ++uis;
  EXPECT_EQ(uis, 1);
  EXPECT_EQ(d->loads, (std::vector<std::string>{"dialog", "null"}));
  EXPECT_FALSE(d->_reload);
  EXPECT_EQ(d->_reload_countdown, 0);
}

// Unlike KtUIState, which clears everything it held, the sub-state drops its tooltips and UI but
// keeps its references to the cursor, the service and the fallback.
TEST_F(KtUISubStateTest, DestroyKeepsCursorServiceAndFallback) {
  auto lex = std::make_shared<FakeLexicon>();
  KtUIState::static_tongue = lex;
  auto d = dialog("");
  d->_makeCursor = true;
  d->getTextFallback = [](const KtUI::Text& f, const std::string&, bool) { return f; };
  show(d);
  auto tips = d->tooltips;
  auto ui = d->_ui;
  owner->closeSubState();
  step();
  EXPECT_TRUE(d->destroyed);
  EXPECT_EQ(d->tooltips, nullptr);
  EXPECT_EQ(d->_ui, nullptr);
  EXPECT_TRUE(tips->get_destroyed());
  EXPECT_TRUE(ui->get_destroyed());
  // The reference is still set but the cursor behind it is already destroyed, so a non-null cursor
  // does not mean a usable one after closing.
  ASSERT_TRUE(d->cursor);
  EXPECT_TRUE(d->cursor->get_destroyed()) << "destroyed with the members, still referenced";
  EXPECT_EQ(d->_tongue, lex);
  EXPECT_TRUE(d->getTextFallback);
}

}  // namespace
}  // namespace kite::addons::ui::testing
