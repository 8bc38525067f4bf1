// The popup through the engine loop: its layout, quick setup, answer, parameters and close.
#include "kite/addons/ui/KtUIPopup.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/UITestUtil.h"
#include "kite/math/KtPoint.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// The sender is kept as a plain pointer: a popup that kept a reference to itself would never go.
struct Seen {
  std::string name;
  IKtUIWidget* sender;
  Dynamic data;
  std::vector<Dynamic> params;
  bool hadParams;
};

// A null parameter list becomes an empty vector here, and hadParams keeps the difference between
// the two.
Seen seen(const std::string& name, const IEventGetter::Sender& sender, const Dynamic& data,
          const IEventGetter::Params& params) {
  return {name, sender.get(), data, params ? *params : std::vector<Dynamic>(), params != nullptr};
}

IEventGetter::Params list(std::initializer_list<Dynamic> items) {
  return std::make_shared<DynamicArray>(items);
}

// Stands for the default popup layout: title, body and three buttons in the name index.
class PopupLayout : public KtUI {
 public:
  // Borrowed from the popup that creates the layout. It is null until createUI sets it, so a load
  // before that would go unrecorded.
  std::vector<std::string>* loads = nullptr;
  // The base load runs first, so the widgets stored here replace any entries of the same names.
  // They go into the name index alone and are not added as members.
  void load(const XmlElement& data) override {
    KtUI::load(data);
    if (loads) loads->push_back(data ? data.name() : "null");
    _asset_index["title"] = make<KtUIText>(0, 0, 100, std::string("title?"));
    _asset_index["body"] = make<KtUIText>(0, 0, 100, std::string("body?"));
    for (const char* b : {"btn0", "btn1", "btn2"})
      _asset_index[b] = make<KtUIButton>(0, 0, std::string("orig"));
    // This region gives the group a member, which the test of the scroll factors reads as element
    // 0.
    add(make<KtUIRegion>());
  }
};

class TestPopup : public KtUIPopup {
 public:
  std::vector<std::string> loads;
  std::vector<Seen> events;
  std::function<void()> onOwnerEvent;
  Ref<KtUI> createUI(const XmlElement& data, IEventGetter* receiver, const Ref<KtUI>& superIndex,
                     const std::shared_ptr<ILexicon>& tongue,
                     const std::string& liquidMode) override {
    auto ui = make<PopupLayout>(data, receiver, superIndex, tongue, liquidMode, nullptr);
    ui->loads = &loads;
    return ui;
  }
  // The event is recorded before the base class handles it, because handling a click can send the
  // answer straight back here. Recording afterwards would put the answer ahead of the click that
  // caused it.
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    // A layout's own "finish_load" is not what these tests watch.
    if (name != "finish_load") events.push_back(seen(name, sender, data, params));
    KtUIPopup::getEvent(name, sender, data, params);
  }
  std::string label(const std::string& name) {
    return Ref<KtUIButton>(std::dynamic_pointer_cast<KtUIButton>(_ui->getAsset(name)))->label->text;
  }
  std::string text(const std::string& name) {
    return Ref<KtUIText>(std::dynamic_pointer_cast<KtUIText>(_ui->getAsset(name)))->text;
  }
};

class Owner : public KtUIState {
 public:
  std::vector<Seen> events;
  std::function<void()> onEvent;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    if (name == "finish_load") return;  // the owner's own layout reporting its load
    events.push_back(seen(name, sender, data, params));
    // Runs inside the popup's call to its owner, after the event is recorded, so a test can close
    // or replace the popup while it is still answering.
    if (onEvent) onEvent();
  }
};

class KtUIPopupTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // A popup without an id of its own looks for the default layout, so its document must be
    // registered before the first popup opens.
    addText("assets/xml/kite/kite-ui/xml/default_popup.xml", "<default_popup/>");
    owner = make<Owner>();
    open(owner);
  }
  Ref<TestPopup> show(const Ref<KtState>& parent = nullptr) {
    auto p = make<TestPopup>();
    (parent ? parent : Ref<KtState>(owner))->openSubState(p);
    // openSubState only asks for the change; the step carries it out, creating the popup and
    // loading its layout. Before it, there is no layout to inspect.
    step();
    return p;
  }
  // Hands the popup a button event directly, without a sender or a real button, so the outcome
  // rests on the event name and the parameters.
  void click(const Ref<TestPopup>& p, const IEventGetter::Params& params) {
    p->getEvent("click_button", nullptr, Dynamic(), params);
  }
  Ref<Owner> owner;
};

TEST_F(KtUIPopupTest, WithoutAnIdItLoadsTheDefaultLayoutAndStaysFixedOnScreen) {
  auto p = show();
  EXPECT_EQ(p->_xml_id, std::string(KtUIPopup::DEFAULT_LAYOUT));
  EXPECT_EQ(p->loads, (std::vector<std::string>{"default_popup"}));
  ASSERT_TRUE(p->scrollFactor);
  EXPECT_EQ(p->scrollFactor->x, 0);
  EXPECT_EQ(p->scrollFactor->y, 0);
  // A zero scroll factor on the popup alone is not enough; the members of its layout must carry it
  // too.
  auto member = (*p->_ui->group->members)[0];
  EXPECT_EQ(member->scrollFactor->x, 0);
  EXPECT_EQ(member->scrollFactor->y, 0);
  EXPECT_EQ(p->_ui->getText("$POPUP_OK"), "Ok") << "the built-in texts stand in";
}

