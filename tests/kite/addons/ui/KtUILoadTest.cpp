// The layout engine's loading: the document-level passes, the first and second pass, the
// element dispatch, definitions, variables and conditions, focus suppression, the run-time
// operations, the caps and the all-or-nothing load, over small fixtures on an 800 x 600 game.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/ILabeled.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIDropDownMenu.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/addons/ui/UITestUtil.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// Parses a snippet under the name test.xml and returns its root element. That name comes back in
// the error messages the tests compare, so changing it here breaks them.
XmlElement xml(const std::string& text) { return XmlElement::parse(text, "test.xml").firstElement(); }

// A coloured square the owner makes for "square" elements; it counts its updates.
class Square : public KtUIRegion {
 public:
  uint32_t colour = 0xFFFFFFFFu;
  // Rises by one per call and nothing else happens in update, so a test can tell whether the
  // layout passed a frame on to its widgets.
  int updates = 0;
  void update(double) override { ++updates; }
};

class ClickSquare : public Square, public IKtUIClickable {
 public:
  // A plain flag without side effects. The focus tests read it directly to see which clickables
  // the layout has suppressed.
  bool skip = false;
  bool skipButtonUpdate() const override { return skip; }
  bool set_skipButtonUpdate(bool value) override { return skip = value; }
};

// A clickable group, standing for a drop-down menu.
class Menu : public KtUIGroup, public IKtUIClickable {
 public:
  bool skip = false;
  bool skipButtonUpdate() const override { return skip; }
  bool set_skipButtonUpdate(bool value) override { return skip = value; }
};

// A layout that takes the test's menu for a drop-down menu and counts its failure checks.
class TestUI : public KtUI {
 public:
  std::vector<std::string> checked;
  // Lets the focus tests use a bare Menu group, so that suppression can be followed without
  // building a real drop-down menu.
  bool isDropDownMenu(const Sender& widget) override {
    return dynamic_cast<Menu*>(widget.get()) != nullptr;
  }
  // Replaces the real comparison: the result is simply the element's "holds" attribute, and the
  // name is kept to count the calls. Tests of the comparison itself have to use a plain KtUI.
  bool _checkFailure(const XmlElement& element) override {
    checked.push_back(U::xml_name(element));
    return U::xml_bool(element, "holds");
  }
};

// Records every event and request; answers "ui_get:square" and "ui_get:clicker" with squares
// sized and coloured from the resolved element, "ui_get_group:" with a group of its own.
class Owner : public IEventGetter {
 public:
  std::vector<std::string> events, requests;
  std::vector<std::string> resolvedWidths;
  // Runs after the request is recorded and before it is answered. A test can throw from here to
  // stand for an owner that cannot build a widget.
  std::function<void(const std::string&)> onRequest;
  Ref<KtUIGroup> ownGroup = make<KtUIGroup>();

  // Stores the event as "name:sender", with nothing after the colon when the sender has no name.
  // That is why the end of an unnamed layout's load reads "finish_load:".
  void getEvent(const std::string& name, const Sender& sender, const Dynamic&,
                const Params&) override {
    events.push_back(name + ":" + (sender ? sender->get_name().value_or("") : "null"));
  }
  // Answers in the order of its tests: a group request gives the shared group for "mine" and null
  // otherwise, any other name but the two widget requests gives a string, and the widget requests
  // build a square. The string checks that the layout copes with an answer that is not a widget.
  Dynamic getRequest(const std::string& name, const Sender& sender, const Dynamic& data,
                     const Params& params) override {
    requests.push_back(name);
    if (onRequest) onRequest(name);
    if (name == "ui_get_group:") return data.asString() == "mine" ? Dynamic(ownGroup) : Dynamic();
    if (name != "ui_get:square" && name != "ui_get:clicker") return Dynamic("not a widget");
    // For a widget request the data has to be a boxed element; the pointer is used without a test.
    const XmlElement element = *vellum::core::unbox<XmlElement>(data);
    EXPECT_TRUE(params && params->size() == 1u);
    // Keeps "w" as the owner received it, after definitions and defaults were merged in, and
    // before it is turned into a number.
    resolvedWidths.push_back(U::xml_str(element, "w"));
    Ref<Square> square = name == "ui_get:clicker" ? make<ClickSquare>() : make<Square>();
    auto* ui = dynamic_cast<KtUI*>(sender.get());
    // The layout resolves the size because "w" may be a percentage of its screen. A sender that is
    // no layout gives the fixed 20.
    square->set_width(ui ? ui->_loadWidth(element, 20, "w") : 20);
    square->set_height(ui ? ui->_loadHeight(element, 20, "h") : 20);
    // The colour is written as eight hexadecimal digits without a prefix, alpha first; an element
    // without one becomes opaque white.
    square->colour = static_cast<uint32_t>(
        std::stoul(U::xml_str(element, "color", false, "FFFFFFFF"), nullptr, 16));
    // Converted to the sprite base before it is boxed, so that squares and click squares are
    // handed over under one static type.
    return Dynamic(Ref<KtSprite>(square));
  }
};

class KtUILoadTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // Percentages, aspect ratios and anchors in the tests are worked out for this size. With
    // another one the expected numbers would be wrong, so the set-up stops here.
    ASSERT_EQ(KtG::width, 800);
    ASSERT_EQ(KtG::height, 600);
    for (const char* name : {"core", "parts", "row", "modes"}) {
      std::ifstream in(std::string(EV_SOURCE_DIR) + "/tests/kite/addons/ui/layouts/" + name +
                       ".xml");
      std::stringstream text;
      text << in.rdbuf();
      // A file that could not be opened reads as empty text. Stopping here names the fixture;
      // otherwise the tests would fail later for no clear reason.
      ASSERT_FALSE(text.str().empty()) << name;
      addText(std::string("assets/xml/layouts/") + name + ".xml", text.str());
    }
  }
  // Without a text the layout is returned before any load, so it has no screen region yet. Tests
  // use that form to load by themselves or to fill the indexes by hand.
  Ref<TestUI> layout(const std::string& text = std::string()) {
    auto ui = make<TestUI>(XmlElement(), &owner);
    if (!text.empty()) ui->load(xml(text));
    return ui;
  }
  Ref<TestUI> fixture(const std::string& id) {
    auto ui = make<TestUI>(XmlElement(), &owner);
    ui->load(KtUI::readLayout(id));
    return ui;
  }
  // Names in drawing order. Null slots and members that are no widgets are skipped, and a widget
  // without a name gives "?", so the result can be shorter than the member list.
  static std::vector<std::string> memberNames(const Ref<KtUIGroup>& group) {
    std::vector<std::string> names;
    for (const auto& member : *group->get_members()) {
      if (auto* widget = dynamic_cast<IKtUIWidget*>(member.get()))
        names.push_back(widget->get_name().value_or("?"));
    }
    return names;
  }
  // The layouts hold its plain address. As a member of the fixture it outlives the layouts that
  // are local to a test body.
  Owner owner;
};

TEST_F(KtUILoadTest, NoDocumentReportsOnlyTheEnd) {
  auto ui = layout();
  ui->load(XmlElement());
  EXPECT_EQ(owner.events, (std::vector<std::string>{"finish_load:"}));
  EXPECT_TRUE(ui->_asset_index.empty()) << "no screen region without a document";
  EXPECT_EQ(ui->get_members()->size(), 0u);
  EXPECT_FALSE(ui->getAsset("x"));
  EXPECT_FALSE(ui->toggleShow("x"));
}

TEST_F(KtUILoadTest, TheCoreFixtureBuildsItsWidgetsInOrder) {
  auto ui = fixture("layouts/core");
  EXPECT_EQ(owner.events.back(), "finish_load:");
  // The injected and included documents belong to this one load, so they add no end event of their
  // own.
  EXPECT_EQ(std::count(owner.events.begin(), owner.events.end(), "finish_load:"), 1);
  // screen, the groups in document order, then the widgets added to the layout itself; the
  // injected pillars in the inject's place.
  EXPECT_EQ(memberNames(ui), (std::vector<std::string>{"screen", "back", "front", "pillar_left",
                                                       "pillar_right", "ground", "moon", "mark"}));
  EXPECT_EQ(memberNames(ui->getGroup("front")), (std::vector<std::string>{"shadow", "hero"}))
      << "send_to back puts the shadow behind";
  EXPECT_FALSE(ui->getAsset("wrong_ground")) << "a resolution condition that fails";
  // Precedence: own attributes, the default of the main document (not the included one), the
  // named definition, found as Big by "big" and as an included definition by "pillar".
  auto hero = ui->getAsset("hero");
  EXPECT_EQ(hero->get_width(), 40) << "the default's w beats the named definition's";
  EXPECT_EQ(hero->get_height(), 80) << "the named definition's h";
  EXPECT_EQ(ui->getAsset("pillar_left")->get_width(), 40);
  EXPECT_EQ(ui->getAsset("pillar_left")->get_height(), 160) << "the included definition's h";
  EXPECT_EQ(ui->getAsset("pillar_left")->x, 100);
  EXPECT_EQ(ui->getAsset("sky")->get_width(), 800) << "its own w beats the default's";
  EXPECT_EQ(ui->getAsset("moon")->get_width(), 40) << "the default's w reaches the owner";
  EXPECT_DOUBLE_EQ(ui->_pointX, 2) << "the main document's point size beats the included one";
  EXPECT_EQ(ui->getAsset("mark")->x, 40);
  EXPECT_EQ(ui->getVariable("theme"), "dark");
  EXPECT_TRUE(ui->getDefinition("include:pillar"));
  EXPECT_TRUE(ui->getDefinition("pillar")) << "the include: form is the fallback";
  EXPECT_EQ(ui->_tag_index["a"], (std::vector<std::string>{"mark"}));
  EXPECT_EQ(ui->_tag_index["b"], (std::vector<std::string>{"mark"}));
  // addAsset refuses a name that is taken and returns false; it does not replace the holder.
  EXPECT_FALSE(ui->addAsset(make<KtUIRegion>(), "screen")) << "the screen region holds the name";
}

