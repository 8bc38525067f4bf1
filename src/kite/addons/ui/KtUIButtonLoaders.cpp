// KtUI's button elements: label formatting, buttons, toggles and check boxes.

#include "kite/addons/ui/KtUI.h"

#include <algorithm>
#include <cmath>

#include "kite/KtObject.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUILoaderParts.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/U.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextAlign.h"
#include "kite/util/KtColor.h"
#include "kite/util/KtStringUtil.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui {

using kite::math::KtPoint;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

using kite::text::KtText;
using vellum::core::make;

// 0 and none both mean "not set" for a label colour.
bool unset(const IKtUIButton::Color& color) {
  // Zero therefore cannot be chosen as a state colour: it is replaced by a neighbour's. Opaque
  // black, 0xFF000000, is not zero and counts as set.
  return !color || *color == 0;
}

// The state a "color" child of a text element or a "graphic" child of a button names: 0
// normal, 1 over, 2 down, -1 none.
int32_t labelState(const std::string& name) {
  // Names are matched exactly, case included. An empty name means the normal state, so a child
  // that names no state styles that one.
  if (name.empty() || name == "up" || name == "inactive" || name == "normal") return 0;
  if (name == "active" || name == "hilight" || name == "over" || name == "hover") return 1;
  if (name == "down" || name == "pressed" || name == "pushed") return 2;
  return -1;
}

int32_t graphicState(const std::string& name) {
  if (name.empty() || name == "inactive" || name == "normal" || name == "up") return 0;
  if (name == "active" || name == "highlight" || name == "hilight" || name == "over" ||
      name == "hover")
    return 1;
  if (name == "down" || name == "pressed" || name == "pushed") return 2;
  // The caller skips a child with this result, so an unknown name changes no slot.
  return -1;
}

// The label colour and visibility fields of a button, by (state, toggled).
void setStateStyle(IKtUIButton& button, int32_t state, bool toggled, uint32_t color, bool visible) {
  // Packs both choices into one number: down (2) and toggled gives 2 * 2 + 1 = 5. A state of -1
  // gives -2 or -1 and falls to the default, which does nothing.
  switch (state * 2 + (toggled ? 1 : 0)) {
    case 0:
      button.set_up_color(color);
      button.set_up_visible(visible);
      break;
    case 1:
      button.set_up_toggle_color(color);
      button.set_up_toggle_visible(visible);
      break;
    case 2:
      button.set_over_color(color);
      button.set_over_visible(visible);
      break;
    case 3:
      button.set_over_toggle_color(color);
      button.set_over_toggle_visible(visible);
      break;
    case 4:
      button.set_down_color(color);
      button.set_down_visible(visible);
      break;
    case 5:
      button.set_down_toggle_color(color);
      button.set_down_toggle_visible(visible);
      break;
    default:
      break;
  }
}

// The first text of a sprite group's members, in member order.
Ref<KtText> firstText(const Ref<KtSprite>& label) {
  // A label that is itself a text is returned directly. A group is searched one level deep only,
  // so a text inside a nested group is not found. Null comes back for a null label, too.
  if (auto text = std::dynamic_pointer_cast<KtText>(label)) return text;
  auto* group = dynamic_cast<kite::group::KtTypedSpriteGroupBase*>(label.get());
  if (!group || !group->innerGroup()) return nullptr;
  const Ref<kite::group::KtTypedGroupBase> inner = group->innerGroup();
  for (int32_t i = 0; i < inner->length; ++i) {
    if (auto text = std::dynamic_pointer_cast<KtText>(inner->basicMemberAt(i))) return text;
  }
  return nullptr;
}

}  // namespace

