#include "kite/addons/ui/KtUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/ButtonLabelStyle.h"
#include "kite/addons/ui/CheckStyle.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/ILabeled.h"
#include "kite/addons/ui/ILexicon.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIBarStyle.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIDropDownHeader.h"
#include "kite/addons/ui/KtUIDropDownMenu.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUILine.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITileTest.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/StrNameLabel.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextAlign.h"
#include "kite/text/KtTextBorderStyle.h"
#include "kite/util/KtColor.h"
#include "kite/util/KtStringUtil.h"
#include "vellum/Assets.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/RegExp.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {

using kite::KtObject;
using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

bool isHorizontal(const std::string& target) { return target == "w" || target == "width"; }
bool isVertical(const std::string& target) { return target == "h" || target == "height"; }

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// "pt" first found at the last two characters.
bool endsInPoints(const std::string& text) {
  return text.size() >= 2 && text.find("pt") == text.size() - 2;
}

std::string removeAll(std::string text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
    text.erase(at, what.size());
  }
  return text;
}

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// A widget reference somewhere in the text: word characters, a dot, word characters. Compiled
// once; every layout value that is no number or percentage is tested against it.
bool holdsReference(const std::string& text) {
  static vellum::core::RegExp pattern("[\\w]+\\.[\\w]+");
  return pattern.match(text);
}

}  // namespace

void KtUI::init(const XmlElement& data, IEventGetter* receiver, const Ref<KtUI>& superIndex,
                const std::shared_ptr<ILexicon>& tongue, const std::string& liquidMode_,
                const std::shared_ptr<Variables>& vars) {
  KtUIGroup::init();
  _tongue = tongue;
  _receiver = receiver;
  if (superIndex) setSuperIndex(superIndex);
  liquidMode = liquidMode_;
  if (vars) {
    for (const auto& [name, value] : *vars) _variable_index[name] = value;
  }
  if (data) load(data);
}

bool KtUI::get_isRoot() {
  if (!_receiver) return false;
  return static_cast<IEventGetter*>(getLeafUIState()) == _receiver;
}

std::shared_ptr<ILexicon> KtUI::set_tongue(const std::shared_ptr<ILexicon>& tongue) {
  _tongue = tongue;
  if (auto members = get_members()) _tongueSet(*members, tongue);
  return _tongue;
}

void KtUI::_tongueSet(const std::vector<Ref<KtSprite>>& members,
                      const std::shared_ptr<ILexicon>& tongue) {
  for (const Ref<KtSprite>& member : members) {
    if (auto layout = std::dynamic_pointer_cast<KtUI>(member)) {
      layout->set_tongue(tongue);
    } else if (auto group = std::dynamic_pointer_cast<KtUIGroup>(member)) {
      if (auto inner = group->get_members()) _tongueSet(*inner, tongue);
    }
  }
}

void KtUI::setSuperIndex(const Ref<KtUI>& layout) { _superIndexUI = layout; }

// --- Events and requests ---

void KtUI::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                    const Params& params) {
  if (!_receiver) return;
  const bool postLoad = name == "post_load";
  // A nested layout's owner is its enclosing layout, which passes the event back down: the
  // second arrival is the echo of the first.
  if (postLoad && _passingPostLoad) return;
  if (!postLoad) {
    _receiver->getEvent(name, sender, data, params);
    return;
  }
  _passingPostLoad = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_passingPostLoad};
  _receiver->getEvent(name, sender, data, params);
  std::vector<Ref<KtUI>> nested;
  for (const auto& [key, widget] : _asset_index) {
    if (auto layout = std::dynamic_pointer_cast<KtUI>(widget)) nested.push_back(layout);
  }
  for (const Ref<KtUI>& layout : nested) layout->getEvent(name, sender, data, nullptr);
}

Dynamic KtUI::getRequest(const std::string& name, const Sender& sender, const Dynamic& data,
                         const Params& params) {
  if (!_receiver) return Dynamic();
  return _receiver->getRequest(name, sender, data, params);
}

void KtUI::callEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                     const Params& params) {
  getEvent(name, sender, data, params);
}

// --- Loading ---

namespace {

std::string describe(const XmlElement& element) {
  if (!element || element.isDocument()) return "the document";
  std::string text = "<" + element.name();
  if (auto name = element.optionalAttribute("name")) {
    text += " name=\"" + *name + "\"";
  } else if (auto id = element.optionalAttribute("id")) {
    text += " id=\"" + *id + "\"";
  }
  return text + ">";
}

bool sameNode(const XmlElement& a, const XmlElement& b) { return a.node() == b.node(); }

// Holds the groups' bounds while many members come and go; each group's are computed once, when
// the pause ends, instead of once per member added or removed.
class BoundsPause {
 public:
  BoundsPause() = default;
  BoundsPause(const BoundsPause&) = delete;
  BoundsPause& operator=(const BoundsPause&) = delete;
  void hold(const Ref<KtUIGroup>& group) {
    if (!group) return;
    for (const auto& entry : _held)
      if (entry.first == group) return;
    _held.emplace_back(group, group->autoBounds);
    group->autoBounds = false;
  }
  ~BoundsPause() {
    for (auto& [group, was] : _held) {
      group->autoBounds = was;
      if (was) group->calcBounds();
    }
  }

 private:
  std::vector<std::pair<Ref<KtUIGroup>, bool>> _held;
};

std::string lower(std::string text) { return U::toLower(std::move(text)); }

}  // namespace

XmlElement KtUI::readLayout(const std::string& id, const std::string& folder) {
  const bool raw = startsWith(id, "raw:") || startsWith(id, "RAW:");
  const std::string path = raw ? id.substr(4) : folder + id;
  bool inside = false;
  for (const char* root : LAYOUT_ROOTS) inside = inside || startsWith(path, root);
  if (!inside) {
    if (!raw) return XmlElement();  // a plain id outside the folders names no layout
    throw vellum::core::Error("Layout \"" + id +
                              "\" is refused: layouts are read only from \"assets/xml/\" and "
                              "\"kite/kite-ui/xml/\"");
  }
  return U::xml(id, "xml", true, folder);
}

template <class Step>
void KtUI::_naming(const XmlElement& element, Step&& step) {
  try {
    step();
  } catch (const vellum::core::Error&) {
    if (!_errorElement) _errorElement = element;
    throw;
  }
}

void KtUI::load(const XmlElement& data) {
  // What a failed load puts back.
  auto groups = _group_index;
  auto assets = _asset_index;
  auto tags = _tag_index;
  auto definitions = _definition_index;
  auto modes = _mode_index;
  const XmlElement lastData = _data;
  _group_index.clear();
  _asset_index.clear();
  _tag_index.clear();
  _definition_index.clear();
  _mode_index.clear();
  if (!data) {
    _onFinishLoad();
    return;
  }
  const Variables variables = _variable_index;
  const double pointX = _pointX, pointY = _pointY;
  const std::string mode = currMode;
  _built.clear();
  // A nested layout built while its enclosing layout loads shares that load's caps.
  auto above = _superIndexUI.lock();
  _budget = above && above->_loading && above->_budget ? above->_budget : std::make_shared<Budget>();
  _errorElement = XmlElement();
  _loading = true;
  try {
    _loadDocument(data);
  } catch (const vellum::core::Error& error) {
    _loading = false;
    _budget.reset();
    const XmlElement at = _errorElement;
    _errorElement = XmlElement();
    _undoLoad();
    _group_index = std::move(groups);
    _asset_index = std::move(assets);
    _tag_index = std::move(tags);
    _definition_index = std::move(definitions);
    _mode_index = std::move(modes);
    _data = lastData;
    _variable_index = variables;
    _pointX = pointX;
    _pointY = pointY;
    currMode = mode;
    std::string where = data.source().empty() ? "layout" : data.source();
    throw vellum::core::Error(where + ": " + describe(at) + ": " + error.message());
  }
  _loading = false;
  _built.clear();
  _budget.reset();
}

void KtUI::_noteBuilt(const Ref<KtSprite>& widget, const Ref<KtUIGroup>& container, bool own) {
  if (_loading) _built.push_back({widget, container, own});
}

void KtUI::_undoLoad() {
  BoundsPause bounds;
  bounds.hold(self<KtUI>());
  for (const Built& built : _built) bounds.hold(built.container);
  for (auto it = _built.rbegin(); it != _built.rend(); ++it) {
    if (it->container) {
      it->container->remove(it->widget, true);
    } else {
      remove(it->widget, true);
    }
    if (it->own) it->widget->destroy();
  }
  _built.clear();
  _group_index.clear();
  _asset_index.clear();
  _tag_index.clear();
  _definition_index.clear();
  _mode_index.clear();
  _failure_checks.reset();
  _data = XmlElement();
}

void KtUI::_loadDocument(XmlElement root) {
  // The screen region, for a root layout only.
  if (!_superIndexUI.lock()) {
    auto screen = vellum::core::make<KtUIRegion>(0, 0, KtG::width, KtG::height);
    screen->name = "screen";
    if (addAsset(screen, "screen")) _noteBuilt(screen, nullptr);
    if (root.hasElement("screen_override")) {
      const XmlElement override_ = root.element("screen_override");
      _naming(override_, [&] {
        if (!_loadTest(override_)) return;
        _loadPosition(override_, screen);
        screen->set_width(_loadWidth(override_, KtG::width));
        screen->set_height(_loadHeight(override_, KtG::height));
      });
    }
  }
  _data = root;

  // Inject: each "inject" becomes the elements of its document, in place.
  while (root.hasElement("inject")) {
    XmlElement inject = root.element("inject");
    _naming(inject, [&] {
      if (++_budget->injections > MAX_INJECTIONS) {
        throw vellum::core::Error("more than " + std::to_string(MAX_INJECTIONS) +
                                  " injections in one load");
      }
      const XmlElement injected = readLayout(U::xml_name(inject));
      size_t position = 0;
      for (const XmlElement& child : root.elements()) {
        if (sameNode(child, inject)) break;
        ++position;
      }
      U::unparentXML(inject);  // a missing document drops the element
      if (!injected) return;
      for (const XmlElement& child : injected.elements()) root.insertCopy(child, position++);
    });
  }

  // Include: definitions, point size and defaults of other documents.
  for (const XmlElement& include : root.elements("include")) {
    _naming(include, [&] {
      const XmlElement included = readLayout(U::xml_name(include));
      if (!included) return;
      for (const XmlElement& def : included.elements("definition")) {
        _definition_index["include:" + U::xml_name(def)] = def;
      }
      if (included.hasElement("point_size")) _loadPointSize(included);
      for (const XmlElement& def : included.elements("default")) {
        if (_loadTest(def)) _definition_index["default:" + U::xml_name(def)] = def;
      }
    });
  }
  if (root.hasElement("point_size")) _naming(root.element("point_size"), [&] { _loadPointSize(root); });

  for (XmlElement def : root.elements("definition")) {
    _naming(def, [&] {
      if (!_loadTest(def)) return;
      const std::string name = U::xml_name(def);
      if (name.find("default:") != std::string::npos || name.find("include:") != std::string::npos)
        return;
      _definition_index[name] = unparentXML(def);
    });
  }
  for (XmlElement def : root.elements("default")) {
    _naming(def, [&] {
      if (!_loadTest(def)) return;
      const std::string name = U::xml_name(def);
      _definition_index["default:" + name] = unparentXML(def);
    });
  }
  for (const XmlElement& variable : root.elements("variable")) {
    _naming(variable, [&] {
      if (!_loadTest(variable)) return;
      const std::string name = U::xml_name(variable);
      if (!name.empty()) setVariable(name, U::xml_str(variable, "value"));
    });
  }
  for (const XmlElement& mode : root.elements("mode")) {
    _naming(mode, [&] {
      if (!_loadTest(mode)) return;
      XmlElement stored = applyNodeConditionals(mode);
      const std::string name = U::xml_name(mode);
      if (sameNode(stored, mode)) stored = unparentXML(stored);
      _mode_index[name] = stored;
    });
  }
  for (const XmlElement& element : root.elements("group")) {
    _naming(element, [&] {
      if (!_loadTest(element)) return;
      const std::string name = U::xml_name(element);
      const std::string custom = U::xml_str(element, "custom");
      Ref<KtUIGroup> group;
      bool own = true;
      if (!custom.empty() && _receiver) {
        Dynamic answer = getRequest("ui_get_group:", self<KtUI>(), Dynamic(custom), nullptr);
        if (auto object = answer.asObject()) {
          group = std::dynamic_pointer_cast<KtUIGroup>(
              static_cast<std::shared_ptr<vellum::core::Object>>(object));
          own = !group;
        }
      }
      if (!group) group = vellum::core::make<KtUIGroup>();
      group->name = name;
      _group_index[name] = group;
      add(group);
      _noteBuilt(group, nullptr, own);
    });
  }

  BoundsPause bounds;
  bounds.hold(self<KtUI>());
  for (const auto& [name, group] : _group_index) bounds.hold(group);
  for (const XmlElement& element : root.elements()) _loadSub(element);
  _postLoad(root);
}

void KtUI::_onFinishLoad() {
  if (!_receiver) return;
  Sender me = self<KtUI>();
  _receiver->getEvent("finish_load", me, Dynamic(), nullptr);
}

XmlElement KtUI::unparentXML(XmlElement element) {
  if (!element || element.isDocument() || !element.node().parent()) return element;
  return U::unparentXML(element);
}

void KtUI::_loadPointSize(const XmlElement& root) {
  const XmlElement p = root.element("point_size");
  double x = _loadWidth(p, -1, "x");
  double y = _loadHeight(p, -1, "y");
  if (x < 1 && y < 1) {
    y = _loadHeight(p, -1, "value");
    x = y;
  }
  if (x > 0) _pointX = x;
  if (y > 0) _pointY = y;
}

