// KtUI's text elements: strings, texts, fonts, tooltips, input texts and numeric steppers.

#include "kite/addons/ui/KtUI.h"

#include <cmath>
#include <tuple>

#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/ILexicon.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtGraphicAsset.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextAlign.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"

namespace kite::addons::ui {

using kite::KtObject;
using kite::math::KtPoint;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// The attribute's value is a flag that getText looks up under the element's context, "ui" unless
// given; when no text comes back the result is an empty string, not a missing one.
std::string KtUI::_loadString(const XmlElement& element, const std::string& attribute) {
  return getText(U::xml_str(element, attribute), U::xml_str(element, "context", true, "ui"), true,
                 U::xml_str(element, "code", true))
      .value_or(std::string());
}

// Builds the widget at the requested width and its natural height, then fits it to a requested
// height. Order matters: point, format and border have to be in place before the frame is drawn,
// because the drawn height decides whether a resize is needed.
KtUI::Sender KtUI::_loadText(const XmlElement& element) {
  const std::string text = _loadString(element, "text");
  const int32_t width = Num::toInt(_loadWidth(element, 100), 0);
  const int32_t height = Num::toInt(_loadHeight(element, -1), 0);
  const std::optional<std::string> face = _loadFontFace(element);
  if (U::xml_bool(element, "input", false)) {
    throw vellum::core::Error(
        "KtUI._loadText(): <text> with input has been deprecated. Use <input_text> instead.");
  }
  const std::string align = U::xml_str(element, "align");
  const double size = _loadFontSize(element);
  const auto color = static_cast<uint32_t>(_loadColor(element, "color", -1));
  const Ref<BorderDef> border = _loadBorder(element);
  auto widget = vellum::core::make<KtUIText>(0, 0, width, text, size);
  // resize reads this unit to fit the letters at the design's size and scale them back, so it is
  // set before any resize.
  widget->point = _pointY;
  widget->setFormat(face, size, kite::util::KtColor(color), true,
                    align.empty() ? std::nullopt : std::optional<kite::text::KtTextAlign>(align));
  if (border) border->apply(widget);
  widget->drawFrame();
  if (element.hasElement("param")) widget->set_params(getParams(element));
  // The -1 read for a missing height fails the first test, so such a text keeps its font size. A
  // text drawn 14 high with height 30 gets larger letters towards that height, since
  // KtUIText::resize moves the font size and does not stretch the bitmap.
  if (height >= 1 && height != widget->get_height()) widget->resize(widget->get_width(), height);
  widget->set_text(" ");
  widget->set_text(text);
  return widget;
}

// Unlike in _loadText, the size here also passes through the locale, keyed by the font file the
// definition ended up with.
Ref<FontDef> KtUI::_loadFontDef(const XmlElement& element) {
  Ref<FontDef> def = FontDef::fromXML(element);
  def->set_size(fontSize(def->file, _loadFontSize(element)));
  return def;
}

std::optional<std::string> KtUI::_loadFontFace(const XmlElement& element) {
  const std::string face = U::xml_str(element, "font");
  if (face.empty()) return std::nullopt;
  return font(face, U::xml_str(element, "style"), ".ttf");
}

std::string KtUI::font(const std::string& name, const std::string& style,
                       const std::string& extension) {
  std::string face = name;
  if (auto tongue = __getTongue()) face = tongue->getFont(face);
  return U::font(face, style, extension);
}

double KtUI::fontSize(const std::string& file, double size) {
  auto tongue = __getTongue();
  // The locale takes whole sizes only, so a fractional one, as a scaled layout can yield, comes
  // back unchanged: 12 is looked up, 9.6 is not. NaN differs from itself and infinity exceeds the
  // limit, so both stop here and the cast below stays in range.
  if (!tongue || size != std::trunc(size) || std::abs(size) > INT32_MAX) return size;
  return tongue->getFontSize(file, static_cast<int32_t>(size));
}

// Read as a height from the "size" attribute, so a font size follows the vertical unit like the
// rows around it; 8 when absent.
double KtUI::_loadFontSize(const XmlElement& element) {
  return _loadHeight(element, 8, "size", "none");
}

namespace {

using kite::util::KtColor;
using vellum::core::make;

// A number read by the size readers, fractions cut off toward zero.
double truncated(double value) { return std::trunc(value); }

// A size the box draws with (a text width, the border, a padding): the file may ask for no more
// than a scaled image may be, so a tooltip never makes a bitmap beyond that.
double boundedSize(const XmlElement& element, const std::string& attribute, double value) {
  // NaN needs its own test because it compares false with the limit. Small negatives such as the
  // -1 for a value not given pass.
  if (std::isnan(value) || std::fabs(value) > U::MAX_SCALED_SIDE) {
    throw vellum::core::Error(element.source() + ": " + element.name() + " \"" + attribute +
                              "\" of " + Num::toText(value) + " is out of bounds (at most " +
                              std::to_string(U::MAX_SCALED_SIDE) + ")");
  }
  return value;
}

// No value keeps a missing colour apart from black or transparent. The cast keeps the bits, so
// opaque white, 0xFFFFFFFF, is stored as -1.
std::optional<int32_t> tooltipColour(const XmlElement& element, const std::string& attribute) {
  std::optional<KtColor> colour = U::xml_color(element, attribute);
  if (!colour) return std::nullopt;
  return static_cast<int32_t>(*colour);
}

}  // namespace

// Attaches a tooltip to a button or a check box; for any other widget the data is read and then
// dropped. The tooltip goes to the manager of a UI state, so without a state or a manager nothing
// is attached.
void KtUI::_loadTooltip(const Sender& thing, const XmlElement& data) {
  if (!data || !data.hasElement("tooltip")) return;
  // Read before the state is looked up, so a size out of bounds throws even where no manager would
  // take the tooltip.
  Ref<TooltipData> tt = _loadTooltipData(data.element("tooltip"));
  IKtUIState* state = getLeafUIState();
  // A part built after the load belongs to its owner, whatever dialog is open over it.
  if (_buildingLater)
    if (auto* owner = dynamic_cast<IKtUIState*>(_receiver)) state = owner;
  if (!state) return;
  Ref<KtUITooltipManager> tooltips = state->get_tooltips();
  if (!tooltips) return;
  if (dynamic_cast<IKtUIButton*>(thing.get())) {
    tooltips->add(std::dynamic_pointer_cast<kite::KtObject>(
                      static_cast<std::shared_ptr<IKtUIWidget>>(thing)),
                  tt);
  } else if (auto* checkBox = dynamic_cast<KtUICheckBox*>(thing.get())) {
    // Hover is a button's: the check box's label button carries its tooltip.
    if (checkBox->button) tooltips->add(checkBox->button, tt);
  }
}

// Settles the element against its definitions first and reads from the merged node after. The
// result is never null: with no element and no default it is a TooltipData as made.
Ref<TooltipData> KtUI::_loadTooltipData(const std::optional<XmlElement>& tNode) {
  auto tt = make<TooltipData>();
  XmlElement node = tNode ? *tNode : XmlElement();
  // The element's own attributes win; a child it has once merges with the definition's.
  if (XmlElement defaults = getDefinition("default:tooltip")) {
    node = consolidateData(node, defaults, true);
  }
  // Tested on the merged node, so a use_def that only default:tooltip has is followed as well.
  if (node && node.hasAttribute("use_def")) {
    if (XmlElement named = getDefinition(U::xml_str(node, "use_def", true))) {
      node = consolidateData(node, named, true);
    }
  }
  if (!node) return tt;
  // The tooltip's own text fills the title slot, and a title child read after it overrides that:
  // text "A" with a title of "B" ends as "B", in the child's format, offset and border. A title
  // child with empty text keeps "A" but still sets the style.
  if (node.hasAttribute("text")) _loadTooltipText(node, "text", tt);
  if (node.hasElement("title")) _loadTooltipText(node.element("title"), "text", tt);
  if (node.hasElement("body")) _loadTooltipText(node.element("body"), "text", tt);
  tt->anchor = _loadAnchor(node);
  _loadTooltipStyle(node, tt);
  return tt;
}

// Fills one slot of tt, picked by the element's tag: tooltip and title go to the title, body to
// the body, and another tag changes nothing. tt->style has to exist.
void KtUI::_loadTooltipText(const XmlElement& tNode, const std::string& textName,
                            const Ref<TooltipData>& tt) {
  const std::string name = tNode.name();
  const Text text = getText(U::xml_str(tNode, textName), U::xml_str(tNode, "context", true, "ui"),
                            true, U::xml_str(tNode, "code", true));
  Ref<KtPoint> offset = make<KtPoint>(_loadWidth(tNode, 0, "x"), _loadHeight(tNode, 0, "y"));
  // Read after the text and the offset, so a definition cannot supply those.
  XmlElement block = tNode;
  if (block.hasAttribute("use_def")) {
    if (XmlElement named = getDefinition(U::xml_str(block, "use_def", true))) {
      block = consolidateData(block, named, false);
    }
  }
  Ref<BorderDef> border = _loadBorder(block);
  Ref<FontDef> format = _loadFontDef(block);
  // Black and opaque unless the element or its definition names a colour; this replaces the colour
  // the font definition came with.
  format->format->color = static_cast<uint32_t>(
      U::xml_color(block, "color", false, KtColor(0xFF000000u)).value_or(KtColor(0xFF000000u)));
  const double width = boundedSize(block, "width", truncated(_loadWidth(block, -1, "width")));
  TooltipStyle& style = *tt->style;
  if (name == "tooltip" || name == "title") {
    if (text && !text->empty()) tt->title = *text;
    style.titleOffset = offset;
    style.titleFormat = format;
    style.titleWidth = width;
    style.titleBorder = border;
  } else if (name == "body") {
    if (text && !text->empty()) tt->body = *text;
    style.bodyOffset = offset;
    style.bodyFormat = format;
    style.bodyWidth = width;
    style.bodyBorder = border;
  }
}

void KtUI::_loadTooltipStyle(const XmlElement& tNode, const Ref<TooltipData>& tt) {
  TooltipStyle& style = *tt->style;
  style.background = tooltipColour(tNode, "background");
  style.borderSize = boundedSize(tNode, "border", U::xml_i(tNode, "border", -1));
  style.borderColor = tooltipColour(tNode, "border_color");
  // Three cases: no attribute stores no value, an empty one stores an empty string, and a name is
  // passed through U::gfx.
  if (std::optional<std::string> arrow = tNode.optionalAttribute("arrow")) {
    style.arrow = arrow->empty() ? std::string() : U::gfx(*arrow);
  } else {
    style.arrow = std::nullopt;
  }
  style.autoSizeHorizontal = U::xml_bool(tNode, "auto_size_horizontal", true);
  style.autoSizeVertical = U::xml_bool(tNode, "auto_size_vertical", true);
  // Left and right go through the width reader, top and bottom through the height reader, so each
  // side scales with its own axis.
  auto padding = [&](const char* attribute, bool across) {
    const double read = across ? _loadWidth(tNode, 0, attribute) : _loadHeight(tNode, 0, attribute);
    return boundedSize(tNode, attribute, truncated(read));
  };
  // Takes precedence over the four single paddings: in an unscaled layout a pad_all of 5.8 gives 5
  // on every side and the others are not read. It is read as a height for all sides, and -1 means
  // not given.
  const double all = boundedSize(tNode, "pad_all", truncated(_loadHeight(tNode, -1, "pad_all")));
  if (all == -1) {
    style.leftPadding = padding("pad_left", true);
    style.rightPadding = padding("pad_right", true);
    style.topPadding = padding("pad_top", false);
    style.bottomPadding = padding("pad_bottom", false);
  } else {
    style.leftPadding = style.rightPadding = style.topPadding = style.bottomPadding = all;
  }
}

// Sizes and text length are checked before the widget is made, so a layout out of bounds throws
// before the field allocates its bitmaps. After that come case, filter, format, border, drawing
// and the fit to a requested height.
KtUI::Sender KtUI::_loadInputText(const XmlElement& element) {
  const std::string flag = U::xml_str(element, "text");
  const std::string context = U::xml_str(element, "context", true, "ui");
  const std::string code = U::xml_str(element, "code", true);
  const std::string text = getText(flag, context, true, code).value_or(std::string());
  const int32_t width = Num::toInt(_loadWidth(element, 100), 0);
  const int32_t height = Num::toInt(_loadHeight(element, -1), 0);
  const std::optional<std::string> face = _loadFontFace(element);
  const std::string align = U::xml_str(element, "align");
  const double size = _loadFontSize(element);
  const auto color = static_cast<uint32_t>(_loadColor(element, "color", -1));
  const Ref<BorderDef> border = _loadBorder(element);
  const std::optional<kite::util::KtColor> background =
      kite::util::KtColor::fromString(U::xml_str(element, "background", true, "0x00000000"));
  const bool password = U::xml_bool(element, "password_mode");
  // The field's bitmaps are as wide as the field and the caret as tall as the size; every
  // text change measures the text character by character.
  auto within = [](double v, double low) { return v >= low && v <= U::MAX_SCALED_SIDE; };
  // within is false for NaN, so a size that is no number is refused here too. Negative sides pass,
  // since -1 is the height of an element that gives none.
  if (!within(width, -U::MAX_SCALED_SIDE) || !within(height, -U::MAX_SCALED_SIDE) ||
      !within(size, 0))
    throw vellum::core::Error("KtUI._loadInputText(): width " + std::to_string(width) +
                              ", height " + std::to_string(height) + " or size " +
                              Num::toText(size) + " out of bounds (size 0 to " +
                              std::to_string(U::MAX_SCALED_SIDE) + ", sides at most " +
                              std::to_string(U::MAX_SCALED_SIDE) + ")");
  // Counts code points, not bytes, so text in accented or non-Latin letters gets the same
  // allowance.
  if (KtInputText::codePointCount(text) > KtInputText::MAX_LOADED_CHARS)
    throw vellum::core::Error("KtUI._loadInputText(): a text of more than " +
                              std::to_string(KtInputText::MAX_LOADED_CHARS) + " characters");

  auto widget = vellum::core::make<KtUIInputText>(0, 0, width, text, size, color,
                                    background ? static_cast<uint32_t>(*background) : 0u);
  widget->set_passwordMode(password);

  int32_t forceCase = KtInputText::ALL_CASES;
  const std::string caseText = U::xml_str(element, "force_case", true);
  if (caseText == "u" || caseText == "l")
    throw vellum::core::Error("KtUI._loadInputText(): 1 letter values have been deprecated (force_case attribute).");
  if (caseText == "upper" || caseText == "upper_case" || caseText == "uppercase")
    forceCase = KtInputText::UPPER_CASE;
  else if (caseText == "lower" || caseText == "lower_case" || caseText == "lowercase")
    forceCase = KtInputText::LOWER_CASE;
  std::string filterText = U::xml_str(element, "filter", true);
  // Without underscores only_alpha and onlyalpha read the same, so one spelling of each is enough
  // below. An unknown word ends as NO_FILTER.
  std::erase(filterText, '_');
  int32_t filterMode = KtInputText::NO_FILTER;
  if (filterText == "a" || filterText == "n" || filterText == "an")
    throw vellum::core::Error("KtUI._loadInputText(): 1 letter values have been deprecated (filter attribute).");
  if (filterText == "alpha" || filterText == "onlyalpha")
    filterMode = KtInputText::ONLY_ALPHA;
  else if (filterText == "num" || filterText == "numeric" || filterText == "onlynumeric")
    filterMode = KtInputText::ONLY_NUMERIC;
  else if (filterText == "alphanum" || filterText == "alphanumeric" ||
           filterText == "onlyalphanumeric")
    filterMode = KtInputText::ONLY_ALPHANUMERIC;

  widget->setFormat(face, size, kite::util::KtColor(color), true,
                    align.empty() ? std::nullopt
                                  : std::optional<kite::text::KtTextAlign>(align));
  widget->set_forceCase(forceCase);
  widget->set_filterMode(filterMode);
  border->apply(widget);
  widget->drawFrame();
  widget->set_params(getParams(element));
  if (height >= 1 && height != widget->get_height())
    widget->resize(widget->get_width(), height);
  return widget;
}

KtUI::Sender KtUI::_loadNumericStepper(const XmlElement& element, bool setParams) {
  // A number attribute that is no number reads as the element's default.
  auto number = [&](const char* name, double fallback) {
    const double v = U::xml_f(element, name, fallback);
    return std::isnan(v) ? fallback : v;
  };
  const double step = number("step", 1);
  const double value = number("value", 0);
  const double min = number("min", 0);
  const double max = number("max", 10);
  const int32_t decimals = U::xml_i(element, "decimals", 0);
  // More would round past what a double holds (10^decimals overflows at 309).
  if (decimals > KtUINumericStepper::MAX_DECIMALS)
    throw vellum::core::Error("KtUI._loadNumericStepper(): decimals " + std::to_string(decimals) +
                              " out of bounds (at most " +
                              std::to_string(KtUINumericStepper::MAX_DECIMALS) + ")");
  const bool percent = U::xml_bool(element, "percent", false);
  std::string stackText = U::xml_str(element, "stack", true);
  // stack wins over stacking; a missing or unknown word means horizontal.
  if (stackText.empty()) stackText = U::xml_str(element, "stacking", true);
  const int32_t stack = stackText == "vertical" || stackText == "v" || stackText == "vert"
                            ? KtUINumericStepper::STACK_VERTICAL
                            : KtUINumericStepper::STACK_HORIZONTAL;

  // Stays null when the layout has no text child and its vertical unit is 1; the stepper then
  // supplies its stock field.
  Ref<kite::text::KtText> field;
  if (element.hasElement("text")) {
    field = std::dynamic_pointer_cast<kite::text::KtText>(loadThing("text", element.element("text")));
  } else if (_pointY != 1) {
    // The stock field (25 wide, 8-pixel digits) in the layout's unit, as high as the stock
    // one scaled (a font's lines do not grow with its size); the stock buttons take its height.
    auto stock = vellum::core::make<KtUIInputText>(0, 0, std::floor(25 * _pointX), std::nullopt,
                                                   8 * _pointY);
    // A throwaway stock field is measured at unit 1 and its height scaled, since the enlarged
    // field's own line height does not grow in step. If the stock one is 12 high, a unit of 2 asks
    // for 24; an enlarged field with a 20 high line is then resized to 24 and its offset set to
    // -2.
    const double height =
        std::floor(vellum::core::make<KtUIInputText>(0, 0, 25)->get_height() * _pointY);
    const double line = stock->get_height();
    if (height > line) {
      stock->resize(stock->get_width(), height);
      // The digits' line stands in the middle of the taller field, not at its top.
      stock->offset->set_y(-std::floor((height - line) / 2));
    }
    field = stock;
  }
  Ref<KtUITypedButton> plus, minus;
  if (element.hasElement("plus"))
    plus = std::dynamic_pointer_cast<KtUITypedButton>(loadThing("button", element.element("plus")));
  if (element.hasElement("minus"))
    minus =
        std::dynamic_pointer_cast<KtUITypedButton>(loadThing("button", element.element("minus")));

  auto stepper = vellum::core::make<KtUINumericStepper>(0, 0, step, value, min, max, decimals,
                                                        stack, field, plus, minus, percent);
  // The stock buttons' marks in the layout's unit too.
  if (_pointY != 1) {
    // Pairs each button with the one the layout gave, so only stock buttons get a new mark; a
    // custom plus or minus keeps its own label.
    for (auto [given, button, mark] :
         {std::tuple{plus, stepper->button_plus, KtUIAssets::IMG_PLUS},
          std::tuple{minus, stepper->button_minus, KtUIAssets::IMG_MINUS}}) {
      auto stock = std::dynamic_pointer_cast<KtUISpriteButton>(button);
      if (given || !stock) continue;
      if (const std::optional<std::string> key = U::loadMonoScaledImage("raw:" + std::string(mark), _pointY)) {
        stock->set_label(vellum::core::make<kite::KtSprite>(0, 0, kite::system::KtGraphicAsset(*key)));
        stock->autoCenterLabel();
      }
    }
  }
  if (setParams) stepper->set_params(getParams(element));
  return stepper;
}

// Gives an asset name without extension: sans with style Bold becomes assets/fonts/sansb if the
// locale keeps the face, and the bold-italic spellings add z. A style not listed adds nothing.
std::string KtUI::fontStr(const std::string& name, const std::string& style) {
  std::string face = name;
  if (auto tongue = __getTongue()) face = tongue->getFont(face);
  const std::string word = vellum::core::Ascii::lower(style);
  std::string suffix;
  if (word == "bold" || word == "b") {
    suffix = "b";
  } else if (word == "italic" || word == "i") {
    suffix = "i";
  } else if (word == "bold-italic" || word == "bolditalic" || word == "italic-bold" ||
             word == "italicbold" || word == "ibold" || word == "boldi" || word == "ib" ||
             word == "bi" || word == "z") {
    suffix = "z";
  }
  static const std::string PREFIX = "assets/fonts/";
  // A face that already starts with the folder, perhaps from the locale, does not get it twice.
  if (face.rfind(PREFIX, 0) == 0) return face + suffix;
  return PREFIX + face + suffix;
}

// The locale comes from the innermost open UI state. Without a state it is null, and the callers
// here then use face and size as given.
std::shared_ptr<ILexicon> KtUI::__getTongue() {
  IKtUIState* leaf = getLeafUIState();
  return leaf ? leaf->get__tongue() : nullptr;
}

// The entries ignore the third argument and hand back the loaded widget's sprite side, null if it
// had none.
void KtUI::addTextLoaders(LoaderTable& table) {
  addLoader(table, "text", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return Ref<KtSprite>(std::dynamic_pointer_cast<KtSprite>(ui._loadText(element)));
  });
  addLoader(table, "input_text", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return Ref<KtSprite>(std::dynamic_pointer_cast<KtSprite>(ui._loadInputText(element)));
  });
  for (const char* tag : {"numstepper", "num_stepper", "numeric_stepper"}) {
    addLoader(table, tag, [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(std::dynamic_pointer_cast<KtSprite>(ui._loadNumericStepper(element)));
    });
  }
}

}  // namespace kite::addons::ui
