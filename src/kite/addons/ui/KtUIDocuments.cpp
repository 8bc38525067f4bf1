// KtUI's documents: reading and loading them, both passes, definitions, variables and
// conditions, nested layouts, and the instruction rows of the dispatch.

#include "kite/addons/ui/KtUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/ILabeled.h"
#include "kite/addons/ui/ILexicon.h"
#include "kite/addons/ui/KtUILoaderParts.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Quote.h"

namespace kite::addons::ui {

using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using detail::splitAt;
using detail::startsWith;

// --- Loading ---

namespace {

// Builds the element's part of an error message: its tag with the name attribute, or with the id
// when there is no name. An empty handle or a document node gives "the document", which is what
// _namedError shows when no element was recorded.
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

// Compares the underlying nodes, not the contents, so a copy of an element counts as a different
// one. The loader relies on this to tell a changed copy from the element still in its document.
bool sameNode(const XmlElement& a, const XmlElement& b) { return a.node() == b.node(); }

// Holds the groups' bounds while many members come and go; each group's are computed once, when
// the pause ends, instead of once per member added or removed.
class BoundsPause {
 public:
  BoundsPause() = default;
  BoundsPause(const BoundsPause&) = delete;
  BoundsPause& operator=(const BoundsPause&) = delete;
  // A group is held once, however often it is asked for. A second entry would record the false set
  // here as its old autoBounds, and the destructor would then leave the bounds switched off.
  void hold(const Ref<KtUIGroup>& group) {
    if (!group) return;
    for (const auto& entry : _held)
      if (entry.first == group) return;
    _held.emplace_back(group, group->autoBounds);
    group->autoBounds = false;
  }
  // Runs on a thrown error too, so autoBounds comes back on both ways out. A group that had
  // autoBounds off before the pause keeps it off and is not recalculated.
  ~BoundsPause() {
    for (auto& [group, was] : _held) {
      group->autoBounds = was;
      if (was) group->calcBounds();
    }
  }

 private:
  std::vector<std::pair<Ref<KtUIGroup>, bool>> _held;
};

std::string lower(std::string text) { return vellum::core::Ascii::lower(text); }

// The point sizes already told, by file, attribute and text: every layout that includes a
// shared unit reads it again, and one line a bad value is enough.
std::set<std::string>& toldPointSizes() {
  static std::set<std::string> told;
  return told;
}
// When KtG runs this reset the set is emptied, so a bad value can be told once more after it.
const bool toldPointSizesReset = KtG::addStartReset([] { toldPointSizes().clear(); });

}  // namespace

// The id is resolved to a path and that path must begin with one of LAYOUT_ROOTS. A raw: id is
// taken without the folder, so "raw:assets/xml/menu" is tested as "assets/xml/menu", while a plain
// id has the folder put in front. Outside the roots a plain id gives an empty element, which the
// inject and include steps treat as a missing document, but a raw id throws.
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

// Runs the step and remembers which element was being handled when it threw. These calls nest, and
// the innermost one catches first, so a button failing inside a load_if is the one recorded; the
// outer calls find _errorElement set and leave it. The error goes on unchanged to load or
// buildLater, where _namedError adds the text.
template <class Step>
void KtUI::_naming(const XmlElement& element, Step&& step) {
  try {
    step();
  } catch (const vellum::core::Error&) {
    if (!_errorElement) _errorElement = element;
    throw;
  }
}

// Replaces the layout's indexes with those of the given document, or puts the old state back and
// throws an error naming the file and element. Empty data is no failure: the indexes stay cleared
// and finish_load is sent at once. Widgets already in the layout from before are not taken down
// here; the undo covers just what this load noted in _built.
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
  // Variables are not cleared for a load, so values set beforehand still count in its conditions.
  // The document may overwrite them, hence this copy for the failure path.
  const Variables variables = _variable_index;
  const double pointX = _pointX, pointY = _pointY;
  const std::string mode = currMode;
  // Leftovers of an earlier load must go first: an old entry in _built would make a failed load
  // remove widgets it did not make.
  _built.clear();
  _later.clear();
  _laterNames.clear();
  _leaving = !laterGroups.empty();
  // A nested layout built while its enclosing layout loads shares that load's caps.
  auto above = _superIndexUI.lock();
  // The budget is one shared object, so widgets and injections counted in the nested layout also
  // use up the enclosing load's allowance. If the enclosing layout is not loading, this load
  // starts from zero.
  _budget = above && above->_loading && above->_budget ? above->_budget : std::make_shared<Budget>();
  _errorElement = XmlElement();
  _loading = true;
  try {
    _loadDocument(data);
  } catch (const vellum::core::Error& error) {
    _loading = false;
    _leaving = false;
    _firstPass = false;
    _later.clear();
    _laterNames.clear();
    _budget.reset();
    vellum::core::Error named = _namedError(error, data);
    // The order matters: _undoLoad empties the indexes itself, so the saved ones can go back only
    // after it has run. It also needs _built, which is why that list is kept until here.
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
    throw named;
  }
  _loading = false;
  _leaving = false;
  // Each entry holds a reference to its widget and container; after a successful load nothing
  // needs undoing, so they are let go.
  _built.clear();
  // What was left still counts against this load's caps.
  if (_later.empty()) _budget.reset();
}