void KtUI::_loadSub(const XmlElement& element) {
  _naming(element, [&] {
    const std::string tag = lower(element.name());
    if (tag == "load_if") {
      if (_loadTest(element)) {
        for (const XmlElement& child : element.elements()) _loadSub(child);
      }
      return;
    }
    const std::string name = U::xml_name(element);
    Ref<KtUIGroup> group;
    if (auto groupName = element.optionalAttribute("group")) group = getGroup(*groupName);
    Ref<KtSprite> widget = _loadThing(tag, element);
    if (!widget) return;
    if (++_budget->widgets > MAX_WIDGETS) {
      widget->destroy();
      throw vellum::core::Error("more than " + std::to_string(MAX_WIDGETS) +
                                " widgets in one load");
    }
    _loadGlobals(element, widget);
    if (!name.empty()) {
      _asset_index[name] = widget;
      if (auto* named = dynamic_cast<IKtUIWidget*>(widget.get())) named->set_name(name);
      const std::string tags = U::xml_str(element, "tags");
      if (!tags.empty()) _addTags(splitAt(tags, ','), name);
    }
    if (dynamic_cast<IKtUIButton*>(widget.get()) || dynamic_cast<IKtUIClickable*>(widget.get())) {
      _loadTooltip(std::dynamic_pointer_cast<IKtUIWidget>(widget), element);
    }
    if (group) {
      group->add(widget);
    } else {
      add(widget);
    }
    _noteBuilt(widget, group);
    _loadPosition(element, widget);
  });
}

void KtUI::_addTags(const std::vector<std::string>& tags, const std::string& name) {
  for (const std::string& tag : tags) {
    std::vector<std::string>& names = _tag_index[tag];
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
}

void KtUI::_loadGlobals(const XmlElement& element, const Ref<KtSprite>& widget) {
  widget->set_visible(U::xml_bool(element, "visible", true));
  widget->set_active(U::xml_bool(element, "active", true));
  widget->ID = U::xml_i(element, "num_id", 0);
  widget->set_alpha(U::xml_f(element, "alpha", 1));
}

void KtUI::_postLoad(const XmlElement& root) {
  _postLoaded = true;
  for (const XmlElement& element : root.elements()) {
    _naming(element, [&] { _postLoadThing(lower(element.name()), element); });
  }
  _applyDefaultMode(root);
  if (_failure_checks) {
    for (const XmlElement& check : *_failure_checks) {
      bool holds = false;
      _naming(check, [&] { holds = _checkFailure(check); });
      if (holds) {
        failed = true;
        break;
      }
    }
    _failure_checks.reset();
  }
  _onFinishLoad();
}

void KtUI::_applyDefaultMode(const XmlElement& root) {
  for (const XmlElement& mode : root.elements("mode")) {
    if (U::xml_bool(mode, "is_default", false)) {
      _naming(mode, [&] { setMode(U::xml_name(mode)); });
      return;
    }
  }
}

void KtUI::_postLoadThing(const std::string& tag, const XmlElement& element) {
  if (tag == "load_if") {
    if (!_loadTest(element)) return;
    for (const XmlElement& child : element.elements()) {
      _naming(child, [&] { _postLoadThing(lower(child.name()), child); });
    }
    return;
  }
  if (!_loadTest(element)) return;
  const std::string name = U::xml_name(element);
  const bool isGroup = tag == "group";
  Ref<KtSprite> widget = isGroup ? Ref<KtSprite>(getGroup(name)) : getAsset(name);
  if (tag == "align") _alignThing(element, false);
  if (tag == "change") _changeThing(element);
  if (tag == "position") {
    if (widget) _loadPosition(element, widget);
    return;
  }
  if (tag == "cursor") _loadCursor(element);
  if (!widget) return;
  if (!isGroup) {
    if (auto* resizable = dynamic_cast<IResizable*>(widget.get())) {
      _fitToBounds(element, *resizable);
    }
    widget->set_x(0);
    widget->set_y(0);
    _loadPosition(element, widget);
  }
  const std::string sendTo = U::xml_str(element, "send_to", true);
  if (sendTo == "back" || sendTo == "bottom") _sendTo(widget, -1);
  if (sendTo == "front" || sendTo == "top") _sendTo(widget, 1);
  if (!isGroup) {
    if (auto layout = std::dynamic_pointer_cast<KtUI>(widget); layout && !layout->_postLoaded) {
      layout->getEvent("post_load", self<KtUI>(), Dynamic(), nullptr);
    }
  }
}

void KtUI::_alignThing(const XmlElement& element, bool) {
  if (!element.hasElement("objects")) {
    throw vellum::core::Error("KtUI._alignThing(): <objects> node not found!");
  }
  for (const XmlElement& objects : element.elements("objects")) {
    std::vector<std::string> names;
    const std::string value = U::xml_str(objects, "value", true);
    for (size_t start = 0;;) {
      const size_t comma = value.find(',', start);
      names.push_back(value.substr(start, comma == std::string::npos ? comma : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    const std::string axis = U::xml_str(element, "axis", true);
    if (axis != "horizontal" && axis != "vertical") {
      throw vellum::core::Error(
          "KtUI._alignThing(): axis must be \"horizontal\" or \"vertical\"!");
    }
    const bool across = axis == "horizontal";
    const std::string target = across ? "w" : "h";
    const double spacing = _getDataSize(target, U::xml_str(element, "spacing", true), -1);
    const bool resize = U::xml_bool(element, "resize", false);
    const bool grow = U::xml_bool(element, "grow", true);
    const bool shrink = U::xml_bool(element, "shrink", true);
    double start = -1;
    double end = -1;
    if (element.hasElement("bounds")) {
      const XmlElement bounds = element.element("bounds");
      start = _getDataSize(target, U::xml_str(bounds, across ? "left" : "top"), -1);
      end = _getDataSize(target, U::xml_str(bounds, across ? "right" : "bottom"), -1);
    }
    if (start != -1 && end != -1 && end > start) {
      _doAlign(names, axis, spacing, resize, *vellum::core::make<KtPoint>(start, end), grow,
               shrink);
    }
    if (element.hasElement("anchor") || element.hasAttribute("x") || element.hasAttribute("y")) {
      for (const std::string& name : names) {
        if (Ref<KtSprite> widget = getAsset(name)) _loadPosition(element, widget);
      }
    }
  }
}

void KtUI::_doAlign(const std::vector<std::string>& names, const std::string& axis,
                    double spacing, bool resize, const KtPoint& bounds, bool allowGrow,
                    bool allowShrink) {
  const double range = bounds.y - bounds.x;
  const double count = static_cast<double>(names.size());
  const double gaps = count - 1;
  const bool down = axis == "vertical";
  auto sizeOf = [down](const Ref<KtSprite>& widget) {
    return down ? widget->get_height() : widget->get_width();
  };
  double total = 0;
  for (const std::string& name : names) {
    if (Ref<KtSprite> widget = getAsset(name)) total += sizeOf(widget);
  }
  double objectSize = 0;
  double gapSize = 0;
  if (resize) {
    gapSize = spacing;
    objectSize = (range - gaps * spacing) / count;
  } else if (gaps > 0) {
    gapSize = (range - total) / gaps;
  }
  objectSize = std::trunc(objectSize);
  gapSize = std::trunc(gapSize);
  double pos = bounds.x;
  for (const std::string& name : names) {
    Ref<KtSprite> widget = getAsset(name);
    if (!widget) continue;
    if (!resize) {
      objectSize = sizeOf(widget);
    } else if (auto* resizable = dynamic_cast<IResizable*>(widget.get())) {
      const double current = down ? resizable->get_height() : resizable->get_width();
      const bool allowed =
          objectSize > current ? allowGrow : (objectSize < current ? allowShrink : true);
      if (allowed) {
        if (down) {
          resizable->resize(resizable->get_width(), objectSize);
        } else {
          resizable->resize(objectSize, resizable->get_height());
        }
      }
    }
    if (down) {
      widget->set_y(pos);
    } else {
      widget->set_x(pos);
    }
    pos += objectSize + gapSize;
  }
}

void KtUI::_changeThing(const XmlElement& element) {
  Ref<KtSprite> widget = getAsset(U::xml_name(element));
  if (!widget) return;
  const std::string context = U::xml_str(element, "context", true, "ui");
  const std::string code = U::xml_str(element, "code", true);
  double width = -1;
  double height = -1;
  for (const auto& [attribute, value] : element.attributes()) {
    if (attribute == "text") {
      if (auto text = std::dynamic_pointer_cast<KtUIText>(widget)) {
        text->set_text(getText(value, context, true, code).value_or(std::string()));
      }
    } else if (attribute == "label") {
      if (auto* labeled = dynamic_cast<ILabeled*>(widget.get())) {
        if (Ref<KtUIText> label = labeled->getLabel()) {
          label->set_text(getText(value, context, true, code).value_or(std::string()));
        }
      }
    } else if (attribute == "width") {
      width = _loadWidth(element);
    } else if (attribute == "height") {
      height = _loadHeight(element);
    }
  }
  if (auto* resizable = dynamic_cast<IResizable*>(widget.get()); resizable && (width != -1 || height != -1)) {
    resizable->resize(width != -1 ? width : resizable->get_width(),
                      height != -1 ? height : resizable->get_height());
  }
  if (element.hasElement("param")) {
    if (auto* holder = dynamic_cast<IHasParams*>(widget.get())) holder->set_params(getParams(element));
  }
}

void KtUI::_changeParamsThing(const XmlElement& element) {
  Ref<KtSprite> widget = getAsset(U::xml_name(element));
  if (auto* holder = dynamic_cast<IHasParams*>(widget.get())) holder->set_params(getParams(element));
}

bool KtUI::_checkFailure(const XmlElement& element) {
  Ref<KtSprite> widget = getAsset(U::xml_str(element, "target", true));
  if (!widget) return false;
  const std::string property = U::xml_str(element, "property", true);
  const std::string compare = U::xml_str(element, "compare");
  const std::string value = U::xml_str(element, "value", true);
  const bool across = property == "w" || property == "width";
  const bool down = property == "h" || property == "height";
  const double measured = across ? widget->get_width() : (down ? widget->get_height() : 0);
  double limit = 0;
  if (const double fraction = U::perc_to_float(value); !std::isnan(fraction)) {
    limit = across ? fraction * screenWidth() : (down ? fraction * screenHeight() : 0);
  } else if (U::isStrNum(value)) {
    limit = U::toFloat(value);
  } else {
    return false;
  }
  bool holds = false;
  double by = 0;
  if (compare == "<") {
    holds = measured < limit;
    by = limit - measured;
  } else if (compare == ">") {
    holds = measured > limit;
    by = measured - limit;
  } else if (compare == "=" || compare == "==") {
    holds = measured == limit;
    by = std::abs(measured - limit);
  } else if (compare == "<=") {
    holds = measured <= limit;
    by = limit - measured;
  } else if (compare == ">=") {
    holds = measured >= limit;
    by = measured - limit;
  }
  if (holds) failed_by = by;
  return holds;
}

void KtUI::_fitToBounds(const XmlElement& element, IResizable& widget) {
  double width = _getDataSize("w", U::xml_str(element, "width"), 0);
  double height = _getDataSize("h", U::xml_str(element, "height"), 0);
  std::optional<MaxMinSize> bounds = calcMaxMinSize(element);
  if (!bounds) return;
  if (width != 0 && width != widget.get_width()) {
    width = std::min(std::max(width, bounds->min_width), bounds->max_width);
    bounds->min_width = bounds->max_width = width;
  }
  if (height != 0 && height != widget.get_height()) {
    height = std::min(std::max(height, bounds->min_height), bounds->max_height);
    bounds->min_height = bounds->max_height = height;
  }
  _resizeThing(widget, *bounds);
}

void KtUI::_resizeThing(IResizable& widget, const MaxMinSize& bounds) {
  const double width = widget.get_width();
  const double height = widget.get_height();
  auto fit = [](double value, double low, double high) {
    if (!std::isnan(low) && value < low) return low;
    if (!std::isnan(high) && value > high) return high;
    return value;
  };
  const double newWidth = fit(width, bounds.min_width, bounds.max_width);
  const double newHeight = fit(height, bounds.min_height, bounds.max_height);
  if (newWidth != width || newHeight != height) widget.resize(newWidth, newHeight);
}

void KtUI::_sendTo(const Ref<KtSprite>& widget, int32_t direction) {
  if (!widget || (direction != 1 && direction != -1)) return;
  Ref<KtUIGroup> holder = getAssetGroup(std::string(), widget);
  if (!holder && !hasThis(widget)) return;
  auto& inner = holder ? holder->group : group;
  auto& members = *inner->members;
  members.erase(std::remove(members.begin(), members.end(), widget), members.end());
  if (direction == 1) {
    members.push_back(widget);
  } else {
    members.insert(members.begin(), widget);
  }
  inner->length = static_cast<int32_t>(members.size());
}

namespace {
// A name no widget has may name a group ("rewards" brought to the front).
Ref<KtSprite> widgetOrGroup(KtUI& ui, const std::string& name, bool recursive) {
  if (Ref<KtSprite> widget = ui.getAsset(name, recursive)) return widget;
  return ui.getGroup(name, recursive);
}
}  // namespace

void KtUI::sendToFront(const std::string& name, bool recursive) {
  _sendTo(widgetOrGroup(*this, name, recursive), 1);
}

void KtUI::sendToBack(const std::string& name, bool recursive) {
  _sendTo(widgetOrGroup(*this, name, recursive), -1);
}

Ref<KtSprite> KtUI::loadThing(const std::string& tag, const XmlElement& element) {
  return _loadThing(tag, element);
}

const std::map<std::string, KtUI::Loader>& KtUI::loaders() {
  // Instructions of the first pass; the widget loaders add their rows here.
  static const std::map<std::string, Loader> table = [] {
    std::map<std::string, Loader> rows;
    rows["failure"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      if (!ui._failure_checks) ui._failure_checks.emplace();
      ui._failure_checks->push_back(ui.unparentXML(element));
      return Ref<KtSprite>();
    };
    rows["align"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      ui._alignThing(element, true);
      return Ref<KtSprite>();
    };
    rows["change"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      ui._changeThing(element);
      return Ref<KtSprite>();
    };
    rows["position"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      if (Ref<KtSprite> widget = ui.getAsset(U::xml_name(element))) {
        ui._loadPosition(element, widget);
      }
      return Ref<KtSprite>();
    };
    rows["text"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(std::dynamic_pointer_cast<KtSprite>(ui._loadText(element)));
    };
    for (const char* tag : {"layout", "ui"}) {
      rows[tag] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
        return ui._loadLayout(element);
      };
    }
    rows["input_text"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(std::dynamic_pointer_cast<KtSprite>(ui._loadInputText(element)));
    };
    for (const char* tag : {"numstepper", "num_stepper", "numeric_stepper"}) {
      rows[tag] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
        return Ref<KtSprite>(std::dynamic_pointer_cast<KtSprite>(ui._loadNumericStepper(element)));
      };
    }

    rows["region"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._loadRegion(element));
    };
    for (const char* tag :
         {"chrome", "nineslicesprite", "nine_slice_sprite", "nineslice", "nine_slice"}) {
      rows[tag] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
        return Ref<KtSprite>(ui._load9SliceSprite(element));
      };
    }
    rows["tile_test"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._loadTileTest(element));
    };
    rows["line"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._loadLine(element));
    };
    rows["box"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._loadBox(element));
    };
    rows["sprite"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._loadSprite(element));
    };
    rows["bar"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._loadBar(element));
    };
    // Controls.
    rows["button"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return ui._loadButton(element);
    };
    rows["button_toggle"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return ui._loadButton(element, true, true);
    };
    rows["checkbox"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._loadCheckBox(element));
    };
    rows["radio_group"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._loadRadioGroup(element));
    };
    for (const char* tag : {"dropdown_menu", "dropdown", "pulldown", "pulldown_menu"}) {
      rows[tag] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
        return Ref<KtSprite>(ui._loadDropDownMenu(element));
      };
    }
    rows["tab_menu"] = [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._loadTabMenu(element));
    };
    for (const char* tag : {"mode", "include", "inject", "default", "group", "load_if"}) {
      rows[tag] = [](KtUI&, const XmlElement&, const XmlElement&) { return Ref<KtSprite>(); };
    }
    return rows;
  }();
  return table;
}

