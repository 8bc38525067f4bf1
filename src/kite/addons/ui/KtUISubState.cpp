/*
 * Gives a sub-state its own layout, tooltip manager and optional cursor. create builds these,
 * loads the layout, lists its widgets in the cursor and ends with cleanup; update then passes the
 * cursor's widget to the tooltips. Cursor events come back through onCursorEvent into getEvent,
 * the method to override for them. destroy takes down the tooltips first and the layout after
 * them.
 */
#include "kite/addons/ui/KtUISubState.h"

#include "kite/KtG.h"
#include "kite/addons/ui/ILexicon.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/U.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

void KtUISubState::init(uint32_t bgColor) {
  destroyed = false;
  _makeCursor = false;
  _xml_id = std::string();
  reload_ui_on_resize = false;
  _reload = false;
  _reload_countdown = 0;
  KtSubState::init(bgColor);
}

void KtUISubState::create() {
  // The shared tongue lives on KtUIState; when none is set there, _tongue keeps the value it had.
  if (KtUIState::static_tongue) _tongue = KtUIState::static_tongue;
  if (_makeCursor) cursor = createCursor();
  // Before the layout: loading registers each widget's tooltip with the innermost UI state,
  // which this sub-state now is.
  tooltips = make<KtUITooltipManager>(nullptr, self<KtUISubState>());
  _ui = createUI(XmlElement(), this, nullptr, _tongue);
  add(_ui);
  // Set before the load, so that the layout can already use it while it is being built.
  _ui->getTextFallback = getTextFallback;
  if (_xml_id && !_xml_id->empty()) {
    // A malformed layout is the reader's error and leaves create.
    XmlElement data = KtUI::readLayout(*_xml_id);
    // Tried when the first folder gives no element, with the id as the whole path. If this fails
    // too, load is not called at all, whereas an empty id loads an empty element.
    if (!data) data = KtUI::readLayout(*_xml_id, "");
    if (data) _ui->load(data);
  } else {
    _ui->load(XmlElement());
  }
  if (cursor && _ui) {
    add(cursor);
    cursor->addWidgetsFromUI(_ui);
    cursor->findVisibleLocation(0);
  }
  // Shows the pointer whatever the screen below had set, whether or not this sub-state has a
  // cursor of its own.
  if (KtG::mouse) KtG::mouse->set_visible(true);
  if (tooltips) tooltips->init();
  KtSubState::create();
  cleanup();
}

void KtUISubState::update(double elapsed) {
  KtSubState::update(elapsed);
  // Guards against a base update that led to destroy, which leaves tooltips null.
  if (!tooltips) return;
  tooltips->followCursor(cursor ? cursor->shownWidget() : nullptr,
                          cursor && cursor->visible ? cursor.get() : nullptr);
  tooltips->update(elapsed);
}

void KtUISubState::destroy() {
  destroyed = true;
  if (tooltips) {
    tooltips->destroy();
    tooltips = nullptr;
  }
  if (_ui) {
    Ref<KtUI> ui = _ui;
    ui->destroy();
    remove(ui, true);
    _ui = nullptr;
  }
  KtSubState::destroy();
}

void KtUISubState::onResize(int32_t width, int32_t height) {
  if (KtG::scaleMode) KtG::scaleMode->onMeasure(width, height);
  // Another resize before the reload sets the count back to 5.
  _reload_countdown = 5;
  _reload = true;
}

void KtUISubState::forceScrollFactor(double x, double y) {
  if (!_ui) return;
  if (_ui->group) {
    auto members = _ui->group->members;
    for (size_t i = 0; i < members->size(); ++i) {
      Ref<KtSprite> member = (*members)[i];
      // Slots can be empty, hence the test. The loop covers the layout's direct members and does
      // not itself go into what they contain.
      if (member) member->scrollFactor->set(x, y);
    }
  }
  _ui->scrollFactor->set(x, y);
}

void KtUISubState::forceFocus(bool on, const Sender& widget) {
  if (!_ui) return;
  _ui->set_focus(on ? widget : nullptr);
}

void KtUISubState::onCursorEvent(const std::string& name, const Sender& widget) {
  getEvent(name, widget, Dynamic(), nullptr);
}

void KtUISubState::onShowTooltip(const Ref<vellum::core::Object>&) {}

void KtUISubState::getEvent(const std::string&, const Sender&, const Dynamic&, const Params&) {}

Dynamic KtUISubState::getRequest(const std::string&, const Sender&, const Dynamic&, const Params&) {
  return Dynamic();
}

KtUISubState::Text KtUISubState::getText(const Text& flag, const std::string& context, bool safe) {
  // The tongue is asked first, then the fallback; without either, a flag such as "START" comes
  // back unchanged.
  if (_tongue) return _tongue->get(flag, context, safe);
  if (getTextFallback) return getTextFallback(flag, context, safe);
  return flag;
}

void KtUISubState::cleanup() {
  // Needs a live _ui, so it cannot be called before create or after destroy.
  _ui->cleanup();
}

Ref<KtUICursor> KtUISubState::createCursor() {
  return make<KtUICursor>(
      KtUICursor::Callback::bind(self<KtUISubState>(), &KtUISubState::onCursorEvent));
}

Ref<KtUI> KtUISubState::createUI(const XmlElement& data, IEventGetter* receiver,
                                 const Ref<KtUI>& superIndex,
                                 const std::shared_ptr<ILexicon>& tongue,
                                 const std::string& liquidMode) {
  // The last argument is null because a sub-state keeps no store of early layout variables as
  // KtUIState does.
  return make<KtUI>(data, receiver, superIndex, tongue, liquidMode, nullptr);
}

void KtUISubState::reloadUI() {
  if (_ui) {
    Ref<KtUI> ui = _ui;
    remove(ui, true);
    ui->destroy();
    _ui = nullptr;
  }
  _ui = createUI(XmlElement(), this, nullptr, _tongue);
  add(_ui);
  XmlElement data;
  if (_xml_id) data = KtUI::readLayout(*_xml_id);
  // Loaded even when there is no id or no file was found; the element is then empty, and the new
  // _ui still goes through load.
  _ui->load(data);
  // Both fields are reset together, so one reload answers all the resizes that came before it.
  _reload = false;
  _reload_countdown = 0;
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUISubState, "kite.addons.ui.KtUISubState",
                    kite::KtSubState) {
  c.constructor();
}