TEST_F(KtUIPopupTest, BuiltInTexts) {
  auto p = make<KtUIPopup>();
  EXPECT_EQ(p->myGetTextFallback("$POPUP_YES", "ui", true), "Yes");
  EXPECT_EQ(p->myGetTextFallback("$POPUP_NO", "x", false), "No");
  EXPECT_EQ(p->myGetTextFallback("$POPUP_CANCEL", "ui", true), "Cancel");
  EXPECT_EQ(p->myGetTextFallback("$POPUP_TITLE_DEFAULT", "ui", true), "Alert!");
  EXPECT_EQ(p->myGetTextFallback("$POPUP_BODY_DEFAULT", "ui", true)->size(), 288u);
  // Flags are matched with their case, and an unknown one comes back unchanged. The calls above
  // also show that neither the context nor the last argument alters the built-in text.
  EXPECT_EQ(p->myGetTextFallback("$popup_yes", "ui", true), "$popup_yes");
}

TEST_F(KtUIPopupTest, QuickSetupFillsTitleBodyAndLabelsOnce) {
  struct Case {
    std::optional<std::vector<std::string>> labels;
    std::string mode;
    std::vector<std::string> shown;  // btn0..btn2
  };
  const Case cases[] = {
      {std::vector<std::string>{"<yes>", "<no>"}, "2btn", {"Yes", "No", "orig"}},
      {std::vector<std::string>{"<cancel>"}, "1btn", {"Cancel", "orig", "orig"}},
      {std::vector<std::string>{"<YES>", "<ok>", "plain"}, "3btn", {"<YES>", "<ok>", "plain"}},
      {std::vector<std::string>{"a", "b", "c", "d"}, "", {"a", "b", "c"}},
      {std::vector<std::string>{}, "", {"orig", "orig", "orig"}},
      {std::nullopt, "", {"orig", "orig", "orig"}},  // no label list counts as an empty one
  };
  // One to three labels choose the mode "1btn" to "3btn"; four or none leave it empty, and a
  // fourth label has no button to go to. Markers must match exactly in lower case: "<yes>" becomes
  // "Yes", but "<YES>" is shown as typed.
  for (const Case& c : cases) {
    auto p = make<TestPopup>();
    p->quickSetup("T", "B", c.labels);
    owner->openSubState(p);
    step();
    EXPECT_EQ(p->text("title"), "T");
    EXPECT_EQ(p->text("body"), "B");
    EXPECT_EQ(p->_ui->currMode, c.mode);
    EXPECT_EQ((std::vector<std::string>{p->label("btn0"), p->label("btn1"), p->label("btn2")}),
              c.shown);
    // The setup is held from the call until the popup is created, then used once and dropped.
    EXPECT_FALSE(p->_quickSetupParams);
    p->quickSetup("late", "late", std::vector<std::string>{"x"});
    EXPECT_EQ(p->text("title"), "T") << "a setup after create shows nothing";
    // The popup is closed and the step run before the next case, so each case opens on an owner
    // with no popup left.
    owner->closeSubState();
    step();
  }
}

TEST_F(KtUIPopupTest, MarkersAskTheServiceWithoutTheSafeSetting) {
  auto lex = std::make_shared<FakeLexicon>();
  lex->missing = {"$POPUP_YES"};
  // The service is static, so it has to be in place before the popup opens and asks for its texts.
  KtUIState::static_tongue = lex;
  auto p = make<TestPopup>();
  p->quickSetup("T", "B", std::vector<std::string>{"<yes>", "<no>"});
  owner->openSubState(p);
  step();
  // For a flag that the service lacks, the label is "YES" and not the built-in "Yes". The other
  // label comes from the service, as the context "ui", a colon and the flag.
  EXPECT_EQ(p->label("btn0"), "YES");
  EXPECT_EQ(p->label("btn1"), "ui:$POPUP_NO");
  ASSERT_GE(lex->calls.size(), 2u);
  EXPECT_EQ(lex->calls[0].flag, "$POPUP_YES");
  EXPECT_EQ(lex->calls[0].context, "ui");
  EXPECT_FALSE(lex->calls[0].safe);
}

TEST_F(KtUIPopupTest, AChoiceAnswersTheOwnerAndClosesAtTheNextStep) {
  auto p = show();
  click(p, list({"affirm"}));
  ASSERT_EQ(owner->events.size(), 1u);
  const Seen& e = owner->events[0];
  EXPECT_EQ(e.name, "click_popup");
  EXPECT_EQ(e.sender, static_cast<IKtUIWidget*>(p.get()));
  EXPECT_TRUE(e.data.kind() == Dynamic::Kind::Int && e.data.as<int32_t>() == 0);
  EXPECT_EQ(e.params.size(), 1u);
  EXPECT_EQ(e.params[0].as<std::string>(), "affirm");
  // The answer goes out during the click, but the popup remains the owner's substate until the
  // next step. The test's own reference keeps the object readable after it is destroyed.
  EXPECT_EQ(owner->subState, p) << "closing waits for the engine";
  step();
  EXPECT_EQ(owner->subState, nullptr);
  EXPECT_TRUE(p->destroyed);
  EXPECT_EQ(p->_ui, nullptr);
  EXPECT_TRUE(p->scrollFactor) << "destroy keeps the widget points";
}