Ref<KtSprite> KtUI::_loadThing(const std::string& tag, const XmlElement& element) {
  const XmlElement resolved = _loadThingGetInfo(element);
  if (!resolved) return nullptr;
  const auto& table = loaders();
  if (auto row = table.find(tag); row != table.end()) return row->second(*this, resolved, element);
  if (!_receiver) return nullptr;
  auto params = Dynamic::array({vellum::core::box(element)});
  Dynamic answer =
      getRequest("ui_get:" + tag, self<KtUI>(), vellum::core::box(resolved), params);
  if (answer.kind() != Dynamic::Kind::Object) return nullptr;
  auto object = static_cast<std::shared_ptr<vellum::core::Object>>(answer.asObject());
  auto widget = std::dynamic_pointer_cast<KtSprite>(object);
  if (!widget || !dynamic_cast<IKtUIWidget*>(widget.get())) return nullptr;
  return widget;
}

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

// --- Definitions, variables and conditions ---

XmlElement KtUI::_loadThingGetInfo(const XmlElement& data) {
  if (!data || data.isDocument()) throw vellum::core::Error("Layout data is not an element");
  XmlElement info = data;
  if (XmlElement def = getDefinition("default:" + data.name())) {
    info = consolidateData(info, def, true);
  }
  XmlElement named;
  const std::string useDef = U::xml_str(info, "use_def", true);
  if (!useDef.empty()) named = getDefinition(useDef);
  info = consolidateData(info, named, false);
  info = applyNodeConditionals(info);
  if (!_loadTest(info)) return XmlElement();
  return info;
}

XmlElement KtUI::consolidateData(const XmlElement& data, const XmlElement& definition,
                                 bool combineUniqueChildren) {
  if (!data) return definition;
  if (!definition) return data;
  XmlElement merged = definition.copy();
  for (const auto& [key, value] : data.attributes()) merged.setAttribute(key, value);
  merged.rename(data.name());
  const bool named = data.hasAttribute("name") || data.hasAttribute("id");
  merged.setAttribute("name", named ? U::xml_name(data) : std::string());
  for (const XmlElement& child : data.elements()) {
    const std::string tag = child.name();
    if (combineUniqueChildren && data.elements(tag).size() == 1) {
      std::vector<XmlElement> mine = merged.elements(tag);
      if (mine.size() == 1) {
        for (const auto& [key, value] : child.attributes()) mine[0].setAttribute(key, value);
        continue;
      }
    }
    merged.insertCopy(child, 0);
  }
  return merged;
}

XmlElement KtUI::getDefinition(const std::string& name, bool recursive) {
  XmlElement found;
  if (auto it = _definition_index.find(name); it != _definition_index.end()) found = it->second;
  if (!found && recursive) {
    if (auto above = _superIndexUI.lock()) found = above->getDefinition(name, true);
  }
  if (!found && name.find("include:") == std::string::npos) {
    found = getDefinition("include:" + name, recursive);
  }
  return found;
}

XmlElement KtUI::applyNodeConditionals(const XmlElement& data) {
  const bool locale = data.hasElement("locale"), builddef = data.hasElement("builddef"),
             window = data.hasElement("window");
  if (!locale && !builddef && !window) return data;
  XmlElement copy = data.copy();
  if (locale) applyNodeChanges(copy, "locale");
  if (builddef) applyNodeChanges(copy, "builddef");
  if (window) applyNodeChanges(copy, "window");
  return copy;
}

XmlElement KtUI::applyNodeChanges(XmlElement data, const std::string& kind) {
  std::string wanted;
  if (kind == "locale") {
    if (!_tongue) return data;
    wanted = lower(_tongue->get_locale());
    // A service without a locale yet matches no block.
    if (wanted.empty()) return data;
  } else if (kind == "window") {
    wanted = std::to_string(KtG::width) + "," + std::to_string(KtG::height);
  }
  for (const XmlElement& block : data.elements(kind)) {
    const std::string name = U::xml_name(block);
    const bool matches = kind == "builddef" ? U::checkBuilddef(name) : name == wanted;
    if (!matches) continue;
    for (const XmlElement& change : block.elements("change")) {
      for (const auto& [key, value] : change.attributes()) data.setAttribute(key, value);
    }
  }
  return data;
}

bool KtUI::_loadTest(const XmlElement& data) {
  if (!data || data.isDocument()) return false;
  if (data.name() == "load_if" && !_loadTestSub(data)) return false;
  for (const XmlElement& condition : data.elements("load_if")) {
    if (condition.hasChildNodes()) continue;  // a conditional group, not a condition
    if (!_loadTestSub(condition)) return false;
  }
  return true;
}

bool KtUI::_loadTestSub(const XmlElement& condition) {
  const bool is = U::xml_bool(condition, "is", true);
  const double gameW = KtG::width, gameH = KtG::height;
  auto number = [&](const char* attribute) {
    auto text = condition.optionalAttribute(attribute);
    return text ? U::toFloat(*text) : -1.0;
  };
  if (condition.hasAttribute("aspect_ratio")) {
    const double aspect = number("aspect_ratio");
    if (aspect != -1) {
      const double ratio = gameW / gameH;
      const double distance = std::fabs(ratio - aspect);
      bool outcome = true;
      if (condition.hasAttribute("tolerance")) {
        outcome = !(number("tolerance") < distance);
      } else if (condition.hasAttribute("tolerance_plus") ||
                 condition.hasAttribute("tolerance_minus")) {
        const double plus = number("tolerance_plus"), minus = number("tolerance_minus");
        if (ratio > aspect && plus != -1 && plus < distance) outcome = false;
        if (ratio < aspect && minus != -1 && minus < distance) outcome = false;
      }
      if (outcome != is) return false;
    }
  }
  if (condition.hasAttribute("resolution")) {
    if (auto resolution = U::xml_pt(condition, "resolution")) {
      auto tolerance = U::xml_pt(condition, "tolerance");
      const double tx = tolerance ? tolerance->x : 0, ty = tolerance ? tolerance->y : 0;
      const bool outcome =
          std::fabs(resolution->x - gameW) <= tx && std::fabs(resolution->y - gameH) <= ty;
      if (outcome != is) return false;
    }
  }
  const std::string builddef = U::xml_str(condition, "builddef", true);
  if (!builddef.empty()) {
    const bool outcome = U::checkBuilddef(builddef) == U::xml_bool(condition, "value", true);
    if (outcome != is) return false;
  }
  const std::string variable = U::xml_str(condition, "variable");
  if (!variable.empty()) {
    const std::string type = U::xml_str(condition, "type", true, "string");
    bool outcome = true;
    if (auto parsed = parseVarValue(variable)) {
      outcome = checkVariable(parsed->variable, parsed->value, type, parsed->op, true);
    }
    if (outcome != is) return false;
  }
  return true;
}

void KtUI::setVariable(const std::string& name, const std::string& value) {
  _variable_index[name] = value;
}

KtUI::Text KtUI::getVariable(const std::string& name, bool recursive) {
  if (auto it = _variable_index.find(name); it != _variable_index.end()) return it->second;
  if (recursive) {
    if (auto above = _superIndexUI.lock()) return above->getVariable(name, true);
  }
  return std::nullopt;
}

bool KtUI::checkVariable(const std::string& name, const std::string& value,
                         const std::string& type, const std::string& op, bool recursive) {
  const std::string current = getVariable(name, recursive).value_or(std::string());
  return U::compareStringVars(current, value, type, op);
}

std::optional<KtUI::VarCondition> KtUI::parseVarValue(const std::string& text) {
  for (const char* op : {"!==", "==", "!=", "<=", ">=", "=", "<", ">"}) {
    const std::string_view sign(op);
    const size_t at = text.find(sign);
    if (at == std::string::npos) continue;
    // Exactly two parts: the operator occurs once.
    if (text.find(sign, at + sign.size()) != std::string::npos) continue;
    return VarCondition{text.substr(0, at), text.substr(at + sign.size()), std::string(sign)};
  }
  return std::nullopt;
}

// --- Focus, visibility and the run-time operations ---

KtUI::Sender KtUI::set_focus(const Sender& widget) {
  if (_focus) onFocusLost(_focus);
  _focus = widget;
  if (_focus) onFocus(_focus);
  return _focus;
}

bool KtUI::isDropDownMenu(const Sender& widget) {
  return dynamic_cast<KtUIDropDownMenu*>(widget.get()) != nullptr;
}

void KtUI::onFocus(const Sender& widget) {
  if (!isDropDownMenu(widget)) return;
  auto members = *get_members();
  for (const Ref<KtSprite>& member : members) setWidgetSuppression(member, widget, true);
}

void KtUI::onFocusLost(const Sender& widget) {
  if (!isDropDownMenu(widget)) return;
  auto members = *get_members();
  for (const Ref<KtSprite>& member : members) setWidgetSuppression(member, nullptr, false);
}

void KtUI::setWidgetSuppression(const Ref<KtSprite>& widget, const Sender& spare,
                                bool suppressed) {
  if (!widget) return;
  if (auto* clickable = dynamic_cast<IKtUIClickable*>(widget.get())) {
    auto* asWidget = dynamic_cast<IKtUIWidget*>(widget.get());
    if (spare && asWidget == spare.get() && isDropDownMenu(spare)) return;
    clickable->set_skipButtonUpdate(suppressed);
    return;
  }
  if (auto groupOf = std::dynamic_pointer_cast<KtUIGroup>(widget)) {
    auto members = *groupOf->get_members();
    for (const Ref<KtSprite>& member : members) setWidgetSuppression(member, spare, suppressed);
  }
}

bool KtUI::toggleShow(const std::string& name) {
  if (Ref<KtSprite> widget = getAsset(name, false)) return widget->set_visible(!widget->visible);
  if (Ref<KtUIGroup> found = getGroup(name, false)) return found->set_visible(!found->visible);
  return false;
}

void KtUI::showGroup(const std::string& name, bool show, std::optional<bool> active) {
  if (Ref<KtUIGroup> found = getGroup(name, false)) {
    found->set_visible(show);
    found->set_active(active.value_or(show));
  }
}

void KtUI::showAsset(const std::string& name, bool show, std::optional<bool> active) {
  if (Ref<KtSprite> widget = getAsset(name, false)) {
    widget->set_visible(show);
    widget->set_active(active.value_or(show));
  }
}

bool KtUI::addAsset(const Ref<KtSprite>& widget, const std::string& name,
                    const std::string& groupName, bool recursive) {
  if (!widget || _asset_index.count(name)) return false;
  Ref<KtUIGroup> holder = groupName.empty() ? nullptr : getGroup(groupName, recursive);
  if (holder) {
    holder->add(widget);
  } else {
    add(widget);
  }
  _asset_index[name] = widget;
  return true;
}

Ref<KtSprite> KtUI::removeAsset(const std::string& name, bool destroy_) {
  Ref<KtSprite> widget = getAsset(name, false);
  if (!widget) return nullptr;
  replaceInGroup(widget, nullptr, true);
  _asset_index.erase(name);
  if (destroy_) {
    widget->destroy();
    return nullptr;
  }
  return widget;
}

Ref<KtSprite> KtUI::replaceAsset(const std::string& name, const Ref<KtSprite>& widget,
                                 bool centerX, bool centerY, bool destroy_) {
  Ref<KtSprite> old = getAsset(name, false);
  if (!old || !widget) return nullptr;
  const double x = centerX ? old->x + (old->get_width() - widget->get_width()) * 0.5 : old->x;
  const double y = centerY ? old->y + (old->get_height() - widget->get_height()) * 0.5 : old->y;
  replaceInGroup(old, widget);
  widget->set_x(x);
  widget->set_y(y);
  _asset_index.erase(name);
  _asset_index[name] = widget;
  if (destroy_) {
    old->destroy();
    return nullptr;
  }
  return old;
}