TEST_F(KtUILoadTest, ModesTagsFailuresAndInstructions) {
  // This fixture runs the cases where names and tags are changed, or deliberately left as written:
  // capitals are lowered for lookup, while the blank in " y" stays part of the tag.
  auto ui = fixture("layouts/modes");
  EXPECT_EQ(ui->currMode, "wide") << "a default mode without blocks was detached, so not switched";
  EXPECT_TRUE(ui->_mode_index.count("plain"));
  EXPECT_TRUE(ui->getAsset("upper")) << "tag BUTTON-style capitals and names are lower-cased";
  EXPECT_FALSE(ui->getAsset("Upper"));
  EXPECT_EQ(ui->_tag_index["x"], (std::vector<std::string>{"a"}));
  EXPECT_EQ(ui->_tag_index[" y"], (std::vector<std::string>{"a"})) << "tags are not trimmed";
  EXPECT_EQ(ui->checked, (std::vector<std::string>{"a"})) << "a failure is checked once";
  EXPECT_FALSE(ui->failed);
  EXPECT_FALSE(ui->_data.hasElement("failure")) << "the first pass detached it";
  EXPECT_EQ(ui->getAsset("a")->x, 7) << "the position element moves the widget";
  EXPECT_EQ(ui->getAsset("a")->y, 9);
  EXPECT_FALSE(ui->get_name());
  EXPECT_EQ(ui->getVariable("count"), "12");
  EXPECT_FALSE(ui->getDefinition("default:square"))
      << "a definition with a reserved name is not stored";
  // The refused definition and the variable reach the owner; the capital tag asks as "square".
  EXPECT_EQ(owner.requests, (std::vector<std::string>{"ui_get:square", "ui_get:square",
                                                      "ui_get:variable", "ui_get:definition"}));
  EXPECT_EQ(owner.resolvedWidths, (std::vector<std::string>{"", ""}))
      << "defaults are found only under the tag as written, and none here";
}

TEST_F(KtUILoadTest, ScreenOverrideAndPointSize) {
  auto ui = layout(
      "<l><screen_override x='100' y='50' width='400' height='300'/>"
      "<square name='half' w='50%'/></l>");
  auto screen = ui->getAsset("screen");
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->x, 100);
  EXPECT_EQ(screen->y, 50);
  EXPECT_EQ(screen->get_width(), 400);
  EXPECT_EQ(screen->get_height(), 300);
  // The width is read from the overridden region and not from the 800-wide game.
  EXPECT_EQ(ui->screenWidth(), 400);

  struct Case {
    const char* element;
    double x, y;
  };
  // "value" sets both axes and may be below 1, as 0.5 shows. An x given alone leaves y at 1, and
  // an x of 0.5 comes out as 1.
  for (const Case& c : {Case{"<point_size x='2'/>", 2, 1}, Case{"<point_size value='0.5'/>", 0.5, 0.5},
                        Case{"<point_size x='0.5'/>", 1, 1}, Case{"<point_size x='3' y='4'/>", 3, 4}}) {
    auto sized = layout(std::string("<l>") + c.element + "</l>");
    EXPECT_DOUBLE_EQ(sized->_pointX, c.x) << c.element;
    EXPECT_DOUBLE_EQ(sized->_pointY, c.y) << c.element;
  }
}

// "own" and "other" both ask the owner for a group. The first gets the owner's own object and is
// given its name; the second gets null, and the layout makes a group itself.
TEST_F(KtUILoadTest, GroupsCustomGroupsAndReplacedNames) {
  auto ui = layout(
      "<l><group name='g'/><group name='own' custom='mine'/><group name='other' custom='x'/>"
      "<square name='s' group='g'/><square name='t' group='nowhere'/><square name='s'/></l>");
  EXPECT_EQ(ui->getGroup("own"), owner.ownGroup);
  EXPECT_EQ(ui->getGroup("own")->name, "own");
  EXPECT_NE(ui->getGroup("other"), nullptr);
  EXPECT_EQ(memberNames(ui->getGroup("g")), (std::vector<std::string>{"s"}));
  // The square with the unknown group "nowhere" lands in the layout itself. The first "s" stays in
  // "g" as a member although the name now leads to the second one.
  EXPECT_EQ(memberNames(ui), (std::vector<std::string>{"screen", "g", "own", "other", "t", "s"}));
  EXPECT_EQ(ui->getAsset("s"), ui->get_members()->back()) << "the later widget wins the name";
}

// Groups left for later: the load builds the rest; built later, or at once when a widget of
// theirs is looked up, the layout is the one a whole load makes.
TEST_F(KtUILoadTest, GroupsLeftForLaterBuildAsTheLoadWouldHave) {
  // The document mixes what could go wrong when one group is built apart: members nested in a
  // load_if block, one sent to the back, a hidden one, and neighbours in another group and in the
  // layout itself.
  const std::string doc =
      "<l><group name='g'/><group name='h'/>"
      "<square name='a' group='g' x='10' y='5'/><square name='b' group='h'/>"
      "<load_if><square name='c' group='g' w='30'/></load_if>"
      "<square name='d' group='g' send_to='back'/><square name='e'/>"
      "<square name='f' group='g' visible='false'/></l>";
  // Writes down name, place, width, visibility and activity for the members of the layout and of
  // both groups. Comparing these lists compares drawing order too, since they follow the member
  // order.
  const auto snapshot = [&](const Ref<TestUI>& ui) {
    std::vector<std::string> s;
    for (const Ref<KtUIGroup>& holder : {Ref<KtUIGroup>(ui), ui->getGroup("g"), ui->getGroup("h")})
      for (const auto& m : *holder->get_members())
        if (auto* w = dynamic_cast<IKtUIWidget*>(m.get()))
          s.push_back(w->get_name().value_or("?") + "@" + std::to_string(m->x) + "," +
                      std::to_string(m->y) + " " + std::to_string(m->get_width()) +
                      (m->visible ? " shown" : " hidden") + (m->active ? "" : " idle"));
    return s;
  };
  const auto atOnce = snapshot(layout(doc));
  // laterGroups has to be set before load, because the load decides then which elements to put
  // off.
  const auto leaving = [&] {
    auto ui = make<TestUI>(XmlElement(), &owner);
    ui->laterGroups = {"g"};
    ui->load(xml(doc));
    return ui;
  };
  auto later = leaving();
  EXPECT_TRUE(later->hasLater());
  // The group itself exists after the load, still empty, while "h" outside the list is already
  // filled.
  EXPECT_TRUE(memberNames(later->getGroup("g")).empty());
  EXPECT_EQ(memberNames(later->getGroup("h")), (std::vector<std::string>{"b"}));
  // Looking up a name builds the waiting part only if that part holds it. "nothing" returns null
  // and leaves the part waiting, whereas "c" further down builds it.
  EXPECT_FALSE(later->getAsset("nothing")) << "a name of no widget builds nothing";
  EXPECT_TRUE(later->hasLater());
  // Returns whether there was something to build, so the second call gives false and changes
  // nothing.
  EXPECT_TRUE(later->buildLater());
  EXPECT_FALSE(later->hasLater());
  EXPECT_FALSE(later->buildLater());
  EXPECT_EQ(snapshot(later), atOnce);

  auto looked = leaving();
  EXPECT_TRUE(looked->getAsset("c")) << "looked up, the part is built at once";
  EXPECT_FALSE(looked->hasLater());
  EXPECT_EQ(snapshot(looked), atOnce);

  // Hidden before it was built, the group's members come hidden, as hiding it would leave them.
  auto hidden = leaving();
  auto shown = layout(doc);
  // The same call on both layouts, one with its group unbuilt and one with it full. Equal
  // snapshots afterwards show that the group's state reaches members that did not exist when it
  // was hidden.
  hidden->showGroup("g", false);
  shown->showGroup("g", false);
  hidden->buildLater();
  EXPECT_EQ(snapshot(hidden), snapshot(shown));
}

