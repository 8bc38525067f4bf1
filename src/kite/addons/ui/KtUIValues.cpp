// KtUI's layout values: sizes, references, positions, anchors, colours and borders.

#include "kite/addons/ui/KtUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUILoaderParts.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/RegExp.h"

namespace kite::addons::ui {

using kite::KtObject;
using kite::math::KtPoint;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using detail::splitAt;
using detail::startsWith;

namespace {

// Targets that name neither axis, such as "scale" or an empty string, fail both this test and
// isVertical, and each caller then takes its own third path.
bool isHorizontal(const std::string& target) { return target == "w" || target == "width"; }
bool isVertical(const std::string& target) { return target == "h" || target == "height"; }

// "pt" first found at the last two characters.
bool endsInPoints(const std::string& text) {
  // The length test guards more than short reads. For a one-character text, size() - 2 wraps round
  // to the value of npos, which is also what a failed find returns, so "5" would pass as points
  // without it.
  return text.size() >= 2 && text.find("pt") == text.size() - 2;
}

// The search resumes where the last piece was cut, so a match formed across the cut is not found:
// taking "pt" out of "pptt" leaves "pt". The piece to remove must not be empty, since an empty one
// is found again at the same place and the loop would not end.
std::string removeAll(std::string text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
    text.erase(at, what.size());
  }
  return text;
}

// A widget reference somewhere in the text: word characters, a dot, word characters. Compiled
// once; every layout value that is no number or percentage is tested against it.
bool holdsReference(const std::string& text) {
  // A decimal such as 12.5 has the same shape as a reference, so plain numbers have to be tested
  // first, as _getDataSize does.
  static vellum::core::RegExp pattern("[\\w]+\\.[\\w]+");
  return pattern.match(text);
}

}  // namespace

// The x and y come from the element itself and are offsets, while the edges and flush sides come
// from its "anchor" child. An element without that child gives null, and its offsets are dropped.
Ref<Anchor> KtUI::_loadAnchor(const XmlElement& element) {
  const double x = _loadWidth(element, 0, "x");
  const double y = _loadHeight(element, 0, "y");
  if (!element.hasElement("anchor")) return nullptr;
  const XmlElement anchor = element.element("anchor");
  return vellum::core::make<Anchor>(x, y, U::xml_str(anchor, "x", true, "right"),
                                    U::xml_str(anchor, "y", true, "top"),
                                    U::xml_str(anchor, "x-flush", true, "left"),
                                    U::xml_str(anchor, "y-flush", true, "top"));
}

// --- Sizes, references and positions ---

Rounding KtUI::getRound(const XmlElement& element, const std::string& defaultText) {
  return roundingNamed(U::xml_str(element, "round", true, defaultText));
}

// Anything not listed, the empty string included, means no rounding. The scale loaders rely on
// this when they pass "none".
Rounding KtUI::roundingNamed(const std::string& text) {
  if (text == "floor" || text == "-1" || text == "down") return Rounding::Floor;
  if (text == "up" || text == "1" || text == "ceil" || text == "ceiling") return Rounding::Ceil;
  if (text == "round" || text == "0" || text == "true") return Rounding::Round;
  return Rounding::None;
}

double KtUI::doRound(double value, Rounding mode) { return applyRounding(mode, value); }

