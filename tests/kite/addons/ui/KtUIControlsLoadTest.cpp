// The layout engine's control elements: label formatting, buttons, check boxes, radio groups,
// drop-down and tab menus, loaded over the program's stock images.
#include <gtest/gtest.h>

#include "ButtonTestUtil.h"
#include "UITestUtil.h"
#include "kite/KtG.h"
#include "kite/addons/ui/CheckStyle.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIDropDownHeader.h"
#include "kite/addons/ui/KtUIDropDownMenu.h"
#include "kite/addons/ui/KtUIPopup.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/StrNameLabel.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtPoint.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// The text needs a root element, because that element, and not the document around it, is what the
// loaders receive.
XmlElement xml(const std::string& text) {
  return XmlElement::parse(text, "controls.xml").firstElement();
}

// Turns an asset into comparable text. An asset whose id is an empty string gives "", which is
// distinct from "none", and the slot tests rely on this for slots that were left unfilled.
std::string id(const IKtUIButton::Asset& asset) {
  return asset.assetId() ? *asset.assetId() : asset.isNone() ? "none" : "other";
}

// SetUp gives each test a new layout, so definitions or a locale service set in one test do not
// reach the next.
class ControlsLoadTest : public ButtonFixture {
 protected:
  void SetUp() override {
    ButtonFixture::SetUp();
    layout = make<KtUI>();
  }
  // One element loaded through the dispatch of a fresh layout.
  template <class T>
  Ref<T> load(const std::string& text) {
    const XmlElement element = xml(text);
    // The tag name picks the loader. The cast gives null when the loader built another type, so a
    // test that asserts the result also checks which class the tag and its children led to.
    return std::dynamic_pointer_cast<T>(layout->_loadThing(element.name(), element));
  }
  Ref<KtUI> layout;
};

// --- Text lookup and label formatting ---

TEST_F(ControlsLoadTest, CaseCodesChangeEveryLettersCase) {
  struct Case {
    std::string code, text, expected;
  };
  // Codes are case-sensitive here: "u" makes capitals, also for the two-byte letter C3 A9, while
  // "U" is unknown and leaves the text alone. "fu" raises the first letter only, and "fu_" the
  // first letter of each word, keeping the double space.
  const Case cases[] = {
      {"u", "ab\xC3\xA9 c", "AB\xC3\x89 C"},
      {"U", "abc", "abc"},
      {"l", "AbC", "abc"},
      {"fu", "ab cd", "Ab cd"},
      {"fu_", "ab  cd", "Ab  Cd"},
      {"", "aB", "aB"},
      {"x", "aB", "aB"},
  };
  for (const Case& c : cases) {
    // value_or turns a missing result into the word null, so it shows up as a failed comparison.
    EXPECT_EQ(KtUI::formatFromCode(c.text, c.code).value_or("null"), c.expected) << c.code;
  }
  // Without a locale service or fallback the flag comes back without the code applied.
  EXPECT_EQ(layout->getText("abc", "ui", true, "u").value_or("null"), "ABC");
}

TEST_F(ControlsLoadTest, FontPathsFromNameAndStyle) {
  // The style adds one letter to the path: b for bold, i for italic, z for both. An unknown style
  // adds nothing, and a name that already holds the folder is not prefixed a second time.
  EXPECT_EQ(KtUI::fontStr("vera", "Bold"), "assets/fonts/verab");
  EXPECT_EQ(KtUI::fontStr("vera", "BoldItalic"), "assets/fonts/veraz");
  EXPECT_EQ(KtUI::fontStr("vera", "i"), "assets/fonts/verai");
  EXPECT_EQ(KtUI::fontStr("vera", "heavy"), "assets/fonts/vera");
  EXPECT_EQ(KtUI::fontStr("assets/fonts/vera"), "assets/fonts/vera");
  EXPECT_EQ(KtUI::__getTongue(), nullptr);  // the recording state has no locale service
}