// A part left for later that cannot be built leaves nothing of itself and names its element.
TEST_F(KtUILoadTest, APartLeftForLaterThatFailsLeavesNothingAndNamesItsElement) {
  // The bomb is asked for when its group is built. As the group waits, the load itself succeeds
  // and the error comes out of buildLater().
  owner.onRequest = [&](const std::string& name) {
    if (name == "ui_get:bomb") throw vellum::core::Error("the owner cannot build it");
  };
  auto ui = make<TestUI>(XmlElement(), &owner);
  ui->laterGroups = {"g"};
  ui->load(xml("<l><group name='g'/><square name='a' group='g'/><bomb name='Boom' group='g'/>"
               "<square name='b'/></l>"));
  ASSERT_TRUE(ui->getAsset("b"));
  try {
    ui->buildLater();
    ADD_FAILURE() << "the part went through";
  } catch (const vellum::core::Error& e) {
    // The message is put together from the document name, the element with its name as written,
    // and the text of the original error.
    EXPECT_EQ(e.message(), "test.xml: <bomb name=\"Boom\">: the owner cannot build it");
  }
  // "a" had already been built before the bomb failed, so it has to be taken out of the group and
  // the index again. "b" from the load is untouched.
  EXPECT_TRUE(memberNames(ui->getGroup("g")).empty());
  EXPECT_FALSE(ui->getAsset("a"));
  // A part that failed is dropped and not kept for another try; a second buildLater() would find
  // nothing.
  EXPECT_FALSE(ui->hasLater());
  EXPECT_TRUE(ui->getAsset("b"));

  // The owner's set-up of the part fails: named as the load names it, the part taken down.
  ui->load(xml("<l><group name='g'/><square name='a' group='g'/></l>"));
  try {
    // The callable is the owner's own work on the new part. No element is to blame for its error,
    // so the message says "the document", and "a" goes again as if its building had failed.
    ui->buildLater(vellum::core::Callable<void()>([] { throw vellum::core::Error("no such panel"); }));
    ADD_FAILURE() << "the set-up went through";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "test.xml: the document: no such panel");
  }
  EXPECT_TRUE(memberNames(ui->getGroup("g")).empty());
  EXPECT_FALSE(ui->getAsset("a"));
}

TEST_F(KtUILoadTest, InjectsIncludesAndRefusedPaths) {
  auto ui = layout(
      "<l><square name='first'/><inject name='layouts/row'/><inject name='layouts/none'/>"
      "<include name='layouts/none'/><square name='last'/></l>");
  EXPECT_EQ(memberNames(ui),
            (std::vector<std::string>{"screen", "first", "pillar_left", "pillar_right", "last"}))
      << "in place; a missing inject is dropped and a missing include skipped";
  EXPECT_FALSE(ui->_data.hasElement("inject"));

  for (const char* id : {"raw:../x", "raw:assets/gfx/x", "raw:/etc/passwd", "../x"}) {
    // A separate recorder for each path, so that end events of the earlier good load do not hide
    // one sent by a refused load.
    Owner quiet;
    auto refused = make<KtUI>(XmlElement(), &quiet);
    const std::string text = std::string("<l><square name='kept'/><include name='") + id + "'/></l>";
    try {
      refused->load(xml(text));
      ADD_FAILURE() << id << " was read";
    } catch (const vellum::core::Error& e) {
      const std::string message = e.message();
      // Searches within the message because what follows the element, the reason for the refusal,
      // is not fixed by this test.
      EXPECT_NE(message.find("test.xml: <include name=\"" + std::string(id) + "\">"),
                std::string::npos)
          << message;
    }
    // Zero members means that "kept", which comes before the bad include, is not there, and
    // neither is the screen region.
    EXPECT_EQ(refused->get_members()->size(), 0u) << id;
    EXPECT_TRUE(quiet.events.empty()) << "a failed load reports no finish";
  }
  // An accepted path with no document behind it gives a null element, unlike the refused paths
  // above, which throw.
  EXPECT_FALSE(KtUI::readLayout("raw:kite/kite-ui/xml/none"));
}

TEST_F(KtUILoadTest, CapsNameTheDocument) {
  // The document injects itself, so expansion would go on without end if the load did not count
  // its injections and stop after 64.
  addText("assets/xml/layouts/self.xml", "<l><square name='x'/><inject name='layouts/self'/></l>");
  auto ui = layout();
  try {
    ui->load(KtUI::readLayout("layouts/self"));
    ADD_FAILURE() << "injected itself without end";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("assets/xml/layouts/self.xml: <inject name=\"layouts/self\">: more "
                               "than 64 injections"),
              std::string::npos)
        << e.message();
  }
  EXPECT_EQ(ui->get_members()->size(), 0u);

  std::string many = "<l>";
  // The loop runs up to and including the limit, which makes 10001 squares, one more than the
  // limit allows.
  for (size_t i = 0; i <= KtUI::MAX_WIDGETS; ++i) many += "<square/>";
  many += "</l>";
  try {
    ui->load(xml(many));
    ADD_FAILURE() << "more widgets than the cap";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("test.xml: <square>: more than 10000 widgets"), std::string::npos)
        << e.message();
  }
  EXPECT_EQ(ui->get_members()->size(), 0u);
  std::string enough = "<l>";
  // Writes one square fewer than the limit, 9999. With the screen region, which counts as a
  // widget, the layout holds exactly 10000 and the load passes.
  for (size_t i = 0; i + 1 < KtUI::MAX_WIDGETS; ++i) enough += "<square/>";
  ui->load(xml(enough + "</l>"));
  EXPECT_EQ(ui->get_members()->size(), KtUI::MAX_WIDGETS) << "the cap and the screen";
}

TEST_F(KtUILoadTest, AFailedLoadLeavesNoWidgetAndNamesItsElement) {
  auto ui = layout("<l><square name='old'/></l>");
  // Set from code and not by a document, so it checks that a failed load brings back values no
  // earlier document could supply.
  ui->setVariable("kept", "1");
  const size_t before = ui->get_members()->size();
  auto old = ui->getAsset("old");
  std::vector<Ref<KtSprite>> made;
  owner.onRequest = [&](const std::string& name) {
    if (name == "ui_get:bomb") throw vellum::core::Error("the owner cannot build it");
  };
  try {
    // The bomb comes last and inside a block, after a variable, a group and two squares have been
    // read. By then there is something of each kind to undo.
    ui->load(xml("<l><variable name='v' value='2'/><group name='g'/><square name='a' group='g'/>"
                 "<load_if><square name='b'/><bomb name='Boom'/></load_if></l>"));
    ADD_FAILURE() << "the load went through";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "test.xml: <bomb name=\"Boom\">: the owner cannot build it");
  }
  // The count is 2, the screen and "old". The next check compares the object itself, so building a
  // fresh "old" in its place would not pass.
  EXPECT_EQ(ui->get_members()->size(), before) << "only what earlier loads built";
  EXPECT_EQ((*ui->get_members())[before - 1], old);
  EXPECT_EQ(ui->getAsset("old"), old) << "the indexes of the last good load stay";
  EXPECT_FALSE(ui->getAsset("a"));
  EXPECT_FALSE(ui->getGroup("g"));
  EXPECT_EQ(ui->getVariable("kept"), "1");
  EXPECT_FALSE(ui->getVariable("v")) << "nothing half-read stays";
}