// Builds the elements the load set aside, with both passes, then runs the callback. It returns
// false when nothing is waiting or a load or build is under way. On an error what this build made
// is taken down and the earlier widgets stay. The waiting list was emptied when the build began,
// so a further call after a failure returns false.
bool KtUI::buildLater(const vellum::core::Callable<void()>& then) {
  if (_later.empty() || _loading) return false;
  // Building the left elements through _loadSub writes names into the asset and tag indexes; the
  // copies remove those entries again on failure.
  auto assets = _asset_index;
  auto tags = _tag_index;
  if (!_budget) _budget = std::make_shared<Budget>();
  _built.clear();
  _errorElement = XmlElement();
  _loading = true;
  // The owner ran its cleanup after the load: keys made now are dropped as theirs were.
  const bool cleaned = !_assetsToCleanUp;
  if (cleaned) {
    _assetsToCleanUp.emplace();
    _scaledAssets.emplace();
  }
  try {
    // The pause lives as long as the try block. The bounds are therefore calculated after the
    // callback has run, and on an error before the handler starts taking widgets down under a
    // pause of its own.
    BoundsPause bounds;
    bounds.hold(self<KtUI>());
    for (const auto& [name, group] : _group_index) bounds.hold(group);
    _loadLeft(true);
    // Still inside the try with _loading set: an Error from the callback undoes the whole build,
    // and a buildLater called from within it returns false.
    if (then) then();
  } catch (const vellum::core::Error& error) {
    _loading = false;
    _budget.reset();
    vellum::core::Error named = _namedError(error, _data);
    _takeDownBuilt();
    _asset_index = std::move(assets);
    _tag_index = std::move(tags);
    if (cleaned) cleanup();
    throw named;
  }
  _loading = false;
  _built.clear();
  _budget.reset();
  if (cleaned) cleanup();
  return true;
}

// Puts the source and the element in front of the message, as in "menu.xml: (the element): (the
// message)". A root with no source is called "layout". The recorded element is cleared here so
// that it cannot be blamed for the next error.
vellum::core::Error KtUI::_namedError(const vellum::core::Error& error, const XmlElement& root) {
  const XmlElement at = _errorElement;
  _errorElement = XmlElement();
  const std::string where = root.source().empty() ? "layout" : root.source();
  return vellum::core::Error(where + ": " + describe(at) + ": " + error.message());
}

// Puts an element aside instead of building it, and returns true if it did. _laterNames is filled
// in step with _later so that _wanted can look for a name without reading the elements again.
bool KtUI::_leaveForLater(const XmlElement& element) {
  if (!_leaving || _buildingLater || !_leftOut(element)) return false;
  _later.push_back(element);
  _laterNames.push_back(U::xml_name(element));
  return true;
}

// Decides by the element's group attribute alone. With laterGroups holding "options", a text in
// group "options" is left out, while an element without a group is not. A load_if is never left as
// a whole, since its children are each asked when _loadSub or _postLoadThing reaches them. While
// the left elements are being built the answer is false, or they would be put aside again.
bool KtUI::_leftOut(const XmlElement& element) const {
  if (!_leaving || _buildingLater) return false;
  const auto group = element.optionalAttribute("group");
  return group && lower(element.name()) != "load_if" &&
         std::find(laterGroups.begin(), laterGroups.end(), *group) != laterGroups.end();
}