namespace detail {

std::string controlLabel(KtUI& ui, const XmlElement& element) {
  const std::string label = U::xml_str(element, "label");
  const std::string context = U::xml_str(element, "context", true, "ui");
  const std::string code = U::xml_str(element, "code", true);
  // The label attribute is looked up through getText with its context and code; no result becomes
  // an empty string, so callers need not handle a missing value.
  return ui.getText(label, context, true, code).value_or(std::string());
}

KtUICheckBox::Graphic controlGraphic(KtUI& ui, const XmlElement& element,
                                     const std::string& attribute, const std::string& child) {
  // The attribute wins over the child element. A child with a non-empty slice9 is loaded as a
  // nine-slice sprite, otherwise as a plain one. When neither source yields a picture the result
  // is a default Graphic, which callers test with isNoneGraphic.
  const std::string source = U::xml_str(element, attribute, true);
  if (!source.empty()) return kite::system::KtGraphicAsset(U::gfx(source));
  if (!element.hasElement(child)) return KtUICheckBox::Graphic();
  const XmlElement node = element.element(child);
  Ref<KtSprite> sprite;
  if (!U::xml_str(node, "slice9").empty())
    sprite = ui._load9SliceSprite(node);
  else
    sprite = ui._loadSprite(node);
  if (!sprite) return KtUICheckBox::Graphic();
  return sprite;
}

bool isNoneGraphic(const KtUICheckBox::Graphic& graphic) {
  // Nothing to show comes in three forms: an asset that is none, an asset whose id is the empty
  // string, and a null sprite.
  if (const auto* asset = std::get_if<kite::system::KtGraphicAsset>(&graphic)) {
    if (asset->isNone()) return true;
    const std::string* id = asset->assetId();
    return id && id->empty();
  }
  return !std::get<Ref<KtSprite>>(graphic);
}

void scaleStockLabel(const KtUI& ui, const Ref<kite::text::KtText>& label) {
  // Multiplies the current size, so it must run once per label: at a _pointY of 1.5 size 8 becomes
  // 12, and a second call would make it 18. Callers use it only for labels whose size was not
  // written in the layout.
  if (label && ui._pointY != 1)
    label->set_size(label->get_size() * ui._pointY);
}

KtUICheckBox::Graphic stockGraphic(const KtUI& ui, const char* image) {
  // At scale 1 no scaled copy is made and the default Graphic is returned, as it is when the image
  // cannot be loaded.
  if (ui._pointY == 1) return KtUICheckBox::Graphic();
  const Ref<vellum::display::BitmapData> source = U::getBmp(std::string(image));
  if (!source || source->width() <= 0) return KtUICheckBox::Graphic();
  // The image is read as a vertical strip of square frames. A 16 by 48 source has 3 frames; at a
  // _pointY of 1.5 the side is 24 and the scaled strip 24 by 72. Rounding the side first and then
  // multiplying keeps every frame the same whole height.
  const int32_t frames = std::max(1, source->height() / source->width());
  const double side = std::max(1.0, std::floor(source->width() * ui._pointY));
  // "raw:": the stock images lie outside the game's picture folder.
  const std::optional<std::string> key =
      U::loadScaledImage("raw:" + std::string(image), side, side * frames);
  if (!key) return KtUICheckBox::Graphic();
  return kite::system::KtGraphicAsset(*key);
}

int32_t wholeWidth(KtUI& ui, const XmlElement& element, const std::string& attribute,
                   double defaultValue) {
  // _loadWidth takes the default before the attribute name, the reverse of this helper's order.
  return Num::toInt(ui._loadWidth(element, defaultValue, attribute), 0);
}
int32_t wholeHeight(KtUI& ui, const XmlElement& element, const std::string& attribute,
                    double defaultValue) {
  return Num::toInt(ui._loadHeight(element, defaultValue, attribute), 0);
}

}  // namespace detail

using detail::controlGraphic;
using detail::controlLabel;
using detail::isNoneGraphic;
using detail::scaleStockLabel;
using detail::stockGraphic;
using detail::wholeHeight;
using detail::wholeWidth;