TEST_F(KtUILoadTest, DefinitionsMerge) {
  // The definitions differ in one point each: "Big" has a capital and three kinds of children,
  // "box" is a default that names a definition, "plain" has an attribute that merely begins with
  // "name", and "ab" exists both as a definition and as a default.
  auto ui = layout(
      "<l><definition name='Big' w='100' h='7'><text k='def'/><a/><b/></definition>"
      "<default name='box' w='1' use_def='big'><a k='d'/><b k='d'/></default>"
      "<definition name='plain' w='5' name2='x'><a k='n'/></definition>"
      "<definition name='ab'><a k='d'/><b/></definition><default name='ab'><a k='d'/><b/></default></l>");
  struct Case {
    const char* element;
    const char* expected;
  };
  // The result starts from the definition's attributes in their order, with its name blanked, and
  // the element's own are laid over them. For "w", 3 replaces 100 in place while h stays 7. An id
  // becomes the name in lower case when something was merged, and an unknown definition leaves the
  // element as it was.
  for (const Case& c : {
           // use_def is read lower-cased; the element's own attributes win
           Case{"<sq use_def='Big' w='3'/>", "<sq name=\"\" w=\"3\" h=\"7\" use_def=\"Big\"><text k=\"def\"/><a/><b/></sq>"},
           // two text children go in front of the definition's, the second one first
           Case{"<sq use_def='big'><text n='1'/><text n='2'/></sq>",
                "<sq name=\"\" w=\"100\" h=\"7\" use_def=\"big\"><text n=\"2\"/><text n=\"1\"/><text k=\"def\"/><a/><b/></sq>"},
           Case{"<sq use_def='nothing' id='Me'/>", "<sq use_def=\"nothing\" id=\"Me\"/>"},
           Case{"<sq use_def='plain' id='Me'/>", "<sq name=\"me\" w=\"5\" name2=\"x\" use_def=\"plain\" id=\"Me\"><a k=\"n\"/></sq>"},
       }) {
    EXPECT_EQ(ui->_loadThingGetInfo(xml(c.element)).print(), c.expected) << c.element;
  }
  // As a default, a unique child's attributes go onto the default's child; by use_def the
  // same child becomes an extra first child.
  EXPECT_EQ(ui->_loadThingGetInfo(xml("<ab><a k='e'/></ab>")).print(),
            "<ab name=\"\"><a k=\"e\"/><b/></ab>");
  EXPECT_EQ(ui->_loadThingGetInfo(xml("<x use_def='ab'><a k='e'/></x>")).print(),
            "<x name=\"\" use_def=\"ab\"><a k=\"e\"/><a k=\"d\"/><b/></x>");
  // A default can name the definition for its tag.
  const XmlElement byDefault = ui->_loadThingGetInfo(xml("<box><a k='e' m='1'/></box>"));
  // Three layers meet here: the element has no w, the default gives 1 before the 100 of "Big" is
  // considered, and h 7 comes from "Big" because the default has none.
  EXPECT_EQ(U::xml_str(byDefault, "w"), "1");
  EXPECT_EQ(U::xml_str(byDefault, "h"), "7");
  EXPECT_FALSE(ui->getDefinition("default:BOX")) << "defaults only under the tag as written";
  EXPECT_EQ(ui->_loadThingGetInfo(xml("<BOX/>")).print(), "<BOX/>");
  // Read after the merges above on purpose: each merge has to work on a copy, or the next user of
  // the definition would get the attributes of the last one.
  const XmlElement stored = ui->getDefinition("big");
  EXPECT_EQ(stored.print(), "<definition name=\"Big\" w=\"100\" h=\"7\"><text k=\"def\"/><a/><b/></definition>")
      << "stored definitions never change";
  EXPECT_THROW(ui->_loadThingGetInfo(XmlElement()), vellum::core::Error);
}

TEST_F(KtUILoadTest, DefinitionLookupUpTheChain) {
  auto parent = layout("<l><definition name='k' from='parent'/></l>");
  auto child = make<KtUI>(XmlElement(), &owner, parent);
  child->load(xml("<l/>"));
  // Written straight into the index, as an included document would leave it. An enclosing layout's
  // plain "k" is preferred to the layout's own included "k", and without the climb the included
  // one is found.
  child->_definition_index["include:k"] = xml("<definition from='include'/>");
  EXPECT_EQ(U::xml_str(child->getDefinition("k"), "from"), "parent");
  EXPECT_EQ(U::xml_str(child->getDefinition("k", false), "from"), "include");
  EXPECT_FALSE(child->_asset_index.count("screen")) << "a nested layout has no screen of its own";
  // Lookup climbs from the nested layout to the enclosing one and not the other way, so each side
  // sets a variable to try both directions.
  child->setVariable("only", "child");
  parent->setVariable("v", "p");
  EXPECT_EQ(child->getVariable("v"), "p");
  EXPECT_FALSE(child->getVariable("v", false));
  EXPECT_FALSE(parent->getVariable("only"));
}

TEST_F(KtUILoadTest, Conditions) {
  auto ui = layout();
  ui->setVariable("count", "12");
  struct Case {
    const char* element;
    bool passes;
  };
  // The ratio is 800 / 600 = 1.333. With tolerance_plus 0.1, a ratio of 1.25 reaches 1.35 and
  // passes, while 1.2 reaches 1.3 and fails; a plain tolerance of 0.2 around 1.2 covers 1.0 to
  // 1.4. Several conditions must all pass, and with is='false' all of them have to fail. An unset
  // variable equals the empty text, and 12 passes ">=3" when the type is int.
  for (const Case& c : {
           Case{"<e><load_if aspect_ratio='1.333'/></e>", true},
           Case{"<e><load_if aspect_ratio='1.5' tolerance_plus='0.1'/></e>", true},  // narrower
           Case{"<e><load_if aspect_ratio='1.25' tolerance_plus='0.1'/></e>", true},
           Case{"<e><load_if aspect_ratio='1.2' tolerance_plus='0.1'/></e>", false},
           Case{"<e><load_if aspect_ratio='1.2' tolerance='0.2'/></e>", true},
           Case{"<e><load_if aspect_ratio='1.2' tolerance='0.1'/></e>", false},
           Case{"<e><load_if aspect_ratio='x' tolerance='0.1'/></e>", true},
           Case{"<e><load_if resolution='800x600'/></e>", true},
           Case{"<e><load_if resolution='801x600'/></e>", false},
           Case{"<e><load_if resolution='810,600' tolerance='10,0'/></e>", true},
           Case{"<e><load_if resolution='axb'/></e>", false},
           Case{"<e><load_if builddef='desktop'/></e>", true},
           Case{"<e><load_if builddef='mobile'/></e>", false},
           Case{"<e><load_if builddef='mobile' value='false'/></e>", true},
           Case{"<e><load_if is='false' builddef='mobile' variable='count==1'/></e>", true},
           Case{"<e><load_if is='false' builddef='desktop' variable='count==1'/></e>", false},
           Case{"<e><load_if is='false' builddef='mobile' variable='count==12'/></e>", false},
           Case{"<e><load_if variable='lang==fr'/></e>", false},
           Case{"<e><load_if variable='lang=='/></e>", true},
           Case{"<e><load_if variable='count&gt;=3' type='int'/></e>", true},
           Case{"<e><load_if variable='count&gt;=3'/></e>", false},
           Case{"<e><load_if variable='count'/></e>", true},  // no operator: passes
           Case{"<e><load_if variable='count&lt;3'/><load_if/></e>", false},
           Case{"<e><load_if variable='count==1'>text</load_if></e>", true},  // a group
           Case{"<load_if variable='count==1'/>", false},
           Case{"<e><load_if/></e>", true},
       }) {
    EXPECT_EQ(ui->_loadTest(xml(c.element)), c.passes) << c.element;
  }
  auto parsed = KtUI::parseVarValue("a b != c");
  ASSERT_TRUE(parsed);
  // The blanks around the operator stay in both halves, so "a b " with its trailing blank is the
  // variable's name.
  EXPECT_EQ(parsed->variable, "a b ");
  EXPECT_EQ(parsed->value, " c");
  EXPECT_EQ(parsed->op, "!=");
  // The longer operator has to be tried before the shorter ones it contains, or this would split
  // at "!=" or "==" and leave a stray sign in the value.
  EXPECT_EQ(KtUI::parseVarValue("a!==b")->op, "!==");
  EXPECT_FALSE(KtUI::parseVarValue("a=b=c")) << "\"=\" splits it in three";
  EXPECT_FALSE(KtUI::parseVarValue("plain"));
}

TEST_F(KtUILoadTest, ConditionalBlocks) {
  auto ui = layout();
  auto lex = std::make_shared<FakeLexicon>();
  // Both the locale and the window block set "v", so the result shows which one counts. The
  // builddef and window pairs each hold one matching and one failing block; taking the failing one
  // would give b 2 or w 1.
  const char* element =
      "<e v='0'><locale name='XX-xx'><change v='locale'/></locale>"
      "<builddef name='desktop'><change b='1'/></builddef><builddef name='mobile'><change b='2'/></builddef>"
      "<window name='800,600'><change v='window' w='8'/></window><window name='1,1'><change w='1'/></window></e>";
  const XmlElement written = xml(element);
  XmlElement applied = ui->applyNodeConditionals(written);
  // Blocks are applied to one copy in turn, and the matching window block is the last to set this
  // attribute.
  EXPECT_EQ(U::xml_str(applied, "v"), "window");
  EXPECT_EQ(U::xml_str(applied, "b"), "1");
  EXPECT_EQ(U::xml_str(applied, "w"), "8");
  EXPECT_EQ(U::xml_str(written, "v"), "0") << "a copy is changed";
  ui->set_tongue(lex);
  EXPECT_EQ(U::xml_str(ui->applyNodeConditionals(xml("<e><locale name='xx-xx'><change v='l'/></locale></e>")), "v"), "l");
  // Reports an empty locale. A block without a name is empty too, and the two must not count as
  // equal.
  struct NoLocale : FakeLexicon {
    std::string get_locale() const override { return ""; }
  };
  ui->set_tongue(std::make_shared<NoLocale>());
  EXPECT_EQ(U::xml_str(ui->applyNodeConditionals(xml("<e><locale><change v='l'/></locale></e>")), "v"), "")
      << "no locale yet matches no block";
  const XmlElement plain = xml("<e><a/></e>");
  // Without conditional blocks the element itself comes back, not a copy; the test compares the
  // underlying nodes.
  EXPECT_EQ(ui->applyNodeConditionals(plain).node(), plain.node());
}

