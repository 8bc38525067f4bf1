// The layout's tooltip elements: a widget's "tooltip" child read into a record and registered
// with the innermost UI state's tooltip manager.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/addons/ui/U.h"
#include "kite/addons/ui/UITestUtil.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/text/TextFormat.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// The least button a tooltip registers on, and a widget that is none.
class TestButton : public KtUIButton {};
// It implements the widget interface without the button one, so its tooltip takes the path that is
// read but never registered.
class TestWidget : public KtSprite, public IKtUIWidget {
 public:
  bool broadcastToKtUI = true;
  std::optional<std::string> name;
  KT_UI_WIDGET_ACCESSORS(KtSprite)
};

// Each test runs against an open UI state: elements are loaded through that state's layout, and
// the results are read back from its tooltip manager's list.
class KtUITooltipElementTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    state = make<KtUIState>();
    open(state);
    ui = state->_ui;
    // A fatal failure in SetUp keeps the test body from running, so the tests and helpers use both
    // pointers without checking them again.
    ASSERT_TRUE(ui && state->tooltips);
  }
  // Gives the document's first element. The name "test.xml" is the source named in load errors,
  // and StyleAttributes looks for it there.
  static XmlElement element(const std::string& xml) {
    return XmlElement::parse(xml, "test.xml").firstElement();
  }
  // The record the button's element registers; none when nothing was registered.
  Ref<TooltipData> registered(const std::string& xml) {
    // A new button for each call means the record found belongs to this element and did not
    // replace one from an earlier call.
    auto button = make<TestButton>();
    ui->_loadTooltip(button, element(xml));
    const int32_t found = state->tooltips->findBtn(button);
    // Index 0 is a valid entry, so only a negative index means the button was not registered.
    if (found < 0) return nullptr;
    return state->tooltips->list[static_cast<size_t>(found)].data;
  }

  Ref<KtUIState> state;
  Ref<KtUI> ui;
};

TEST_F(KtUITooltipElementTest, ATitleAloneRegistersWithEverythingElseUnset) {
  auto tt = registered(R"(<button><tooltip text="Save"/></button>)");
  ASSERT_TRUE(tt);
  EXPECT_EQ(tt->title, "Save");
  EXPECT_EQ(tt->body, "");
  EXPECT_FALSE(tt->anchor);
  const TooltipStyle& s = *tt->style;
  ASSERT_TRUE(s.titleFormat);
  EXPECT_EQ(s.titleFormat->format->color, 0xFF000000u);
  EXPECT_EQ(s.titleFormat->get_size(), 8);
  EXPECT_TRUE(s.titleOffset && s.titleBorder);
  // Widths and the border size use -1 for "not given", while paddings that are not given read as
  // 0.
  EXPECT_EQ(s.titleWidth, -1);
  // Without a body the style holds no body objects at all, whereas the title's text alone is
  // enough to create its format, offset and border.
  EXPECT_FALSE(s.bodyFormat || s.bodyOffset || s.bodyBorder);
  for (const auto& padding : {s.leftPadding, s.rightPadding, s.topPadding, s.bottomPadding})
    EXPECT_EQ(padding, 0);
  EXPECT_EQ(s.autoSizeHorizontal, true);
  EXPECT_EQ(s.autoSizeVertical, true);
  EXPECT_EQ(s.borderSize, -1);
  EXPECT_FALSE(s.background || s.borderColor || s.arrow);
  // Registration gives the record its timing.
  EXPECT_EQ(tt->delay, -1);
  EXPECT_EQ(tt->moving, false);
}