TEST_F(ControlsLoadTest, FormatButtonTextFillsTheStateColours) {
  // The expected colours come in two groups of three, plain and toggled, each in the order up,
  // over, down.
  struct Case {
    const char* text;
    uint32_t up, over, down, upToggle, overToggle, downToggle;
  };
  // A state colour may stand in "color" or in "value", and it replaces the colour of the text
  // element. In the last row the nameless 0xFF000004 becomes up, over and down copy it, the
  // toggled states copy the plain ones, and only the pressed toggle keeps its own 0xFF000005.
  const Case cases[] = {
      // Only a colour: every state takes it.
      {R"(<text color="0xFFFF0000"/>)", 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000,
       0xFFFF0000},
      // Normal and hover given: pressed takes hover.
      {R"(<text color="0xFF000001"><color name="up" color="0xFF000002"/>
           <color name="hover" value="0xFF000003"/></text>)",
       0xFF000002, 0xFF000003, 0xFF000003, 0xFF000002, 0xFF000003, 0xFF000003},
      // A colour written as 0 is not given; an unknown state is ignored; no name is normal.
      {R"(<text color="0xFF000001"><color name="over" color="0x00000000"/><color name="disabled"
           color="0xFF0000FF"/><color color="0xFF000004"/><color name="down" toggle="true"
           color="0xFF000005"/></text>)",
       0xFF000004, 0xFF000004, 0xFF000004, 0xFF000004, 0xFF000004, 0xFF000005},
  };
  for (const Case& c : cases) {
    auto button = make<KtUIButton>(0, 0, "Label");
    const XmlElement element = xml(std::string("<button>") + c.text + "</button>");
    Ref<kite::text::KtText> label = layout->formatButtonText(element, button);
    // The function formats the button's existing label and returns that same object.
    ASSERT_EQ(label, button->label) << c.text;
    // The size used when the text element gives none.
    EXPECT_EQ(label->get_size(), 8);
    EXPECT_EQ(button->get_up_color(), c.up) << c.text;
    EXPECT_EQ(button->get_over_color(), c.over) << c.text;
    EXPECT_EQ(button->get_down_color(), c.down) << c.text;
    EXPECT_EQ(button->get_up_toggle_color(), c.upToggle) << c.text;
    EXPECT_EQ(button->get_over_toggle_color(), c.overToggle) << c.text;
    EXPECT_EQ(button->get_down_toggle_color(), c.downToggle) << c.text;
    // The label must already show the normal colour, without waiting for a mouse event.
    EXPECT_EQ(label->color, c.up) << c.text;
  }
}

TEST_F(ControlsLoadTest, FormatButtonTextWithoutTextChildChangesNothing) {
  auto button = make<KtUIButton>(0, 0, "Label");
  button->set_up_color(0xFF123456u);
  // Null tells the caller that there was no text child, and a colour set earlier survives the
  // call.
  EXPECT_EQ(layout->formatButtonText(xml("<button/>"), button), nullptr);
  EXPECT_EQ(button->get_up_color(), 0xFF123456u);
  // A hidden normal state hides the label; a check box is left-aligned whatever "align" says.
  auto hidden = make<KtUIButton>(0, 0, "Label");
  layout->formatButtonText(xml(R"(<b><text><color name="up" visible="false"/></text></b>)"),
                           hidden);
  EXPECT_FALSE(hidden->label->visible);
  auto check = make<KtUICheckBox>(0, 0, KtUICheckBox::Graphic(), KtUICheckBox::Graphic(), "c");
  layout->formatButtonText(xml(R"(<c><text align="right"/></c>)"), check);
  // The check box draws its text through an inner button, so the alignment is read from that
  // button's label.
  EXPECT_EQ(check->button->label->get_alignment(), kite::text::KtTextAlign::LEFT);
}

// --- Button loader ---

