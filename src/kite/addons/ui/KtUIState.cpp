/*
 * Runs a screen from create to destroy around one KtUI layout. create makes the cursor, the
 * tooltip manager and _ui in that order, loads the layout, and then lists its widgets in the
 * cursor. update feeds the tooltip manager from the cursor, or silences it while a sub-state is
 * open or requested. Variables set before _ui exists wait in _ui_vars until createUI hands them
 * over, and relistCursor rebuilds the cursor's list when the layout has grown.
 */
#include "kite/addons/ui/KtUIState.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/addons/ui/ILexicon.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/U.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"

namespace kite::addons::ui {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

void KtUIState::init(const Ref<kite::addons::transition::TransitionData>& transIn,
                     const Ref<kite::addons::transition::TransitionData>& transOut) {
  destroyed = false;
  hideCursorOnSubstate = false;
  _cursorHidden = false;
  _xml_id = std::string();
  _makeCursor = false;
  reload_ui_on_resize = false;
  _reload = false;
  _reload_countdown = 0;
  KtTransitionableState::init(transIn, transOut);
}

namespace {

// One load attempt. A file that is there but gives no layout leaves why in `problem` (a
// missing file is no problem: the next folder may hold it).
XmlElement tryLoad(const std::string& id, const std::string& folder, std::string& problem) {
  try {
    XmlElement data = KtUI::readLayout(id, folder);
    if (data) return data;
    // Works out the file's path for the message: "menu" in "assets/xml/" gives
    // "assets/xml/menu.xml", while "raw:mods/a" drops its four-character prefix, ignores the
    // folder and gives "mods/a.xml".
    const bool raw = id.rfind("raw:", 0) == 0 || id.rfind("RAW:", 0) == 0;
    const std::string path = (raw ? id.substr(4) : folder + id) + ".xml";
    bool inside = false;
    for (const char* root : KtUI::LAYOUT_ROOTS) inside = inside || path.rfind(root, 0) == 0;
    if (inside && problem.empty() && vellum::Assets::exists(path, "TEXT"))
      problem = path + ": the layout has no root element";
  } catch (const vellum::core::Error& e) {
    // The first problem wins, as both attempts share one string. The empty element returned below
    // sends create on to the next folder.
    if (problem.empty()) problem = e.message();
  }
  return XmlElement();
}

}  // namespace

void KtUIState::create() {
  if (static_tongue) _tongue = static_tongue;
  if (_makeCursor) cursor = createCursor();
  // Before the layout: loading registers each widget's tooltip with the innermost UI state.
  tooltips = make<KtUITooltipManager>(self<KtUIState>(), nullptr);
  // Built with an empty element and loaded further down, so that _ui and its text fallback are in
  // place before the layout's data arrives.
  _ui = createUI(XmlElement(), this, nullptr, _tongue);
  add(_ui);
  if (getTextFallback) _ui->getTextFallback = getTextFallback;
  if (_xml_id && !_xml_id->empty()) {
    // Reported only when neither attempt gives a layout; a second attempt that succeeds drops what
    // the first one noted. If no file is found and nothing was noted, the screen stays empty
    // without a message.
    std::string problem;
    XmlElement data = tryLoad(*_xml_id, "assets/xml/", problem);
    // With an empty folder the id is the whole path, so "mods/a" stands for "mods/a.xml".
    if (!data) data = tryLoad(*_xml_id, "", problem);
    if (data) {
      // A part the layout includes that cannot be read (a mod's own, with no file of the
      // game's to stand in) is told as the layout's own damage, not left to end the run.
      try {
        loadUIFromData(data);
      } catch (const vellum::core::Error& e) {
        onLayoutError(e.message());
      }
    } else if (!problem.empty())
      onLayoutError(problem);
  } else {
    loadUIFromData(XmlElement());
  }
  if (cursor && _ui) {
    add(cursor);
    // Has to follow the load, since the list is taken from the widgets _ui holds at this moment.
    cursor->addWidgetsFromUI(_ui);
    cursor->findVisibleLocation(0);
  }
  if (tooltips) tooltips->init();
  KtTransitionableState::create();
  cleanup();
}

void KtUIState::update(double elapsed) {
  KtTransitionableState::update(elapsed);
  // destroy leaves tooltips null, so if the base update led to it, the rest is skipped.
  if (!tooltips) return;
  // A dialog over the screen has the pointer: the screen's tooltip would stay drawn beside it,
  // telling of a widget under the dialog.
  if (subState || _requestedSubState) {
    tooltips->followCursor(nullptr);
    tooltips->hideCurrent();
  } else {
    tooltips->followCursor(cursor ? cursor->shownWidget() : nullptr,
                          cursor && cursor->visible ? cursor.get() : nullptr);
    tooltips->update(elapsed);
  }
}

void KtUIState::destroy() {
  destroyed = true;
  if (_ui) {
    // The local reference keeps the layout alive through both calls, even if _ui changes during
    // them.
    Ref<KtUI> ui = _ui;
    ui->destroy();
    remove(ui, true);
    _ui = nullptr;
  }
  if (tooltips) {
    tooltips->destroy();
    tooltips = nullptr;
  }
  cursor = nullptr;
  if (_ui_vars) {
    _ui_vars->clear();
    _ui_vars = nullptr;
  }
  _ui = nullptr;
  _tongue = nullptr;
  getTextFallback = nullptr;
  KtTransitionableState::destroy();
}

void KtUIState::openSubState(const Ref<KtSubState>& sub) {
  // A cursor that is already hidden does not raise _cursorHidden, so closeSubState will not show a
  // cursor that something else had hidden.
  if (cursor && hideCursorOnSubstate && cursor->visible) {
    _cursorHidden = true;
    cursor->set_visible(false);
  }
  KtTransitionableState::openSubState(sub);
}

void KtUIState::closeSubState() {
  // hideCursorOnSubstate must still be set at this point for the cursor to come back.
  if (cursor && hideCursorOnSubstate && _cursorHidden) {
    _cursorHidden = false;
    cursor->set_visible(true);
  }
  KtTransitionableState::closeSubState();
}

void KtUIState::onResize(int32_t width, int32_t height) {
  if (KtG::scaleMode) KtG::scaleMode->onMeasure(width, height);
  _reload_countdown = 1;
  _reload = true;
}

void KtUIState::cleanup() {
  // Needs a live _ui: call it after create has built the layout and before destroy.
  _ui->cleanup();
}

void KtUIState::_cleanupUIVars() {
  if (!_ui_vars) return;
  _ui_vars->clear();
  _ui_vars = nullptr;
}

void KtUIState::setUIVariable(const std::string& name, const std::string& value) {
  // Once _ui exists the value goes straight to it. Before that it is stored, and a second value
  // for the same name replaces the first.
  if (_ui) {
    _ui->setVariable(name, value);
    return;
  }
  if (!_ui_vars) _ui_vars = std::make_shared<KtUI::Variables>();
  (*_ui_vars)[name] = value;
}

void KtUIState::resizeScreen(double, double) {}

void KtUIState::onShowTooltip(const Ref<vellum::core::Object>&) {}

void KtUIState::forceFocus(bool on, const Sender& widget) {
  if (!_ui) return;
  // Turning focus off clears it whichever widget is passed.
  _ui->set_focus(on ? widget : nullptr);
}

void KtUIState::onCursorEvent(const std::string& name, const Sender& widget) {
  getEvent(name, widget, Dynamic(), nullptr);
}

void KtUIState::getEvent(const std::string&, const Sender&, const Dynamic&, const Params&) {}

Dynamic KtUIState::getRequest(const std::string&, const Sender&, const Dynamic&, const Params&) {
  return Dynamic();
}

KtUIState::Text KtUIState::getText(const Text& flag, const std::string& context, bool safe) {
  // The tongue comes before the fallback; with neither, the flag itself is returned as the text.
  if (_tongue) return _tongue->get(flag, context, safe);
  if (getTextFallback) return getTextFallback(flag, context, safe);
  return flag;
}

Ref<KtUICursor> KtUIState::createCursor() {
  return make<KtUICursor>(KtUICursor::Callback::bind(self<KtUIState>(), &KtUIState::onCursorEvent));
}

Ref<KtUI> KtUIState::createUI(const XmlElement& data, IEventGetter* receiver,
                              const Ref<KtUI>& superIndex, const std::shared_ptr<ILexicon>& tongue,
                              const std::string& liquidMode) {
  auto ui = make<KtUI>(data, receiver, superIndex, tongue, liquidMode, _ui_vars);
  // The map just passed to KtUI is emptied here, not merely released, so its values must have been
  // taken over during construction. A later call passes null unless variables were stored again.
  _cleanupUIVars();
  return ui;
}

void KtUIState::loadUIFromData(const XmlElement& data) {
  _ui->load(data);
}

void KtUIState::onLayoutError(const std::string& message) {
  vellum::core::Trace::trace(Dynamic("KtUIState: layout \"" + _xml_id.value_or("") +
                                     "\" not loaded: " + message));
}

void KtUIState::relistCursor(const vellum::core::Callable<void()>& between) {
  if (!cursor || !_ui || _ui->cursorLists) {
    // The callback runs even when there is nothing to relist, so the caller's part is still built.
    if (between) between();
    return;
  }
  const bool shown = cursor->visible;
  const int32_t at = cursor->location;
  KtUICursor::WidgetArray::value_type on{};
  // Remembers the widget as well as its index, because the new list may order widgets differently.
  // An index outside the list leaves `on` empty.
  if (cursor->_widgets && at >= 0 && at < static_cast<int32_t>(cursor->_widgets->size()))
    on = (*cursor->_widgets)[static_cast<size_t>(at)];
  cursor->clearWidgets();
  if (between) between();
  cursor->addWidgetsFromUI(_ui);
  int32_t place = at;
  // If the cursor was on the widget at 2 and one more widget now precedes it, the search gives 3.
  // If that widget is gone, the old index 2 is used.
  if (on && cursor->_widgets) {
    const auto& list = *cursor->_widgets;
    if (auto it = std::find(list.begin(), list.end(), on); it != list.end())
      place = static_cast<int32_t>(it - list.begin());
  }
  cursor->set_location(place);
  cursor->set_visible(shown);
}

void KtUIState::reloadUI() {
  if (_ui) {
    Ref<KtUI> ui = _ui;
    remove(ui, true);
    ui->destroy();
    _ui = nullptr;
  }
  _ui = createUI(XmlElement(), this, nullptr, _tongue);
  add(_ui);
  XmlElement data;
  // Read without tryLoad, so an error thrown by the reader passes to the caller and does not reach
  // onLayoutError.
  if (_xml_id) data = KtUI::readLayout(*_xml_id);
  if (data) loadUIFromData(data);
  _reload = false;
  _reload_countdown = 0;
}

namespace {
// Initialising this constant registers the reset. Once the reset has run, a state's create leaves
// its _tongue as it was until static_tongue is set again.
const bool tongueReset = KtG::addStartReset([] { KtUIState::static_tongue = nullptr; });
}  // namespace

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIState, "kite.addons.ui.KtUIState",
                    kite::addons::transition::KtTransitionableState) {
  c.constructor();
}