// Takes the whole list and builds it. The first pass finishes for all of the elements before the
// second starts, so that an element can be placed by one that comes after it. Without postLoad the
// second pass is left to the caller's own run over the document.
void KtUI::_loadLeft(bool postLoad) {
  const std::vector<XmlElement> left = std::move(_later);
  _later.clear();
  _laterNames.clear();
  _buildingLater = true;
  try {
    for (const XmlElement& element : left) _loadSub(element);
    if (postLoad)
      for (const XmlElement& element : left)
        _naming(element, [&] { _postLoadThing(lower(element.name()), element); });
  } catch (...) {
    _buildingLater = false;
    throw;
  }
  _buildingLater = false;
}

// Builds the left elements when one of them is asked for. A name that is not among those left
// costs nothing, and an empty name builds them regardless. One hit builds the whole list, not just
// the element named. The _buildingLater test stops lookups made during that build from starting it
// again.
void KtUI::_wanted(const std::string& name) {
  if (_later.empty() || _buildingLater) return;
  if (!name.empty() && std::find(_laterNames.begin(), _laterNames.end(), name) == _laterNames.end())
    return;
  if (!_loading) {
    buildLater();
  } else if (_firstPass) {
    // Wanted by the first pass: the rest of the load leaves nothing, and the second pass
    // takes every element in its place.
    _leaving = false;
    _loadLeft(false);
  } else {
    // The first pass is over, so the left elements get both passes here. _leaving stays on, which
    // makes the running second pass skip them by _leftOut rather than place them twice.
    _loadLeft(true);
  }
}

// Records what an undo has to remove. A null container means the widget was added to this layout
// itself. With own false the widget is removed but not destroyed, as for a group handed over by
// the receiver. Outside a load nothing is recorded.
void KtUI::_noteBuilt(const Ref<KtSprite>& widget, const Ref<KtUIGroup>& container, bool own) {
  if (_loading) _built.push_back({widget, container, own});
}

// Leaves the layout empty of this load's work; load then moves its saved indexes back in.
void KtUI::_undoLoad() {
  _takeDownBuilt();
  _group_index.clear();
  _asset_index.clear();
  _tag_index.clear();
  _definition_index.clear();
  _mode_index.clear();
  _failure_checks.reset();
  _data = XmlElement();
}

void KtUI::_takeDownBuilt() {
  BoundsPause bounds;
  bounds.hold(self<KtUI>());
  for (const Built& built : _built) bounds.hold(built.container);
  // Goes backwards because groups are noted before their members: a member is removed from its
  // group while the group is still in the layout, and the group goes afterwards.
  for (auto it = _built.rbegin(); it != _built.rend(); ++it) {
    if (it->container) {
      it->container->remove(it->widget, true);
    } else {
      remove(it->widget, true);
    }
    if (it->own) it->widget->destroy();
  }
  _built.clear();
}

// The order of the steps decides what each one sees. Injected elements come first, so all later
// steps treat them as the document's own. Includes come before the document's own point size,
// definitions and defaults. Variables are set after the definitions have been tested, so a
// condition on a definition sees earlier variables, while one on a mode, a group or a widget also
// sees those set here. Groups exist before the first pass, so a member may stand ahead of its
// group in the document.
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
      // The place has to be counted before the inject is removed, as it could not be found
      // afterwards. For an inject that is the third element the position is 2, and three injected
      // elements go in at 2, 3 and 4, keeping their order.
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
        // The prefix keeps an included definition apart from the document's own of the same name.
        // getDefinition tries the plain name first, so the document's own one wins.
        _definition_index["include:" + U::xml_name(def)] = def;
      }
      if (included.hasElement("point_size")) _loadPointSize(included);
      for (const XmlElement& def : included.elements("default")) {
        // Stored under the same key that the document's own defaults use, so one of those for the
        // same tag replaces it further down.
        if (_loadTest(def)) _definition_index["default:" + U::xml_name(def)] = def;
      }
    });
  }
  // Read after the includes, so this document's size has the last word; an axis it does not write
  // keeps the included value.
  if (root.hasElement("point_size")) _naming(root.element("point_size"), [&] { _loadPointSize(root); });

  for (XmlElement def : root.elements("definition")) {
    _naming(def, [&] {
      if (!_loadTest(def)) return;
      const std::string name = U::xml_name(def);
      // These prefixes mark the keys of defaults and included definitions in the same index, so a
      // plain definition may not carry them in its name.
      if (name.find("default:") != std::string::npos || name.find("include:") != std::string::npos)
        return;
      // Taken out of the document as it is stored, so neither pass over the root comes across it.
      _definition_index[name] = unparentXML(def);
    });
  }
  for (XmlElement def : root.elements("default")) {
    _naming(def, [&] {
      if (!_loadTest(def)) return;
      const std::string name = U::xml_name(def);
      // The name of a default is the tag it serves: one named "button" is stored as
      // "default:button", the key _loadThingGetInfo builds from a button element's tag.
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
      // applyNodeConditionals returns the very same node when there is nothing to apply, and that
      // one still hangs in the document. A changed copy has no place in it to be taken from.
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
        // The receiver may supply its own group for a custom name. An answer that is no KtUIGroup
        // is passed over and a plain group is made instead, which is then this layout's to
        // destroy.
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
      // All groups join the layout before any widget of the first pass, so widgets without a group
      // come after them in the member order until a send_to changes it.
      add(group);
      _noteBuilt(group, nullptr, own);
    });
  }

  // Made once the groups exist, so each can be held through both passes. The bounds are calculated
  // when this function ends, which is after the finish_load event sent by _postLoad.
  BoundsPause bounds;
  bounds.hold(self<KtUI>());
  for (const auto& [name, group] : _group_index) bounds.hold(group);
  _firstPass = true;
  for (const XmlElement& element : root.elements()) _loadSub(element);
  _firstPass = false;
  _postLoad(root);
}