TEST_F(ControlsLoadTest, LabelOnlyAndSpriteLabels) {
  // Without sizes the button takes 80 by 20. Without param children get_params() is null and not
  // an empty list.
  auto plain = load<KtUIButton>(R"(<button label="Okay"/>)");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->get_width(), 80);
  EXPECT_EQ(plain->get_height(), 20);
  EXPECT_EQ(plain->get_params(), nullptr);
  EXPECT_EQ(plain->label->text, "Okay");

  // A sprite child changes the class that is built, and a sprite on its own becomes the label
  // directly.
  auto sprite = load<KtUISpriteButton>(
      R"(<button><sprite width="10" height="6" color="0xFF00FF00"/></button>)");
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(std::dynamic_pointer_cast<KtUISprite>(sprite->label));

  auto both = load<KtUISpriteButton>(
      R"(<button label="Go" text_x="3" label_x="9"><sprite width="10" height="6"/></button>)");
  ASSERT_TRUE(both);
  // With both a sprite and a text the label is a group: the sprite is member 0 and the text member
  // 1. Only the text is moved by the offset attributes.
  auto* group = dynamic_cast<kite::group::KtTypedSpriteGroup<KtSprite>*>(both->label.get());
  ASSERT_TRUE(group);
  ASSERT_EQ(group->group->length, 2);
  auto text = std::dynamic_pointer_cast<KtUIText>((*group->group->members)[1]);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "Go");
  EXPECT_EQ(text->color, 0x333333u);
  EXPECT_EQ(text->get_fieldWidth(), 80);
  // Offsets are stored with the sign turned, so "text_x" of 3 becomes -3.
  EXPECT_EQ(text->offset->x, -3);  // "text_x" wins over "label_x"
  EXPECT_EQ((*group->group->members)[0]->offset->x, 0);

  // An empty "text_x" still wins.
  auto empty = load<KtUIButton>(R"(<button label="a" text_x="" label_x="9" label_y="4"/>)");
  // Presence decides between the two names, not content: the empty "text_x" reads as 0 and hides
  // the 9 of "label_x". There is no "text_y" here, so "label_y" applies and gives -4.
  EXPECT_EQ(empty->label->offset->x, 0);
  EXPECT_EQ(empty->label->offset->y, -4);

  // With asToggle off a sprite marked "toggle" is the plain label.
  auto toggleOff =
      load<KtUISpriteButton>(R"(<button><sprite toggle="true" width="4" height="4"/></button>)");
  ASSERT_TRUE(toggleOff);
  EXPECT_TRUE(toggleOff->label);
  // With the toggle tag the marked sprite gets a slot of its own and does not replace the plain
  // label.
  auto toggleOn = load<KtUISpriteButton>(
      R"(<button_toggle><sprite width="4" height="4"/><sprite toggle="true" width="5"
         height="5"/></button_toggle>)");
  ASSERT_TRUE(toggleOn);
  EXPECT_TRUE(toggleOn->get_toggle_label());
  EXPECT_NE(toggleOn->get_toggle_label(), toggleOn->label);
}

TEST_F(ControlsLoadTest, GraphicSlotsAndNeighbourFill) {
  // These are full paths as the loader stores them, for the expected lists. B, T and K below are
  // the same images by their short names, as a layout would write them.
  const std::string up = U::gfx(KtUIAssets::IMG_BUTTON), over = U::gfx(KtUIAssets::IMG_TAB),
                    down = U::gfx(KtUIAssets::IMG_TAB_BACK);
  // The expected slots run up, over, down; a toggle button has the same three again for its
  // toggled states.
  struct Case {
    const char* graphics;
    bool toggle;
    std::vector<std::string> expected;
  };
  const std::string B = KtUIAssets::IMG_BUTTON, T = KtUIAssets::IMG_TAB,
                    K = KtUIAssets::IMG_TAB_BACK;
  // An image also fills neighbouring slots that have none yet, while the elements are read in
  // order. This is why the same two images give a different pressed slot when their order is
  // swapped, and why a lone up image reaches all six slots of a toggle button. An unknown name
  // fills nothing but still yields three empty slots.
  const std::vector<Case> cases = {
      // Up then over: down keeps the up image.
      {"<graphic name='up' image='@B'/><graphic name='over' image='@T'/>", false, {up, over, up}},
      // Over then up: down takes the over image.
      {"<graphic name='hover' image='@T'/><graphic name='normal' image='@B'/>",
       false,
       {up, over, over}},
      {"<graphic image='@B'/><graphic name='pushed' image='@K'/>", false, {up, up, down}},
      {"<graphic image='@B'/><graphic name='over' toggle='true' image='@T'/>",
       true,
       {up, up, up, up, over, up}},
      // "toggle" without asToggle fills the plain slot.
      {"<graphic image='@B'/><graphic name='over' toggle='true' image='@T'/>",
       false,
       {up, over, up}},
      {"<graphic name='sideways' image='@B'/>", false, {"", "", ""}},
  };
  for (const Case& c : cases) {
    std::string text = c.graphics;
    for (auto [mark, value] : {std::pair{"@B", B}, {"@T", T}, {"@K", K}}) {
      // Replaces each occurrence of the two-character mark. The search restarts at the front every
      // time, so a replacement value must not contain its own mark or the loop would not end.
      for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, 2, value);
    }
    auto g = layout->_loadButtonGraphics(xml("<button>" + text + "</button>"), c.toggle);
    ASSERT_TRUE(g);
    std::vector<std::string> ids;
    for (const auto& asset : g->images) ids.push_back(id(asset));
    EXPECT_EQ(ids, c.expected) << c.graphics;
  }
}