TEST_F(KtUILoadTest, InputDelay) {
  struct Case {
    double first;
    bool updates;
  };
  // One ordinary frame of about 0.0167 seconds is long enough to get past the delay at once. A
  // frame of 0 or of 0.01 is not, and the square then gets no update.
  for (const Case& c : {Case{1.0 / 60, true}, Case{0, false}, Case{0.01, false}}) {
    auto ui = layout("<l><square name='s'/></l>");
    auto square = std::dynamic_pointer_cast<Square>(ui->getAsset("s"));
    ui->update(c.first);
    EXPECT_EQ(square->updates, c.updates ? 1 : 0) << c.first;
  }
  auto ui = layout("<l><square name='s'/></l>");
  // Each frame is too short alone, but 0.006 + 0.006 = 0.012 gets past. The count of 1 below means
  // that the frame which ends the delay already updates the widgets.
  ui->update(0.006);
  ui->update(0.006);
  EXPECT_FALSE(ui->do_safe_input_delay) << "the frames add up past the delay";
  EXPECT_EQ(std::dynamic_pointer_cast<Square>(ui->getAsset("s"))->updates, 1);
}

TEST_F(KtUILoadTest, RunTimeOperations) {
  auto ui = layout("<l><group name='g'/><square name='old' x='100' y='200' w='100' h='50'/>"
                   "<square name='g' group='g'/><square name='in' group='g'/></l>");
  auto fresh = make<KtUIRegion>(0, 0, 40, 20);
  auto old = ui->getAsset("old");
  const size_t slot = std::find(ui->get_members()->begin(), ui->get_members()->end(), old) -
                      ui->get_members()->begin();
  // The new widget is centred on the old one: x is 100 + (100 - 40) / 2 = 130 and y is 200 + (50 -
  // 20) / 2 = 215. The last argument keeps the old widget undestroyed, and it is returned.
  EXPECT_EQ(ui->replaceAsset("old", fresh, true, true, false), old);
  EXPECT_EQ(fresh->x, 130);
  EXPECT_EQ(fresh->y, 215);
  EXPECT_EQ((*ui->get_members())[slot], fresh) << "the same drawing order";
  EXPECT_EQ(ui->getAsset("old"), fresh);
  EXPECT_FALSE(ui->replaceAsset("none", fresh));

  // The widget and its group share the name "g". The returned value is the new visibility, false
  // after one toggle.
  EXPECT_FALSE(ui->toggleShow("g")) << "the widget, not the group";
  EXPECT_TRUE(ui->getGroup("g")->visible);
  // With false the widget is taken out of its group and handed back whole, so it can be added
  // again below.
  auto inner = ui->removeAsset("in", false);
  ASSERT_TRUE(inner);
  EXPECT_EQ(memberNames(ui->getGroup("g")), (std::vector<std::string>{"g"}));
  EXPECT_TRUE(ui->addAsset(inner, "in", "g"));
  EXPECT_FALSE(ui->addAsset(inner, "in"));
  // Hiding a group also stops it from updating. showAsset then sets both flags of one member by
  // separate arguments, without regard to the hidden group.
  ui->showGroup("g", false);
  EXPECT_FALSE(ui->getGroup("g")->active);
  ui->showAsset("in", true, false);
  EXPECT_TRUE(inner->visible);
  EXPECT_FALSE(inner->active);
  ui->sendToBack("in");
  EXPECT_EQ(memberNames(ui->getGroup("g")), (std::vector<std::string>{"in", "g"}));
  ui->sendToFront("in");
  EXPECT_EQ(memberNames(ui->getGroup("g")), (std::vector<std::string>{"g", "in"}));
  auto front = make<KtUIGroup>();
  ui->add(front);
  // Registered by hand, since add() places the group among the members without giving it a name to
  // be found by.
  ui->_group_index["front"] = front;
  ui->sendToBack("front");
  EXPECT_EQ((*ui->get_members())[0], front) << "no widget of that name: the group moves";
  ui->sendToFront("front");
  EXPECT_EQ(ui->get_members()->back(), front);
  // The default destroys the widget, so there is nothing to hand back: null means done here, not
  // that the name was unknown. The next line shows that it is gone from the index.
  EXPECT_EQ(ui->removeAsset("in"), nullptr);
  EXPECT_FALSE(ui->getAsset("in"));
}

TEST_F(KtUILoadTest, FocusSuppressionThroughNestedLayouts) {
  // Clickables are placed at each depth: "a" in the layout, "b" in a group, one in a nested
  // layout, one inside the focused menu, and a second menu. The walk has to reach the first three
  // and stop at a clickable group.
  auto ui = layout("<l><group name='g'/><clicker name='a'/><clicker name='b' group='g'/></l>");
  auto nested = make<TestUI>(XmlElement(), ui.get(), ui);
  auto deep = make<ClickSquare>();
  nested->add(deep);
  ui->add(nested);
  auto menu = make<Menu>();
  auto inMenu = make<ClickSquare>();
  menu->add(inMenu);
  auto other = make<Menu>();
  ui->getGroup("g")->add(menu);
  ui->add(other);
  auto a = std::dynamic_pointer_cast<ClickSquare>(ui->getAsset("a"));
  auto b = std::dynamic_pointer_cast<ClickSquare>(ui->getAsset("b"));

  ui->set_focus(a);
  EXPECT_FALSE(a->skip) << "focus on no drop-down menu suppresses nothing";
  ui->set_focus(menu);
  EXPECT_TRUE(a->skip);
  EXPECT_TRUE(b->skip);
  EXPECT_TRUE(deep->skip) << "through the nested layout";
  EXPECT_TRUE(other->skip) << "another menu is switched whole";
  EXPECT_FALSE(menu->skip);
  EXPECT_FALSE(inMenu->skip) << "a clickable group is not entered";
  // Set by hand because focusing the menu left it false. Without this the check after clearing
  // would hold even if the menu were left out.
  menu->skip = true;
  ui->set_focus(nullptr);
  for (bool flag : {a->skip, b->skip, deep->skip, other->skip, menu->skip})
    EXPECT_FALSE(flag) << "clearing sets all false, the menu too";

  // The layout engine's own test: a drop-down menu.
  auto plain = make<KtUI>(XmlElement(), &owner);
  auto dropDown = make<KtUIDropDownMenu>();
  auto square = make<ClickSquare>();
  plain->add(dropDown);
  plain->add(square);
  plain->set_focus(square);
  EXPECT_FALSE(square->skip);
  plain->set_focus(dropDown);
  EXPECT_TRUE(square->skip);
  EXPECT_FALSE(dropDown->skipButtonUpdate());
  plain->set_focus(nullptr);
  EXPECT_FALSE(square->skip);
}

TEST_F(KtUILoadTest, InputTextElement) {
  auto ui = layout("<l><input_text name='field' width='120'/></l>");
  auto field = std::dynamic_pointer_cast<KtUIInputText>(ui->getAsset("field"));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->name, "field");
  // The owner can supply widgets by tag, so an empty request list shows that the built-in loader
  // made the field without asking first.
  EXPECT_TRUE(owner.requests.empty()) << "a tag of the table asks no one";
}

TEST_F(KtUILoadTest, IsRootFollowsTheInnermostUIState) {
  auto state = make<KtUIState>();
  open(state);
  ASSERT_TRUE(state->_ui);
  EXPECT_TRUE(state->_ui->get_isRoot());
  state->openSubState(make<KtUISubState>());
  // Opening and closing a sub state takes effect with the next step, so the root is checked after
  // each one.
  step();
  EXPECT_FALSE(state->_ui->get_isRoot());
  state->closeSubState();
  step();
  EXPECT_TRUE(state->_ui->get_isRoot());
  // A layout that belongs to no state is not a root either.
  EXPECT_FALSE(make<KtUI>()->get_isRoot());
}