TEST_F(KtUIPopupTest, AMalformedLayoutLeavesTheStepThatOpensIt) {
  addText("assets/xml/ui/bad_popup.xml", "<popup><unclosed></popup>");
  auto p = make<TestPopup>();
  // The id leaves out the leading "assets/xml/" and the ".xml" ending of the path registered
  // above.
  p->_xml_id = std::string("ui/bad_popup");
  owner->openSubState(p);
  // The mismatched tags are met when the step loads the layout, so openSubState itself returns
  // normally and the error comes out of the step.
  EXPECT_THROW(step(), vellum::core::Error);
}

TEST_F(KtUIPopupTest, OwnParametersFollowTheEventsAndCanBeTheChoice) {
  auto p = show();
  p->params = list({7});
  // The event's parameters come first and the popup's own are appended, giving "cancel" and then
  // 7.
  click(p, list({"cancel"}));
  ASSERT_EQ(owner->events.size(), 1u);
  ASSERT_EQ(owner->events[0].params.size(), 2u);
  EXPECT_EQ(owner->events[0].params[0].as<std::string>(), "cancel");
  EXPECT_EQ(owner->events[0].params[1].as<int32_t>(), 7);
  step();
  EXPECT_EQ(owner->subState, nullptr);

  auto q = show();
  q->params = list({"alt"});
  // With no parameters on the click, the popup's own "alt" moves to the front and counts as the
  // choice, so the popup answers and closes.
  click(q, nullptr);
  ASSERT_EQ(owner->events.size(), 2u);
  EXPECT_EQ(owner->events[1].params[0].as<std::string>(), "alt");
  step();
  EXPECT_EQ(owner->subState, nullptr);
}

TEST_F(KtUIPopupTest, OtherClicksSendNothingAndLeaveItOpen) {
  auto p = show();
  // A choice must be a string in first place, spelled exactly and sent with "click_button". A
  // number, a capital letter, an empty list, a null list or another event name is ignored, and the
  // popup stays open.
  click(p, list({1}));
  click(p, list({"Affirm"}));
  click(p, list({}));
  click(p, nullptr);
  p->getEvent("click_other", nullptr, Dynamic(), list({"affirm"}));
  EXPECT_TRUE(owner->events.empty());
  step();
  EXPECT_EQ(owner->subState, p);
}

TEST_F(KtUIPopupTest, WithAnOwnerThatIsNoUIStateTheAnswerGoesOverTheBus) {
  auto plain = make<KtState>();
  open(plain);
  auto p = show(plain);
  click(p, list({"affirm"}));
  // The popup hears its own answer because it listens on the bus too. The answer is named
  // "click_popup", which is not a choice event, so it does not set off another one.
  ASSERT_EQ(p->events.size(), 2u) << "the click, then its own answer from the bus";
  EXPECT_EQ(p->events[1].name, "click_popup");
  EXPECT_EQ(p->events[1].params[0].as<std::string>(), "affirm");
  step();
  EXPECT_EQ(plain->subState, nullptr);
}

TEST_F(KtUIPopupTest, TheOwnerMayCloseOrReplaceThePopupFromItsHandler) {
  auto p = show();
  // Here both the owner and the popup ask for the same close, and together they must end in one
  // clean removal.
  owner->onEvent = [this] { owner->closeSubState(); };
  click(p, list({"affirm"}));
  step();
  EXPECT_EQ(owner->subState, nullptr);
  EXPECT_TRUE(p->destroyed);

  auto q = show();
  auto next = make<TestPopup>();
  // The handler holds its own reference to the replacement, and the popup's request to close comes
  // on top of the owner's request to open. The step must settle on the new popup.
  owner->onEvent = [this, next] { owner->openSubState(next); };
  click(q, list({"cancel"}));
  step();
  EXPECT_EQ(owner->subState, next) << "the popup's own close does not undo the replacement";
  EXPECT_TRUE(next->get_created());
  EXPECT_TRUE(q->destroyed);
}

TEST_F(KtUIPopupTest, WidgetMembersOnlyStore) {
  auto p = show();
  EXPECT_EQ(p->set_x(100), 100);
  EXPECT_EQ(p->x, 100);
  p->set_width(50);
  EXPECT_EQ(p->get_width(), 50);
  p->reset(3, 4);
  EXPECT_EQ(p->x, 3);
  EXPECT_EQ(p->y, 4);
  // The setter refuses the value and returns false even when given true.
  EXPECT_FALSE(p->set_immovable(true));
  EXPECT_EQ(p->_ui->x, 0) << "the layout does not follow";
}

}  // namespace
}  // namespace kite::addons::ui::testing