TEST_F(ControlsLoadTest, GraphicAllFramesTileAndBlank) {
  // A 18 x 120 strip in the engine's cache under the image's path.
  const std::string strip = "strip";
  KtG::bitmap->create(18, 120, 0xFF808080u, false, U::gfx(strip));
  auto all = layout->_loadButtonGraphics(
      xml("<b><graphic name='all' image='" + strip + "' frames='0, 1,x,2'/></b>"), true);
  ASSERT_TRUE(all);
  // "all" keeps one strip in place of an image for each state.
  ASSERT_EQ(all->images.size(), 1u);
  auto bmp = U::getBmp(id(all->images[0]));
  ASSERT_TRUE(bmp);
  EXPECT_EQ(all->frameWidth, bmp->width());
  // The strip is 120 pixels high, so a toggle button gets frames of 120 / 6 = 20.
  EXPECT_EQ(all->frameHeight, bmp->height() / 6);  // asToggle cuts it in six
  // The list may contain blanks, and the entry "x", which is no number, is read as 0.
  EXPECT_EQ(all->frames, (std::vector<int32_t>{0, 1, 0, 2}));

  // A frame height taller than the strip still gives one frame.
  auto tall = layout->_loadButtonGraphics(
      xml("<b><graphic name='all' image='" + strip + "' src_h='100000'/></b>"), false);
  // The requested 100000 is cut to the strip's own 120 pixels.
  EXPECT_EQ(tall->frameHeight, bmp->height());
  // "all" without any image leaves the frame sizes 0.
  auto bare = layout->_loadButtonGraphics(xml("<b><graphic name='all'/></b>"), false);
  EXPECT_EQ(bare->frameWidth, 0);
  EXPECT_EQ(bare->frameHeight, 0);

  // The last graphic child decides the tile rule.
  auto lastTile = layout->_loadButtonGraphics(
      xml("<b><graphic image='" + strip + "' tile='both'/><graphic name='over'/></b>"), false);
  // The first graphic asks for tiling, but the second has no "tile" and resets the rule to 0.
  EXPECT_EQ(lastTile->tile, 0);
  auto blank = layout->_loadButtonGraphics(
      xml("<b><graphic blank='true'/><graphic name='over' image='" + strip + "'/></b>"), false);
  EXPECT_TRUE(blank->blank);
  EXPECT_EQ(blank->images.size(), 3u);
  // Blank wins over the image given for this state: the three slots exist, but their ids are
  // empty.
  EXPECT_EQ(id(blank->images[1]), "");
  // No graphic child gives null, which differs from the result with empty slots above.
  EXPECT_FALSE(layout->_loadButtonGraphics(xml("<b/>"), false));
}

TEST_F(ControlsLoadTest, ButtonParamsContextAndTabLook) {
  auto tongue = std::make_shared<FakeLexicon>();
  layout->set_tongue(tongue);
  // The context comes back in capitals because the lower-cased "u" is applied to the whole
  // looked-up text. Used as written, "U" would change nothing, as the table of case codes shows.
  auto button = load<KtUIButton>(
      R"(<button label="$MISC_OKAY" context="MENU" code="U"><param type="int" value="7"/></button>)");
  ASSERT_TRUE(button);
  // Context and code are lower-cased: "U" becomes the capitals code.
  EXPECT_EQ(button->label->text, "MENU:$MISC_OKAY");
  ASSERT_TRUE(button->get_params());
  EXPECT_EQ(button->get_params()->at(0).asInt(), 7);
  auto toggle = load<KtUIButton>(
      R"(<button_toggle label="t"><param type="string" value="p"/></button_toggle>)");
  ASSERT_TRUE(toggle);
  EXPECT_TRUE(toggle->get_params());

  // Called directly, since the tab look depends on the last argument and not on the tag. The
  // default label colour is then white in the normal and in the pressed toggled state.
  auto tab = std::dynamic_pointer_cast<KtUIButton>(
      layout->_loadButton(xml(R"(<tab label="x" width="50"/>)"), true, true, "tab_menu"));
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->get_up_color(), 0xffffffu);
  EXPECT_EQ(tab->get_down_toggle_color(), 0xffffffu);
}