// Turns one layout value into a number by trying its forms in a fixed order: plain number,
// percentage, "stretch:", "asset:", widget reference, then points. The target picks the axis, so
// "50%" is 400 for "w" on a screen 800 wide and 0.5 for "scale_x". Text that fits no form gives
// the default.
double KtUI::_getDataSize(const std::string& target, const std::string& text,
                          double defaultValue) {
  if (U::isStrNum(text)) return U::toFloat(text);
  // NaN is the sign that the text is no percentage, so it must be tested with isnan; a comparison
  // with == would not catch it.
  const double fraction = U::perc_to_float(text);
  if (!std::isnan(fraction)) {
    if (isHorizontal(target)) return fraction * screenWidth();
    if (isVertical(target)) return fraction * screenHeight();
    if (target == "scale" || target == "scale_x" || target == "scale_y") return fraction;
    return defaultValue;
  }
  if (startsWith(text, "stretch:")) {
    const std::vector<std::string> pieces = splitAt(removeAll(text, "stretch:"), ',');
    // Index 0 asks for the far edge of the first widget and index 1 for the near edge of the
    // second, so the result is the gap between them. With the first at x 10, 50 wide, and the
    // second at x 200, a width of "stretch:a,b" is 200 - 60 = 140.
    const double start = _getStretch(0, target, pieces[0]);
    const double end = _getStretch(1, target, pieces.size() > 1 ? pieces[1] : std::string());
    // -1 is what a name that can't be resolved returns, so either end missing gives the default
    // and not a size measured from -1.
    return start != -1 && end != -1 ? end - start : defaultValue;
  }
  if (startsWith(text, "asset:")) return _getStretch(1, target, removeAll(text, "asset:"));
  if (holdsReference(text)) return _getStretch(1, target, text);
  // Points are scaled per axis: "20pt" with _pointX at 1.5 is 30 across. Targets other than the
  // two axes have no point size and fall through to the default.
  if (endsInPoints(text)) {
    const std::string number = text.substr(0, text.size() - 2);
    if (U::isStrNum(number)) {
      if (isHorizontal(target)) return U::toFloat(number) * _pointX;
      if (isVertical(target)) return U::toFloat(number) * _pointY;
    }
  }
  return defaultValue;
}

// Judges the x and y attributes by their text alone, without loading a layout. It returns a
// message for the first axis that fails, x before y, or an empty string. Values that are no
// number, percentage or points, such as references, are passed over.
std::string KtUI::positionOutside(const XmlElement& element) {
  // A signed number before the unit, or none.
  const auto number = [](std::string_view text, std::string_view unit) -> std::optional<double> {
    // With an empty unit this rejects only empty text, so the same helper reads "40%", "40pt" and
    // a bare "40".
    if (text.size() <= unit.size() || text.substr(text.size() - unit.size()) != unit) return std::nullopt;
    text.remove_suffix(unit.size());
    // The sign is taken off before the digits are tested and put back at the end, so "-5pt" is
    // read as 5 and returned as -5.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::string digits(text);
    if (!U::isStrNum(digits)) return std::nullopt;
    return (negative ? -1 : 1) * U::toFloat(digits);
  };
  for (const auto& [axis, size, side] : {std::tuple{"x", "width", 800.0}, std::tuple{"y", "height", 600.0}}) {
    const std::optional<std::string> text = element.optionalAttribute(axis);
    if (!text) continue;
    const std::string at = std::string(axis) + "=\"" + *text + "\"";
    if (const auto percent = number(*text, "%")) {
      // Half the size is added only when the size is a percentage too. An x of 80% with a width of
      // 50% has its centre at 105% and is reported; with a width of 40% the centre is exactly 100%
      // and it passes.
      const double centre = *percent + number(element.optionalAttribute(size).value_or(""), "%").value_or(0) / 2;
      if (*percent < 0 || *percent > 100 || centre > 100)
        return at + " puts it outside the window (0% to 100% of its " + size + ")";
      continue;
    }
    const std::optional<double> offset = number(*text, "pt") ? number(*text, "pt") : number(*text, "");
    // The distance counts in both directions, so -900 across is reported as well as 900, while
    // exactly 800 is accepted.
    if (offset && std::abs(*offset) > side)
      return at + " puts it outside the window (the " + std::to_string(int(side)) + "-point " + size +
             " of the design frame)";
  }
  return std::string();
}