void KtUI::_onFinishLoad() {
  if (!_receiver) return;
  Sender me = self<KtUI>();
  _receiver->getEvent("finish_load", me, Dynamic(), nullptr);
}

// An element that has no parent, or is a document or empty, is handed back as it is, so callers
// need not check first.
XmlElement KtUI::unparentXML(XmlElement element) {
  if (!element || element.isDocument() || !element.node().parent()) return element;
  return U::unparentXML(element);
}

// Sets how many pixels one point is on each axis, from x and y or from one value for both. At a
// game height of 1080 the shared unit is 1080 / 600 = 1.8 and the largest size taken is 1080 / 75
// = 14.4. A height of 0 or less counts as 600, giving 1 and 8.
void KtUI::_loadPointSize(const XmlElement& root) {
  const XmlElement p = root.element("point_size");
  // The shared unit's (ui/units): 1pt is the game's height / 600.
  const double height = KtG::height > 0 ? KtG::height : 600.0;
  const double unit = height / 600.0;
  // Eight times that at most: the whole 800pt-wide design then still fits a picture's largest
  // side (16384) at the game's largest height, 1080 (1080 / 75 x 800 = 11520).
  const double most = height / 75.0;
  // A value written that is no such size is told once and gives the shared unit; one not
  // written leaves its axis as it was.
  const auto take = [&](const char* attribute, double v, double& into) {
    if (!p.optionalAttribute(attribute)) return;
    if (std::isfinite(v) && v > 0 && v <= most) {
      into = v;
      return;
    }
    into = unit;
    const std::string text = p.attribute(attribute);
    const std::string file = p.source().empty() ? std::string("layout") : p.source();
    // The bad value is replaced on every read; only the message is held back. The newlines keep
    // the three parts of the key apart.
    if (!toldPointSizes().insert(file + "\n" + attribute + "\n" + text).second) return;
    std::fprintf(stderr,
                 "%s: <point_size %s=\"%s\">: no point size (a number above 0, at most the "
                 "game's height / 75: %s here); the game's height / 600 is used\n",
                 file.c_str(), attribute, vellum::core::Quote::bytes(text).c_str(),
                 vellum::core::Num::toText(most).c_str());
    std::fflush(stderr);
  };
  const double x = _loadWidth(p, -1, "x");
  const double y = _loadHeight(p, -1, "y");
  // x and y are read with -1 as the default, so this also covers both being absent. If just x is
  // written, say as 2, the test fails and the calls at the end set x and leave y alone.
  if (x < 1 && y < 1) {
    if (p.optionalAttribute("value")) {
      const double v = _loadHeight(p, -1, "value");
      take("value", v, _pointY);
      // Both axes get the same size, also when the value was refused and the shared unit took its
      // place.
      _pointX = _pointY;
      return;
    }
    // Both below 1 and no value: only what is no size at all is told.
    if (!(x > 0)) take("x", x, _pointX);
    if (!(y > 0)) take("y", y, _pointY);
    return;
  }
  take("x", x, _pointX);
  take("y", y, _pointY);
}