TEST_F(ControlsLoadTest, ALoadedButtonClickedSendsItsParams) {
  auto button = load<KtUIButton>(
      R"(<button label="Hit" width="100" height="30"><param type="string" value="hit"/></button>)");
  ASSERT_TRUE(button);
  ui->add(button);
  button->set_x(50);
  button->set_y(40);
  // The step lets the button update at its new place before the click. It covers x 50 to 150 and y
  // 40 to 70, so (90, 55) is inside.
  step();
  click(90, 55);
  step();
  bool found = false;
  for (const auto& seen : ui->seen) {
    // A click can record further events, such as those for the pointer moving over the button, so
    // others are skipped.
    if (seen.name != "click_button") continue;
    found = true;
    EXPECT_EQ(seen.sender, static_cast<IKtUIWidget*>(button.get()));
    ASSERT_TRUE(seen.params);
    EXPECT_EQ(seen.params->at(0).asString(), "hit");
  }
  // Without this flag the test would pass even if no click event had been sent, because the loop
  // would check nothing.
  EXPECT_TRUE(found);
}

// --- Check box and radio group ---

TEST_F(ControlsLoadTest, CheckBoxDefaultsAndAttributes) {
  auto plain = load<KtUICheckBox>("<checkbox/>");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->checked);
  EXPECT_EQ(plain->textX, 0);
  EXPECT_EQ(plain->x, 0);
  // The value is compared without regard to case, and "1" also counts as true. Other words, such
  // as "yes", leave the box unchecked.
  for (auto [value, checked] : {std::pair{"TRUE", true}, {"1", true}, {"yes", false}}) {
    auto box = load<KtUICheckBox>(std::string("<checkbox checked='") + value + "'/>");
    EXPECT_EQ(box->checked, checked) << value;
  }
  auto styled = load<KtUICheckBox>(
      R"(<checkbox label="Sound" label_width="99.7" text_x="4" text_y="2"><text align="right"/>
         <param type="bool" value="true"/></checkbox>)");
  EXPECT_EQ(styled->get_text().value_or(""), "Sound");
  // Unlike the label offset of a plain button, the check box keeps "text_x" with the sign as
  // written.
  EXPECT_EQ(styled->textX, 4);
  EXPECT_EQ(styled->textY, 2);
  EXPECT_TRUE(styled->get_params());
  EXPECT_EQ(styled->button->label->get_alignment(), kite::text::KtTextAlign::LEFT);
}

TEST_F(ControlsLoadTest, RadioGroupReversesItsEntries) {
  auto group = load<KtUIRadioGroup>(
      R"(<radio_group y_space="12.5" height="150"><text color="0xFF00FF00"/>
         <radio name="A" label="First"/><radio id="b" label="Second"/><radio name="c"/>
         <button name="Prev" x="1.5" y="2"/><button name="back" x="9"/></radio_group>)");
  ASSERT_TRUE(group);
  // Entries are stored last to first. Names are lower-cased, so "A" becomes "a", and "id" serves
  // where "name" is missing. Labels are turned round in the same way, so that index 0 is "c" with
  // its empty label in both lists.
  EXPECT_EQ(group->_ids, (KtUIRadioGroup::Texts{"c", "b", "a"}));
  EXPECT_EQ(group->_labels, (KtUIRadioGroup::Texts{"", "Second", "First"}));
  // A given height fixes the size of the group; the empty group below has none and stays free to
  // change.
  EXPECT_TRUE(group->fixedSize);
  EXPECT_EQ(group->get_height(), 150);
  ASSERT_TRUE(group->activeStyle);

  auto empty = load<KtUIRadioGroup>("<radio_group/>");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->_ids.empty());
  EXPECT_FALSE(empty->fixedSize);
}

// --- Drop-down and tab menus ---