// Applies the element's text child to a button or to the button inside a check box. It first
// settles the format, then the colour of each state, then fills the gaps, and finally shows the up
// state on the label. Returns null when there is no text child or no label was found; in the
// second case the colours are still stored on the button.
Ref<KtText> KtUI::formatButtonText(const XmlElement& data, const Ref<KtSprite>& widget) {
  if (!data || !data.hasElement("text")) return nullptr;
  XmlElement node = data.element("text");
  const std::string useDef = U::xml_str(node, "use_def", true);
  if (!useDef.empty()) {
    const XmlElement definition = getDefinition(useDef);
    // The definition is merged in before any attribute is read, so every value below can come from
    // either.
    if (definition) node = consolidateData(node, definition);
  }
  const std::optional<std::string> face = _loadFontFace(node);
  const double size = _loadFontSize(node);
  const uint32_t color =
      static_cast<uint32_t>(_loadColor(node, "color", static_cast<int32_t>(0xFFFFFFFFu)));
  const double width = U::xml_f(node, "width", 0);
  const Ref<BorderDef> border = _loadBorder(node);
  std::string align = U::xml_str(node, "align", true);

  IKtUIButton* button = nullptr;
  Ref<KtSprite> buttonSprite;
  if (auto check = std::dynamic_pointer_cast<KtUICheckBox>(widget)) {
    buttonSprite = check->button;
    // A check box always aligns its text left, whatever the element says; other buttons are
    // centred unless an alignment is written.
    align = "left";
  } else {
    buttonSprite = widget;
    if (align.empty()) align = "center";
  }
  button = dynamic_cast<IKtUIButton*>(buttonSprite.get());
  // Also reached for a null widget and for a check box whose button is null, since both leave
  // nothing to cast.
  if (!button) throw vellum::core::Error("formatButtonText: no button to style");

  Ref<KtText> label;
  auto labelButton = std::dynamic_pointer_cast<KtUIButton>(buttonSprite);
  auto spriteButton = std::dynamic_pointer_cast<KtUISpriteButton>(buttonSprite);
  if (labelButton) {
    label = labelButton->label;
  } else if (spriteButton && spriteButton->label) {
    label = firstText(spriteButton->label);
  }

  button->set_up_color(color);
  // Zero marks these two as unset so that the fallback further down can fill them. The toggled
  // colours are not cleared, so any set earlier survive unless a child replaces them.
  button->set_down_color(0u);
  button->set_over_color(0u);

  if (label) {
    // A width of 0 means none was written, and the label keeps the field width it has.
    if (width != 0) {
      label->set_fieldWidth(width);
      label->resetHelpers();
    }
    const kite::text::KtTextAlign alignment(align);
    if (labelButton) {
      labelButton->setLabelFormat(face, size, kite::util::KtColor(color), alignment);
    } else {
      label->setFormat(face, size, kite::util::KtColor(color), true, alignment);
    }
    label->set_borderStyle(border->style);
    label->set_borderColor(border->color);
    label->set_borderSize(border->size);
    label->set_borderQuality(border->quality);
    if (auto uiText = std::dynamic_pointer_cast<KtUIText>(label)) uiText->drawFrame(true);
    // Comes after the font, size and border are set, because those change how much room the text
    // takes.
    button->autoCenterLabel();
  }

  for (const XmlElement& child : node.elements("color")) {
    std::string stateName = U::xml_str(child, "name", true);
    // The state may be named by "name" or, failing that, by "id".
    if (stateName.empty()) stateName = U::xml_str(child, "id", true);
    const int32_t state = labelState(stateName);
    const uint32_t stateColor =
        static_cast<uint32_t>(_loadColor(child, "color", static_cast<int32_t>(0xFFFFFFFFu)));
    const bool visible = U::xml_bool(child, "visible", true);
    const bool toggled = U::xml_bool(child, "toggle", false);
    if (state >= 0) setStateStyle(*button, state, toggled, stateColor, visible);
  }

  // What is still unset takes its neighbour's colour, in this order.
  if (unset(button->get_over_color())) button->set_over_color(button->get_up_color());
  if (unset(button->get_down_color())) button->set_down_color(button->get_over_color());
  if (unset(button->get_up_toggle_color())) button->set_up_toggle_color(button->get_up_color());
  if (unset(button->get_over_toggle_color()))
    button->set_over_toggle_color(button->get_over_color());
  if (unset(button->get_down_toggle_color()))
    button->set_down_toggle_color(button->get_down_color());

  if (label) {
    // Read back from the button, because a child for the up state may have replaced the colour
    // used in the format above.
    label->set_visible(button->get_up_visible());
    label->set_color(button->get_up_color().value_or(0u));
  }
  return label;
}

