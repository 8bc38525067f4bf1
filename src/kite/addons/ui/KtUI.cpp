/*
 * Builds a layout of named widgets from an XML element, then finds, shows, moves, swaps and
 * removes them at run time. Loading a tag goes through one shared loader table, with the receiver
 * asked for tags the table lacks. A widget is held both in a group's member list and in
 * _asset_index, so adding, replacing or removing one has to change both. Lookups try this layout
 * first and then, when recursive, the enclosing one. Events go up to the receiver, and post_load
 * also comes back down to nested layouts. cleanup must run before destroy, which forgets the
 * bitmap keys.
 */
#include "kite/addons/ui/KtUI.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/ButtonLabelStyle.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/ILexicon.h"
#include "kite/addons/ui/KtUIDropDownMenu.h"
#include "kite/addons/ui/KtUILoaderParts.h"
#include "kite/addons/ui/U.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextAlign.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"

namespace kite::addons::ui {

using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using detail::splitAt;

// The tongue, receiver, enclosing layout, mode and variables are stored before load runs, so that
// they are already in place for whatever is read from the data. Without data the layout stays
// empty and can be loaded later.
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

// Both sides are compared as IEventGetter pointers, since the same object can have a different
// address under another of its base types. A missing leaf state gives null, which cannot equal the
// receiver tested above.
bool KtUI::get_isRoot() {
  if (!_receiver) return false;
  return static_cast<IEventGetter*>(getLeafUIState()) == _receiver;
}

std::shared_ptr<ILexicon> KtUI::set_tongue(const std::shared_ptr<ILexicon>& tongue) {
  _tongue = tongue;
  if (auto members = get_members()) _tongueSet(*members, tongue);
  return _tongue;
}

// A KtUI is itself a KtUIGroup, so it has to be tested first: set_tongue stores the tongue in the
// nested layout and goes on through its members, while a plain group has nothing to store and is
// just walked.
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

// The link upward is weak and is locked at each lookup, so a nested layout does not keep its
// enclosing one alive, and once that one is gone a recursive search simply ends here.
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
  // Clears the flag on every way out, an exception from a handler included; a flag left set would
  // swallow all later post_load events.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_passingPostLoad};
  _receiver->getEvent(name, sender, data, params);
  // The nested layouts are collected before any is called, because a handler may add or remove
  // widgets and so invalidate an iterator into _asset_index.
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

const KtUI::LoaderTable& KtUI::loaders() {
  // Every family's source adds its own rows; a tag may have only one row, so the order the
  // families are added in cannot change which loader a tag gets.
  static const LoaderTable table = [] {
    LoaderTable rows;
    addDocumentLoaders(rows);
    addTextLoaders(rows);
    addImageLoaders(rows);
    addButtonLoaders(rows);
    addListLoaders(rows);
    return rows;
  }();
  return table;
}

// emplace leaves an existing row alone and reports it, so a second loader for a tag throws instead
// of being dropped silently.
void KtUI::addLoader(LoaderTable& table, const std::string& tag, Loader loader) {
  if (!table.emplace(tag, loader).second) {
    throw vellum::core::Error("KtUI: a second loader for <" + tag + ">");
  }
}

// Turns one element into a widget, or null. The element is resolved first, and an empty result
// means nothing is to be built. A tag in the table goes to its loader; any other is requested from
// the receiver as "ui_get:" plus the tag, with the resolved element as data and the element as
// written as the single parameter.
Ref<KtSprite> KtUI::_loadThing(const std::string& tag, const XmlElement& element) {
  const XmlElement resolved = _loadThingGetInfo(element);
  if (!resolved) return nullptr;
  const auto& table = loaders();
  if (auto row = table.find(tag); row != table.end()) return row->second(*this, resolved, element);
  if (!_receiver) return nullptr;
  auto params = Dynamic::array({vellum::core::box(element)});
  Dynamic answer =
      getRequest("ui_get:" + tag, self<KtUI>(), vellum::core::box(resolved), params);
  // The answer comes from outside the layout, so its type is checked in steps: it must be an
  // object, a KtSprite and also an IKtUIWidget. Anything else counts as no widget.
  if (answer.kind() != Dynamic::Kind::Object) return nullptr;
  auto object = static_cast<std::shared_ptr<vellum::core::Object>>(answer.asObject());
  auto widget = std::dynamic_pointer_cast<KtSprite>(object);
  if (!widget || !dynamic_cast<IKtUIWidget*>(widget.get())) return nullptr;
  return widget;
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

// Only a drop-down menu has an effect: while it holds the focus, the other clickable widgets skip
// their button updates, so a click on the open list does not also press what lies beneath. The
// member list is copied before the walk.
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

// Applies the flag down through nested groups. A clickable is handled as a whole and its own
// members are not visited, even if it is a group too. The spare drop-down menu is left as it is,
// so the focused menu keeps working.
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

// Gives the new visibility, but false also when neither a widget nor a group has the name, so the
// result alone does not tell the two cases apart.
bool KtUI::toggleShow(const std::string& name) {
  if (Ref<KtSprite> widget = getAsset(name, false)) return widget->set_visible(!widget->visible);
  if (Ref<KtUIGroup> found = getGroup(name, false)) return found->set_visible(!found->visible);
  return false;
}

// Without an explicit active, it follows show: hiding a group also makes it inactive. showThing
// differs, leaving active alone unless it is given.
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

// A null widget or a name already in the index is refused and nothing changes. An unknown group
// name is no failure: the widget then goes straight into the layout.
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

// The slot is removed from the member list, not left null. The name stays in _tag_index, which
// getAssetsWithTag allows for by skipping names that give no widget. Null is returned both for an
// unknown name and after destroying; otherwise the caller receives the widget.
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
  // A centred replacement shares the old one's middle: with the old at x 100 and 40 wide and the
  // new 20 wide, x becomes 100 + (40 - 20) * 0.5 = 110. Uncentred, it takes the old top left
  // corner.
  const double x = centerX ? old->x + (old->get_width() - widget->get_width()) * 0.5 : old->x;
  const double y = centerY ? old->y + (old->get_height() - widget->get_height()) * 0.5 : old->y;
  // The new widget takes over the old one's slot, and with it its place in the drawing order.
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

// While the delay runs the whole group update is skipped, not just input. The comparison is
// strict: with a delay of 0.5 and steps of 0.25, the sums 0.25 and 0.5 return early and the third
// step, at 0.75, updates the members.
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

// Removes the registered graphics from the bitmap cache and drops both lists. As registerKey
// ignores an absent list, keys added afterwards are not recorded until the lists are created
// again.
void KtUI::cleanup() {
  if (_assetsToCleanUp && KtG::bitmap) {
    for (const auto& key : *_assetsToCleanUp) KtG::bitmap->removeByKey(key);
  }
  _assetsToCleanUp.reset();
  _scaledAssets.reset();
}

namespace {

// Does nothing without a list, and keeps a key once however often it is registered.
void registerKey(std::optional<std::vector<std::string>>& list, const std::string& key) {
  if (list && std::find(list->begin(), list->end(), key) == list->end()) list->push_back(key);
}

}  // namespace

void KtUI::addToCleanup(const std::string& key) { registerKey(_assetsToCleanUp, key); }

void KtUI::addToScaledAssets(const std::string& key) { registerKey(_scaledAssets, key); }

// Empties the indexes and links before the base class destroys the group. The keys in
// _assetsToCleanUp are forgotten here without removing their graphics, so a cleanup called after
// this finds nothing to do.
void KtUI::destroy() {
  _later.clear();
  _laterNames.clear();
  _group_index.clear();
  _asset_index.clear();
  for (auto& [tag, names] : _tag_index) names.clear();
  _tag_index.clear();
  _definition_index.clear();
  _variable_index.clear();
  _mode_index.clear();
  _modeMoves.clear();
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
  _wanted(name);
  if (_asset_index.count(name)) return true;
  if (recursive) {
    if (auto above = _superIndexUI.lock()) return above->hasAsset(name, true);
  }
  return false;
}

// _wanted may add the widget to the index, so the earlier iterator is not reused and the name is
// searched again. The enclosing layout is tried last, which lets a local widget hide one of the
// same name above.
Ref<KtSprite> KtUI::getAsset(const std::string& name, bool recursive) {
  auto it = _asset_index.find(name);
  if (it == _asset_index.end() && !_later.empty()) {
    _wanted(name);
    it = _asset_index.find(name);
  }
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

// A given widget takes precedence over the name. Only named groups are searched and the first that
// holds the widget is returned; null can therefore also mean that it sits directly in the layout.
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

// Looks through the named groups and then the layout's own members, stopping at the first list
// that holds the sprite. With no replacement, splice decides whether the slot is removed or stays
// as a null entry, which keeps the other indexes unchanged.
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
      // length is stored apart from the vector and has to follow its size after an erase.
      members.length = static_cast<int32_t>(slots.size());
    }
    return true;
  };
  for (const auto& [name, holder] : _group_index) {
    if (holder && swap(*holder->group)) return;
  }
  swap(*group);
}