namespace {

// Stands in for the screen a layout is loaded for, with nothing to act on: an element of the
// screen's own kind becomes a nested layout of its children, as the screens build it.
class DryOwner : public IEventGetter {
 public:
  // Stays null until placedOutside has made the root layout, because that layout needs this owner
  // first. A request that arrives before then gets an empty answer.
  KtUI* root = nullptr;
  void getEvent(const std::string&, const Sender&, const vellum::core::Dynamic&,
                const Params&) override {}
  // Only a "ui_get:" request carrying an XML element is answered. The nested layout gets this same
  // owner, so elements of that kind further down come back through here and are built the same
  // way.
  vellum::core::Dynamic getRequest(const std::string& name, const Sender&,
                                   const vellum::core::Dynamic& data, const Params&) override {
    if (name.rfind("ui_get:", 0) != 0 || !root) return vellum::core::Dynamic();
    auto boxed = vellum::core::unbox<XmlElement>(data);
    if (!boxed) return vellum::core::Dynamic();
    auto nested = vellum::core::make<KtUI>(XmlElement(), this, root->self<KtUI>());
    nested->load(*boxed);
    nested->set_name(U::xml_name(*boxed));
    return vellum::core::Dynamic(Ref<vellum::core::Object>(nested));
  }
};

// A widget a player clicks (a button, a check box, a stepper, a list...), types into or reads:
// its place is the screen's need. A picture or a shape is the layout's to place.
bool clickedOrRead(KtSprite* widget) {
  return dynamic_cast<IKtUIButton*>(widget) || dynamic_cast<IKtUIClickable*>(widget) ||
         dynamic_cast<KtUIInputText*>(widget) || dynamic_cast<KtUIText*>(widget);
}

// Lists a layout before the layouts nested in it, depth first. The nested != ui test keeps a
// layout that indexes itself from recursing without end.
void shownLayouts(const Ref<KtUI>& ui, std::vector<Ref<KtUI>>& out) {
  out.push_back(ui);
  for (const auto& [name, widget] : ui->_asset_index)
    if (auto nested = vellum::core::cast<KtUI>(widget); nested && nested != ui)
      shownLayouts(nested, out);
}

}  // namespace

// Loads the layout into a throwaway KtUI, then checks the named widgets as first loaded and again
// in each mode. The result maps a widget's name to a message about the first place it was found
// outside.
std::map<std::string, std::string> KtUI::placedOutside(const XmlElement& layout,
                                                       const std::set<std::string>& names) {
  DryOwner owner;
  auto ui = vellum::core::make<KtUI>(XmlElement(), &owner);
  // Must be set before load, or the owner would answer the layout's requests with nothing and the
  // nested layouts would be absent from the check.
  owner.root = ui.get();
  std::map<std::string, std::string> outside;
  const auto judge = [&] {
    // The layouts are gathered anew on every call, so each check covers those that exist in the
    // mode just set.
    std::vector<Ref<KtUI>> all;
    shownLayouts(ui, all);
    const double width = ui->screenWidth(), height = ui->screenHeight();
    for (const auto& shown : all)
      for (const auto& [name, widget] : shown->_asset_index) {
        // A name already reported is skipped, which keeps the message from the earliest state and
        // not the latest.
        if (!names.count(name) || outside.count(name) || !widget || !clickedOrRead(widget.get()))
          continue;
        // Only the middle has to be inside. In a window 800 wide, a widget at x 760 and 60 wide
        // has its middle at 790 and passes though its right edge is at 820; at x 780 the middle is
        // 810 and it is reported.
        const double cx = widget->x + widget->get_width() / 2,
                     cy = widget->y + widget->get_height() / 2;
        if (cx >= 0 && cy >= 0 && cx <= width && cy <= height) continue;
        outside[name] = "the widget \"" + name + "\" is placed with its middle at " +
                        Num::toText(cx) + "," + Num::toText(cy) + ", outside the " +
                        Num::toText(width) + " x " + Num::toText(height) + " window";
      }
  };
  try {
    ui->load(layout);
    judge();
    // The names are copied out first, so no iterator into _mode_index is held while setMode runs.
    std::vector<std::string> modes;
    for (const auto& [name, element] : ui->_mode_index) modes.push_back(name);
    for (const std::string& mode : modes) {
      ui->setMode(mode);
      judge();
    }
  } catch (const vellum::core::Error&) {
    // An error during loading or a mode change discards what was found so far. An empty result
    // therefore means either that no widget was found outside or that the layout could not be
    // played through.
    outside.clear();
  }
  // Reached after success and after a caught error alike, while the owner on the stack is still
  // alive.
  ui->destroy();
  return outside;
}