TEST_F(ControlsLoadTest, DropDownDataWinsOverAssets) {
  auto plain = load<KtUIDropDownMenu>("<dropdown/>");
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->list.empty());
  ASSERT_TRUE(plain->header);

  // Definitions are put straight into the index, where the "def" attributes below look them up by
  // name.
  layout->_definition_index["entry"] =
      xml(R"(<definition name="entry" label="Entry" width="118" height="19"/>)");
  layout->_definition_index["plain_button"] = xml(R"(<definition label="x"/>)");
  auto menu = load<KtUIDropDownMenu>(
      R"(<pulldown_menu button_def="plain_button"><data name="A" label="First"/>
         <data name="b" label="Second"/><asset def="entry" name="e"/></pulldown_menu>)");
  ASSERT_TRUE(menu);
  // Once there are data children the asset child is ignored, so the menu has two entries and not
  // three.
  ASSERT_EQ(menu->list.size(), 2u);
  EXPECT_EQ(menu->list[0]->name, "a");
  EXPECT_EQ(menu->list[0]->label->text, "First");
  EXPECT_EQ(menu->list[1]->name, "b");
  // A plain label button is no arrow: the header keeps its own sprite button.
  ASSERT_TRUE(menu->header->button);

  auto assets = load<KtUIDropDownMenu>(
      R"(<dropdown_menu><asset def="missing" name="m"/><asset def="entry" name="e"/></dropdown_menu>)");
  // An asset whose definition cannot be found is skipped and leaves no empty entry behind.
  ASSERT_EQ(assets->list.size(), 1u);
  EXPECT_EQ(assets->list[0]->name, "e");
}

TEST_F(ControlsLoadTest, TabMenuTemplatesStretchingAndSpacing) {
  auto bare = load<KtUITabMenu>("<tab_menu/>");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->_tabs.empty());
  EXPECT_EQ(bare->_tab_stacking, (std::vector<std::string>{"front", "back"}));
  // A missing spacing stays unset, which the menu can tell from the explicit 0 in the next case.
  EXPECT_FALSE(bare->_tab_spacing);
  EXPECT_EQ(bare->_tab_offset->x, 0);

  auto region = load<KtUITabMenu>(R"(<tab_menu back_type="region" spacing="0"/>)");
  EXPECT_TRUE(std::dynamic_pointer_cast<KtUIRegion>(region->_back));
  EXPECT_EQ(region->_tab_spacing, 0.0);

  // The first tab is the template: the others take its width and label style.
  auto inherit = load<KtUITabMenu>(
      R"(<tab_menu><tab name="one" label="One" width="60"><text color="0xFF102030"/></tab>
         <tab name="two" label="Two"/><tab label="nameless"/><tab name="three" width="40"/>
         <group name="two"><region name="inside" width="5" height="5"/></group></tab_menu>)");
  ASSERT_TRUE(inherit);
  // Four tabs are written, but the one without a name is dropped, since a tab is found by its
  // name.
  ASSERT_EQ(inherit->_tabs.size(), 3u);
  // The template has a width of 60, so the tabs need no stretching.
  EXPECT_FALSE(inherit->_stretch_tabs);
  auto two = std::dynamic_pointer_cast<KtUIButton>(inherit->getTab("two"));
  ASSERT_TRUE(two);
  // This tab has no text child of its own, so the colour can only come from the first tab.
  EXPECT_EQ(two->get_up_color(), 0xFF102030u);
  ASSERT_EQ(inherit->_tab_groups.size(), 1u);
  auto content = std::dynamic_pointer_cast<KtUI>(inherit->_tab_groups[0]);
  ASSERT_TRUE(content);
  // The content of a group is a layout of its own, and its events go to the tab menu.
  EXPECT_EQ(content->get_receiver(), static_cast<IEventGetter*>(inherit.get()));
  EXPECT_TRUE(content->hasAsset("inside", false));

  // Without a width on the template stretching is forced; without a text child the labels
  // are white with an outline.
  auto forced = load<KtUITabMenu>(
      R"(<tab_menu stretch_tabs="false"><tab name="a" label="A"/><tab name="b"/></tab_menu>)");
  // The attribute says false, but with no width to go by the menu stretches its tabs anyway.
  EXPECT_TRUE(forced->_stretch_tabs);
  auto a = std::dynamic_pointer_cast<KtUIButton>(forced->getTab("a"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->label->borderStyle, kite::text::KtTextBorderStyle::OUTLINE);

  // The last non-empty "use_def" names the template.
  layout->_definition_index["b"] = xml(R"(<definition width="70"/>)");
  // "b" comes after "a" and so names the template. Its width of 70 is enough to keep stretching
  // off.
  auto byDef = load<KtUITabMenu>(
      R"(<tab_menu><tab name="x" use_def="a"/><tab name="y" use_def="b"/></tab_menu>)");
  EXPECT_FALSE(byDef->_stretch_tabs);
}