// Applies a mode's child elements in document order. Asking for the current mode again does
// nothing, and currMode takes the new name even when no such mode is found. With a target, the
// elements are not applied here: the named nested layout gets the mode instead.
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
    // Stays empty when the attribute is absent, so that showing or hiding leaves the widget's
    // active flag as it was.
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
      if (Ref<KtSprite> widget = getAsset(U::xml_name(child))) {
        // The shift made by the last mode is taken back before the new one is applied, so shifts
        // do not pile up. A widget at x 10 moved by 5 stands at 15; the next mode returns it to
        // 10, and a shift of 3 puts it at 13. Moves made elsewhere in between are kept.
        ModeMove& move = _modeMoves[widget.get()];
        // The map's key is a bare address, which a new widget may reuse once the old one is freed.
        // The weak reference tells them apart, and for a fresh entry it is empty, so nothing is
        // taken back.
        if (move.widget.lock() == widget) {
          widget->set_x(widget->x - move.dx);
          widget->set_y(widget->y - move.dy);
        }
        const double x = widget->x, y = widget->y;
        _loadPosition(child, widget);
        move = {widget, widget->x - x, widget->y - y};
      }
    }
  }
}

// Adds the shift to _frameX and _frameY as well, so the part of the position that comes from
// moving the frame stays known.
void KtUI::moveFrame(double dx, double dy) {
  set_x(x + dx);
  set_y(y + dy);
  _frameX += dx;
  _frameY += dy;
}