TEST_F(KtUITooltipElementTest, TextBlocksAndBoxSettingsAreRead) {
  struct Case {
    const char* xml;
    const char* title;
    const char* body;
    double titleX, titleWidth;
    double left, right, top, bottom;
  };
  // The numbers are the title's x and width, then the left, right, top and bottom padding.
  // Fractions are cut, not rounded: pad_left="3.9" gives 3 and width="80.7" gives 80.
  const Case cases[] = {
      // A "title" child with its own text replaces the element's title and its placement.
      {R"(<b><tooltip text="Save" x="2" width="60"><title text="Keep" x="3" y="4" width="50"/></tooltip></b>)",
       "Keep", "", 3, 50, 0, 0, 0, 0},
      // One without text keeps the title but still replaces its placement.
      {R"(<b><tooltip text="Save" x="2"><title x="5"/></tooltip></b>)", "Save", "", 5, -1, 0, 0,
       0, 0},
      {R"(<b><tooltip text="Save" pad_all="4"><body text="More" width="80.7"/></tooltip></b>)",
       "Save", "More", 0, -1, 4, 4, 4, 4},
      {R"(<b><tooltip text="Save" pad_left="3"/></b>)", "Save", "", 0, -1, 3, 0, 0, 0},
      {R"(<b><tooltip pad_left="3.9" pad_bottom="2"><body text="Only"/></tooltip></b>)", "",
       "Only", 0, -1, 3, 0, 0, 2},
  };
  // Each row loads on its own button, and the XML is printed with most failures to tell which row
  // broke.
  for (const Case& c : cases) {
    auto tt = registered(c.xml);
    ASSERT_TRUE(tt) << c.xml;
    EXPECT_EQ(tt->title, c.title) << c.xml;
    EXPECT_EQ(tt->body, c.body) << c.xml;
    const TooltipStyle& s = *tt->style;
    // The last row has no title text, so its title placement is not looked at and its two title
    // columns play no part.
    if (*c.title) {
      ASSERT_TRUE(s.titleOffset) << c.xml;
      EXPECT_EQ(s.titleOffset->x, c.titleX) << c.xml;
      EXPECT_EQ(s.titleWidth, c.titleWidth) << c.xml;
    }
    if (*c.body) {
      ASSERT_TRUE(s.bodyWidth);
      // The table has no column for the body's width. Of the two rows with a body, only the one
      // holding "80.7" sets a width and expects 80; the other expects -1.
      EXPECT_EQ(*s.bodyWidth, std::string(c.xml).find("80.7") != std::string::npos ? 80 : -1);
    }
    EXPECT_EQ(s.leftPadding, c.left) << c.xml;
    EXPECT_EQ(s.rightPadding, c.right) << c.xml;
    EXPECT_EQ(s.topPadding, c.top) << c.xml;
    EXPECT_EQ(s.bottomPadding, c.bottom) << c.xml;
  }
}

TEST_F(KtUITooltipElementTest, StyleAttributes) {
  // The boolean attributes ignore case, so "TRUE" switches horizontal sizing on, while "yes" is
  // taken as false rather than rejected.
  auto tt = registered(R"(<b><tooltip text="A" background="0xFF102030" border="2"
      border_color="red" auto_size_vertical="yes" auto_size_horizontal="TRUE" arrow=""/></b>)");
  ASSERT_TRUE(tt);
  // Colours are kept as signed 32-bit values. 0xFF102030 does not fit a positive int32_t, so the
  // expected literal is cast to compare the same bits.
  EXPECT_EQ(tt->style->background, static_cast<int32_t>(0xFF102030u));
  EXPECT_EQ(tt->style->borderSize, 2);
  EXPECT_TRUE(tt->style->borderColor);
  EXPECT_EQ(tt->style->autoSizeVertical, false) << "only true and 1 are true";
  EXPECT_EQ(tt->style->autoSizeHorizontal, true);
  EXPECT_EQ(tt->style->arrow, "");
  auto pictured = registered(R"(<b><tooltip text="A" arrow="ui/Pointer-Big"/></b>)");
  ASSERT_TRUE(pictured);
  // The expected path comes from the same helper that resolves graphics names, so the test does
  // not depend on how such paths are built.
  EXPECT_EQ(pictured->style->arrow, U::gfx("ui/Pointer-Big"));
  // Sizes that would make bitmaps beyond the scaled-image bound stop the load.
  for (const char* xml : {R"(<b><tooltip text="A" border="99999"/></b>)",
                          R"(<b><tooltip><title text="A" width="99999"/></tooltip></b>)",
                          R"(<b><tooltip text="A" pad_all="-20000"/></b>)",
                          R"(<b><tooltip text="A" pad_left="30000"/></b>)"}) {
    // Caught by hand because the message matters as well as the throw; a load that succeeds is
    // reported by ADD_FAILURE. The bound also covers negative sizes: -20000 is refused although it
    // is below 16384.
    try {
      registered(xml);
      ADD_FAILURE() << xml;
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(e.message().find("test.xml: "), std::string::npos) << e.message();
      EXPECT_NE(e.message().find("is out of bounds (at most 16384)"), std::string::npos)
          << e.message();
    }
  }
  EXPECT_THROW(
      {
        try {
          registered(R"(<b><tooltip text="A" background="fuchsia-ish"/></b>)");
        } catch (const vellum::core::Error& e) {
          // The whole message is compared, so a colour that cannot be parsed is reported without
          // the "test.xml: " prefix that the size errors carry. The rethrow lets EXPECT_THROW see
          // the error too.
          EXPECT_EQ(e.message(), "U.parseHex() unable to parse hex String fuchsia-ish");
          throw;
        }
      },
      vellum::core::Error);
}