// Reads only the first kind of child present, in the order exact_size, min_size, max_size, and
// gives nullopt when there is none. The optional width and height then tighten the limits found.
std::optional<MaxMinSize> KtUI::calcMaxMinSize(const XmlElement& element,
                                               std::optional<double> width,
                                               std::optional<double> height) {
  const double inf = std::numeric_limits<double>::infinity();
  MaxMinSize limits;
  // Each child is rounded by its own "round" attribute, not by the one on the parent element.
  auto read = [&](const XmlElement& child, const char* attribute, const char* target,
                  double defaultValue) {
    return doRound(_getDataSize(target, U::xml_str(child, attribute), defaultValue),
                   getRound(child));
  };
  if (auto exact = element.elements("exact_size"); !exact.empty()) {
    // With several exact_size children the last one decides, whereas several min_size children
    // keep the largest value and several max_size children the smallest.
    for (const XmlElement& child : exact) {
      limits.min_width = limits.max_width = read(child, "width", "w", 0);
      limits.min_height = limits.max_height = read(child, "height", "h", 0);
    }
  } else if (auto mins = element.elements("min_size"); !mins.empty()) {
    for (const XmlElement& child : mins) {
      limits.min_width = std::max(limits.min_width, read(child, "width", "w", 0));
      limits.min_height = std::max(limits.min_height, read(child, "height", "h", 0));
    }
  } else if (auto maxes = element.elements("max_size"); !maxes.empty()) {
    for (const XmlElement& child : maxes) {
      limits.max_width = std::min(limits.max_width, read(child, "width", "w", inf));
      limits.max_height = std::min(limits.max_height, read(child, "height", "h", inf));
    }
  } else {
    return std::nullopt;
  }
  // A given width raises the minimum if it is larger and lowers the maximum if it is smaller: a
  // minimum of 50 with a width of 100 becomes 100.
  if (width) {
    if (*width > limits.min_width) limits.min_width = *width;
    if (*width < limits.max_width) limits.max_width = *width;
  }
  if (height) {
    if (*height > limits.min_height) limits.min_height = *height;
    if (*height < limits.max_height) limits.max_height = *height;
  }
  // A maximum of zero or less counts as no limit. This is what leaves a dimension free when
  // exact_size yields the default 0 for it.
  if (limits.max_width <= 0) limits.max_width = inf;
  if (limits.max_height <= 0) limits.max_height = inf;
  return limits;
}

// Resolves "name" or "name.property" to a coordinate or length. The index matters only for a bare
// name: 0 gives the far edge and 1 the near edge, so a widget at x 10 and 50 wide gives 60 or 10
// across.
double KtUI::getAssetProperty(int32_t index, const std::string& target,
                              const std::string& reference) {
  std::string name = reference, property;
  if (size_t dot = reference.find('.'); dot != std::string::npos) {
    name = reference.substr(0, dot);
    size_t next = reference.find('.', dot + 1);
    // The property ends at a second dot, and what follows it is ignored. Without a second dot,
    // npos as the length takes the rest of the text.
    property = reference.substr(dot + 1, next == std::string::npos ? next : next - dot - 1);
  }
  // Widgets are looked up before the edge words, so a widget named "top" or "right" takes the
  // place of the screen edge of that name.
  Ref<KtSprite> widget = getAsset(name, true);
  if (!widget) {
    if (name == "top" || name == "up" || name == "left") return 0;
    if (name == "bottom" || name == "down") return screenHeight();
    if (name == "right") return screenWidth();
    if (U::isStrNum(name)) return U::toFloat(name);
    // The marker for an unresolved name, which _getStretch passes on and the "stretch:" branch of
    // _getDataSize tests for.
    return -1;
  }
  const double x = widget->x, y = widget->y;
  const double w = widget->get_width(), h = widget->get_height();
  const bool across = isHorizontal(target), down = isVertical(target);
  if (property.empty()) {
    if (across) return index == 0 ? x + w : (index == 1 ? x : 0);
    if (down) return index == 0 ? y + h : (index == 1 ? y : 0);
    return 0;
  }
  if (property == "top" || property == "up" || property == "y") return y;
  if (property == "bottom" || property == "down") return y + h;
  if (property == "right") return x + w;
  if (property == "left" || property == "x") return x;
  // The only property here that follows the target: the horizontal middle for a width, the
  // vertical one for a height, otherwise 0.
  if (property == "center") return across ? x + w * 0.5 : (down ? y + h * 0.5 : 0);
  if (property == "centerx") return across || down ? 0 : x + w * 0.5;
  if (property == "centery") return across || down ? 0 : y + h * 0.5;
  if (property == "width") return w;
  if (property == "height") return h;
  if (property == "halfwidth") return w * 0.5;
  if (property == "halfheight") return h * 0.5;
  // An unknown property gives 0, not -1, so callers treat it as a real value and not as a missing
  // widget.
  return 0;
}