// --- The samples ---

TEST_F(ControlsLoadTest, TheControlsSampleLoadsEveryControl) {
  // Reads a real layout by its id, so this test also depends on the contents of the sample itself.
  layout->load(KtUI::readLayout("ui/demo/controls"));
  EXPECT_TRUE(std::dynamic_pointer_cast<KtUIButton>(layout->getAsset("plain")));
  EXPECT_TRUE(std::dynamic_pointer_cast<KtUISpriteButton>(layout->getAsset("sprite")));
  auto toggle = std::dynamic_pointer_cast<KtUIButton>(layout->getAsset("toggle"));
  ASSERT_TRUE(toggle);
  EXPECT_EQ(toggle->get_down_toggle_color(), 0xFFE0E0E0u);
  auto sound = std::dynamic_pointer_cast<KtUICheckBox>(layout->getAsset("sound"));
  ASSERT_TRUE(sound);
  EXPECT_TRUE(sound->checked);
  auto speed = std::dynamic_pointer_cast<KtUIRadioGroup>(layout->getAsset("speed"));
  ASSERT_TRUE(speed);
  // The group reverses its entries, so these ids stand in the sample from slow to fast.
  EXPECT_EQ(speed->_ids, (KtUIRadioGroup::Texts{"fast", "normal", "slow"}));
  auto level = std::dynamic_pointer_cast<KtUIDropDownMenu>(layout->getAsset("level"));
  ASSERT_TRUE(level);
  EXPECT_EQ(level->list.size(), 2u);
  auto tabs = std::dynamic_pointer_cast<KtUITabMenu>(layout->getAsset("tabs"));
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->_tabs.size(), 2u);
  EXPECT_EQ(tabs->_tab_groups.size(), 2u);

  // Three tooltips: the label and toggle buttons', and the check box's on its own button.
  ASSERT_TRUE(ui->tooltips);
  struct Tip {
    Ref<KtUIButton> on;
    const char* title;
  };
  for (const Tip& t : {Tip{std::dynamic_pointer_cast<KtUIButton>(layout->getAsset("plain")), "Press"},
                       Tip{toggle, "Toggle"}, Tip{sound->button, "Sound"}}) {
    ASSERT_TRUE(t.on) << t.title;
    // findBtn gives an index into the list, with a negative number when the button has no tooltip.
    // The assertion must come before the index is cast to an unsigned type.
    const int32_t found = ui->tooltips->findBtn(t.on);
    ASSERT_GE(found, 0) << t.title;
    const auto& data = ui->tooltips->list[static_cast<size_t>(found)].data;
    EXPECT_EQ(data->title, t.title);
    EXPECT_FALSE(data->body.value_or("").empty()) << t.title;
  }
  EXPECT_EQ(ui->tooltips->list.size(), 3u) << "no other control carries one";
}

// --- The stock popup layout ---