TEST_F(KtUILoadTest, PostLoadReachesEveryLayoutOnce) {
  auto outer = layout();
  auto nested = make<KtUI>(XmlElement(), outer.get(), outer);
  auto deeper = make<KtUI>(XmlElement(), nested.get(), nested);
  Owner side;  // a nested layout's own recorder stands beside it
  // Counts the events of one layout in the middle of the chain and then passes them on, so the
  // count does not change the route.
  struct Spy : KtUI {
    int heard = 0;
    void getEvent(const std::string& name, const Sender& s, const Dynamic& d,
                  const Params& p) override {
      if (name == "post_load") ++heard;
      KtUI::getEvent(name, s, d, p);
    }
  };
  auto spy = make<Spy>(XmlElement(), nested.get(), nested);
  // The layouts are linked through the indexes alone, without loading or adding them, because the
  // event finds nested layouts by index.
  outer->_asset_index["nested"] = nested;
  nested->_asset_index["deeper"] = deeper;
  nested->_asset_index["spy"] = spy;
  // The event enters in the middle: two layouts lie below, and both have this one as their
  // receiver. Handing the event back up from each would make the owner hear it more than once.
  nested->getEvent("post_load", outer, Dynamic());
  EXPECT_EQ(std::count(owner.events.begin(), owner.events.end(), "post_load:"), 1);
  EXPECT_EQ(spy->heard, 1);

  auto tongue = std::make_shared<FakeLexicon>();
  auto g1 = make<KtUIGroup>(), g2 = make<KtUIGroup>();
  g1->add(g2);
  g2->add(nested);
  outer->add(g1);
  outer->set_tongue(tongue);
  EXPECT_EQ(nested->get_tongue(), tongue) << "also inside a group of a group";
}

TEST_F(KtUILoadTest, ModesShowHideAndTargets) {
  // The order inside the mode matters: "*" hides the widgets first, then "a" is shown again. The
  // later hide of "a" has a condition on x, which is not set, so it is skipped and "a" stays
  // visible.
  auto ui = layout(
      "<l><group name='grp'/><square name='a'/><square name='b'/><square name='c' group='grp'/>"
      "<mode name='m'><hide name='*'/><show name='a, b'/><show name='grp' active='false'/>"
      "<hide name='a'><load_if variable='x==1'/></hide><position name='c' x='5'/></mode>"
      "<mode name='hidegroup'><hide name='grp'/></mode></l>");
  ui->setMode("m");
  EXPECT_TRUE(ui->getAsset("a")->visible);
  EXPECT_FALSE(ui->getAsset("b")->visible) << "\" b\" names no widget";
  EXPECT_FALSE(ui->getAsset("c")->visible);
  EXPECT_TRUE(ui->getGroup("grp")->visible) << "\"*\" spares the groups";
  EXPECT_FALSE(ui->getGroup("grp")->active);
  EXPECT_TRUE(ui->getAsset("a")->active) << "without \"active\" it stays";
  EXPECT_EQ(ui->getAsset("c")->x, 5);
  ui->setMode("m");
  EXPECT_EQ(ui->getAsset("c")->x, 5) << "a mode is applied once";
  ui->set_currMode("M");
  EXPECT_EQ(ui->get_currMode(), "M") << "no such mode, but the name is current";
  ui->setMode("hidegroup");
  EXPECT_FALSE(ui->getGroup("grp")->visible) << "a name no widget has names the group";

  auto nested = make<KtUI>(XmlElement(), ui.get(), ui);
  nested->load(xml("<l><square name='n'/><mode name='off'><hide name='n'/></mode></l>"));
  ui->_asset_index["inner"] = nested;
  // The mode is applied in the layout named by the second argument, yet the outer layout also
  // takes "off" as its current mode without having such a mode.
  ui->setMode("off", "inner");
  EXPECT_EQ(nested->currMode, "off");
  EXPECT_FALSE(nested->getAsset("n")->visible);
  EXPECT_EQ(ui->currMode, "off");
  EXPECT_EQ(nested->screenWidth(), 800) << "the root's screen";
  // Replaces the root's region to show that the nested layout asks for it at each call and keeps
  // no size of its own.
  ui->_asset_index["screen"] = make<KtUIRegion>(0, 0, 640, 480);
  EXPECT_EQ(nested->screenWidth(), 640);
  EXPECT_EQ(nested->screenHeight(), 480);
  // Both fractions are dropped, not rounded: 480.75 gives 480, where rounding would give 481.
  ui->_asset_index["screen"] = make<KtUIRegion>(0, 0, 640.5, 480.75);
  EXPECT_EQ(nested->screenWidth(), 640);
  EXPECT_EQ(nested->screenHeight(), 480.0) << "a whole number";
}

// A mode's "position" moves a widget by its offsets from where it stood before the modes
// moved it: entering the mode again, after another, puts it in the same place, whatever moved
// the whole layout in between; an anchored place stays the anchor's.
TEST_F(KtUILoadTest, AModeEnteredAgainPutsItsWidgetsInTheSamePlace) {
  auto ui = layout(
      "<l><square name='a' x='10' y='20'/><square name='b' x='0' y='0'/>"
      "<mode name='one'><position name='a' x='400' y='8'/><position name='b' x='340'/></mode>"
      "<mode name='two'><position name='a' x='-5'/><position name='b' x='260'/></mode>"
      "<mode name='home'><position name='a'/></mode>"
      "<mode name='pinned'><position name='b'><anchor x='right' x-flush='right'/></position>"
      "</mode></l>");
  auto a = ui->getAsset("a"), b = ui->getAsset("b");
  // Offsets are added to the starting place: "a" goes from (10, 20) by (400, 8) to (410, 28). "b"
  // has no y offset and starts at 0, so its x is simply 340.
  ui->setMode("one");
  EXPECT_EQ(a->x, 410);
  EXPECT_EQ(a->y, 28);
  EXPECT_EQ(b->x, 340);
  ui->setMode("two");
  EXPECT_EQ(a->x, 5) << "from its own place, not from the first mode's";
  EXPECT_EQ(a->y, 20);
  EXPECT_EQ(b->x, 260);
  // Adding each offset to the current place would drift by the same amount on every round. Three
  // rounds with equal results rule that out.
  for (int i = 0; i < 3; ++i) {
    ui->setMode("one");
    EXPECT_EQ(a->x, 410) << i;
    EXPECT_EQ(a->y, 28) << i;
    EXPECT_EQ(b->x, 340) << i;
    ui->setMode("two");
  }
  ui->setMode("home");
  EXPECT_EQ(a->x, 10) << "a position without offsets puts it back";
  EXPECT_EQ(a->y, 20);
  // The whole layout slides 100 across (as a popup coming in): the modes keep their places
  // relative to it.
  ui->setMode("one");
  // Moved from outside the mode code, from 410 to 510. The next mode has to see the 100 as a move
  // of the base place: 10 + 100 - 5 = 105, and 0 + 100 + 260 = 360 for "b".
  a->set_x(a->x + 100);
  b->set_x(b->x + 100);
  ui->setMode("two");
  EXPECT_EQ(a->x, 105);
  EXPECT_EQ(b->x, 360);
  ui->setMode("pinned");
  // The right edge of the widget meets the right edge of the 800-wide screen, so neither the slide
  // nor the earlier offsets count here.
  EXPECT_EQ(b->x, 800 - b->get_width());
  ui->setMode("two");
  ui->setMode("pinned");
  EXPECT_EQ(b->x, 800 - b->get_width()) << "an anchor places it wherever it stood";
}

TEST_F(KtUILoadTest, TagLookupsAndSlots) {
  auto ui = layout("<l><group name='g'/><square name='t1' tags='k' group='g'/>"
                   "<square name='t2' tags='k' group='g'/></l>");
  EXPECT_EQ(ui->getAssetsWithTag("k")->size(), 2u);
  // A tag that was not used gives null, while one whose widgets were removed gives an empty list,
  // as the end of the test shows. Callers have to tell the two apart.
  EXPECT_FALSE(ui->getAssetsWithTag("never"));
  auto members = ui->getGroup("g")->get_members();
  // The list is the group's own storage, so a null can be put in front as a freed slot. The length
  // is then set to match the three entries by hand.
  members->insert(members->begin(), nullptr);  // a free slot before the widgets
  ui->getGroup("g")->group->length = 3;
  auto t2 = ui->getAsset("t2");
  ui->removeAsset("t1");
  EXPECT_EQ(*members, (std::vector<Ref<KtSprite>>{nullptr, t2})) << "only its own slot goes";
  ui->removeAsset("t2");
  ASSERT_TRUE(ui->getAssetsWithTag("k"));
  EXPECT_TRUE(ui->getAssetsWithTag("k")->empty());
  // Both widgets are gone from the name index as well; the screen region remains as a key.
  EXPECT_EQ(ui->getAssetKeys(), (std::vector<std::string>{"screen"}));
}