// The first pass for one element: build it by its tag, apply the common attributes, enter it in
// the indexes, add it to its group or the layout, and give it a first position. A tag whose loader
// returns no widget is an instruction and ends right after its loader.
void KtUI::_loadSub(const XmlElement& element) {
  if (_leaveForLater(element)) return;
  _naming(element, [&] {
    const std::string tag = lower(element.name());
    if (tag == "load_if") {
      if (_loadTest(element)) {
        // The children go through _loadSub themselves, so each can be put aside, be counted and be
        // named in an error just like an element at the top.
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
      // Destroyed here because it is not yet in _built, so the undo would not find it.
      widget->destroy();
      throw vellum::core::Error("more than " + std::to_string(MAX_WIDGETS) +
                                " widgets in one load");
    }
    _loadGlobals(element, widget);
    // A widget without a name is still shown but cannot be looked up, and its tags are not read. A
    // repeated name replaces the earlier entry in the index; the earlier widget stays in the
    // layout.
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
      // Built after the load, a member takes what the group's hiding gave its members since.
      if (_buildingLater && !group->visible) widget->set_visible(false);
      if (_buildingLater && !group->active) widget->set_active(false);
    } else {
      add(widget);
    }
    // Noted as soon as it is added and before it is placed: if the position throws, the undo can
    // still remove the widget.
    _noteBuilt(widget, group);
    _loadPosition(element, widget);
  });
}