// Turns the graphic children into one image and one slice grid per state, or a single strip that
// holds all states. The result is empty only when there is no graphic child at all.
std::optional<KtUI::ButtonGraphics> KtUI::_loadButtonGraphics(const XmlElement& element,
                                                              bool asToggle) {
  using Asset = IKtUIButton::Asset;
  const std::vector<XmlElement> graphics = element.elements("graphic");
  if (graphics.empty()) return std::nullopt;
  const XmlElement& first = graphics.front();
  ButtonGraphics g;
  // Only the first child is asked for blank, and its siblings are then ignored. The strip height
  // src_h and the frame list are likewise read from the first child alone.
  if (U::xml_bool(first, "blank", false)) {
    g.blank = true;
    g.images = {Asset(std::string()), Asset(std::string()), Asset(std::string())};
    return g;
  }
  // Slots 0 to 2 are up, over and down; a toggle button adds 3 to 5 for the same states when
  // toggled.
  const size_t slots = asToggle ? 6 : 3;
  IKtUIButton::Assets images(slots, Asset(std::string()));
  IKtUIButton::Slices grids(slots);
  int32_t tile = 0;
  int32_t frameWidth = 0, frameHeight = 0;
  const int32_t srcH = U::xml_i(first, "src_h", 0);
  std::optional<std::vector<int32_t>> frames;
  const std::string framesText = U::xml_str(first, "frames", true);
  if (!framesText.empty()) {
    frames.emplace();
    size_t start = 0;
    while (true) {
      // Splits at each comma, so "0,1,2" gives three entries. Empty pieces are not dropped: a
      // trailing comma adds one more entry.
      const size_t comma = framesText.find(',', start);
      const std::string piece =
          framesText.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      frames->push_back(Num::toInt(U::toFloat(piece), 0));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  auto isEmpty = [](const Asset& asset) {
    // An asset that carries no id counts as filled; only an empty id marks a free slot.
    const std::string* id = asset.assetId();
    return id && id->empty();
  };
  for (const XmlElement& child : graphics) {
    const std::string name = U::xml_name(child);
    const std::string image = U::xml_str(child, "image");
    const std::optional<std::string> slice9Text = child.optionalAttribute("slice9");
    std::optional<std::vector<int32_t>> slice9;
    if (slice9Text) slice9 = kite::util::KtStringUtil::toIntArray(*slice9Text);
    // Overwritten by each child, so the last one decides the tile rule for the whole button.
    tile = _loadTileRule(child);
    const bool toggled = asToggle && U::xml_bool(child, "toggle", false);
    const std::string path = image.empty() ? std::string() : U::gfx(image);
    if (name == "all") {
      int32_t count = asToggle ? 6 : 3;
      if (srcH != 0 && !path.empty()) {
        // Counts frames on the unscaled source, the unit src_h is written in: a picture 60 high
        // with src_h 20 has 3 frames. Without src_h, or if the picture does not load, the strip is
        // taken to hold one frame per state.
        if (auto bmp = U::getBmp(path)) count = bmp->height() / srcH;
      }
      // A strip shorter than one frame still holds one.
      count = std::max(count, 1);
      if (!image.empty()) {
        // The lists shrink to one entry here. Later children that name a state other than
        // untoggled up then fail the slot check and are skipped.
        images = {Asset(loadScaledSrc(child, "image", "scale_src", 1, count))};
      } else {
        images = {images.empty() ? Asset(std::string()) : images[0]};
      }
      const std::string key = images[0].assetId() ? *images[0].assetId() : std::string();
      grids = {load9SliceSprite_scaleSub(slice9, child, key, "image")};
      // Without an image there is no strip to measure: the sizes stay 0.
      if (!key.empty()) {
        if (auto bmp = U::getBmp(key)) {
          // Measured on the scaled picture, unlike the count: if the strip of 3 frames was scaled
          // to a height of 90, each frame is 30 high.
          frameWidth = bmp->width();
          frameHeight = bmp->height() / count;
        }
      }
    } else if (const int32_t state = graphicState(name); state >= 0) {
      // For example, a toggled "down" goes to slot 2 + 3 = 5. On a button that is not a toggle the
      // flag is ignored.
      const size_t slot = static_cast<size_t>(state) + (toggled ? 3 : 0);
      if (slot < images.size()) {
        if (!image.empty()) images[slot] = Asset(loadScaledSrc(child, "image", "scale_src"));
        const std::string key = images[slot].assetId() ? *images[slot].assetId() : std::string();
        grids[slot] = load9SliceSprite_scaleSub(slice9, child, key, "image");
      }
    }
    // Runs after every child, so free slots are filled from what has loaded so far and no longer
    // count as free afterwards. Nothing is filled until the up image is known. The size checks
    // keep a single strip, or a set of three, from being indexed past its end.
    if (!images.empty() && !isEmpty(images[0])) {
      if (images.size() >= 3) {
        if (isEmpty(images[1])) images[1] = images[0];
        if (isEmpty(images[2])) images[2] = images[1];
      }
      if (images.size() >= 6) {
        if (isEmpty(images[3])) images[3] = images[0];
        if (isEmpty(images[4])) images[4] = images[1];
        if (isEmpty(images[5])) images[5] = images[2];
      }
    }
  }
  g.images = std::move(images);
  g.grids = std::move(grids);
  g.tile = tile;
  g.frameWidth = frameWidth;
  g.frameHeight = frameHeight;
  g.frames = std::move(frames);
  return g;
}

// Builds a push or toggle button in a fixed order: the label pieces, the button that holds them,
// its graphic, the text format, and last the label shift. The order matters because formatting and
// centring need the label and the button's final size, and the shift adjusts the label after both.
Ref<KtSprite> KtUI::_loadButton(const XmlElement& element, bool withParams, bool asToggle,
                                const std::string& parentKind) {
  using Asset = IKtUIButton::Asset;
  const double resizeRatio = U::xml_f(element, "resize_ratio", -1);
  Ref<kite::math::KtPoint> resizePoint = _loadCompass(element, "resize_point");
  const bool resizeLabel = U::xml_bool(element, "resize_label", false);
  std::string labelText = U::xml_str(element, "label");

  Ref<KtUISprite> labelSprite, toggleSprite;
  for (const XmlElement& child : element.elements("sprite")) {
    auto sprite = std::dynamic_pointer_cast<KtUISprite>(_loadThing("sprite", child));
    // The toggle flag counts only on a toggle button; elsewhere such a sprite is an ordinary
    // label. If several sprites share a role, the last one wins.
    if (asToggle && U::xml_bool(child, "toggle", false))
      toggleSprite = sprite;
    else
      labelSprite = sprite;
  }
  const std::string context = U::xml_str(element, "context", true, "ui");
  const std::string code = U::xml_str(element, "code", true);
  labelText = getText(labelText, context, true, code).value_or(std::string());
  const int32_t W = wholeWidth(*this, element, "width", 0);
  const int32_t H = wholeHeight(*this, element, "height", 0);
  const Params params = getParams(element);
  const bool hasGraphic = element.hasElement("graphic");

  Ref<KtUITypedButton> button;
  Ref<KtUIButton> labelButton;
  Ref<KtUISpriteButton> spriteButton;
  Ref<KtUIText> groupText;
  // The label decides the button type. No sprite gives a text button, even for an empty label; a
  // sprite alone gives a sprite button; a sprite with text gives a sprite button whose label is a
  // group of both.
  if (!labelSprite) {
    // Every branch below builds the button's graphic at its own size; a default one built
    // first would be thrown away. A tab keeps it: its label stays centred on the default.
    const bool tab = parentKind == "tab_menu";
    labelButton = make<KtUIButton>(0, 0, labelText, nullptr, !hasGraphic && tab, false);
    labelButton->_no_graphic = false;
    labelButton->_autoCleanup = false;
    button = labelButton;
  } else if (labelText.empty()) {
    spriteButton = make<KtUISpriteButton>(0, 0, labelSprite);
    button = spriteButton;
  } else {
    groupText = make<KtUIText>(0, 0, 80, labelText, 8);
    groupText->setFormat(std::nullopt, 8, kite::util::KtColor(0x333333u), true,
                         kite::text::KtTextAlign::CENTER);
    auto group = make<kite::group::KtTypedSpriteGroup<KtSprite>>();
    group->add(labelSprite);
    group->add(groupText);
    spriteButton = make<KtUISpriteButton>(0, 0, group);
    button = spriteButton;
  }
  button->set_resize_ratio(resizeRatio);
  button->set_resize_point(resizePoint);
  button->set_autoResizeLabel(resizeLabel);
  if (withParams) button->set_params(params);

  if (hasGraphic) {
    // Dereferencing is sound because hasGraphic has just established that there is a graphic
    // child, the one thing the loader needs to return a value.
    const ButtonGraphics g = *_loadButtonGraphics(element, asToggle);
    if (g.blank) {
      // A blank button takes the written size but has no grids, frame sizes or toggle frames to
      // pass on.
      button->loadGraphicSlice9(g.images, W, H, std::nullopt, 0, resizeRatio);
    } else {
      button->loadGraphicSlice9(g.images, W, H, g.grids, g.tile, resizeRatio, asToggle,
                                g.frameWidth, g.frameHeight, g.frames);
    }
  } else if (parentKind == "tab_menu") {
    // The six assets follow the slot order: three untoggled states with the back image, then three
    // toggled ones with the front image, all cut by the same grid.
    const std::vector<int32_t> grid{6, 6, 11, 11};
    button->loadGraphicSlice9(
        IKtUIButton::Assets{Asset(KtUIAssets::IMG_TAB_BACK), Asset(KtUIAssets::IMG_TAB_BACK),
                            Asset(KtUIAssets::IMG_TAB_BACK), Asset(KtUIAssets::IMG_TAB),
                            Asset(KtUIAssets::IMG_TAB), Asset(KtUIAssets::IMG_TAB)},
        W, H, IKtUIButton::Slices(6, grid), 0, resizeRatio, asToggle);
  } else {
    // A missing or non-positive size falls back to 80 by 20, each side on its own: a width of 120
    // without a height gives 120 by 20.
    button->loadGraphicSlice9(std::nullopt, W > 0 ? W : 80, H > 0 ? H : 20, std::nullopt, 0,
                              resizeRatio, asToggle);
  }

  const bool hasText = element.hasElement("text");
  if (!labelSprite) {
    if (hasText) {
      formatButtonText(element, button);
    } else {
      // A label left at the default size takes it in the layout's unit, as written sizes do
      // (a tab's too: its face is written in that unit).
      if (labelButton) scaleStockLabel(*this, labelButton->label);
      const bool scaled = labelButton && labelButton->label && _pointY != 1;
      // All six states are white on a tab without a text child, so neither the pointer nor
      // toggling changes its label colour.
      if (parentKind == "tab_menu")
        for (auto set : {&IKtUIButton::set_up_color, &IKtUIButton::set_down_color,
                         &IKtUIButton::set_over_color, &IKtUIButton::set_up_toggle_color,
                         &IKtUIButton::set_down_toggle_color, &IKtUIButton::set_over_toggle_color})
          (static_cast<IKtUIButton&>(*button).*set)(0xffffffu);
      // Scaling changes the text's size, so a scaled tab must be centred again.
      if (parentKind != "tab_menu" || scaled) button->autoCenterLabel();
    }
  } else {
    // Does nothing for a sprite-only label, whose groupText is null. If a text child follows,
    // formatButtonText replaces this size with the one it loads.
    scaleStockLabel(*this, groupText);
    button->autoCenterLabel();
    if (!labelText.empty() && hasText) formatButtonText(element, button);
  }

  // A present attribute wins even when empty.
  const int32_t textX = element.hasAttribute("text_x")    ? wholeWidth(*this, element, "text_x", 0)
                        : element.hasAttribute("label_x") ? wholeWidth(*this, element, "label_x", 0)
                                                          : 0;
  const int32_t textY = element.hasAttribute("text_y") ? wholeHeight(*this, element, "text_y", 0)
                        : element.hasAttribute("label_y")
                            ? wholeHeight(*this, element, "label_y", 0)
                            : 0;
  auto shift = [&](const Ref<KtSprite>& piece) {
    if (!piece || !piece->offset) return;
    // Subtracted from the offset, so a text_x of 5 takes an offset of 0 to -5. Missing pieces are
    // skipped by the check above.
    piece->offset->set_x(piece->offset->x - textX);
    piece->offset->set_y(piece->offset->y - textY);
  };
  // Beside a sprite only the text moves and the picture stays put. With sprites alone, the plain
  // and the toggled one move together so that toggling does not make the label jump.
  if (groupText) {
    shift(groupText);
  } else if (spriteButton) {
    shift(labelSprite);
    shift(toggleSprite);
  } else if (labelButton) {
    shift(labelButton->label);
  }
  // A toggle sprite is used only next to a plain one; without it the button is a text button and
  // the toggle sprite is left out.
  if (labelSprite && toggleSprite) button->set_toggle_label(toggleSprite);
  if (button->_assetsToCleanup) {
    // Hands the asset keys the button has collected to the UI's own cleanup list.
    for (const std::string& key : *button->_assetsToCleanup) addToCleanup(key);
  }
  return button;
}

// Gathers the label, box and mark before construction, because the check box takes them all in its
// constructor; the text position, text and checked state follow once the label has its format.
Ref<KtUICheckBox> KtUI::_loadCheckBox(const XmlElement& element) {
  const bool checked = U::xml_bool(element, "checked", false);
  const std::string label = controlLabel(*this, element);
  // The stock label width in the layout's unit, as the stock label's letters are.
  const int32_t labelWidth = wholeWidth(*this, element, "label_width", std::floor(100 * _pointX));
  const Params params = getParams(element);
  KtUICheckBox::Graphic box = controlGraphic(*this, element, "box_src", "box");
  KtUICheckBox::Graphic mark = controlGraphic(*this, element, "check_src", "check");
  // A picture given in the layout is kept as loaded; only a missing one is replaced, and box and
  // mark are decided separately.
  if (isNoneGraphic(box)) box = stockGraphic(*this, KtUIAssets::IMG_CHECK_BOX);
  if (isNoneGraphic(mark)) mark = stockGraphic(*this, KtUIAssets::IMG_CHECK_MARK);
  auto check = make<KtUICheckBox>(0, 0, box, mark, label, labelWidth, params);
  // Either the written format or the stock scaling is applied, never both, so the label size is
  // scaled once.
  if (element.hasElement("text"))
    formatButtonText(element, check);
  else if (check->button)
    scaleStockLabel(*this, check->button->label);
  check->set_textX(wholeWidth(*this, element, "text_x", 0));
  check->set_textY(wholeHeight(*this, element, "text_y", 0));
  check->set_text(label);
  check->set_checked(checked);
  return check;
}

// Maps the element names to their loaders; none of them uses the third argument.
void KtUI::addButtonLoaders(LoaderTable& table) {
  addLoader(table, "button", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return ui._loadButton(element);
  });
  addLoader(table, "button_toggle", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    // The arguments ask for the params to be set and for a toggle button, which doubles the
    // graphic slots from 3 to 6.
    return ui._loadButton(element, true, true);
  });
  addLoader(table, "checkbox", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    // The explicit conversion makes this lambda return the same sprite reference type as the two
    // button loaders.
    return Ref<KtSprite>(ui._loadCheckBox(element));
  });
}

}  // namespace kite::addons::ui