TEST_F(ControlsLoadTest, ThePopupOpensOnTheStockLayoutAndAnswersItsFirstButton) {
  auto popup = make<KtUIPopup>();
  // The texts in angle brackets are codes that the popup replaces with words, here Yes and No.
  popup->quickSetup("Title", "Body", std::vector<std::string>{"<yes>", "<no>"});
  ui->openSubState(popup);
  // The popup's layout is checked only after this step, since opening a sub-state does not build
  // it on the spot.
  step();
  ASSERT_TRUE(popup->_ui);
  // The mode follows the number of buttons. The layout still holds a third button, which the mode
  // merely hides.
  EXPECT_EQ(popup->_ui->currMode, "2btn");
  auto yes = std::dynamic_pointer_cast<KtUIButton>(popup->_ui->getAsset("btn0"));
  auto no = std::dynamic_pointer_cast<KtUIButton>(popup->_ui->getAsset("btn1"));
  auto other = std::dynamic_pointer_cast<KtUIButton>(popup->_ui->getAsset("btn2"));
  ASSERT_TRUE(yes && no && other);
  EXPECT_EQ(yes->label->text, "Yes");
  EXPECT_EQ(no->label->text, "No");
  EXPECT_TRUE(yes->visible);
  EXPECT_TRUE(no->visible);
  EXPECT_FALSE(other->visible);
  step();
  // The position is read from the loaded button, so the test does not depend on where the layout
  // puts it.
  click(yes->x + 10, yes->y + 10);
  step();
  step();
  bool answered = false;
  for (const auto& seen : ui->seen) {
    if (seen.name != "click_popup") continue;
    answered = true;
    ASSERT_TRUE(seen.params);
    // The answer names the role of the first button, not the text shown on it.
    EXPECT_EQ(seen.params->at(0).asString(), "affirm");
  }
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace kite::addons::ui::testing

namespace kite::addons::ui::testing {
namespace {

// A layout button without a graphic element builds its graphic once, at its own size; it ends
// as one that first built the default graphic and then the sized one.
TEST_F(ControlsLoadTest, LayoutButtonsWithoutAGraphicEndAsIfTheDefaultCameFirst) {
  struct Case {
    const char* text;
    int32_t width, height;
  };
  // Covers the default size, a larger one, one with its own text style, and an empty label in an
  // upright shape.
  const Case cases[] = {
      {R"(<button label="Okay"/>)", 80, 20},
      {R"(<button label="Load game" width="120" height="30"/>)", 120, 30},
      {R"(<button label="Go" width="50" height="14"><text color="0xFF102030" size="10"/></button>)",
       50, 14},
      {R"(<button label="" width="33" height="40"/>)", 33, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto loaded = load<KtUIButton>(c.text);
    ASSERT_TRUE(loaded);

    const XmlElement element = xml(c.text);
    // Builds the comparison button by hand with the text that the loader settled on, so that the
    // two can differ only in how the graphic and the label were set up.
    auto full = make<KtUIButton>(0, 0, loaded->label->text, nullptr, true, false);
    // The flag is cleared so that the sized graphic is loaded as for a button that has one.
    full->_no_graphic = false;
    full->loadGraphicSlice9(std::nullopt, c.width, c.height, std::nullopt, 0, -1, false);
    // Follows the two ways through the loader: a text child formats the label, and without one the
    // label is only centred.
    if (element.hasElement("text"))
      layout->formatButtonText(element, full);
    else
      full->autoCenterLabel();

    EXPECT_EQ(loaded->get_width(), full->get_width());
    EXPECT_EQ(loaded->get_height(), full->get_height());
    EXPECT_EQ(loaded->get_width(), c.width);
    EXPECT_EQ(loaded->getCenterLabelOffset()->x, full->getCenterLabelOffset()->x);
    EXPECT_EQ(loaded->getCenterLabelOffset()->y, full->getCenterLabelOffset()->y);
    EXPECT_EQ(loaded->label->get_width(), full->label->get_width());
    EXPECT_EQ(loaded->label->get_height(), full->label->get_height());
    auto a = loaded->graphic, b = full->graphic;
    // Checked before use, because the pixel comparison below reads through all four pointers.
    ASSERT_TRUE(a && b && a->bitmap && b->bitmap);
    const vellum::geom::Rectangle all(0, 0, a->bitmap->width(), a->bitmap->height());
    EXPECT_EQ(b->bitmap->width(), a->bitmap->width());
    EXPECT_EQ(b->bitmap->height(), a->bitmap->height());
    // Compares the two images pixel by pixel. The rectangle comes from the first bitmap, which is
    // why the sizes are compared before this.
    EXPECT_EQ(a->bitmap->getVector(all), b->bitmap->getVector(all));
    EXPECT_EQ(loaded->numFrames, full->numFrames);
    EXPECT_EQ(loaded->frameHeight, full->frameHeight);

    // A resize afterwards still builds the graphic anew.
    loaded->resize(c.width + 10, c.height + 4);
    EXPECT_EQ(loaded->get_width(), c.width + 10);
    EXPECT_EQ(loaded->get_height(), c.height + 4);
  }
}

}  // namespace
}  // namespace kite::addons::ui::testing