TEST_F(KtUILoadTest, NestedLayouts) {
  // The nested layout uses a definition and a variable that exist outside it alone. Its child must
  // therefore be resolved up the chain while the load is still running.
  auto ui = layout(
      "<l><definition name='d' w='7'/><variable name='v' value='outer'/>"
      "<mode name='m'/><layout name='Inner' x='40' y='20'>"
      "<variable name='own' value='1'/><square name='child' x='10' use_def='d'>"
      "<load_if variable='v==outer'/></square></layout><ui id='Anon'/></l>");
  auto inner = std::dynamic_pointer_cast<KtUI>(ui->getAsset("inner"));
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->get_receiver(), static_cast<IEventGetter*>(ui.get()));
  EXPECT_EQ(inner->get_superIndexUI(), ui);
  auto child = inner->getAsset("child");
  ASSERT_TRUE(child) << "the enclosing variable held while the nested layout loaded";
  // Children are placed relative to the nested layout: 40 + 10 = 50 across, and 20 + 0 = 20 down.
  EXPECT_EQ(child->x, 50);
  EXPECT_EQ(child->y, 20);
  EXPECT_EQ(child->get_width(), 7) << "the enclosing definition";
  // The mode is declared in the outer layout, so this lookup climbs in the same way as definitions
  // and variables do.
  EXPECT_TRUE(inner->getMode("m"));
  EXPECT_EQ(inner->getVariable("own"), "1");
  EXPECT_FALSE(ui->getVariable("own"));
  EXPECT_FALSE(inner->hasAsset("screen", false));
  EXPECT_TRUE(ui->getAsset("anon")) << "the walk registers it under its id";
  EXPECT_FALSE(ui->getAsset("child")) << "lookups never search a nested layout";
  EXPECT_FALSE(ui->hasAsset("child"));
  EXPECT_EQ(inner->getAsset("anon"), ui->getAsset("anon")) << "then the enclosing layouts";
  EXPECT_FALSE(inner->getAsset("anon", false));
  EXPECT_EQ(std::dynamic_pointer_cast<KtUI>(ui->_loadLayout(xml("<ui id='Anon'/>")))->name, "")
      << "an id without a merged definition gives the engine no name";
  // Each nested layout's "finish_load" (sent while it loads, before it has its name) reached
  // the outer owner through the outer layout, then the outer one's own.
  EXPECT_EQ(std::count(owner.events.begin(), owner.events.end(), "finish_load:"), 4);
}

TEST_F(KtUILoadTest, NestedLayoutsShareTheCaps) {
  // Each level brings two nested layouts, and each of those injects the file again. A count kept
  // per layout would stay small at each level and the nesting would not end, so the whole load has
  // to share one count.
  addText("assets/xml/layouts/fan.xml",
          "<l><layout><inject name='layouts/fan'/></layout><layout><inject name='layouts/fan'/>"
          "</layout></l>");
  auto ui = layout();
  EXPECT_THROW(ui->load(KtUI::readLayout("layouts/fan")), vellum::core::Error)
      << "injections of nested layouts count against the one load";
  EXPECT_EQ(ui->get_members()->size(), 0u);
}

// Groups, an injected row, included definitions, a resolution condition and send_to, with the
// owner's squares drawn headless at a quarter of the game's size.
// A square with a text label and params, for the change element.
class LabeledSquare : public Square, public ILabeled, public IHasParams {
 public:
  Ref<KtUIText> label = make<KtUIText>(0, 0, 0, std::string("old"));
  // Starts as a null list. The change tests rely on that to tell null from a list that was set.
  KtUI::Params params;
  Ref<KtUIText> getLabel() override { return label; }
  Ref<KtUIText> setLabel(const Ref<KtUIText>& value) override { return label = value; }
  KtUI::Params get_params() override { return params; }
  KtUI::Params set_params(const KtUI::Params& value) override { return params = value; }
};

// Counts its resizes.
class CountingSquare : public Square {
 public:
  int resizes = 0;
  void resize(double width, double height) override {
    // Counted before the real resize, so a call that asks for the present size is seen as well.
    ++resizes;
    Square::resize(width, height);
  }
};

TEST_F(KtUILoadTest, AlignSpreadsAndResizes) {
  struct Case {
    const char* align;
    std::vector<double> xs, widths;
  };
  const std::string squares =
      "<square name='a' w='50'/><square name='b' w='60'/><square name='c' w='70'/>";
  // The squares are 50, 60 and 70 wide, 180 together. In bounds of 300 the gap is (300 - 180) / 2
  // = 60, giving 0, 110 and 230. With spacing 5 in 100, each gets (100 - 10) / 3 = 30. Without
  // spacing each gets 34 and starts 33 after the one before, overlapping it by 1. With
  // grow='false' the 50-wide square keeps its width, yet the next still starts at 55.
  const std::vector<Case> cases = {
      {"<align axis='horizontal'><objects value='a,b,c'/><bounds left='0' right='300'/></align>",
       {0, 110, 230}, {50, 60, 70}},
      {"<align axis='HORIZONTAL' resize='true' spacing='5'><objects value='a,b,c'/>"
       "<bounds left='0' right='100'/></align>",
       {0, 35, 70}, {30, 30, 30}},
      {"<align axis='horizontal' resize='true'><objects value='a,b,c'/>"
       "<bounds left='0' right='100'/></align>",
       {0, 33, 66}, {34, 34, 34}},
      {"<align axis='horizontal' resize='true' grow='false' spacing='0'><objects value='a,b,c'/>"
       "<bounds left='0' right='165'/></align>",
       {0, 55, 110}, {50, 55, 55}},
      {"<align axis='horizontal'><objects value='b'/><bounds left='40' right='300'/></align>",
       {0, 40, 0}, {50, 60, 70}},
      {"<align axis='horizontal'><objects value='a, b'/><bounds left='10' right='300'/></align>",
       {10, 0, 0}, {50, 60, 70}},
      {"<align axis='horizontal' x='7'><objects value='a,c'/><bounds left='10'/></align>",
       {7, 0, 7}, {50, 60, 70}},
      {"<align axis='horizontal'><objects value='a'/><objects value='c'/>"
       "<bounds left='300' right='300'/></align>",
       {0, 0, 0}, {50, 60, 70}},
  };
  for (const Case& c : cases) {
    auto ui = make<KtUI>(XmlElement(), &owner);
    ui->load(xml("<l>" + squares + c.align + "</l>"));
    for (size_t i = 0; i < 3; ++i) {
      Ref<KtSprite> widget = ui->getAsset(std::string(1, static_cast<char>('a' + i)));
      EXPECT_EQ(widget->x, c.xs[i]) << c.align << " #" << i;
      EXPECT_EQ(widget->get_width(), c.widths[i]) << c.align << " #" << i;
    }
  }
  auto ui = make<KtUI>(XmlElement(), &owner);
  ui->load(xml("<l><square name='a' h='10'/><square name='b' h='20'/></l>"));
  // Called directly on a loaded layout, so the result does not depend on where an align element
  // stands in a document.
  ui->_alignThing(xml("<align axis='vertical'><objects value='a,b'/>"
                      "<bounds top='100' bottom='200'/></align>"));
  EXPECT_EQ(ui->getAsset("a")->y, 100);
  EXPECT_EQ(ui->getAsset("b")->y, 180) << "gap (100 - 30) / 1 = 70";
  // The failure calls depend on the exact message. FAIL() ends the test if nothing is thrown.
  try {
    ui->_alignThing(xml("<align axis='horizontal'/>"));
    FAIL();
  } catch (const vellum::core::Error& error) {
    EXPECT_EQ(error.message(), "KtUI._alignThing(): <objects> node not found!");
  }
  try {
    ui->_alignThing(xml("<align axis='across'><objects value='a'/></align>"));
    FAIL();
  } catch (const vellum::core::Error& error) {
    EXPECT_EQ(error.message(), "KtUI._alignThing(): axis must be \"horizontal\" or \"vertical\"!");
  }
}