// Splits at the first operator only, so "panel.right+10pt" becomes left "panel.right", op '+',
// operand 10 with points set. The operand is left unscaled, because the axis is known only to
// _getStretch.
std::optional<KtUI::Operation> KtUI::_getOperation(const std::string& expression) {
  size_t at = std::string::npos;
  // npos is the largest size_t, so an operator that is absent can't win the min, and at stays npos
  // only if none occurs.
  for (char op : {'+', '-', '*', '/', '^'}) at = std::min(at, expression.find(op));
  // An operator in the last place has no operand, so the text is not taken as an operation.
  if (at == std::string::npos || at == expression.size() - 1) return std::nullopt;
  Operation result;
  result.left = expression.substr(0, at);
  result.op = expression[at];
  std::string operandText = expression.substr(at + 1);
  result.points = endsInPoints(operandText);
  result.operand = U::toFloat(result.points ? removeAll(operandText, "pt") : operandText);
  // An operand that is no number is read as a reference, as in "panel.x+gap.width". The target is
  // empty, so a bare widget name without a property yields 0 and is turned down by the next test.
  if (std::isnan(result.operand)) result.operand = getAssetProperty(1, "", operandText);
  // Zero counts as an operand only when written exactly "0"; any other text that comes to 0 makes
  // the caller look up the whole expression instead.
  if (result.operand == 0 && operandText != "0") return std::nullopt;
  return result;
}

double KtUI::_doOperation(double value, char op, double operand) {
  switch (op) {
    case '+':
      return value + operand;
    case '-':
      return value - operand;
    case '*':
      return value * operand;
    case '/':
      return value / operand;
    case '^':
      return std::pow(value, operand);
    default:
      return value;
  }
}

// Resolves a reference with at most one operation on it. With a right edge at 60 and _pointX at
// 1.5, "panel.right+10pt" across gives 60 + 15 = 75.
double KtUI::_getStretch(int32_t index, const std::string& target,
                         const std::string& expression) {
  std::optional<Operation> operation = _getOperation(expression);
  if (!operation) return getAssetProperty(index, target, expression);
  if (operation->points) operation->operand *= isHorizontal(target) ? _pointX : _pointY;
  const double value = getAssetProperty(index, target, operation->left);
  // The marker has to leave before the operation is applied: -1 + 10 would be 9, which callers
  // could not tell from a real position.
  if (value == -1) return value;
  return _doOperation(value, operation->op, operation->operand);
}

double KtUI::_loadWidth(const XmlElement& element, double defaultValue,
                        const std::string& attribute, const std::string& rounding) {
  // The default is passed as text in place of a missing attribute, so it goes through the same
  // parsing and rounding as a written value.
  const std::string text = U::xml_str(element, attribute, true, Num::toText(defaultValue));
  // "round_width" rounds the width alone: a panel laid to the design's right edge reaches it
  // without its height, and the rows below, moving.
  if (attribute == "width" && element.hasAttribute("round_width"))
    return doRound(_getDataSize("w", text, defaultValue),
                   roundingNamed(U::xml_str(element, "round_width", true)));
  // The rounding argument is only a fallback, used when the element has no "round" attribute of
  // its own.
  return doRound(_getDataSize("w", text, defaultValue), getRound(element, rounding));
}

double KtUI::_loadHeight(const XmlElement& element, double defaultValue,
                         const std::string& attribute, const std::string& rounding) {
  const std::string text = U::xml_str(element, attribute, true, Num::toText(defaultValue));
  return doRound(_getDataSize("h", text, defaultValue), getRound(element, rounding));
}

double KtUI::_loadX(const XmlElement& element, double defaultValue) {
  return _loadWidth(element, defaultValue, "x");
}

double KtUI::_loadY(const XmlElement& element, double defaultValue) {
  return _loadHeight(element, defaultValue, "y");
}

double KtUI::_loadScale(const XmlElement& element, double defaultValue,
                        const std::string& attribute) {
  // With "none" as the fallback a factor of 1.5 stays 1.5, unless the element sets its own
  // "round".
  return _loadHeight(element, defaultValue, attribute, "none");
}

double KtUI::_loadScaleX(const XmlElement& element, double defaultValue) {
  return _loadWidth(element, defaultValue, "scale_x", "none");
}

double KtUI::_loadScaleY(const XmlElement& element, double defaultValue) {
  return _loadHeight(element, defaultValue, "scale_y", "none");
}