void KtUI::update(double elapsed) {
  if (do_safe_input_delay) {
    _safe_input_delay_elapsed += elapsed;
    if (_safe_input_delay_elapsed > safe_input_delay_time) {
      do_safe_input_delay = false;
    } else {
      return;
    }
  }
  KtUIGroup::update(elapsed);
}

void KtUI::cleanup() {
  if (_assetsToCleanUp && KtG::bitmap) {
    for (const auto& key : *_assetsToCleanUp) KtG::bitmap->removeByKey(key);
  }
  _assetsToCleanUp.reset();
  _scaledAssets.reset();
}

namespace {

void registerKey(std::optional<std::vector<std::string>>& list, const std::string& key) {
  if (list && std::find(list->begin(), list->end(), key) == list->end()) list->push_back(key);
}

}  // namespace

void KtUI::addToCleanup(const std::string& key) { registerKey(_assetsToCleanUp, key); }

void KtUI::addToScaledAssets(const std::string& key) { registerKey(_scaledAssets, key); }

Ref<KtSprite> KtUI::_loadLayout(const XmlElement& element) {
  const std::string name = U::xml_str(element, "name", true);
  const double x = _loadWidth(element, 0, "x");
  const double y = _loadHeight(element, 0, "y");
  Ref<KtUI> layout = createUI(element);
  layout->set_x(x);
  layout->set_y(y);
  layout->name = name;
  return layout;
}

Ref<KtUI> KtUI::createUI(const XmlElement& element) {
  return vellum::core::make<KtUI>(element, this, self<KtUI>(), _tongue, liquidMode, nullptr);
}

std::string KtUI::_loadString(const XmlElement& element, const std::string& attribute) {
  return getText(U::xml_str(element, attribute), U::xml_str(element, "context", true, "ui"), true,
                 U::xml_str(element, "code", true))
      .value_or(std::string());
}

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
  const int32_t size = Num::toInt(_loadHeight(element, 8, "size", "floor"), 0);
  const auto color = static_cast<uint32_t>(_loadColor(element, "color", -1));
  const Ref<BorderDef> border = _loadBorder(element);
  auto widget = vellum::core::make<KtUIText>(0, 0, width, text, size);
  widget->setFormat(face, size, kite::util::KtColor(color), true,
                    align.empty() ? std::nullopt : std::optional<kite::text::KtTextAlign>(align));
  if (border) border->apply(widget);
  widget->drawFrame();
  if (element.hasElement("param")) widget->set_params(getParams(element));
  if (height >= 1 && height != widget->get_height()) widget->resize(widget->get_width(), height);
  widget->set_text(" ");
  widget->set_text(text);
  return widget;
}

void KtUI::destroy() {
  _group_index.clear();
  _asset_index.clear();
  for (auto& [tag, names] : _tag_index) names.clear();
  _tag_index.clear();
  _definition_index.clear();
  _variable_index.clear();
  _mode_index.clear();
  _receiver = nullptr;
  _superIndexUI.reset();
  _tongue = nullptr;
  if (cursorLists) {
    for (auto& list : *cursorLists) list.clear();
    cursorLists.reset();
  }
  _failure_checks.reset();
  _assetsToCleanUp.reset();
  _scaledAssets.reset();
  _focus = nullptr;
  _data = XmlElement();
  getTextFallback = nullptr;
  KtUIGroup::destroy();
}

// --- Lookups ---

bool KtUI::hasAsset(const std::string& name, bool recursive) {
  if (_asset_index.count(name)) return true;
  if (recursive) {
    if (auto above = _superIndexUI.lock()) return above->hasAsset(name, true);
  }
  return false;
}

Ref<KtSprite> KtUI::getAsset(const std::string& name, bool recursive) {
  auto it = _asset_index.find(name);
  if (it != _asset_index.end()) return it->second;
  if (recursive) {
    if (auto above = _superIndexUI.lock()) return above->getAsset(name, true);
  }
  return nullptr;
}

Ref<KtUIGroup> KtUI::getGroup(const std::string& name, bool recursive) {
  auto it = _group_index.find(name);
  if (it != _group_index.end()) return it->second;
  if (recursive) {
    if (auto above = _superIndexUI.lock()) return above->getGroup(name, true);
  }
  return nullptr;
}

Ref<KtUIGroup> KtUI::getAssetGroup(const std::string& name, const Ref<KtSprite>& widget) {
  Ref<KtSprite> wanted = widget;
  if (!wanted) {
    if (name.empty()) return nullptr;
    wanted = getAsset(name);
    if (!wanted) return nullptr;
  }
  for (const auto& [key, holder] : _group_index) {
    if (holder && holder->hasThis(wanted)) return holder;
  }
  return nullptr;
}

void KtUI::replaceInGroup(const Ref<KtSprite>& sprite, const Ref<KtSprite>& replacement,
                          bool splice) {
  if (!sprite) return;
  // Only the member list changes: the replacement is not moved, no bounds are computed.
  auto swap = [&](kite::group::KtTypedGroup<KtSprite>& members) {
    auto& slots = *members.members;
    auto at = std::find(slots.begin(), slots.end(), sprite);
    if (at == slots.end()) return false;
    *at = replacement;
    if (!replacement && splice) {
      slots.erase(at);
      members.length = static_cast<int32_t>(slots.size());
    }
    return true;
  };
  for (const auto& [name, holder] : _group_index) {
    if (holder && swap(*holder->group)) return;
  }
  swap(*group);
}

void KtUI::setMode(const std::string& mode, const std::string& target) {
  if (mode == currMode) return;
  const XmlElement found = getMode(mode);
  currMode = mode;
  if (!target.empty()) {
    if (auto layout = std::dynamic_pointer_cast<KtUI>(getAsset(target))) layout->setMode(mode);
    return;
  }
  if (!found) return;
  for (const XmlElement& written : found.elements()) {
    const XmlElement child = applyNodeConditionals(written);
    std::optional<bool> active;
    if (const std::string text = U::xml_str(child, "active"); !text.empty()) {
      active = U::boolify(text);
    }
    if (!_loadTest(child)) continue;
    const std::string tag = child.name();
    if (tag == "show" || tag == "hide") {
      showThing(U::xml_name(child), tag == "show", active);
    } else if (tag == "align") {
      _alignThing(child, false);
    } else if (tag == "change") {
      _changeThing(child);
    } else if (tag == "position") {
      if (Ref<KtSprite> widget = getAsset(U::xml_name(child))) _loadPosition(child, widget);
    }
  }
}

std::string KtUI::set_currMode(const std::string& mode) {
  setMode(mode);
  return currMode;
}

void KtUI::showThing(const std::string& name, bool visible, std::optional<bool> active) {
  auto one = [&](const std::string& part) {
    Ref<KtSprite> thing = getAsset(part);
    if (!thing) thing = getGroup(part);
    if (!thing) return;
    thing->set_visible(visible);
    if (active) thing->set_active(*active);
  };
  if (name.find(',') != std::string::npos) {
    for (const std::string& part : splitAt(name, ',')) one(part);
  } else if (name == "*") {
    std::vector<std::string> names;
    for (const auto& [key, widget] : _asset_index) {
      if (key != "*") names.push_back(key);
    }
    for (const std::string& key : names) showThing(key, visible, active);
  } else {
    one(name);
  }
}

XmlElement KtUI::getMode(const std::string& name, bool recursive) {
  if (auto it = _mode_index.find(name); it != _mode_index.end()) return it->second;
  if (recursive) {
    if (auto above = _superIndexUI.lock()) return above->getMode(name, true);
  }
  return XmlElement();
}

Ref<kite::text::KtText> KtUI::getKtText(const std::string& name, bool recursive) {
  return std::dynamic_pointer_cast<kite::text::KtText>(getAsset(name, recursive));
}

std::vector<Ref<KtSprite>> KtUI::getAllAssets() {
  std::vector<Ref<KtSprite>> widgets;
  for (const auto& [name, widget] : _asset_index) widgets.push_back(getAsset(name));
  return widgets;
}

std::vector<std::string> KtUI::getAssetKeys() {
  std::vector<std::string> names;
  for (const auto& [name, widget] : _asset_index) names.push_back(name);
  return names;
}

std::optional<std::vector<Ref<KtSprite>>> KtUI::getAssetsWithTag(const std::string& tag) {
  auto it = _tag_index.find(tag);
  if (it == _tag_index.end() || it->second.empty()) return std::nullopt;
  std::vector<Ref<KtSprite>> widgets;
  for (const std::string& name : it->second) {
    if (Ref<KtSprite> widget = getAsset(name)) widgets.push_back(widget);
  }
  return widgets;
}

Ref<ButtonLabelStyle> KtUI::getLabelStyleFromDefinition(const std::string& name, bool recursive) {
  const XmlElement definition = getDefinition(name, recursive);
  if (!definition) return nullptr;
  return getLabelStyleFromData(definition);
}

Ref<ButtonLabelStyle> KtUI::getLabelStyleFromData(const XmlElement& data) {
  const std::string align = U::xml_str(data, "align");
  return vellum::core::make<ButtonLabelStyle>(
      _loadFontDef(data),
      align.empty() ? std::nullopt : std::optional<kite::text::KtTextAlign>(align),
      static_cast<uint32_t>(_loadColor(data)), _loadBorder(data));
}

KtUI::Text KtUI::getText(const Text& flag, const std::string& context, bool safe,
                         const std::string& code) {
  Text text;
  if (_tongue) {
    text = _tongue->get(flag, context, safe);
  } else if (getTextFallback) {
    text = getTextFallback(flag, context, safe);
  } else {
    text = flag;
  }
  return formatFromCode(text, code);
}

KtUI::Text KtUI::formatFromCode(const Text& text, const std::string& code) {
  if (!text) return text;
  if (code == "u") return U::toUpper(*text);
  if (code == "l") return U::toLower(*text);
  if (code == "fu") return U::FU(*text);
  if (code == "fu_") return U::FU_(*text);
  return text;
}

// --- Sizes, references and positions ---

Rounding KtUI::getRound(const XmlElement& element, const std::string& defaultText) {
  const std::string text = U::xml_str(element, "round", true, defaultText);
  if (text == "floor" || text == "-1" || text == "down") return Rounding::Floor;
  if (text == "up" || text == "1" || text == "ceil" || text == "ceiling") return Rounding::Ceil;
  if (text == "round" || text == "0" || text == "true") return Rounding::Round;
  return Rounding::None;
}

double KtUI::doRound(double value, Rounding mode) { return applyRounding(mode, value); }

double KtUI::_getDataSize(const std::string& target, const std::string& text,
                          double defaultValue) {
  if (U::isStrNum(text)) return U::toFloat(text);
  const double fraction = U::perc_to_float(text);
  if (!std::isnan(fraction)) {
    if (isHorizontal(target)) return fraction * screenWidth();
    if (isVertical(target)) return fraction * screenHeight();
    if (target == "scale" || target == "scale_x" || target == "scale_y") return fraction;
    return defaultValue;
  }
  if (startsWith(text, "stretch:")) {
    const std::vector<std::string> pieces = splitAt(removeAll(text, "stretch:"), ',');
    const double start = _getStretch(0, target, pieces[0]);
    const double end = _getStretch(1, target, pieces.size() > 1 ? pieces[1] : std::string());
    return start != -1 && end != -1 ? end - start : defaultValue;
  }
  if (startsWith(text, "asset:")) return _getStretch(1, target, removeAll(text, "asset:"));
  if (holdsReference(text)) return _getStretch(1, target, text);
  if (endsInPoints(text)) {
    const std::string number = text.substr(0, text.size() - 2);
    if (U::isStrNum(number)) {
      if (isHorizontal(target)) return U::toFloat(number) * _pointX;
      if (isVertical(target)) return U::toFloat(number) * _pointY;
    }
  }
  return defaultValue;
}