TEST_F(KtUILoadTest, ChangeEditsTextLabelSizeAndParams) {
  auto ui = make<KtUI>(XmlElement(), &owner);
  ui->load(xml("<l><square name='box' w='100' h='40'/></l>"));
  auto labeled = make<LabeledSquare>();
  auto text = make<KtUIText>(0, 0, 0, std::string("before"));
  // Put into the index by hand, since the owner makes plain squares. The change code finds widgets
  // by name there and nowhere else is needed.
  ui->_asset_index["lab"] = labeled;
  ui->_asset_index["txt"] = text;
  Ref<KtSprite> box = ui->getAsset("box");
  // The square has neither text nor label, so "text" has no effect. A width given alone keeps the
  // present height of 40, and the next change does the same the other way round.
  ui->_changeThing(xml("<change name='box' width='200' text='ignored'/>"));
  EXPECT_EQ(box->get_width(), 200);
  EXPECT_EQ(box->get_height(), 40);
  ui->_changeThing(xml("<change name='box' height='15'/>"));
  EXPECT_EQ(box->get_width(), 200);
  EXPECT_EQ(box->get_height(), 15);
  ui->_changeThing(xml("<change name='BOX' x='3'/>"));
  EXPECT_EQ(box->get_width(), 200) << "neither width nor height: no resize";
  // The code "u" turns the new text into capitals, so "after" is stored as "AFTER".
  ui->_changeThing(xml("<change name='txt' text='after' code='u'/>"));
  EXPECT_EQ(text->text, "AFTER");
  // The label and the params are reached through the interfaces the widget implements; one param
  // child makes a list of one.
  ui->_changeThing(xml("<change name='lab' label='Named'><param type='int' value='3'/></change>"));
  EXPECT_EQ(labeled->label->text, "Named");
  ASSERT_TRUE(labeled->params);
  EXPECT_EQ(labeled->params->size(), 1u);
  ui->_changeThing(xml("<change name='lab' label='Again'/>"));
  EXPECT_TRUE(labeled->params) << "params only change with param children";
  ui->_changeParamsThing(xml("<change name='lab'/>"));
  EXPECT_FALSE(labeled->params) << "the params-only change sets the null list";
  // A name that is not found changes nothing and throws nothing.
  ui->_changeThing(xml("<change name='missing' width='5'/>"));
}

TEST_F(KtUILoadTest, FailureChecks) {
  auto ui = make<KtUI>(XmlElement(), &owner);
  ui->load(xml("<l><square name='panel' w='450' h='100'/></l>"));
  struct Case {
    const char* attributes;
    bool holds;
    double by;
  };
  // The panel is 450 by 100 on a screen of 800 by 600. Half the width is 400, which it exceeds by
  // 50; half the height is 300, which it misses by 200. A value that is no number, an unknown
  // target and the operator "!=" do not hold, and an unknown property compares as 0, so it falls 5
  // short of 5.
  const std::vector<Case> cases = {
      {"target='PANEL' property='width' compare='&gt;' value='50%'", true, 50},
      {"target='panel' property='w' compare='&lt;' value='50%'", false, -1},
      {"target='panel' property='h' compare='&lt;' value='50%'", true, 200},
      {"target='panel' property='height' compare='==' value='100'", true, 0},
      {"target='panel' property='height' compare='=' value='100'", true, 0},
      {"target='panel' property='h' compare='&lt;=' value='100'", true, 0},
      {"target='panel' property='w' compare='&gt;=' value='400'", true, 50},
      {"target='panel' property='w' compare='!=' value='400'", false, -1},
      {"target='panel' property='w' compare='&gt;' value='wide'", false, -1},
      {"target='panel' property='depth' compare='&lt;' value='5'", true, 5},
      {"target='none' property='w' compare='&gt;' value='1'", false, -1},
  };
  for (const Case& c : cases) {
    // Set to a value no comparison here gives, so -1 afterwards means that a check which does not
    // hold left the field alone.
    ui->failed_by = -1;
    EXPECT_EQ(ui->_checkFailure(xml(std::string("<failure ") + c.attributes + "/>")), c.holds)
        << c.attributes;
    EXPECT_EQ(ui->failed_by, c.by) << c.attributes;
  }
  auto failing = make<KtUI>(XmlElement(), &owner);
  // The failure element comes before its panel, so it would find no target if it were checked in
  // document order. Then 500 - 400 = 100.
  failing->load(xml("<l><failure target='panel' property='width' compare='&gt;' value='50%'/>"
                    "<square name='panel' w='500'/></l>"));
  EXPECT_TRUE(failing->failed) << "checked once every widget exists";
  EXPECT_EQ(failing->failed_by, 100);
}

TEST_F(KtUILoadTest, ResizeThingAndSecondPassFitting) {
  auto ui = make<KtUI>(XmlElement(), &owner);
  auto tall = make<CountingSquare>();
  tall->resize(5, 200);
  auto fits = make<CountingSquare>();
  fits->resize(50, 50);
  // Taken after the square's own set-up call, which is counted too; a later difference comes from
  // _resizeThing.
  const int before = fits->resizes;
  MaxMinSize bounds{10, 10, 100, 100};
  ui->_resizeThing(*tall, bounds);
  ui->_resizeThing(*fits, bounds);
  // Both dimensions are out of bounds in opposite directions: the width 5 is raised to the least,
  // 10, and the height 200 is cut to the most, 100.
  EXPECT_EQ(tall->get_width(), 10);
  EXPECT_EQ(tall->get_height(), 100);
  EXPECT_EQ(fits->resizes, before) << "a widget within its bounds is left alone";

  struct Case {
    const char* element;
    double width;
  };
  // The owner builds the square from "w", and the second pass reads "width" when there are bounds.
  // So "w" 60 with "width" 70 stays 60, while a least width of 80 makes the pass use "width" 90,
  // which already fits. A "width" of 300 is cut to 100, and one of 130 is raised to 150.
  const std::vector<Case> cases = {
      {"<square name='s' w='120'><max_size width='100'/></square>", 100},
      {"<square name='s' w='120' width='120'><max_size width='100'/></square>", 100},
      {"<square name='s' w='120' width='300'><max_size width='100'/></square>", 100},
      {"<square name='s' w='120' width='130'><min_size width='150'/></square>", 150},
      {"<square name='s' w='60'><min_size width='80'/></square>", 80},
      {"<square name='s' w='90'><min_size width='80'/></square>", 90},
      {"<square name='s' w='60' width='70'/>", 60},
      {"<square name='s' w='60' width='90'><min_size width='80'/></square>", 90},
  };
  for (const Case& c : cases) {
    auto layout = make<KtUI>(XmlElement(), &owner);
    layout->load(xml(std::string("<l>") + c.element + "</l>"));
    EXPECT_EQ(layout->getAsset("s")->get_width(), c.width) << c.element;
  }
  auto placed = make<KtUI>(XmlElement(), &owner);
  placed->load(xml("<l><square name='p' x='30'/><square name='q' x='12'/>"
                   "<change name='q' width='40'/></l>"));
  EXPECT_EQ(placed->getAsset("p")->x, 30) << "put back to (0, 0) before it is placed";
  EXPECT_EQ(placed->getAsset("q")->x, 0) << "the top-level change places it from itself";
  EXPECT_EQ(placed->getAsset("q")->get_width(), 40);
}

TEST_F(KtUILoadTest, CorePicture) {
  auto ui = fixture("layouts/core");
  // A quarter of 800 by 600, matching the division by 4 in the drawing below.
  auto picture = make<vellum::display::BitmapData>(200, 150, false, 0xFF202020u);
  // Held in a std::function so that the lambda can call itself for groups inside groups. Members
  // are drawn in list order, later ones over earlier ones, so the picture also checks what send_to
  // and the groups did to the order.
  std::function<void(const Ref<KtUIGroup>&)> draw = [&](const Ref<KtUIGroup>& group) {
    for (const auto& member : *group->get_members()) {
      // Skips free slots and hidden members; a hidden group leaves out everything inside it,
      // because it is not entered.
      if (!member || !member->visible) continue;
      if (auto inner = std::dynamic_pointer_cast<KtUIGroup>(member)) {
        draw(inner);
      } else if (auto square = std::dynamic_pointer_cast<Square>(member)) {
        // Member positions are already absolute, so no offset of the enclosing group is added.
        picture->fillRect(vellum::geom::Rectangle(square->x / 4, square->y / 4,
                                                  square->get_width() / 4,
                                                  square->get_height() / 4),
                          square->colour);
      }
    }
  };
  draw(ui);
  EXPECT_TRUE(matchesGolden(*picture, "tests/kite/addons/ui/golden/layout-core.png"));
}

// The loader families fill the one table from their own sources: every tag they own is there,
// once, with a loader, and no other tag is (those go to the owner as "ui_get:<tag>").
TEST_F(KtUILoadTest, TheDispatchHoldsEveryFamilysTagsAndNoOthers) {
  // One joined string finds a tag too many as well as one too few. The names are in alphabetical
  // order, which is the order the loop has to deliver them in; a new loader needs its tag at the
  // right place here.
  const std::string expected =
      "align bar box button button_toggle change checkbox chrome default dropdown dropdown_menu "
      "failure group include inject input_text layout line load_if mode nine_slice "
      "nine_slice_sprite nineslice nineslicesprite num_stepper numeric_stepper numstepper "
      "position pulldown pulldown_menu radio_group region sprite tab_menu text tile_test ui";
  std::string tags;
  for (const auto& [tag, loader] : KtUI::loaders()) {
    EXPECT_NE(loader, nullptr) << tag;
    tags += (tags.empty() ? "" : " ") + tag;
  }
  EXPECT_EQ(tags, expected);
}

}  // namespace
}  // namespace kite::addons::ui::testing