TEST_F(KtUITooltipElementTest, TextsAreLocalisedWithTheirContextAndCode) {
  auto lexicon = std::make_shared<FakeLexicon>();
  // A second layout object is needed to supply the lexicon. Its tooltips still land in the
  // fixture's manager, because registration goes by the open state and not by the layout that
  // loaded the element.
  auto localised = make<KtUI>(XmlElement(), nullptr, nullptr, lexicon);
  auto button = make<TestButton>();
  localised->_loadTooltip(
      button, element(R"(<b><tooltip text="save" code="u"><body text="more" context="help"/></tooltip></b>)"));
  const int32_t found = state->tooltips->findBtn(button);
  ASSERT_GE(found, 0);
  const auto& tt = state->tooltips->list[static_cast<size_t>(found)].data;
  // With no context given the title falls under "ui", and the code "u" puts the whole localised
  // text in upper case. The body names its own context and stays in lower case, so the parent's
  // code does not carry over to it.
  EXPECT_EQ(tt->title, "UI:SAVE");
  EXPECT_EQ(tt->body, "help:more");
}

TEST_F(KtUITooltipElementTest, OnlyButtonsRegisterAndOnlyWithAManager) {
  EXPECT_FALSE(registered(R"(<b><text/></b>)")) << "no tooltip child";
  auto widget = make<TestWidget>();
  ui->_loadTooltip(widget, element(R"(<b><tooltip text="Save"/></b>)"));
  EXPECT_TRUE(state->tooltips->list.empty()) << "read and dropped";
  // Registering the same button again replaces its record.
  auto button = make<TestButton>();
  ui->_loadTooltip(button, element(R"(<b><tooltip text="One"/></b>)"));
  ui->_loadTooltip(button, element(R"(<b><tooltip text="Two"/></b>)"));
  ASSERT_EQ(state->tooltips->list.size(), 1u);
  EXPECT_EQ(state->tooltips->list[0].data->title, "Two");
  // Taken before the check box is loaded: one entry now plus the one its label button adds makes
  // 2, and the last load below must leave it at 2.
  const size_t registrations = state->tooltips->list.size() + 1;
  // A check box's tooltip goes on its label button, not on the check box.
  auto checkBox = make<KtUICheckBox>(0, 0, KtUICheckBox::Graphic(), KtUICheckBox::Graphic(), "Sound");
  ui->_loadTooltip(checkBox, element(R"(<b><tooltip text="Mute"/></b>)"));
  ASSERT_TRUE(checkBox->button);
  // The check box itself must not be found as an object, or its tooltip would be registered twice.
  EXPECT_EQ(state->tooltips->findObj(checkBox), -1);
  const int32_t inner = state->tooltips->findBtn(checkBox->button);
  ASSERT_GE(inner, 0);
  EXPECT_EQ(state->tooltips->list[static_cast<size_t>(inner)].data->title, "Mute");
  // With no open UI state nothing is registered anywhere.
  auto manager = state->tooltips;
  // Only the state's manager is taken out here; the state stays in place. The local reference
  // keeps the manager alive until it is put back and its list counted.
  state->tooltips = nullptr;
  ui->_loadTooltip(make<TestButton>(), element(R"(<b><tooltip text="Lost"/></b>)"));
  state->tooltips = manager;
  EXPECT_EQ(manager->list.size(), registrations);
}