// A name is listed once under a tag, however often the tag is given to it.
void KtUI::_addTags(const std::vector<std::string>& tags, const std::string& name) {
  for (const std::string& tag : tags) {
    std::vector<std::string>& names = _tag_index[tag];
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
}

// Sets all four values whether or not the attributes are written, so anything the element's loader
// set for them before is replaced, by true, true, 0 and 1 where nothing is written.
void KtUI::_loadGlobals(const XmlElement& element, const Ref<KtSprite>& widget) {
  widget->set_visible(U::xml_bool(element, "visible", true));
  widget->set_active(U::xml_bool(element, "active", true));
  widget->ID = U::xml_i(element, "num_id", 0);
  widget->set_alpha(U::xml_f(element, "alpha", 1));
}

// Runs once the first pass has built the widgets. The failure checks come after the second pass
// and the default mode, since they measure the sizes those leave. The first check that holds sets
// failed and ends the search, and the list is then dropped.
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

// Stops at the first mode marked is_default that it finds, so setMode is called at most once.
void KtUI::_applyDefaultMode(const XmlElement& root) {
  for (const XmlElement& mode : root.elements("mode")) {
    if (U::xml_bool(mode, "is_default", false)) {
      _naming(mode, [&] { setMode(U::xml_name(mode)); });
      return;
    }
  }
}

// The second pass for one element. Sizes and positions may depend on widgets that come later in
// the document and did not exist in the first pass, so they are worked out again here. Elements
// set aside are skipped, and a load_if passes the call on to its children if its test still holds.
void KtUI::_postLoadThing(const std::string& tag, const XmlElement& element) {
  if (_leftOut(element)) return;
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
    // A position element just moves its target; going on would reset that widget to 0 and handle
    // it as if this were the element that built it.
    return;
  }
  if (tag == "cursor") _loadCursor(element);
  if (!widget) return;
  if (!isGroup) {
    // The size is settled first, so that the position below is loaded for a widget of its final
    // size.
    if (auto* resizable = dynamic_cast<IResizable*>(widget.get())) {
      _fitToBounds(element, *resizable);
    }
    // Clears what the first pass set, so the position is worked out from 0 again.
    widget->set_x(0);
    widget->set_y(0);
    _loadPosition(element, widget);
  }
  const std::string sendTo = U::xml_str(element, "send_to", true);
  if (sendTo == "back" || sendTo == "bottom") _sendTo(widget, -1);
  if (sendTo == "front" || sendTo == "top") _sendTo(widget, 1);
  if (!isGroup) {
    // A nested layout that has been through its own _postLoad has the flag set and gets no event.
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
    // Splits at the commas and keeps empty parts: "a,b" gives a and b, "a,,b" gives an empty name
    // in between. The last part has no comma after it, and npos makes substr run to the end.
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
    // The widgets are spread out only when both ends are given and the end lies beyond the start;
    // -1 stands for an end not given. The anchor, x and y below are applied either way.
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

// Lays the named widgets in a row from bounds.x to bounds.y, which are the start and end on either
// axis. Without resize the space left over becomes the gaps: three widgets of 20 in 0 to 100 get
// (100 - 60) / 2 = 20 and stand at 0, 40 and 80. With resize and a spacing of 5 each gets (100 -
// 10) / 3 = 30 and they stand at 0, 35 and 70.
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
  // Whole pixels, cut toward zero: with a range of 100, three widgets and no spacing each gets 33,
  // and the row ends at 99.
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
      // Growing and shrinking are permitted separately, and an equal size passes. A widget that
      // keeps its own size still takes up objectSize in the row, so the next one starts where it
      // would have anyway.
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

// Applies the text, label, width and height attributes to an existing widget; a text that is not
// found becomes empty. Width and height are gathered first and applied in one resize, with -1
// meaning not given, so changing one keeps the other. Parameters are replaced only if the element
// has a param child.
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

// Sets the parameters even when the element has no param child, unlike _changeThing. For a missing
// widget the cast of a null pointer gives null, so nothing happens.
void KtUI::_changeParamsThing(const XmlElement& element) {
  Ref<KtSprite> widget = getAsset(U::xml_name(element));
  if (auto* holder = dynamic_cast<IHasParams*>(widget.get())) holder->set_params(getParams(element));
}

// Compares a widget's width or height with a limit, which is a share of the screen or a plain
// number. With a screen 800 wide, "width > 50%" has the limit 400; a widget of 450 fails it and
// failed_by becomes 50. A missing target, an unreadable value or an unknown comparison gives false
// and leaves failed_by alone.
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

// Fits a widget to its limits, treating a written size as the wish. With limits 100 to 200, a
// current width of 150 and a written width of 300, the wish is cut to 200 and both limits become
// 200, so _resizeThing sets exactly that. A written size of 0 or equal to the current one leaves
// the limits as they are.
void KtUI::_fitToBounds(const XmlElement& element, IResizable& widget) {
  double width = _getDataSize("w", U::xml_str(element, "width"), 0);
  double height = _getDataSize("h", U::xml_str(element, "height"), 0);
  std::optional<MaxMinSize> bounds = calcMaxMinSize(element);
  if (!bounds) return;
  if (width != 0 && width != widget.get_width()) {
    // The order of the arguments matters: std::max and std::min return the first one when the
    // second is NaN, so a limit that is not set does not spread NaN into the width.
    width = std::min(std::max(width, bounds->min_width), bounds->max_width);
    bounds->min_width = bounds->max_width = width;
  }
  if (height != 0 && height != widget.get_height()) {
    height = std::min(std::max(height, bounds->min_height), bounds->max_height);
    bounds->min_height = bounds->max_height = height;
  }
  _resizeThing(widget, *bounds);
}

// NaN stands for a limit that is not set. resize is called only when a side really changes.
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

// Moves a widget to the end of its holder's member list for 1, or to the start for -1. The holder
// is its group, or this layout if it is in none; a widget found in neither is left alone. The list
// is changed directly, so the widget is not removed and added again, and length has to be set to
// match by hand.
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
  // The stored definition serves many elements, so the merge works on a copy of it.
  XmlElement merged = definition.copy();
  for (const auto& [key, value] : data.attributes()) merged.setAttribute(key, value);
  merged.rename(data.name());
  const bool named = data.hasAttribute("name") || data.hasAttribute("id");
  // The definition's own name must not pass to the element: an element without a name or id ends
  // up with an empty one and so stays out of the asset index.
  merged.setAttribute("name", named ? U::xml_name(data) : std::string());
  for (const XmlElement& child : data.elements()) {
    const std::string tag = child.name();
    if (combineUniqueChildren && data.elements(tag).size() == 1) {
      // These are handles into merged, so setting attributes on one changes the result directly.
      // With the child once on each side, the two become one node in which the element's
      // attributes win.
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

// Looks in this layout, then, if recursive, in the enclosing ones, and last under the include:
// name. Each enclosing layout tries its own included definitions as well, so these come before the
// ones included here. The test for the prefix keeps the fallback from repeating itself.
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

// Without such blocks the element itself comes back, not a copy, and callers may depend on that.
// With them a copy is changed, so the document keeps its original attributes. Where several kinds
// set one attribute, window wins over builddef and builddef over locale.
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

// Writes the attributes of the matching blocks' change children onto the element it is given, so
// the caller must pass a copy. A window block matches only if its name is exactly the game's
// width, a comma and the height. Later blocks overwrite earlier ones.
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

// All conditions must hold; an element without any passes. A load_if is first tested by its own
// attributes and then by the childless load_if elements inside it.
bool KtUI::_loadTest(const XmlElement& data) {
  if (!data || data.isDocument()) return false;
  if (data.name() == "load_if" && !_loadTestSub(data)) return false;
  for (const XmlElement& condition : data.elements("load_if")) {
    if (condition.hasChildNodes()) continue;  // a conditional group, not a condition
    if (!_loadTestSub(condition)) return false;
  }
  return true;
}

// Each test present must come out equal to "is", so with is="false" and two tests both of them
// must fail, not just one. A condition with no test at all passes.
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
      // At 1280 by 720 the ratio is about 1.78; asked for 1.6 with a tolerance of 0.1 the distance
      // is about 0.18, so the test does not hold. The plus and minus tolerances each limit one
      // side, wider or narrower, and a side not given is not limited.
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
      // The tolerance applies to each axis by itself; without one the size must match exactly.
      const double tx = tolerance ? tolerance->x : 0, ty = tolerance ? tolerance->y : 0;
      const bool outcome =
          std::fabs(resolution->x - gameW) <= tx && std::fabs(resolution->y - gameH) <= ty;
      if (outcome != is) return false;
    }
  }
  const std::string builddef = U::xml_str(condition, "builddef", true);
  if (!builddef.empty()) {
    // With value="false" the test holds when the build definition is not set.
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

// The nearest layout that has the variable answers, so a nested layout can cover a value of the
// enclosing one.
KtUI::Text KtUI::getVariable(const std::string& name, bool recursive) {
  if (auto it = _variable_index.find(name); it != _variable_index.end()) return it->second;
  if (recursive) {
    if (auto above = _superIndexUI.lock()) return above->getVariable(name, true);
  }
  return std::nullopt;
}

// A variable that is set nowhere is compared as an empty text.
bool KtUI::checkVariable(const std::string& name, const std::string& value,
                         const std::string& type, const std::string& op, bool recursive) {
  const std::string current = getVariable(name, recursive).value_or(std::string());
  return U::compareStringVars(current, value, type, op);
}

// Longer operators are tried before the shorter ones they contain, or "a<=b" would be split at the
// equals sign. "score!=5" gives score, "!=" and 5. An operator found twice is passed over, so
// "a=b=c" gives nothing. Spaces around the operator stay in the parts.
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

// The first pass's instructions, nested layouts, and the elements read before the pass.
void KtUI::addDocumentLoaders(LoaderTable& table) {
  // Checks are only collected here and run at the end of _postLoad, when the sizes are settled.
  // Taking the element out of the document keeps it out of the second pass.
  addLoader(table, "failure", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    if (!ui._failure_checks) ui._failure_checks.emplace();
    ui._failure_checks->push_back(ui.unparentXML(element));
    return Ref<KtSprite>();
  });
  addLoader(table, "align", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    ui._alignThing(element, true);
    return Ref<KtSprite>();
  });
  addLoader(table, "change", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    ui._changeThing(element);
    return Ref<KtSprite>();
  });
  // In the first pass this reaches only widgets built so far; _postLoadThing handles the element
  // again when the later ones exist too.
  addLoader(table, "position", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    if (Ref<KtSprite> widget = ui.getAsset(U::xml_name(element))) {
      ui._loadPosition(element, widget);
    }
    return Ref<KtSprite>();
  });
  for (const char* tag : {"layout", "ui"}) {
    addLoader(table, tag, [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return ui._loadLayout(element);
    });
  }
  // These elements are handled by _loadDocument or _loadSub themselves, so their rows in the table
  // do nothing when the first pass dispatches one.
  for (const char* tag : {"mode", "include", "inject", "default", "group", "load_if"}) {
    addLoader(table, tag,
              [](KtUI&, const XmlElement&, const XmlElement&) { return Ref<KtSprite>(); });
  }
}

}  // namespace kite::addons::ui