std::optional<MaxMinSize> KtUI::calcMaxMinSize(const XmlElement& element,
                                               std::optional<double> width,
                                               std::optional<double> height) {
  const double inf = std::numeric_limits<double>::infinity();
  MaxMinSize limits;
  auto read = [&](const XmlElement& child, const char* attribute, const char* target,
                  double defaultValue) {
    return doRound(_getDataSize(target, U::xml_str(child, attribute), defaultValue),
                   getRound(child));
  };
  if (auto exact = element.elements("exact_size"); !exact.empty()) {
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
  if (width) {
    if (*width > limits.min_width) limits.min_width = *width;
    if (*width < limits.max_width) limits.max_width = *width;
  }
  if (height) {
    if (*height > limits.min_height) limits.min_height = *height;
    if (*height < limits.max_height) limits.max_height = *height;
  }
  if (limits.max_width <= 0) limits.max_width = inf;
  if (limits.max_height <= 0) limits.max_height = inf;
  return limits;
}

double KtUI::getAssetProperty(int32_t index, const std::string& target,
                              const std::string& reference) {
  std::string name = reference, property;
  if (size_t dot = reference.find('.'); dot != std::string::npos) {
    name = reference.substr(0, dot);
    size_t next = reference.find('.', dot + 1);
    property = reference.substr(dot + 1, next == std::string::npos ? next : next - dot - 1);
  }
  Ref<KtSprite> widget = getAsset(name, true);
  if (!widget) {
    if (name == "top" || name == "up" || name == "left") return 0;
    if (name == "bottom" || name == "down") return screenHeight();
    if (name == "right") return screenWidth();
    if (U::isStrNum(name)) return U::toFloat(name);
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
  if (property == "center") return across ? x + w * 0.5 : (down ? y + h * 0.5 : 0);
  if (property == "centerx") return across || down ? 0 : x + w * 0.5;
  if (property == "centery") return across || down ? 0 : y + h * 0.5;
  if (property == "width") return w;
  if (property == "height") return h;
  if (property == "halfwidth") return w * 0.5;
  if (property == "halfheight") return h * 0.5;
  return 0;
}

std::optional<KtUI::Operation> KtUI::_getOperation(const std::string& expression) {
  size_t at = std::string::npos;
  for (char op : {'+', '-', '*', '/', '^'}) at = std::min(at, expression.find(op));
  if (at == std::string::npos || at == expression.size() - 1) return std::nullopt;
  Operation result;
  result.left = expression.substr(0, at);
  result.op = expression[at];
  std::string operandText = expression.substr(at + 1);
  result.points = endsInPoints(operandText);
  result.operand = U::toFloat(result.points ? removeAll(operandText, "pt") : operandText);
  if (std::isnan(result.operand)) result.operand = getAssetProperty(1, "", operandText);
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

double KtUI::_getStretch(int32_t index, const std::string& target,
                         const std::string& expression) {
  std::optional<Operation> operation = _getOperation(expression);
  if (!operation) return getAssetProperty(index, target, expression);
  if (operation->points) operation->operand *= isHorizontal(target) ? _pointX : _pointY;
  const double value = getAssetProperty(index, target, operation->left);
  if (value == -1) return value;
  return _doOperation(value, operation->op, operation->operand);
}

double KtUI::_loadWidth(const XmlElement& element, double defaultValue,
                        const std::string& attribute, const std::string& rounding) {
  const std::string text = U::xml_str(element, attribute, true, Num::toText(defaultValue));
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
  return _loadHeight(element, defaultValue, attribute, "none");
}

double KtUI::_loadScaleX(const XmlElement& element, double defaultValue) {
  return _loadWidth(element, defaultValue, "scale_x", "none");
}

double KtUI::_loadScaleY(const XmlElement& element, double defaultValue) {
  return _loadHeight(element, defaultValue, "scale_y", "none");
}

Ref<KtPoint> KtUI::_loadCompass(const XmlElement& element, const std::string& attribute) {
  Ref<KtPoint> point = KtPoint::get(0, 0);
  const std::string word = U::xml_str(element, attribute, true, "nw");
  struct Compass {
    const char* names[4];
    double x, y;
  };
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

Ref<KtPoint> KtUI::getResizeRatio(const XmlElement& element, int32_t defaultAxis) {
  const std::string across = U::xml_str(element, "resize_ratio_x", true);
  if (!across.empty()) return vellum::core::make<KtPoint>(U::toFloat(across), 0);
  const std::string down = U::xml_str(element, "resize_ratio_y", true);
  if (!down.empty()) return vellum::core::make<KtPoint>(U::toFloat(down), 1);
  return vellum::core::make<KtPoint>(U::xml_f(element, "resize_ratio", -1), defaultAxis);
}

int32_t KtUI::screenWidth() {
  Ref<KtSprite> screen = hasAsset("screen") ? getAsset("screen") : nullptr;
  return screen ? Num::toInt(screen->get_width(), 0) : KtG::width;
}

double KtUI::screenHeight() {
  Ref<KtSprite> screen = hasAsset("screen") ? getAsset("screen") : nullptr;
  return screen ? Num::toInt(screen->get_height(), 0) : KtG::height;
}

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
      if (xFlush == "right") ax -= widget->get_width();
      if (xFlush == "center") ax -= widget->get_width() / 2;
      if (yFlush == "bottom" || yFlush == "down") ay -= widget->get_height();
      if (yFlush == "center") ay -= widget->get_height() / 2;
    }
    if (!xText.empty()) widget->set_x(ax);
    if (!yText.empty()) widget->set_y(ay);
  }
  if (centerX) widget->set_x((KtG::width - widget->get_width()) / 2);
  if (centerY) widget->set_y((KtG::height - widget->get_height()) / 2);

  auto centreOn = [&](const std::string& name, bool across, bool down) {
    if (name.empty()) return;
    Ref<KtSprite> other = getAsset(name, true);
    if (!other) return;
    if (across) widget->set_x(other->x + (other->get_width() - widget->get_width()) / 2);
    if (down) widget->set_y(other->y + (other->get_height() - widget->get_height()) / 2);
  };
  if (!centerOn.empty()) {
    centreOn(centerOn, true, true);
  } else {
    centreOn(centerOnX, true, false);
    centreOn(centerOnY, false, true);
  }
  widget->set_x(widget->x + dx);
  widget->set_y(widget->y + dy);
}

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
  if (holdsReference(text)) return _getStretch(1, across ? "w" : (down ? "h" : ""), text);
  return 0;
}

int32_t KtUI::thisWidth() { return KtG::width; }

int32_t KtUI::thisHeight() { return KtG::height; }

void KtUI::_delta(const Ref<KtObject>& widget, double dx, double dy) {
  widget->set_x(widget->x + dx);
  widget->set_y(widget->y + dy);
}

Ref<KtObject> KtUI::_center(const Ref<KtObject>& widget, bool horizontally, bool vertically) {
  if (horizontally) widget->set_x((KtG::width - widget->get_width()) / 2);
  if (vertically) widget->set_y((KtG::height - widget->get_height()) / 2);
  return widget;
}

// --- Fonts, colours, borders, cursor lists and params ---

Ref<FontDef> KtUI::_loadFontDef(const XmlElement& element) {
  Ref<FontDef> def = FontDef::fromXML(element);
  const int32_t size = Num::toInt(_loadHeight(element, 8, "size"), 0);
  def->set_size(fontSize(def->file, size));
  return def;
}

std::optional<std::string> KtUI::_loadFontFace(const XmlElement& element) {
  const std::string face = U::xml_str(element, "font");
  if (face.empty()) return std::nullopt;
  return font(face, U::xml_str(element, "style"), ".ttf");
}

int32_t KtUI::_loadColor(const XmlElement& element, const std::string& attribute,
                         int32_t defaultValue) {
  std::string text = U::xml_str(element, attribute);
  if (text.empty() && element.name() == attribute) text = U::xml_str(element, "value");
  if (text.empty()) return defaultValue;
  return static_cast<int32_t>(U::parseHex(text));
}

Ref<BorderDef> KtUI::_loadBorder(const XmlElement& element) {
  Ref<BorderDef> def = BorderDef::fromXML(element);
  const Rounding rounding = getRound(element, "floor");
  const double size = doRound(_getDataSize("h", U::xml_str(element, "border_size"), 1), rounding);
  def->size = Num::toInt(size, 0);
  return def;
}

void KtUI::_loadCursor(const XmlElement& element) {
  const std::vector<XmlElement> lists = element.elements("list");
  if (lists.empty()) return;
  if (!cursorLists) cursorLists.emplace();
  for (const XmlElement& list : lists) {
    std::vector<Sender> widgets;
    for (const std::string& name : splitAt(U::xml_str(list, "ids"), ',')) {
      if (Sender widget = std::dynamic_pointer_cast<IKtUIWidget>(getAsset(name, true))) {
        widgets.push_back(widget);
      }
    }
    cursorLists->push_back(std::move(widgets));
  }
}

KtUI::Params KtUI::getParams(const XmlElement& data) {
  const std::vector<XmlElement> children = data.elements("param");
  if (children.empty()) return nullptr;
  std::vector<ParamEntry> entries;
  for (const XmlElement& param : children) {
    if (!param.hasAttribute("type") || !param.hasAttribute("value")) continue;
    const std::string type = U::xml_str(param, "type", true);
    const std::string value = param.attribute("value");
    ParamEntry entry;
    entry.sort = U::xml_i(param, "sort", -1);
    if (type == "int") {
      bool ok = false;
      const int32_t number = U::toInt(value, &ok);
      entry.value = ok ? Dynamic(number) : Dynamic();
    } else if (type == "float") {
      entry.value = Dynamic(U::toFloat(value));
    } else if (type == "color" || type == "hex") {
      entry.value = Dynamic(static_cast<int32_t>(U::parseHex(value)));
    } else if (type == "bool" || type == "boolean") {
      entry.value = Dynamic(U::boolify(value));
    } else {
      entry.value = Dynamic(value);
    }
    entries.push_back(std::move(entry));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const ParamEntry& a, const ParamEntry& b) {
    return sortParams(a, b) < 0;
  });
  auto params = std::make_shared<DynamicArray>();
  params->reserve(entries.size());
  for (ParamEntry& entry : entries) params->push_back(std::move(entry.value));
  return params;
}

int32_t KtUI::sortParams(const ParamEntry& a, const ParamEntry& b) {
  if (a.sort < b.sort) return -1;
  if (a.sort > b.sort) return 1;
  return 0;
}

IKtUIState* KtUI::getLeafUIState() {
  Ref<KtState> state = KtG::get_state();
  if (!state) return nullptr;
  while (state->subState && dynamic_cast<IKtUIState*>(state->subState.get())) {
    state = state->subState;
  }
  return dynamic_cast<IKtUIState*>(state.get());
}

void KtUI::event(const std::string& name, const Sender& sender, const Dynamic& data,
                 const Params& params) {
  if (auto* leaf = getLeafUIState()) leaf->getEvent(name, sender, data, params);
}

Dynamic KtUI::request(const std::string& name, const Sender& sender, const Dynamic& data,
                      const Params& params) {
  if (auto* leaf = getLeafUIState()) return leaf->getRequest(name, sender, data, params);
  return Dynamic();
}

void KtUI::forceFocus(bool on, const Sender& widget) {
  if (auto* leaf = getLeafUIState()) leaf->forceFocus(on, widget);
}

namespace {

std::shared_ptr<ILexicon> leafTongue() {
  IKtUIState* leaf = KtUI::getLeafUIState();
  return leaf ? leaf->get__tongue() : nullptr;
}

}  // namespace

std::string KtUI::font(const std::string& name, const std::string& style,
                       const std::string& extension) {
  std::string face = name;
  if (auto tongue = leafTongue()) face = tongue->getFont(face);
  return U::font(face, style, extension);
}

int32_t KtUI::fontSize(const std::string& file, int32_t size) {
  if (auto tongue = leafTongue()) return tongue->getFontSize(file, size);
  return size;
}

}  // namespace kite::addons::ui

// --- Tooltip elements ---

namespace kite::addons::ui {

namespace {

using kite::util::KtColor;
using vellum::core::make;

// A number read by the size readers, fractions cut off toward zero.
double truncated(double value) { return std::trunc(value); }

// A size the box draws with (a text width, the border, a padding): the file may ask for no more
// than a scaled image may be, so a tooltip never makes a bitmap beyond that.
double boundedSize(const XmlElement& element, const std::string& attribute, double value) {
  if (std::isnan(value) || std::fabs(value) > U::MAX_SCALED_SIDE) {
    throw vellum::core::Error(element.source() + ": " + element.name() + " \"" + attribute +
                              "\" of " + Num::toText(value) + " is out of bounds (at most " +
                              std::to_string(U::MAX_SCALED_SIDE) + ")");
  }
  return value;
}

std::optional<int32_t> tooltipColour(const XmlElement& element, const std::string& attribute) {
  std::optional<KtColor> colour = U::xml_color(element, attribute);
  if (!colour) return std::nullopt;
  return static_cast<int32_t>(*colour);
}

}  // namespace

void KtUI::_loadTooltip(const Sender& thing, const XmlElement& data) {
  if (!data || !data.hasElement("tooltip")) return;
  Ref<TooltipData> tt = _loadTooltipData(data.element("tooltip"));
  IKtUIState* state = getLeafUIState();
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

Ref<TooltipData> KtUI::_loadTooltipData(const std::optional<XmlElement>& tNode) {
  auto tt = make<TooltipData>();
  XmlElement node = tNode ? *tNode : XmlElement();
  // The element's own attributes win; a child it has once merges with the definition's.
  if (XmlElement defaults = getDefinition("default:tooltip")) {
    node = consolidateData(node, defaults, true);
  }
  if (node && node.hasAttribute("use_def")) {
    if (XmlElement named = getDefinition(U::xml_str(node, "use_def", true))) {
      node = consolidateData(node, named, true);
    }
  }
  if (!node) return tt;
  if (node.hasAttribute("text")) _loadTooltipText(node, "text", tt);
  if (node.hasElement("title")) _loadTooltipText(node.element("title"), "text", tt);
  if (node.hasElement("body")) _loadTooltipText(node.element("body"), "text", tt);
  tt->anchor = _loadAnchor(node);
  _loadTooltipStyle(node, tt);
  return tt;
}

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
  if (std::optional<std::string> arrow = tNode.optionalAttribute("arrow")) {
    style.arrow = arrow->empty() ? std::string() : U::gfx(*arrow);
  } else {
    style.arrow = std::nullopt;
  }
  style.autoSizeHorizontal = U::xml_bool(tNode, "auto_size_horizontal", true);
  style.autoSizeVertical = U::xml_bool(tNode, "auto_size_vertical", true);
  auto padding = [&](const char* attribute, bool across) {
    const double read = across ? _loadWidth(tNode, 0, attribute) : _loadHeight(tNode, 0, attribute);
    return boundedSize(tNode, attribute, truncated(read));
  };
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

}  // namespace kite::addons::ui

// --- Input text element ---

namespace kite::addons::ui {

KtUI::Sender KtUI::_loadInputText(const XmlElement& element) {
  const std::string flag = U::xml_str(element, "text");
  const std::string context = U::xml_str(element, "context", true, "ui");
  const std::string code = U::xml_str(element, "code", true);
  const std::string text = getText(flag, context, true, code).value_or(std::string());
  const int32_t width = Num::toInt(_loadWidth(element, 100), 0);
  const int32_t height = Num::toInt(_loadHeight(element, -1), 0);
  const std::optional<std::string> face = _loadFontFace(element);
  const std::string align = U::xml_str(element, "align");
  const int32_t size = Num::toInt(_loadHeight(element, 8, "size"), 0);
  const auto color = static_cast<uint32_t>(_loadColor(element, "color", -1));
  const Ref<BorderDef> border = _loadBorder(element);
  const std::optional<kite::util::KtColor> background =
      kite::util::KtColor::fromString(U::xml_str(element, "background", true, "0x00000000"));
  const bool password = U::xml_bool(element, "password_mode");
  // The field's bitmaps are as wide as the field and the caret as tall as the size; every
  // text change measures the text character by character.
  auto within = [](int32_t v, int32_t low) { return v >= low && v <= U::MAX_SCALED_SIDE; };
  if (!within(width, -U::MAX_SCALED_SIDE) || !within(height, -U::MAX_SCALED_SIDE) ||
      !within(size, 0))
    throw vellum::core::Error("KtUI._loadInputText(): width " + std::to_string(width) +
                              ", height " + std::to_string(height) + " or size " +
                              std::to_string(size) + " out of bounds (size 0 to " +
                              std::to_string(U::MAX_SCALED_SIDE) + ", sides at most " +
                              std::to_string(U::MAX_SCALED_SIDE) + ")");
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

}  // namespace kite::addons::ui

namespace kite::addons::ui {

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
  if (stackText.empty()) stackText = U::xml_str(element, "stacking", true);
  const int32_t stack = stackText == "vertical" || stackText == "v" || stackText == "vert"
                            ? KtUINumericStepper::STACK_VERTICAL
                            : KtUINumericStepper::STACK_HORIZONTAL;