std::string KtUI::set_currMode(const std::string& mode) {
  setMode(mode);
  return currMode;
}

// Accepts one name, a comma-separated list, or "*" for all widgets in this layout's index. A group
// is tried only when no widget has the name, and unknown names are passed over.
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
    _wanted(std::string());
    // Names are copied first, as the calls below may change the index. A widget named "*" is left
    // out, since passing that name on would start this branch again without end.
    std::vector<std::string> names;
    for (const auto& [key, widget] : _asset_index) {
      if (key != "*") names.push_back(key);
    }
    for (const std::string& key : names) showThing(key, visible, active);
  } else {
    one(name);
  }
}

// When nothing is found the result is an empty element, which tests as false.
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
  _wanted(std::string());
  std::vector<Ref<KtSprite>> widgets;
  for (const auto& [name, widget] : _asset_index) widgets.push_back(getAsset(name));
  return widgets;
}

std::vector<std::string> KtUI::getAssetKeys() {
  _wanted(std::string());
  std::vector<std::string> names;
  for (const auto& [name, widget] : _asset_index) names.push_back(name);
  return names;
}

// No value means the tag is unknown or has no names. An empty list is possible too, when the tag
// has names but none of them gives a widget any more.
std::optional<std::vector<Ref<KtSprite>>> KtUI::getAssetsWithTag(const std::string& tag) {
  _wanted(std::string());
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

// The tongue decides alone when there is one, even if it returns no text; the fallback is asked
// only without a tongue, and with neither the flag itself is the text. The case code is applied
// last, to whichever was chosen.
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

// An absent text stays absent, and an unknown code returns the text unchanged.
KtUI::Text KtUI::formatFromCode(const Text& text, const std::string& code) {
  if (!text) return text;
  if (code == "u") return U::toUpper(*text);
  if (code == "l") return U::toLower(*text);
  if (code == "fu") return U::FU(*text);
  if (code == "fu_") return U::FU_(*text);
  return text;
}

// Null means there are no param children at all; if there are some but each lacks a type or value,
// the list is empty instead.
KtUI::Params KtUI::getParams(const XmlElement& data) {
  const std::vector<XmlElement> children = data.elements("param");
  if (children.empty()) return nullptr;
  std::vector<ParamEntry> entries;
  for (const XmlElement& param : children) {
    if (!param.hasAttribute("type") || !param.hasAttribute("value")) continue;
    const std::string type = U::xml_str(param, "type", true);
    const std::string value = param.attribute("value");
    ParamEntry entry;
    // Without a sort the entry gets -1 and so comes before those numbered from 0: sorts of 2, none
    // and 1 end up as none, 1, 2.
    entry.sort = U::xml_i(param, "sort", -1);
    if (type == "int") {
      bool ok = false;
      const int32_t number = U::toInt(value, &ok);
      // A malformed integer becomes a null value rather than being dropped, so the parameters
      // after it keep their positions.
      entry.value = ok ? Dynamic(number) : Dynamic();
    } else if (type == "float") {
      entry.value = Dynamic(U::toFloat(value));
    } else if (type == "color" || type == "hex") {
      // The colour is kept as a signed 32-bit number, so 0xFFFF0000 is stored as -65536; readers
      // have to cast it back to unsigned.
      entry.value = Dynamic(static_cast<int32_t>(U::parseHex(value)));
    } else if (type == "bool" || type == "boolean") {
      entry.value = Dynamic(U::boolify(value));
    } else {
      entry.value = Dynamic(value);
    }
    entries.push_back(std::move(entry));
  }
  // The sort is stable because equal numbers, such as several entries without one, must keep their
  // document order.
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

// Goes down the chain of substates while the next one is an IKtUIState and stops before the first
// that is not, so a UI state below a plain substate is not reached. The result is null without a
// state, or when the one it stopped at is not a UI state.
IKtUIState* KtUI::getLeafUIState() {
  Ref<KtState> state = KtG::get_state();
  if (!state) return nullptr;
  while (state->subState && dynamic_cast<IKtUIState*>(state->subState.get())) {
    state = state->subState;
  }
  return dynamic_cast<IKtUIState*>(state.get());
}

// Sends to the innermost UI state rather than to a layout's receiver. Without such a state the
// event is dropped, and request likewise returns a null value.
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