TEST_F(KtUITooltipElementTest, DefinitionsAndAnchorsAreMergedIn) {
  // The key "default:tooltip" applies to every tooltip without being asked for. The definition's
  // own tag name plays no part: default, def and tooltip are all used in these tests.
  ui->_definition_index["default:tooltip"] = element(
      R"(<default background="0xFF203040" border="3"><body text="From the default" x="9"/></default>)");
  // Index keys are in lower case, and use_def="Boxed" below still finds this one.
  ui->_definition_index["boxed"] = element(R"(<def border_color="0xFF00FF00" border="2"/>)");
  ui->_definition_index["big"] = element(R"(<def size="20" text="Not this" x="40"/>)");
  // The default's background reaches every tooltip; its own attributes win.
  auto plain = registered(R"(<b><tooltip text="A"/></b>)");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->style->background, static_cast<int32_t>(0xFF203040u));
  EXPECT_EQ(plain->style->borderSize, 3);
  EXPECT_EQ(plain->body, "From the default");
  // Merging only fills gaps, so the order decides. The background is the element's own, border 3
  // comes from the default before "boxed" can offer 2, and the border colour comes from "boxed"
  // because nothing earlier set it. The body keeps its own text and takes x="9" from the default's
  // body.
  auto own = registered(
      R"(<b><tooltip text="B" background="0xFF0000FF" use_def="Boxed"><body text="Mine"/></tooltip></b>)");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->style->background, static_cast<int32_t>(0xFF0000FFu));
  EXPECT_EQ(own->style->borderColor, static_cast<int32_t>(0xFF00FF00u));
  EXPECT_EQ(own->style->borderSize, 3) << "the default merged first, the named one after";
  EXPECT_EQ(own->body, "Mine");
  ASSERT_TRUE(own->style->bodyOffset);
  EXPECT_EQ(own->style->bodyOffset->x, 9) << "a child once in each is merged";
  // A text block's definition gives its look, never its text or offset.
  auto block = registered(
      R"(<b><tooltip><title text="T" x="1" use_def="big"/></tooltip></b>)");
  ASSERT_TRUE(block);
  EXPECT_EQ(block->title, "T");
  EXPECT_EQ(block->style->titleOffset->x, 1);
  EXPECT_EQ(block->style->titleFormat->get_size(), 20);
  // An anchor child places the box; the element's x and y are its offsets.
  auto anchored = registered(
      R"(<b><tooltip text="C" x="4" y="5"><anchor x="right" x-flush="left" y="top" y-flush="bottom"/></tooltip></b>)");
  ASSERT_TRUE(anchored && anchored->anchor);
  EXPECT_EQ(anchored->anchor->x->side, "right");
  EXPECT_EQ(anchored->anchor->y->flush, "bottom");
  EXPECT_EQ(anchored->anchor->x->offset, 4);
  EXPECT_EQ(anchored->anchor->y->offset, 5);
  // The result is used without a null check, so this also relies on the tooltip still being
  // registered when its definition is not found.
  EXPECT_FALSE(registered(R"(<b><tooltip text="D" use_def="nowhere"/></b>)")->anchor)
      << "an unknown definition is ignored";
}

TEST_F(KtUITooltipElementTest, TheManagerTakesItsDefaultStyleFromTheLayout) {
  ui->_definition_index["default:tooltip"] =
      element(R"(<tooltip background="0xFF203040" pad_all="5" text="Alone"/>)");
  // The definition has to be in the index before init(), which builds the default style from it.
  state->tooltips->init();
  const Ref<TooltipStyle>& s = state->tooltips->defaultStyle;
  EXPECT_EQ(s->background, static_cast<int32_t>(0xFF203040u));
  EXPECT_EQ(s->leftPadding, 5);
  // The definition has no body, and a style loaded for a single tooltip would leave these two
  // empty.
  ASSERT_TRUE(s->bodyOffset && s->bodyBorder) << "a clone gives missing offsets and borders";
  // Compares references: the box uses the very same style object, not an equal copy.
  EXPECT_EQ(state->tooltips->tooltip->style, s);
  // With no element to read, the record is built from the default definition alone, its text
  // included.
  auto alone = ui->_loadTooltipData(std::nullopt);
  EXPECT_EQ(alone->title, "Alone");
}

}  // namespace
}  // namespace kite::addons::ui::testing