// Maps a compass word to a fraction of a box, with y growing downwards: "n" is (0.5, 0) and "se"
// is (1, 1). An unknown word gives the same (0, 0) as "nw".
Ref<KtPoint> KtUI::_loadCompass(const XmlElement& element, const std::string& attribute) {
  Ref<KtPoint> point = KtPoint::get(0, 0);
  const std::string word = U::xml_str(element, attribute, true, "nw");
  struct Compass {
    const char* names[4];
    double x, y;
  };
  // Each entry has room for four names and the unused places are null, so the loop tests the
  // pointer before comparing; comparing a std::string with a null pointer is undefined.
  static constexpr Compass table[] = {
      {{"nw", "ul"}, 0, 0},   {{"n", "u"}, 0.5, 0},  {{"ne", "ur"}, 1, 0},
      {{"e", "r"}, 1, 0.5},   {{"se", "lr"}, 1, 1},  {{"s"}, 0.5, 1},
      {{"sw", "ll"}, 0, 1},   {{"w"}, 0, 0.5},       {{"m", "c", "mid", "center"}, 0.5, 0.5}};
  for (const Compass& entry : table) {
    for (const char* name : entry.names) {
      if (name && word == name) {
        point->set(entry.x, entry.y);
        return point;
      }
    }
  }
  return point;
}

// The returned point is not a position: x holds the ratio and y the axis, 0 for resize_ratio_x and
// 1 for resize_ratio_y. The x attribute wins if both are present, and a ratio of -1 is the default
// when none is given.
Ref<KtPoint> KtUI::getResizeRatio(const XmlElement& element, int32_t defaultAxis) {
  const std::string across = U::xml_str(element, "resize_ratio_x", true);
  if (!across.empty()) return vellum::core::make<KtPoint>(U::toFloat(across), 0);
  const std::string down = U::xml_str(element, "resize_ratio_y", true);
  if (!down.empty()) return vellum::core::make<KtPoint>(U::toFloat(down), 1);
  return vellum::core::make<KtPoint>(U::xml_f(element, "resize_ratio", -1), defaultAxis);
}

// A widget named "screen" replaces KtG's size, so percentages and edges are measured against it.
// Its width is turned into a whole number.
int32_t KtUI::screenWidth() {
  Ref<KtSprite> screen = hasAsset("screen") ? getAsset("screen") : nullptr;
  return screen ? Num::toInt(screen->get_width(), 0) : KtG::width;
}

double KtUI::screenHeight() {
  Ref<KtSprite> screen = hasAsset("screen") ? getAsset("screen") : nullptr;
  return screen ? Num::toInt(screen->get_height(), 0) : KtG::height;
}

// The steps run from weakest to strongest, each overwriting the one before: anchor, centring on
// the screen, centring on another widget. The x and y offsets come last and are added to whatever
// position results, so without the others they shift the widget from where it already is.
void KtUI::_loadPosition(const XmlElement& element, const Ref<KtObject>& widget) {
  const double dx = _loadWidth(element, 0, "x");
  const double dy = _loadHeight(element, 0, "y");
  const bool centerX = U::xml_bool(element, "center_x");
  const bool centerY = U::xml_bool(element, "center_y");
  const std::string centerOn = U::xml_str(element, "center_on");
  const std::string centerOnX = U::xml_str(element, "center_on_x");
  const std::string centerOnY = U::xml_str(element, "center_on_y");

  if (element.hasElement("anchor")) {
    const XmlElement anchor = element.element("anchor");
    const std::string xText = U::xml_str(anchor, "x"), yText = U::xml_str(anchor, "y");
    const Rounding rounding = getRound(anchor);
    double ax = doRound(_getAnchorPos(widget, "x", xText), rounding);
    double ay = doRound(_getAnchorPos(widget, "y", yText), rounding);
    const std::string xFlush = U::xml_str(anchor, "x-flush", true);
    const std::string yFlush = U::xml_str(anchor, "y-flush", true);
    if (!xText.empty() || !yText.empty()) {
      // Flush says which side of the widget meets the anchor point. A widget 100 wide, anchored at
      // "center" of an 800 screen and flush "center", goes to 400 - 50 = 350 before _frameX and
      // the x offset.
      if (xFlush == "right") ax -= widget->get_width();
      if (xFlush == "center") ax -= widget->get_width() / 2;
      if (yFlush == "bottom" || yFlush == "down") ay -= widget->get_height();
      if (yFlush == "center") ay -= widget->get_height() / 2;
    }
    // An axis without anchor text keeps its present position.
    if (!xText.empty()) widget->set_x(ax + _frameX);
    if (!yText.empty()) widget->set_y(ay + _frameY);
  }
  if (centerX) widget->set_x((KtG::width - widget->get_width()) / 2 + _frameX);
  if (centerY) widget->set_y((KtG::height - widget->get_height()) / 2 + _frameY);

  auto centreOn = [&](const std::string& name, bool across, bool down) {
    if (name.empty()) return;
    Ref<KtSprite> other = getAsset(name, true);
    // An unknown name leaves the widget where the earlier steps put it.
    if (!other) return;
    // _frameX is not added here, since the other widget's own position is the base.
    if (across) widget->set_x(other->x + (other->get_width() - widget->get_width()) / 2);
    if (down) widget->set_y(other->y + (other->get_height() - widget->get_height()) / 2);
  };
  // A center_on attribute makes center_on_x and center_on_y go unread.
  if (!centerOn.empty()) {
    centreOn(centerOn, true, true);
  } else {
    centreOn(centerOnX, true, false);
    centreOn(centerOnY, false, true);
  }
  widget->set_x(widget->x + dx);
  widget->set_y(widget->y + dy);
}