  Ref<kite::text::KtText> field;
  if (element.hasElement("text"))
    field = std::dynamic_pointer_cast<kite::text::KtText>(loadThing("text", element.element("text")));
  Ref<KtUITypedButton> plus, minus;
  if (element.hasElement("plus"))
    plus = std::dynamic_pointer_cast<KtUITypedButton>(loadThing("button", element.element("plus")));
  if (element.hasElement("minus"))
    minus =
        std::dynamic_pointer_cast<KtUITypedButton>(loadThing("button", element.element("minus")));

  auto stepper = vellum::core::make<KtUINumericStepper>(0, 0, step, value, min, max, decimals,
                                                        stack, field, plus, minus, percent);
  if (setParams) stepper->set_params(getParams(element));
  return stepper;
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUI, "kite.addons.ui.KtUI",
                    kite::group::KtTypedSpriteGroupBase) {
  using kite::addons::ui::KtUI;
  c.staticMethod("_delta", &KtUI::_delta)
      .staticMethod("_center", &KtUI::_center)
      .method("thisWidth", &KtUI::thisWidth)
      .method("thisHeight", &KtUI::thisHeight)
      .constructor();
}

// --- Image elements ---

namespace kite::addons::ui {

namespace {

using vellum::display::BitmapData;

// The source path of an image attribute: U::gfx of it when present and not empty, else empty.
// The asset library checks the id here, so a refused one fails the element that names it.
std::string sourcePath(const XmlElement& element, const std::string& attribute) {
  const std::string id = U::xml_str(element, attribute);
  if (id.empty()) return std::string();
  const std::string path = U::gfx(id);
  (void)vellum::Assets::exists(path);
  return path;
}

// The clamp the box, line and sprite loaders share: a minimum above the side wins, else a
// maximum below it.
void clampSize(int32_t& w, int32_t& h, const MaxMinSize& limits) {
  if (limits.min_width > w)
    w = Num::toInt(limits.min_width, 0);
  else if (w > limits.max_width)
    w = Num::toInt(limits.max_width, 0);
  if (limits.min_height > h)
    h = Num::toInt(limits.min_height, 0);
  else if (h > limits.max_height)
    h = Num::toInt(limits.max_height, 0);
}

}  // namespace

bool KtUI::loadSmooth(const XmlElement& element, bool defaultValue) {
  const std::string fallback = defaultValue ? "true" : "false";
  std::string text = U::xml_str(element, "smooth", true, fallback);
  if (element.hasAttribute("smooth") && text.empty())
    text = U::xml_str(element, "antialias", true, fallback);
  return text == "true" || text == "1";
}

std::string KtUI::loadScaledSrc(const XmlElement& element, const std::string& attribute,
                                const std::string& childName, int32_t columns, int32_t rows) {
  // The asset path whether or not an image is there (the id is checked in any case).
  const std::string path = sourcePath(element, attribute);
  return _scaledSrcKey(element, attribute, childName, columns, rows, path).value_or(path);
}

std::optional<std::string> KtUI::_scaledSrcKey(const XmlElement& element,
                                               const std::string& attribute,
                                               const std::string& childName, int32_t columns,
                                               int32_t rows, const std::string& path) {
  const std::string id = U::xml_str(element, attribute);
  XmlElement child;
  const double gameRatio = double(KtG::width) / double(KtG::height);
  for (const XmlElement& candidate : element.elements(childName)) {
    const double r = U::xml_f(candidate, "screen_ratio", -1);
    const double t = U::xml_f(candidate, "tolerance", 0.1);
    if (r < 0 || (r > 0 && std::abs(r - gameRatio) <= t)) {
      child = candidate;
      break;
    }
  }
  if (!child) return std::nullopt;
  const std::string variant = id + U::xml_str(child, "suffix");
  const bool smooth = loadSmooth(child, true);
  double factor = -1;
  const double toHeight = _loadHeight(child, -1, "to_height");
  if (toHeight != -1) {
    auto picture = path.empty() ? nullptr : U::getBmp(path);
    if (picture && picture->height() > 0) factor = toHeight / picture->height();
  } else {
    factor = _loadScale(child, -1, "scale");
    if (factor == -1) factor = _loadScale(child, -1, "value");
  }
  const double fx = factor != -1 ? factor : _loadScale(child, -1, "scale_x");
  const double fy = factor != -1 ? factor : _loadScale(child, -1, "scale_y");
  const double childW = _loadWidth(child, -1, "width");
  const double childH = _loadHeight(child, -1, "height");
  double w = childW, h = childH;
  if (fx > 0 && fy > 0) {
    double baseW = childW, baseH = childH;
    if (childW == -1 || childH == -1) {
      Ref<BitmapData> measured = path.empty() ? nullptr : vellum::Assets::getBitmapData(path);
      if (!measured) return std::nullopt;
      baseW = measured->width();
      baseH = measured->height();
    }
    w = baseW * fx;
    h = baseH * fy;
  }
  if (w == 0 || h == 0) return std::nullopt;
  std::string key;
  const std::string variantPath = U::gfx(variant);
  if (columns > 1 || rows > 1) {
    Ref<BitmapData> measured = path.empty() ? nullptr : vellum::Assets::getBitmapData(path);
    if (!measured) return std::nullopt;
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    U::checkScaledSize(variantPath, w, h);
    key = U::scaleAndStoreTileset(variantPath, fy, Num::toInt(measured->width() / columns, 0),
                                  Num::toInt(measured->height() / rows, 0),
                                  Num::toInt(w / columns, 0), Num::toInt(h / rows, 0), smooth);
  } else {
    std::optional<std::string> scaled = U::loadScaledImage(variant, w, h, ScaleOptions{smooth});
    if (!scaled) return std::nullopt;
    key = *scaled;
  }
  if (key != variantPath) addToScaledAssets(key);
  return key;
}

Ref<BitmapData> KtUI::_loadBitmapRect(const std::string& id, const std::string& rect) {
  const std::string path = U::gfx(id);
  auto refuse = [&](const std::string& why) {
    return vellum::core::Error("KtUI._loadBitmapRect(): " + why + " (image \"" + id +
                               "\", rectangle \"" + rect + "\")");
  };
  std::vector<int32_t> numbers;
  size_t start = 0;
  while (numbers.size() <= 4) {
    const size_t comma = rect.find(',', start);
    std::string piece = rect.substr(start, comma == std::string::npos ? comma : comma - start);
    const auto first = piece.find_first_not_of(" \t");
    const auto last = piece.find_last_not_of(" \t");
    piece = first == std::string::npos ? std::string() : piece.substr(first, last - first + 1);
    if (!U::isStrInt(piece)) throw refuse("the rectangle is not four integers x,y,width,height");
    numbers.push_back(U::toInt(piece));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (numbers.size() != 4) throw refuse("the rectangle is not four integers x,y,width,height");
  if (numbers[2] < 0 || numbers[3] < 0) throw refuse("a negative size");
  U::checkScaledSize(path, numbers[2], numbers[3]);
  auto picture = vellum::Assets::getBitmapData(path);
  if (!picture) throw refuse("no such picture");
  auto cut = make<BitmapData>(numbers[2], numbers[3], true, 0x00FFFFFFu);
  cut->copyPixels(*picture, vellum::geom::Rectangle(numbers[0], numbers[1], numbers[2], numbers[3]),
                  vellum::geom::Point(0, 0));
  return cut;
}

int32_t KtUI::_loadTileRule(const XmlElement& element) {
  const std::string word = U::xml_str(element, "tile", true);
  if (word == "true" || word == "both" || word == "all" || word == "hv" || word == "vh")
    return KtUI9SliceSprite::TILE_BOTH;
  if (word == "h" || word == "horizontal") return KtUI9SliceSprite::TILE_H;
  if (word == "v" || word == "vertical") return KtUI9SliceSprite::TILE_V;
  return KtUI9SliceSprite::TILE_NONE;
}

Ref<KtUIRegion> KtUI::_loadRegion(const XmlElement& element) {
  const std::optional<MaxMinSize> limits = calcMaxMinSize(element);
  double w = Num::toInt(_loadWidth(element, 10), 0);
  double h = Num::toInt(_loadHeight(element, 10), 0);
  if (limits) {
    w = Num::toInt(std::min(std::max(w, limits->min_width), limits->max_width), 0);
    h = Num::toInt(std::min(std::max(h, limits->min_height), limits->max_height), 0);
  }
  auto region = make<KtUIRegion>(0, 0, w, h);
  region->set_visible(U::xml_bool(element, "visible", true));
  return region;
}

Ref<KtUI9SliceSprite> KtUI::_load9SliceSprite(const XmlElement& element,
                                              const std::string& parentKind) {
  Ref<KtPoint> ratio = getResizeRatio(element, 1);
  const Ref<KtPoint> point = _loadCompass(element);
  const bool subSprites = U::xml_bool(element, "sub_sprites");
  const std::optional<MaxMinSize> limits = calcMaxMinSize(element);
  std::string source = sourcePath(element, "src");
  const bool scaledSources = element.hasElement("scale_src");
  if (scaledSources) {
    const std::string scaled = loadScaledSrc(element, "src", "scale_src");
    if (scaled != source) {
      addToCleanup(source);
      source = scaled;
    }
  }
  if (source.empty() && parentKind == "tab_menu") source = KtUIAssets::IMG_CHROME_FLAT;
  int32_t w = Num::toInt(_loadWidth(element, 10), 0);
  int32_t h = Num::toInt(_loadHeight(element, 10), 0);
  if (limits) clampSize(w, h, *limits);
  if (w == 0 || h == 0) return nullptr;
  U::checkScaledSize("<" + element.name() + ">", w, h);
  const std::string sliceText = U::xml_str(element, "slice9");
  KtUI9SliceSprite::Slice grid;
  if (!sliceText.empty()) {
    grid = kite::util::KtStringUtil::toIntArray(sliceText);
    if (!grid || grid->size() != 4)
      throw vellum::core::Error("KtUI._load9SliceSprite(): <" + element.name() + "> slice9 \"" +
                                sliceText + "\" is not four integers x1,y1,x2,y2");
  }
  kite::system::KtGraphicAsset graphic;
  if (!source.empty()) graphic = source;
  if (scaledSources) {
    grid = load9SliceSprite_scaleSub(grid, element, source);
    graphic = source.empty() ? nullptr : KtG::bitmap->get(source);
  }
  const bool smooth = U::xml_bool(element, "smooth");
  return make<KtUI9SliceSprite>(0, 0, graphic, vellum::geom::Rectangle(0, 0, w, h), grid,
                                _loadTileRule(element), smooth,
                                scaledSources ? source : std::string(), ratio->x, point,
                                Num::toInt(ratio->y, 0), false, subSprites);
}

std::optional<std::vector<int32_t>> KtUI::load9SliceSprite_scaleSub(
    std::optional<std::vector<int32_t>> grid, const XmlElement& element, const std::string& key,
    const std::string& attribute) {
  const std::string unscaledPath = sourcePath(element, attribute);
  if (key == unscaledPath) return grid;
  Ref<BitmapData> scaled;
  if (KtG::bitmap->checkCache(key)) {
    if (auto cached = KtG::bitmap->get(key)) scaled = cached->bitmap;
  }
  if (!scaled && !unscaledPath.empty()) scaled = vellum::Assets::getBitmapData(unscaledPath, true);
  Ref<BitmapData> unscaled =
      unscaledPath.empty() ? nullptr : vellum::Assets::getBitmapData(unscaledPath, false);
  // Nothing to measure: the grid stays as written.
  if (!scaled || !unscaled || unscaled->width() <= 0 || unscaled->height() <= 0) return grid;
  const double rx = double(scaled->width()) / unscaled->width();
  const double ry = double(scaled->height()) / unscaled->height();
  if (std::abs(1 - rx) <= 0.001 && std::abs(1 - ry) <= 0.001) return grid;
  if (!grid) return std::nullopt;
  std::vector<int32_t>& g = *grid;
  if (g.size() < 4) g.resize(4, 0);
  g[0] = Num::toInt(g[0] * rx, 0);
  g[1] = Num::toInt(g[1] * ry, 0);
  const int32_t m = Num::toInt(rx * (unscaled->width() - g[2]), 0);
  const int32_t n = Num::toInt(ry * (unscaled->height() - g[3]), 0);
  g[2] = scaled->width() - m;
  g[3] = scaled->height() - n;
  return grid;
}

uint32_t KtUI::_imageColor(const std::string& text) {
  if (text.empty()) return 0;
  return static_cast<uint32_t>(U::parseHex(text));
}

Ref<KtUISprite> KtUI::_loadBox(const XmlElement& element) {
  const int32_t thickness = Num::toInt(_loadWidth(element, 1, "thickness"), 0);
  const MaxMinSize limits = calcMaxMinSize(element).value_or(
      MaxMinSize{-std::numeric_limits<double>::infinity(),
                 -std::numeric_limits<double>::infinity()});
  int32_t w = Num::toInt(_loadWidth(element, 10), 0);
  int32_t h = Num::toInt(_loadHeight(element, 10), 0);
  clampSize(w, h, limits);
  const uint32_t color = _imageColor(U::xml_str(element, "color", true, "0xff000000"));
  auto box = make<KtUISprite>(0.0, 0.0);
  const std::string key = std::to_string(w) + "x" + std::to_string(h) + ":" +
                          std::to_string(static_cast<int32_t>(color)) + ":" +
                          std::to_string(thickness);
  if (KtG::bitmap->checkCache(key)) {
    box->loadGraphic(key);
  } else {
    U::checkScaledSize("<" + element.name() + ">", w, h);
    box->makeGraphic(w, h, color, false, key);
    box->get_pixels()->fillRect(
        vellum::geom::Rectangle(thickness, thickness, w - 2 * thickness, h - 2 * thickness), 0);
  }
  return box;
}

Ref<KtUILine> KtUI::_loadLine(const XmlElement& element) {
  const std::string axisWord = U::xml_str(element, "axis", true, "horizontal");
  const int32_t thicknessRead = Num::toInt(_loadWidth(element, -1, "thickness"), 0);
  MaxMinSize limits =
      calcMaxMinSize(element).value_or(MaxMinSize{1, 1});
  const bool horizontal = axisWord == "h" || axisWord == "horz" || axisWord == "horizontal";
  const bool vertical = axisWord == "v" || axisWord == "vert" || axisWord == "vertical";
  // Without a thickness a horizontal or vertical line is one pixel thick.
  const int32_t thickness = thicknessRead == -1 && (horizontal || vertical) ? 1 : thicknessRead;
  if (horizontal) limits.min_height = limits.max_height = thickness;
  if (vertical) limits.min_width = limits.max_width = thickness;
  int32_t w = Num::toInt(_loadWidth(element, 10), 0);
  int32_t h = Num::toInt(_loadHeight(element, 10), 0);
  clampSize(w, h, limits);
  U::checkScaledSize("<" + element.name() + ">", w, h);
  const uint32_t color = _imageColor(U::xml_str(element, "color", true, "0xff000000"));
  const LineAxis axis = horizontal ? LineAxis::HORIZONTAL : LineAxis::VERTICAL;
  const int32_t length = axis == LineAxis::HORIZONTAL ? w : h;
  const int32_t across = thickness != -1 ? thickness : axis == LineAxis::HORIZONTAL ? h : w;
  return make<KtUILine>(0, 0, axis, double(length), double(across), color);
}

Ref<KtUISprite> KtUI::_loadSprite(const XmlElement& element) {
  const bool scalable = U::xml_bool(element, "scalable");
  const std::string source = loadScaledSrc(element);
  const std::optional<MaxMinSize> limits = calcMaxMinSize(element);
  const Ref<KtPoint> ratioPoint = getResizeRatio(element, -1);
  const double ratio = ratioPoint->x;
  int32_t axis = Num::toInt(ratioPoint->y, 0);
  const Ref<KtPoint> point = _loadCompass(element);
  int32_t w = Num::toInt(_loadWidth(element, -1), 0);
  int32_t h = Num::toInt(_loadHeight(element, -1), 0);
  if (limits) clampSize(w, h, *limits);
  Ref<KtUISprite> sprite;
  if (source.empty()) {
    const uint32_t color = _imageColor(U::xml_str(element, "color"));
    // A side left unset is one pixel.
    if (w == -1) w = 1;
    if (h == -1) h = 1;
    U::checkScaledSize("<" + element.name() + ">", w, h);
    sprite = make<KtUISprite>(0.0, 0.0);
    sprite->makeGraphic(w, h, color, false);
  } else if (w == -1 && h == -1) {
    sprite = make<KtUISprite>(0.0, 0.0, source);
  } else {
    // The ratio is width ÷ height: the missing side follows from the other.
    if (ratio != -1 && ratio > 0 && (w == -1 || h == -1)) {
      if (axis == -1) {
        if (h == -1) {
          h = Num::toInt(w / ratio, 0);
          axis = KtUISprite::RESIZE_RATIO_Y;
        } else {
          w = Num::toInt(h * ratio, 0);
          axis = KtUISprite::RESIZE_RATIO_X;
        }
      } else if (axis == KtUISprite::RESIZE_RATIO_Y) {
        h = Num::toInt(w / ratio, 0);
      } else if (axis == KtUISprite::RESIZE_RATIO_X) {
        w = Num::toInt(h * ratio, 0);
      }
    }
    const bool smooth = loadSmooth(element, true);
    if (scalable) {
      sprite = make<KtUISprite>(0.0, 0.0, source);
      sprite->scale_on_resize = true;
      sprite->set_antialiasing(smooth);
      sprite->resize(w, h);
    } else {
      std::optional<std::string> key =
          U::loadScaledImage(KtUISprite::rawId(source), w, h, ScaleOptions{smooth});
      sprite = make<KtUISprite>(0.0, 0.0, key.value_or(source));
    }
  }
  sprite->scale_on_resize = scalable;
  sprite->set_resize_point(point);
  sprite->set_resize_ratio(ratio);
  sprite->resize_ratio_axis = axis;
  return sprite;
}

Ref<KtUITileTest> KtUI::_loadTileTest(const XmlElement& element) {
  // Counts below 1 read as 1.
  const int32_t tilesW = std::max(U::xml_i(element, "tiles_w", 2), 1);
  const int32_t tilesH = std::max(U::xml_i(element, "tiles_h", 2), 1);
  double w = _loadWidth(element, 10);
  double h = _loadHeight(element, 10);
  const std::optional<MaxMinSize> limits = calcMaxMinSize(element);
  if (limits && limits->min_width > w) w = limits->min_width;
  if (limits && limits->min_height > h) h = limits->min_height;
  int32_t sw = std::min(Num::toInt(w / tilesW, 0), Num::toInt(h / tilesH, 0));
  int32_t sh = sw;
  if (limits && std::isfinite(limits->max_width) && double(sw) * tilesW > limits->max_width)
    sw = Num::toInt(limits->max_width / tilesW, 0);
  if (limits && std::isfinite(limits->max_height) && double(sh) * tilesH > limits->max_height)
    sh = Num::toInt(limits->max_height / tilesH, 0);
  const int32_t s = std::max(std::min(sw, sh), 2);
  auto colour = [&](const char* attribute, const char* fallback) {
    auto parsed = kite::util::KtColor::fromString(U::xml_str(element, attribute, true, fallback));
    return parsed ? static_cast<uint32_t>(*parsed) : 0u;
  };
  const uint32_t color1 = colour("color1", "0x808080");
  const uint32_t color2 = colour("color2", "0xc4c4c4");
  U::checkScaledSize("<" + element.name() + ">", tilesW, tilesH);
  U::checkScaledSize("<" + element.name() + ">", double(s) * tilesW, double(s) * tilesH);
  auto tiles = make<KtUITileTest>(0, 0, s, s, tilesW, tilesH, color1, color2,
                                  U::xml_bool(element, "floor_to_even"));
  tiles->baseTileSize = U::xml_i(element, "base_tile_size", -1);
  return tiles;
}

Ref<KtUIBar> KtUI::_loadBar(const XmlElement& element) {
  auto style = make<KtUIBarStyle>();
  int32_t w = Num::toInt(_loadWidth(element, -1), 0);
  int32_t h = Num::toInt(_loadHeight(element, -1), 0);
  using kite::ui::KtBarFillDirection;
  const std::string word = U::xml_str(element, "fill_direction", true);
  KtBarFillDirection direction = KtBarFillDirection::LEFT_TO_RIGHT;
  if (!vellum::core::Enum<KtBarFillDirection>::tryFromString(U::toUpper(word), direction))
    direction = KtBarFillDirection::LEFT_TO_RIGHT;
  const std::string parentName = U::xml_str(element, "parent_ref", true);
  Ref<vellum::core::Object> parent;
  if (!parentName.empty()) parent = getAsset(parentName);
  const std::string variable = U::xml_str(element, "variable");
  double value = U::xml_f(element, "value", -1);
  const double min = U::xml_f(element, "min", 0);
  const double max = U::xml_f(element, "max", 100);
  auto colour = [&](const char* attribute) -> std::optional<uint32_t> {
    std::optional<kite::util::KtColor> c = U::xml_color(element, attribute);
    if (!c) return std::nullopt;
    return static_cast<uint32_t>(*c);
  };
  auto colours = [&](const char* attribute) -> std::optional<std::vector<uint32_t>> {
    auto list = U::xml_colorArray(element, attribute);
    if (!list) return std::nullopt;
    std::vector<uint32_t> out;
    for (const auto& c : *list) out.push_back(static_cast<uint32_t>(c));
    return out;
  };
  style->borderColor = colour("border_color");
  style->filledColor = colour("filled_color");
  if (!style->filledColor) style->filledColor = colour("color");
  style->emptyColor = colour("empty_color");
  style->filledColors = colours("filled_colors");
  style->emptyColors = colours("empty_colors");
  if (!style->filledColors) style->filledColors = colours("colors");
  style->filledImgSrc = loadScaledSrc(element, "src_filled");
  style->emptyImgSrc = loadScaledSrc(element, "src_empty");
  if (value == -1) value = max;
  if (style->filledImgSrc.empty()) style->filledImgSrc = loadScaledSrc(element, "src");
  style->chunkSize = U::xml_i(element, "chunk_size", 1);
  style->gradRotation = U::xml_i(element, "rotation", 90);
  if (style->filledImgSrc.empty() && !style->filledColor && !style->filledColors)
    style->filledColor = 0xFFFF0000u;
  // One side given alone: the other is the default bar's.
  if (w == -1 && h == -1) {
    w = 100;
    h = 10;
  } else if (w == -1) {
    w = 100;
  } else if (h == -1) {
    h = 10;
  }
  U::checkScaledSize("<" + element.name() + ">", w, h);
  auto bar = make<KtUIBar>(0, 0, direction, w, h, parent, variable, min, max,
                           style->borderColor.has_value());
  bar->set_style(style);
  bar->resize(bar->barWidth, bar->barHeight);
  bar->set_value(value);
  return bar;
}

}  // namespace kite::addons::ui

// --- Control elements: label formatting, buttons, check boxes, radio groups, menus ---

namespace kite::addons::ui {

namespace {

using kite::text::KtText;
using vellum::core::make;

// 0 and none both mean "not set" for a label colour.
bool unset(const IKtUIButton::Color& color) {
  return !color || *color == 0;
}

// The state a "color" child of a text element or a "graphic" child of a button names: 0
// normal, 1 over, 2 down, -1 none.
int32_t labelState(const std::string& name) {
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
  return -1;
}

// The label colour and visibility fields of a button, by (state, toggled).
void setStateStyle(IKtUIButton& button, int32_t state, bool toggled, uint32_t color, bool visible) {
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
  if (auto text = std::dynamic_pointer_cast<KtText>(label)) return text;
  auto* group = dynamic_cast<kite::group::KtTypedSpriteGroupBase*>(label.get());
  if (!group || !group->innerGroup()) return nullptr;
  const Ref<kite::group::KtTypedGroupBase> inner = group->innerGroup();
  for (int32_t i = 0; i < inner->length; ++i) {
    if (auto text = std::dynamic_pointer_cast<KtText>(inner->basicMemberAt(i))) return text;
  }
  return nullptr;
}

// The label text of a control element: "label" as written, looked up under "context"
// (default "ui") with the case "code".
std::string controlLabel(KtUI& ui, const XmlElement& element) {
  const std::string label = U::xml_str(element, "label");
  const std::string context = U::xml_str(element, "context", true, "ui");
  const std::string code = U::xml_str(element, "code", true);
  return ui.getText(label, context, true, code).value_or(std::string());
}

// A check box or radio group image: the attribute's image id, else the first child of that
// name as a nine-slice panel (non-empty "slice9") or a sprite; none otherwise.
KtUICheckBox::Graphic controlGraphic(KtUI& ui, const XmlElement& element,
                                     const std::string& attribute, const std::string& child) {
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
  if (const auto* asset = std::get_if<kite::system::KtGraphicAsset>(&graphic)) {
    if (asset->isNone()) return true;
    const std::string* id = asset->assetId();
    return id && id->empty();
  }
  return !std::get<Ref<KtSprite>>(graphic);
}

// A width or height attribute read as a size and cut to a whole number.
int32_t wholeWidth(KtUI& ui, const XmlElement& element, const std::string& attribute,
                   double defaultValue) {
  return Num::toInt(ui._loadWidth(element, defaultValue, attribute), 0);
}
int32_t wholeHeight(KtUI& ui, const XmlElement& element, const std::string& attribute,
                    double defaultValue) {
  return Num::toInt(ui._loadHeight(element, defaultValue, attribute), 0);
}

// Builds one part of a drop-down from a definition; the system's error leaves it empty (one
// trace line naming the part), anything else passes.
template <class Build>
auto optionalPart(const std::string& what, Build&& build) -> decltype(build()) {
  try {
    return build();
  } catch (const vellum::core::Error& error) {
    vellum::core::Trace::trace(
        Dynamic("KtUI: drop-down " + what + " not built: " + error.message()));
    return nullptr;
  }
}

}  // namespace

Ref<KtText> KtUI::formatButtonText(const XmlElement& data, const Ref<KtSprite>& widget) {
  if (!data || !data.hasElement("text")) return nullptr;
  XmlElement node = data.element("text");
  const std::string useDef = U::xml_str(node, "use_def", true);
  if (!useDef.empty()) {
    const XmlElement definition = getDefinition(useDef);
    if (definition) node = consolidateData(node, definition);
  }
  const std::optional<std::string> face = _loadFontFace(node);
  const int32_t size =
      Num::toInt(_loadHeight(node, 8, "size", U::xml_str(node, "round", true, "floor")), 0);
  const uint32_t color =
      static_cast<uint32_t>(_loadColor(node, "color", static_cast<int32_t>(0xFFFFFFFFu)));
  const double width = U::xml_f(node, "width", 0);
  const Ref<BorderDef> border = _loadBorder(node);
  std::string align = U::xml_str(node, "align", true);

  IKtUIButton* button = nullptr;
  Ref<KtSprite> buttonSprite;
  if (auto check = std::dynamic_pointer_cast<KtUICheckBox>(widget)) {
    buttonSprite = check->button;
    align = "left";
  } else {
    buttonSprite = widget;
    if (align.empty()) align = "center";
  }
  button = dynamic_cast<IKtUIButton*>(buttonSprite.get());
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
  button->set_down_color(0u);
  button->set_over_color(0u);

  if (label) {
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
    button->autoCenterLabel();
  }

  for (const XmlElement& child : node.elements("color")) {
    std::string stateName = U::xml_str(child, "name", true);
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
    label->set_visible(button->get_up_visible());
    label->set_color(button->get_up_color().value_or(0u));
  }
  return label;
}

std::string KtUI::fontStr(const std::string& name, const std::string& style) {
  std::string face = name;
  if (auto tongue = __getTongue()) face = tongue->getFont(face);
  const std::string word = U::toLower(style);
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
  if (face.rfind(PREFIX, 0) == 0) return face + suffix;
  return PREFIX + face + suffix;
}

std::shared_ptr<ILexicon> KtUI::__getTongue() {
  IKtUIState* leaf = getLeafUIState();
  return leaf ? leaf->get__tongue() : nullptr;
}

std::optional<KtUI::ButtonGraphics> KtUI::_loadButtonGraphics(const XmlElement& element,
                                                              bool asToggle) {
  using Asset = IKtUIButton::Asset;
  const std::vector<XmlElement> graphics = element.elements("graphic");
  if (graphics.empty()) return std::nullopt;
  const XmlElement& first = graphics.front();
  ButtonGraphics g;
  if (U::xml_bool(first, "blank", false)) {
    g.blank = true;
    g.images = {Asset(std::string()), Asset(std::string()), Asset(std::string())};
    return g;
  }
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
      const size_t comma = framesText.find(',', start);
      const std::string piece =
          framesText.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      frames->push_back(Num::toInt(U::toFloat(piece), 0));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  auto isEmpty = [](const Asset& asset) {
    const std::string* id = asset.assetId();
    return id && id->empty();
  };
  for (const XmlElement& child : graphics) {
    const std::string name = U::xml_name(child);
    const std::string image = U::xml_str(child, "image");
    const std::optional<std::string> slice9Text = child.optionalAttribute("slice9");
    std::optional<std::vector<int32_t>> slice9;
    if (slice9Text) slice9 = kite::util::KtStringUtil::toIntArray(*slice9Text);
    tile = _loadTileRule(child);
    const bool toggled = asToggle && U::xml_bool(child, "toggle", false);
    const std::string path = image.empty() ? std::string() : U::gfx(image);
    if (name == "all") {
      int32_t count = asToggle ? 6 : 3;
      if (srcH != 0 && !path.empty()) {
        if (auto bmp = U::getBmp(path)) count = bmp->height() / srcH;
      }
      // A strip shorter than one frame still holds one.
      count = std::max(count, 1);
      if (!image.empty()) {
        images = {Asset(loadScaledSrc(child, "image", "scale_src", 1, count))};
      } else {
        images = {images.empty() ? Asset(std::string()) : images[0]};
      }
      const std::string key = images[0].assetId() ? *images[0].assetId() : std::string();
      grids = {load9SliceSprite_scaleSub(slice9, child, key, "image")};
      // Without an image there is no strip to measure: the sizes stay 0.
      if (!key.empty()) {
        if (auto bmp = U::getBmp(key)) {
          frameWidth = bmp->width();
          frameHeight = bmp->height() / count;
        }
      }
    } else if (const int32_t state = graphicState(name); state >= 0) {
      const size_t slot = static_cast<size_t>(state) + (toggled ? 3 : 0);
      if (slot < images.size()) {
        if (!image.empty()) images[slot] = Asset(loadScaledSrc(child, "image", "scale_src"));
        const std::string key = images[slot].assetId() ? *images[slot].assetId() : std::string();
        grids[slot] = load9SliceSprite_scaleSub(slice9, child, key, "image");
      }
    }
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
  if (!labelSprite) {
    labelButton = make<KtUIButton>(0, 0, labelText, nullptr, !hasGraphic, false);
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
    const ButtonGraphics g = *_loadButtonGraphics(element, asToggle);
    if (g.blank) {
      button->loadGraphicSlice9(g.images, W, H, std::nullopt, 0, resizeRatio);
    } else {
      button->loadGraphicSlice9(g.images, W, H, g.grids, g.tile, resizeRatio, asToggle,
                                g.frameWidth, g.frameHeight, g.frames);
    }
  } else if (parentKind == "tab_menu") {
    const std::vector<int32_t> grid{6, 6, 11, 11};
    button->loadGraphicSlice9(
        IKtUIButton::Assets{Asset(KtUIAssets::IMG_TAB_BACK), Asset(KtUIAssets::IMG_TAB_BACK),
                            Asset(KtUIAssets::IMG_TAB_BACK), Asset(KtUIAssets::IMG_TAB),
                            Asset(KtUIAssets::IMG_TAB), Asset(KtUIAssets::IMG_TAB)},
        W, H, IKtUIButton::Slices(6, grid), 0, resizeRatio, asToggle);
  } else {
    button->loadGraphicSlice9(std::nullopt, W > 0 ? W : 80, H > 0 ? H : 20, std::nullopt, 0,
                              resizeRatio, asToggle);
  }

  const bool hasText = element.hasElement("text");
  if (!labelSprite) {
    if (hasText) {
      formatButtonText(element, button);
    } else if (parentKind == "tab_menu") {
      for (auto set : {&IKtUIButton::set_up_color, &IKtUIButton::set_down_color,
                       &IKtUIButton::set_over_color, &IKtUIButton::set_up_toggle_color,
                       &IKtUIButton::set_down_toggle_color, &IKtUIButton::set_over_toggle_color})
        (static_cast<IKtUIButton&>(*button).*set)(0xffffffu);
    } else {
      button->autoCenterLabel();
    }
  } else {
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
    piece->offset->set_x(piece->offset->x - textX);
    piece->offset->set_y(piece->offset->y - textY);
  };
  if (groupText) {
    shift(groupText);
  } else if (spriteButton) {
    shift(labelSprite);
    shift(toggleSprite);
  } else if (labelButton) {
    shift(labelButton->label);
  }
  if (labelSprite && toggleSprite) button->set_toggle_label(toggleSprite);
  if (button->_assetsToCleanup) {
    for (const std::string& key : *button->_assetsToCleanup) addToCleanup(key);
  }
  return button;
}

Ref<KtUICheckBox> KtUI::_loadCheckBox(const XmlElement& element) {
  const bool checked = U::xml_bool(element, "checked", false);
  const std::string label = controlLabel(*this, element);
  const int32_t labelWidth = wholeWidth(*this, element, "label_width", 100);
  const Params params = getParams(element);
  const KtUICheckBox::Graphic box = controlGraphic(*this, element, "box_src", "box");
  const KtUICheckBox::Graphic mark = controlGraphic(*this, element, "check_src", "check");
  auto check = make<KtUICheckBox>(0, 0, box, mark, label, labelWidth, params);
  formatButtonText(element, check);
  check->set_textX(wholeWidth(*this, element, "text_x", 0));
  check->set_textY(wholeHeight(*this, element, "text_y", 0));
  check->set_text(label);
  check->set_checked(checked);
  return check;
}

Ref<KtUIRadioGroup> KtUI::_loadRadioGroup(const XmlElement& element) {
  KtUIRadioGroup::Texts labels, ids;
  const int32_t radioWidth = wholeWidth(*this, element, "radio_width", 11);
  const int32_t radioHeight = wholeHeight(*this, element, "radio_height", 11);
  const int32_t scrollHeight = wholeHeight(*this, element, "height", 0);
  const int32_t scrollWidth = wholeWidth(*this, element, "width", 0);
  const int32_t labelWidth = wholeWidth(*this, element, "label_width", 100);
  const std::vector<XmlElement> radios = element.elements("radio");
  for (const XmlElement& radio : radios) {
    ids.emplace_back(U::xml_name(radio));
    labels.emplace_back(controlLabel(*this, radio));
  }
  std::reverse(ids.begin(), ids.end());
  std::reverse(labels.begin(), labels.end());
  const double ySpace = _loadHeight(element, 25, "y_space");
  const Params params = getParams(element);
  const KtUICheckBox::Graphic box = controlGraphic(*this, element, "radio_src", "box");
  const KtUICheckBox::Graphic dot = controlGraphic(*this, element, "dot_src", "dot");
  Ref<kite::math::KtPoint> prevOffset, nextOffset;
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
  if (!isNoneGraphic(box)) group->loadGraphics(box, dot);
  const int32_t textX = wholeWidth(*this, element, "text_x", 0);
  const int32_t textY = wholeHeight(*this, element, "text_y", 0);
  const std::vector<KtUIRadioGroup::Radio> built = group->getRadios();
  bool styled = false;
  const size_t count = built.size();
  for (size_t k = 0; k < count; ++k) {
    const KtUIRadioGroup::Radio& radio = built[count - 1 - k];
    if (!radio) continue;
    if (Ref<KtText> text = formatButtonText(element, radio); text && !styled) {
      styled = true;
      group->set_activeStyle(make<CheckStyle>(
          0xFFFFFFu, FontDef::copyFromKtText(text), text->get_alignment(), text->color,
          make<BorderDef>(text->borderStyle, text->borderColor, text->borderSize,
                          text->borderQuality)));
    }
    radio->set_textX(textX);
    radio->set_textY(textY);
    if (k < radios.size()) _loadTooltip(radio, radios[k]);
  }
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

Ref<KtUIDropDownMenu> KtUI::_loadDropDownMenu(const XmlElement& element) {
  const std::string label = controlLabel(*this, element);
  const std::string backDef = U::xml_str(element, "back_def", true);
  const std::string panelDef = U::xml_str(element, "panel_def", true);
  const std::string buttonDef = U::xml_str(element, "button_def", true);
  const std::string labelDef = U::xml_str(element, "label_def", true);
  Ref<KtSprite> background;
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
  if (headerText && !label.empty()) headerText->set_text(label);

  std::optional<KtUIDropDownMenu::Items> data;
  std::optional<KtUIDropDownMenu::Buttons> buttons;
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
      if (!entry) continue;
      entry->name = name;
      if (!buttons) buttons.emplace();
      buttons->push_back(entry);
    }
  }
  auto header = make<KtUIDropDownHeader>(120, background, headerText, arrow);
  return make<KtUIDropDownMenu>(0, 0, data, nullptr, header, panel, buttons);
}

Ref<KtUITabMenu> KtUI::_loadTabMenu(const XmlElement& element) {
  const std::string backDef = U::xml_str(element, "back_def");
  XmlElement backTemplate = backDef.empty() ? XmlElement() : getDefinition(backDef);
  if (!backTemplate) backTemplate = element;
  const XmlElement backData = consolidateData(backTemplate, element);
  const std::string backType = U::xml_str(element, "back_type", true, "chrome");
  Ref<KtSprite> back;
  if (backType == "sprite") {
    back = _loadSprite(backData);
  } else if (backType == "region") {
    back = make<KtUIRegion>();
  } else {
    back = _load9SliceSprite(backData, "tab_menu");
  }
  bool stretch = U::xml_bool(element, "stretch_tabs", false);
  std::string toggledStack = KtUITabMenu::STACK_FRONT, untoggledStack = KtUITabMenu::STACK_BACK;
  if (element.hasElement("stacking")) {
    const XmlElement stacking = element.element("stacking");
    toggledStack = U::xml_str(stacking, "toggled", true, KtUITabMenu::STACK_FRONT);
    untoggledStack = U::xml_str(stacking, "untoggled", true, KtUITabMenu::STACK_BACK);
  }
  std::optional<double> spacing;
  if (!U::xml_str(element, "spacing", true).empty()) spacing = _loadWidth(element, 0, "spacing");
  Ref<kite::math::KtPoint> tabOffset =
      kite::math::KtPoint::get(_loadWidth(element, 0, "tab_x"), _loadHeight(element, 0, "tab_y"));

  const std::vector<XmlElement> tabElements = element.elements("tab");
  std::optional<XmlElement> tabTemplate;
  if (!tabElements.empty()) {
    std::string useDef;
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
    if (name.empty()) continue;
    const XmlElement data = tabTemplate ? consolidateData(tab, *tabTemplate) : tab;
    auto button =
        std::dynamic_pointer_cast<KtUITypedButton>(_loadButton(data, true, true, "tab_menu"));
    button->name = name;
    tabs.push_back(std::dynamic_pointer_cast<IKtUIButton>(button));
    _loadTooltip(std::dynamic_pointer_cast<IKtUIWidget>(button), data);
  }
  if (!tabs.empty()) {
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
    if (!tabTemplate || !tabTemplate->hasAttribute("width")) stretch = true;
  }
  const std::vector<std::string> stackingList{toggledStack, untoggledStack};
  auto menu =
      make<KtUITabMenu>(back, tabs, std::nullopt, tabOffset, stretch, spacing, stackingList);
  for (const XmlElement& groupElement : element.elements("group")) {
    const std::string name = U::xml_name(groupElement);
    auto layout = make<KtUI>(groupElement, menu.get(), self<KtUI>(), _tongue);
    layout->name = name;
    menu->addGroup(layout);
  }
  return menu;
}

}  // namespace kite::addons::ui
