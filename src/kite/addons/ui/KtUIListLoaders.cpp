// KtUI's list and menu elements: cursor lists, radio groups, drop-down and tab menus.

#include "kite/addons/ui/KtUI.h"

#include <algorithm>
#include <cmath>

#include "kite/KtObject.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/CheckStyle.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIDropDownHeader.h"
#include "kite/addons/ui/KtUIDropDownMenu.h"
#include "kite/addons/ui/KtUILoaderParts.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/StrNameLabel.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextBorderStyle.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Trace.h"

namespace kite::addons::ui {

using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using detail::splitAt;
using detail::controlGraphic;
using detail::controlLabel;
using detail::isNoneGraphic;
using detail::wholeHeight;
using detail::wholeWidth;

namespace {

using kite::text::KtText;
using vellum::core::make;

// Builds one part of a drop-down from a definition; the system's error leaves it empty (one
// trace line naming the part), anything else passes.
template <class Build>
auto optionalPart(const std::string& what, Build&& build) -> decltype(build()) {
  try {
    return build();
  } catch (const vellum::core::Error& error) {
    vellum::core::Trace::trace(
        Dynamic("KtUI: drop-down " + what + " not built: " + error.message()));
    // The null converts to the Ref type that build returns, so the caller goes on and the
    // drop-down is built without this part.
    return nullptr;
  }
}

}  // namespace

// Turns each "list" child into one list of widgets for the keyboard and gamepad cursor, looked up
// by the names in its "ids".
void KtUI::_loadCursor(const XmlElement& element) {
  const std::vector<XmlElement> lists = element.elements("list");
  if (lists.empty()) return;
  // Created by the first element that has lists; a later call appends to it. An element without
  // lists leaves the optional as it was.
  if (!cursorLists) cursorLists.emplace();
  for (const XmlElement& list : lists) {
    std::vector<Sender> widgets;
    for (const std::string& name : splitAt(U::xml_str(list, "ids"), ',')) {
      // A name that yields no widget is passed over. The list is still appended, even when empty,
      // so the lists keep the order of their elements.
      if (Sender widget = std::dynamic_pointer_cast<IKtUIWidget>(getAsset(name, true))) {
        widgets.push_back(widget);
      }
    }
    cursorLists->push_back(std::move(widgets));
  }
}

// Reads sizes, names and labels, builds the group, then goes over the finished radios to style
// their labels, shift their text and attach tooltips.
Ref<KtUIRadioGroup> KtUI::_loadRadioGroup(const XmlElement& element) {
  KtUIRadioGroup::Texts labels, ids;
  const int32_t radioWidth = wholeWidth(*this, element, "radio_width", 11);
  const int32_t radioHeight = wholeHeight(*this, element, "radio_height", 11);
  const int32_t scrollHeight = wholeHeight(*this, element, "height", 0);
  const int32_t scrollWidth = wholeWidth(*this, element, "width", 0);
  // The stock label width in the layout's unit, as the stock label's letters are.
  const int32_t labelWidth = wholeWidth(*this, element, "label_width", std::floor(100 * _pointX));
  const std::vector<XmlElement> radios = element.elements("radio");
  for (const XmlElement& radio : radios) {
    ids.emplace_back(U::xml_name(radio));
    labels.emplace_back(controlLabel(*this, radio));
  }
  // The group receives the radios last first. The loop over the built radios counts from the back
  // to undo this: with three of them, k = 0 reads built[2], which belongs to the first "radio"
  // element.
  std::reverse(ids.begin(), ids.end());
  std::reverse(labels.begin(), labels.end());
  const double ySpace = _loadHeight(element, 25, "y_space");
  const Params params = getParams(element);
  KtUICheckBox::Graphic box = controlGraphic(*this, element, "radio_src", "box");
  KtUICheckBox::Graphic dot = controlGraphic(*this, element, "dot_src", "dot");
  // The stock dot is used only together with the stock box. A layout that brings its own box but
  // no dot passes an empty dot on.
  if (isNoneGraphic(box)) {
    box = detail::stockGraphic(*this, KtUIAssets::IMG_RADIO);
    if (isNoneGraphic(dot)) dot = detail::stockGraphic(*this, KtUIAssets::IMG_RADIO_DOT);
  }
  Ref<kite::math::KtPoint> prevOffset, nextOffset;
  // A later button of the same name replaces the earlier offset, and other names are ignored. An
  // offset that is not given stays null.
  for (const XmlElement& button : element.elements("button")) {
    const std::string name = U::xml_name(button);
    if (name == "previous" || name == "prev") {
      prevOffset = make<kite::math::KtPoint>(U::xml_f(button, "x", 0), U::xml_f(button, "y", 0));
    } else if (name == "next") {
      nextOffset = make<kite::math::KtPoint>(U::xml_f(button, "x", 0), U::xml_f(button, "y", 0));
    }
  }
  auto group = make<KtUIRadioGroup>(0, 0, ids, labels, nullptr, ySpace, radioWidth, radioHeight,
                                    labelWidth, std::nullopt, prevOffset, nextOffset);
  group->set_params(params);
  // Still empty when the layout names no box and its unit is 1; the group then keeps the images it
  // loaded itself.
  if (!isNoneGraphic(box)) group->loadGraphics(box, dot);
  const int32_t textX = wholeWidth(*this, element, "text_x", 0);
  const int32_t textY = wholeHeight(*this, element, "text_y", 0);
  const std::vector<KtUIRadioGroup::Radio> built = group->getRadios();
  bool styled = false;
  const bool hasText = element.hasElement("text");
  const size_t count = built.size();
  for (size_t k = 0; k < count; ++k) {
    const KtUIRadioGroup::Radio& radio = built[count - 1 - k];
    // Skipping an empty slot leaves k in step with the radio elements.
    if (!radio) continue;
    // A stock label in the layout's unit becomes the group's look, so the radios the group
    // makes later (a dialog filling its choices) take its size too.
    Ref<KtText> text;
    // A "text" child formats each radio's label. Without one, the stock label is touched only when
    // the vertical unit is not 1, and otherwise text stays null and no group style is set.
    if (hasText) {
      text = formatButtonText(element, radio);
    } else if (_pointY != 1 && radio->button) {
      text = radio->button->label;
      detail::scaleStockLabel(*this, text);
    }
    // The first radio in document order that yields a text sets the style for the whole group; the
    // later ones are only formatted.
    if (text && !styled) {
      styled = true;
      group->set_activeStyle(make<CheckStyle>(
          0xFFFFFFu, FontDef::copyFromKtText(text), text->get_alignment(), text->color,
          make<BorderDef>(text->borderStyle, text->borderColor, text->borderSize,
                          text->borderQuality)));
    }
    radio->set_textX(textX);
    radio->set_textY(textY);
    // The group decides how many radios it holds, so the index is checked before the matching
    // element is read.
    if (k < radios.size()) _loadTooltip(radio, radios[k]);
  }
  // A missing width reads as 0 and leaves the group's size alone. Either dimension by itself is
  // enough to make the size fixed.
  if (scrollWidth != 0) {
    group->fixedSize = true;
    group->set_width(scrollWidth);
  }
  if (scrollHeight != 0) {
    group->fixedSize = true;
    group->set_height(scrollHeight);
  }
  return group;
}

// Collects the optional parts named by the "_def" attributes, then the entries, and hands them to
// a header and a menu. A part that could not be had is passed as null.
Ref<KtUIDropDownMenu> KtUI::_loadDropDownMenu(const XmlElement& element) {
  const std::string label = controlLabel(*this, element);
  const std::string backDef = U::xml_str(element, "back_def", true);
  const std::string panelDef = U::xml_str(element, "panel_def", true);
  const std::string buttonDef = U::xml_str(element, "button_def", true);
  const std::string labelDef = U::xml_str(element, "label_def", true);
  Ref<KtSprite> background;
  // An unknown background or panel definition is passed over in silence, whereas the arrow and the
  // header text below throw inside optionalPart and so leave a trace line.
  if (!backDef.empty()) {
    if (const XmlElement definition = getDefinition(backDef)) background = _loadSprite(definition);
  }
  Ref<KtUI9SliceSprite> panel;
  if (!panelDef.empty()) {
    if (const XmlElement definition = getDefinition(panelDef))
      panel = _load9SliceSprite(definition);
  }
  Ref<KtUISpriteButton> arrow;
  if (!buttonDef.empty()) {
    arrow = optionalPart("arrow button \"" + buttonDef + "\"", [&]() -> Ref<KtUISpriteButton> {
      const XmlElement definition = getDefinition(buttonDef);
      if (!definition) throw vellum::core::Error("no definition \"" + buttonDef + "\"");
      // A definition that builds another kind of button makes the cast null, which counts as no
      // arrow and is not traced.
      return std::dynamic_pointer_cast<KtUISpriteButton>(_loadButton(definition, false, false));
    });
  }
  Ref<KtUIText> headerText;
  if (!labelDef.empty()) {
    headerText = optionalPart("header text \"" + labelDef + "\"", [&]() -> Ref<KtUIText> {
      const XmlElement definition = getDefinition(labelDef);
      if (!definition) throw vellum::core::Error("no definition \"" + labelDef + "\"");
      return std::dynamic_pointer_cast<KtUIText>(_loadThing("text", definition));
    });
  }
  // The element's own label replaces the text from the definition, but an empty one leaves that
  // text standing.
  if (headerText && !label.empty()) headerText->set_text(label);

  std::optional<KtUIDropDownMenu::Items> data;
  std::optional<KtUIDropDownMenu::Buttons> buttons;
  // "data" children take precedence: as soon as there is one, the "asset" children are not read.
  if (element.hasElement("data")) {
    for (const XmlElement& child : element.elements("data")) {
      if (!data) data.emplace();
      data->push_back(
          make<StrNameLabel>(U::xml_str(child, "name", true), U::xml_str(child, "label")));
    }
  } else {
    for (const XmlElement& child : element.elements("asset")) {
      const std::string def = U::xml_str(child, "def", true);
      const std::string name = U::xml_name(child);
      Ref<KtUIButton> entry = optionalPart("entry \"" + def + "\"", [&]() -> Ref<KtUIButton> {
        const XmlElement definition = getDefinition(def);
        if (!definition) throw vellum::core::Error("no definition \"" + def + "\"");
        return std::dynamic_pointer_cast<KtUIButton>(_loadButton(definition, false, false));
      });
      // One entry that fails to build drops out alone and the others stay.
      if (!entry) continue;
      // The name comes from the "asset" element, so several entries can share one definition and
      // still be told apart.
      entry->name = name;
      // Created with the first entry that was built, so the menu gets no list at all, rather than
      // an empty one, when none succeeds.
      if (!buttons) buttons.emplace();
      buttons->push_back(entry);
    }
  }
  auto header = make<KtUIDropDownHeader>(120, background, headerText, arrow);
  return make<KtUIDropDownMenu>(0, 0, data, nullptr, header, panel, buttons);
}

// Builds the background first, then the tab buttons from a shared template, then the menu, and
// last the layouts of its groups.
Ref<KtUITabMenu> KtUI::_loadTabMenu(const XmlElement& element) {
  const std::string backDef = U::xml_str(element, "back_def");
  XmlElement backTemplate = backDef.empty() ? XmlElement() : getDefinition(backDef);
  // With no background definition, or an unknown one, the element serves as its own template.
  if (!backTemplate) backTemplate = element;
  const XmlElement backData = consolidateData(backTemplate, element);
  const std::string backType = U::xml_str(element, "back_type", true, "chrome");
  Ref<KtSprite> back;
  if (backType == "sprite") {
    back = _loadSprite(backData);
  } else if (backType == "region") {
    back = make<KtUIRegion>();
  } else {
    // The default "chrome" ends here, as does any value other than "sprite" and "region".
    back = _load9SliceSprite(backData, "tab_menu");
  }
  bool stretch = U::xml_bool(element, "stretch_tabs", false);
  std::string toggledStack = KtUITabMenu::STACK_FRONT, untoggledStack = KtUITabMenu::STACK_BACK;
  if (element.hasElement("stacking")) {
    const XmlElement stacking = element.element("stacking");
    toggledStack = U::xml_str(stacking, "toggled", true, KtUITabMenu::STACK_FRONT);
    untoggledStack = U::xml_str(stacking, "untoggled", true, KtUITabMenu::STACK_BACK);
  }
  // Kept optional so that a missing spacing differs from one of 0: the menu is told that none was
  // given.
  std::optional<double> spacing;
  if (!U::xml_str(element, "spacing", true).empty()) spacing = _loadWidth(element, 0, "spacing");
  Ref<kite::math::KtPoint> tabOffset =
      kite::math::KtPoint::get(_loadWidth(element, 0, "tab_x"), _loadHeight(element, 0, "tab_y"));

  const std::vector<XmlElement> tabElements = element.elements("tab");
  std::optional<XmlElement> tabTemplate;
  if (!tabElements.empty()) {
    std::string useDef;
    // One template serves all tabs, and the last "use_def" wins: with "a" on the first tab and "b"
    // on the third, all use "b". If no tab names one, the first tab is the template. A name
    // without a definition leaves no template.
    for (const XmlElement& tab : tabElements) {
      const std::string value = U::xml_str(tab, "use_def");
      if (!value.empty()) useDef = value;
    }
    if (!useDef.empty()) {
      if (XmlElement definition = getDefinition(useDef)) tabTemplate = definition;
    } else {
      tabTemplate = tabElements.front();
    }
  }
  KtUITabMenu::Tabs tabs;
  for (const XmlElement& tab : tabElements) {
    const std::string name = U::xml_name(tab);
    // A tab without a name gets no button.
    if (name.empty()) continue;
    const XmlElement data = tabTemplate ? consolidateData(tab, *tabTemplate) : tab;
    auto button =
        std::dynamic_pointer_cast<KtUITypedButton>(_loadButton(data, true, true, "tab_menu"));
    button->name = name;
    tabs.push_back(std::dynamic_pointer_cast<IKtUIButton>(button));
    _loadTooltip(std::dynamic_pointer_cast<IKtUIWidget>(button), data);
  }
  if (!tabs.empty()) {
    // Without a "text" child in the template the labels get a default look. The colour applies to
    // any label sprite, the outline only to a KtUIText.
    if (!tabTemplate || !tabTemplate->hasElement("text")) {
      for (const KtUITabMenu::Tab& tab : tabs) {
        auto typed = std::dynamic_pointer_cast<KtUITypedButton>(tab);
        if (!typed || !typed->_spriteLabel) continue;
        typed->_spriteLabel->set_color(0xFFFFFFu);
        if (auto text = std::dynamic_pointer_cast<KtUIText>(typed->_spriteLabel)) {
          text->set_borderStyle(kite::text::KtTextBorderStyle::OUTLINE);
          text->set_borderColor(kite::util::KtColor(0u));
          text->set_borderSize(1);
          text->set_borderQuality(1);
        }
      }
    }
    // A template without a width makes the tabs stretch, even if "stretch_tabs" says no.
    if (!tabTemplate || !tabTemplate->hasAttribute("width")) stretch = true;
  }
  // The order counts: the toggled tab's place comes first, the untoggled one's second.
  const std::vector<std::string> stackingList{toggledStack, untoggledStack};
  auto menu =
      make<KtUITabMenu>(back, tabs, std::nullopt, tabOffset, stretch, spacing, stackingList);
  // The menu has to exist by now, because each group's layout is constructed with a pointer to it.
  for (const XmlElement& groupElement : element.elements("group")) {
    const std::string name = U::xml_name(groupElement);
    auto layout = make<KtUI>(groupElement, menu.get(), self<KtUI>(), _tongue);
    layout->name = name;
    menu->addGroup(layout);
  }
  return menu;
}

// The loaders capture nothing and receive the KtUI as an argument, so the table's entries are not
// bound to one layout.
void KtUI::addListLoaders(LoaderTable& table) {
  addLoader(table, "radio_group", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return Ref<KtSprite>(ui._loadRadioGroup(element));
  });
  // Four spellings of the tag lead to the same loader.
  for (const char* tag : {"dropdown_menu", "dropdown", "pulldown", "pulldown_menu"}) {
    addLoader(table, tag, [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._loadDropDownMenu(element));
    });
  }
  addLoader(table, "tab_menu", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return Ref<KtSprite>(ui._loadTabMenu(element));
  });
}

}  // namespace kite::addons::ui