// Gives the anchor point along one axis, without the frame offset or flush, which _loadPosition
// applies. Empty text and text it does not recognise both give 0.
double KtUI::_getAnchorPos(const Ref<KtObject>&, const std::string& axis,
                           const std::string& text) {
  const bool across = axis == "x", down = axis == "y";
  if (text.empty() || text == "left" || text == "top" || text == "up") return 0;
  if (text == "right") return screenWidth();
  if (text == "bottom" || text == "down") return screenHeight();
  if (text == "center") return across ? screenWidth() * 0.5 : (down ? screenHeight() * 0.5 : 0);
  const double fraction = U::perc_to_float(text);
  if (!std::isnan(fraction)) {
    return across ? fraction * screenWidth() : (down ? fraction * screenHeight() : 0);
  }
  // The axis is passed on as a size target, so "panel.center" means the horizontal middle for x
  // and the vertical one for y.
  if (holdsReference(text)) return _getStretch(1, across ? "w" : (down ? "h" : ""), text);
  return 0;
}

int32_t KtUI::thisWidth() { return KtG::width; }

int32_t KtUI::thisHeight() { return KtG::height; }

void KtUI::_delta(const Ref<KtObject>& widget, double dx, double dy) {
  widget->set_x(widget->x + dx);
  widget->set_y(widget->y + dy);
}

// Moves the widget in place and returns the same reference. Unlike the centring in _loadPosition,
// it adds no _frameX or _frameY.
Ref<KtObject> KtUI::_center(const Ref<KtObject>& widget, bool horizontally, bool vertically) {
  if (horizontally) widget->set_x((KtG::width - widget->get_width()) / 2);
  if (vertically) widget->set_y((KtG::height - widget->get_height()) / 2);
  return widget;
}

int32_t KtUI::_loadColor(const XmlElement& element, const std::string& attribute,
                         int32_t defaultValue) {
  std::string text = U::xml_str(element, attribute);
  // Lets an element named after the attribute carry the colour in its "value", besides the usual
  // attribute on the element.
  if (text.empty() && element.name() == attribute) text = U::xml_str(element, "value");
  if (text.empty()) return defaultValue;
  // A colour above 0x7FFFFFFF does not fit a positive int32_t and comes out negative with the same
  // 32 bits.
  return static_cast<int32_t>(U::parseHex(text));
}

Ref<BorderDef> KtUI::_loadBorder(const XmlElement& element) {
  Ref<BorderDef> def = BorderDef::fromXML(element);
  // Border sizes round down unless the element says otherwise, so 1.9 becomes 1.
  const Rounding rounding = getRound(element, "floor");
  const double size = doRound(_getDataSize("h", U::xml_str(element, "border_size"), 1), rounding);
  // Replaces the size that fromXML left in the definition, so here border_size can also be a
  // percentage of the screen height, points or a reference. The default is 1.
  def->size = Num::toInt(size, 0);
  return def;
}

}  // namespace kite::addons::ui
