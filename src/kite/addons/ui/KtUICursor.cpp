#include "kite/addons/ui/KtUICursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/AnchorPoint.h"
#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"
#include "kite/addons/ui/KtMultiKey.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIMouse.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtArrayUtil.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/KtGame.h"
#include "kite/input/KtInputState.h"
#include "kite/input/KtPointer.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "vellum/core/Num.h"
#include "vellum/display/Stage.h"
#include "vellum/events/MouseEvent.h"

namespace kite::addons::ui {

using kite::input::gamepad::KtGamepad;
using kite::input::gamepad::KtGamepadInputID;
using kite::input::keyboard::KtKey;
using kite::math::KtPoint;
using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

using Codes = KtBaseMultiInput::Codes;
constexpr double INF = std::numeric_limits<double>::infinity();

// What the cursor reads of a widget: every widget but the popup is an engine object; one that
// is not stands at (0, 0) and counts as visible.
double widgetX(const KtUICursor::Widget& w) {
  auto* o = dynamic_cast<KtObject*>(w.get());
  return o ? o->x : 0;
}
double widgetY(const KtUICursor::Widget& w) {
  auto* o = dynamic_cast<KtObject*>(w.get());
  return o ? o->y : 0;
}
// Where the camera shows a widget's corner: one on a scrolled map and one on a bar fixed to
// the window are ordered and compared where they are drawn.
std::pair<double, double> shownAt(const KtObject& o) {
  double x = o.x, y = o.y;
  if (KtG::camera && o.scrollFactor) {
    x -= KtG::camera->scroll->x * o.scrollFactor->x;
    y -= KtG::camera->scroll->y * o.scrollFactor->y;
  }
  return {x, y};
}
std::pair<double, double> shownAt(const KtUICursor::Widget& w) {
  auto* o = dynamic_cast<KtObject*>(w.get());
  return o ? shownAt(*o) : std::pair<double, double>(0, 0);
}
bool widgetVisible(const KtUICursor::Widget& w) {
  auto* b = dynamic_cast<KtBasic*>(w.get());
  return !b || b->visible;
}
int32_t widgetID(const KtUICursor::Widget& w) {
  auto* b = dynamic_cast<KtBasic*>(w.get());
  return b ? b->ID : 0;
}

// The element's truncated top-left corner: a widget's, or a list record's box.
void corner(const KtUICursor::WidgetArray* widgets, const std::vector<CursorWidgetList>* lists,
            size_t i, int64_t& x, int64_t& y) {
  if (widgets) {
    x = Num::toInt(widgetX((*widgets)[i]));
    y = Num::toInt(widgetY((*widgets)[i]));
  } else {
    x = (*lists)[i].x;
    y = (*lists)[i].y;
  }
}

size_t lengthOf(const KtUICursor::WidgetArray* widgets,
                const std::vector<CursorWidgetList>* lists) {
  return widgets ? widgets->size() : lists->size();
}

int32_t sign(int64_t v) {
  return v < 0 ? -1 : 1;
}

}  // namespace

void KtUICursor::init(const Callback& callback_, int32_t inputMethod_, int32_t defaultKeys,
                      const kite::system::KtGraphicAsset& image) {
  wrap = true;
  location = -1;
  listIndex = 0;
  ignoreNextInput = false;
  gamepadAutoConnect = GamepadAutoConnectPreference::FirstActive();
  dispatchEvents = true;
  inputMethod = 0;
  lastMouseX = lastMouseY = _clickTime = 0;
  _clickPressed = false;
  KtUISprite::init(0, 0,
                   image.isNone() ? kite::system::KtGraphicAsset(KtG::height > 399
                                                                     ? KtUIAssets::IMG_FINGER_BIG
                                                                     : KtUIAssets::IMG_FINGER_SMALL)
                                  : image);
  inputMethod = inputMethod_;
  _lists.assign(1, CursorWidgetList());
  _widgets = _lists[0].widgets;
  anchor = make<Anchor>(-2, 0, Anchor::LEFT, Anchor::CENTER, Anchor::RIGHT, Anchor::CENTER);
  setDefaultKeys(defaultKeys);
  callback = callback_;
  scrollFactor->set(0, 0);
  // One UI mouse for every cursor; it outlives the cursor that installed it.
  if (auto shared = std::dynamic_pointer_cast<KtUIMouse>(KtG::mouse)) {
    _newMouse = shared;
  } else {
    _newMouse = make<KtUIMouse>(KtG::mouse ? KtG::mouse->cursorContainer() : nullptr);
    KtG::set_mouse(_newMouse);
  }
  _updateCursor();  // hidden until it has a place
}

bool KtUICursor::set_visible(bool value) {
  return KtUISprite::set_visible(value);
}

void KtUICursor::destroy() {
  coversDrawn = nullptr;
  columnOf = nullptr;
  KtUISprite::destroy();
  callback = nullptr;
  if (KtG::mouse == _newMouse) _newMouse = nullptr;
  _clearKeys();
  anchor = KtDestroyUtil::destroy(anchor);
  for (CursorWidgetList& list : _lists) list.widgets->clear();
  _lists.clear();
  _controls.clear();
  _widgets = nullptr;
}

void KtUICursor::update(double elapsed) {
  if (!get_gamepad()) {
    // A pad that goes away stays: only the owner drops it. One plugged in after the owner
    // bound its own inputs (a screen's menu actions) takes those too, not only the defaults.
    if (GamepadRef pad = getGamepad(false)) _pointBindingsAt(pad);
  }
  if (const Ref<kite::input::mouse::KtMouse>& mouse = KtG::mouse) {
    if (mouse->x != lastMouseX || mouse->y != lastMouseY) {
      // The real mouse moves the cursor's place, not whether it shows.
      const bool wasVisible = visible;
      jumpToXY(mouse->x, mouse->y);
      set_visible(wasVisible);
      lastMouseX = mouse->x;
      lastMouseY = mouse->y;
    }
  }
  _checkKeys();
  _clickTime += elapsed;
  KtUISprite::update(elapsed);
}

bool KtUICursor::walkBindings(const std::shared_ptr<Bindings>& list) {
  return justPressedBinding(list) != nullptr;
}

Ref<KtBaseMultiInput> KtUICursor::justPressedBinding(const std::shared_ptr<Bindings>& list) {
  if (!list) return nullptr;
  for (size_t i = 0; i < list->size(); ++i) {
    const Ref<KtBaseMultiInput>& binding = (*list)[i];
    if (binding && binding->justPressed()) return binding;
  }
  return nullptr;
}

void KtUICursor::_checkKeys() {
  const bool wasVisible = visible;
  const Widget was = getCurrentWidget();
  if (walkBindings(keysUp)) _doInput(0, -1);
  if (walkBindings(keysDown)) _doInput(0, 1);
  // Tab and Shift+Tab walk the lists' reading order even where the arrows go by direction:
  // by direction a row's last widget is a dead end, and Tab must reach every widget.
  for (const auto& [list, hx] : {std::pair{&keysLeft, -1}, std::pair{&keysRight, 1}}) {
    const Ref<KtBaseMultiInput> fired = justPressedBinding(*list);
    if (!fired) continue;
    const bool tab = dynamic_cast<KtMultiKey*>(fired.get()) && fired->input == KtKey::TAB;
    const bool byDirectionWas = byDirection;
    if (tab) byDirection = false;
    _doInput(hx, 0);
    byDirection = byDirectionWas;
  }
  // The first press on a hidden cursor shows it where it was, on its widget: a move by
  // direction may have crossed to another list, where its place would name another widget.
  if (!wasVisible && visible && was && getCurrentWidget() != was) jumpTo(was);
  if (_clickKeysJustPressed()) {
    if (ignoreNextInput) {
      ignoreNextInput = false;
    } else {
      _clickPressed = true;
      _clickTime = 0;
      _doPress();
    }
  }
  if (_clickKeysPressed()) {
    _clickPressed = true;
    _doMouseMove();
  } else if (_clickTime > 0 && _clickPressed) {
    // Never in the step of the press: a pad's button is only pressed from the next one.
    _doRelease();
    _clickPressed = false;
  }
}

bool KtUICursor::_clickKeysJustPressed() { return walkBindings(keysClick); }

bool KtUICursor::_clickKeysPressed() {
  if (!keysClick) return false;
  for (const Ref<KtBaseMultiInput>& binding : *keysClick)
    if (binding && binding->pressed()) return true;
  return false;
}

void KtUICursor::dispatchMouse(const char* type, double x, double y) {
  vellum::display::Stage* stage = KtG::get_stage();
  if (!stage) return;
  auto held = [](int32_t code) {
    const Ref<kite::input::keyboard::KtKeyboard>& keys = KtG::keys;
    return keys && keys->checkStatus(code, kite::input::KtInputState::PRESSED);
  };
  auto related = std::static_pointer_cast<vellum::display::InteractiveObject>(
      stage->shared_from_this());
  auto event = make<vellum::events::MouseEvent>(std::string(type), true, false, x, y, related,
                                                held(KtKey::CONTROL), held(KtKey::ALT),
                                                held(KtKey::SHIFT));
  stage->dispatchEvent(*event);
}

bool KtUICursor::placeEngineMouse(double x, double y) {
  const Ref<kite::input::mouse::KtMouse>& mouse = KtG::mouse;
  if (!mouse) return false;
  // A scale mode with a zero scale has no sound conversion: the mouse stays where it is.
  if (const auto& mode = KtG::scaleMode)
    if (mode->scale && (mode->scale->x == 0 || mode->scale->y == 0)) return false;
  mouse->setGlobalScreenPositionUnsafe(x, y);
  return true;
}

Ref<KtPoint> KtUICursor::clickPoint(const Ref<KtPoint>& given, bool& computed) {
  computed = !given;
  return given ? given : _getWidgetPoint();
}

KtUICursor::Widget KtUICursor::clickTarget(const Ref<KtPoint>& given, Ref<KtPoint>& point,
                                           bool& computed) {
  Widget widget = getCurrentWidget();
  if (!widget) return nullptr;
  point = clickPoint(given, computed);
  return point ? widget : nullptr;
}

void KtUICursor::_doPress(const Ref<KtPoint>& given) {
  Ref<KtPoint> point;
  bool computed = false;
  const Widget widget = clickTarget(given, point, computed);
  if (!widget) return;
  const double zoom = KtG::camera ? KtG::camera->zoom : 1;
  if (dispatchEvents) {
    // The pointer stands on the widget when its button goes down, as under a hand, so what
    // reads the engine mouse's press finds it there in the next step.
    placeEngineMouse(point->x, point->y);
    if (_newMouse) _newMouse->updateGlobalScreenPosition = false;
    dispatchMouse(vellum::events::MouseEvent::MOUSE_DOWN, point->x * zoom, point->y * zoom);
  }
  if (callback) callback("cursor_down", widget);
  if (computed) point->put();
}

void KtUICursor::_doMouseMove(const Ref<KtPoint>& given) {
  bool computed = false;
  const Ref<KtPoint> point = clickPoint(given, computed);
  if (!point) return;
  if (dispatchEvents) {
    placeEngineMouse(point->x, point->y);
    if (_newMouse) _newMouse->updateGlobalScreenPosition = false;
    dispatchMouse(vellum::events::MouseEvent::MOUSE_MOVE, point->x, point->y);
  }
  if (computed) point->put();
}

void KtUICursor::_doRelease(const Ref<KtPoint>& given) {
  Ref<KtPoint> point;
  bool computed = false;
  const Widget widget = clickTarget(given, point, computed);
  if (!widget) return;
  const double zoom = KtG::camera ? KtG::camera->zoom : 1;
  if (dispatchEvents) {
    dispatchMouse(vellum::events::MouseEvent::MOUSE_UP, point->x * zoom, point->y * zoom);
    if (_clickPressed)
      dispatchMouse(vellum::events::MouseEvent::CLICK, point->x * zoom, point->y * zoom);
  }
  if (callback) callback("cursor_click", widget);
  if (computed) point->put();
  if (_newMouse) {
    // The pointer goes back to the hardware mouse in the step of the release.
    _newMouse->updateGlobalScreenPosition = true;
    if (KtG::game)
      placeEngineMouse(Num::toInt(KtG::game->get_mouseX()), Num::toInt(KtG::game->get_mouseY()));
  }
}

// --- Lists and places ---

void KtUICursor::findVisibleLocation(int32_t start, bool forward, bool wrapAround) {
  set_location(start);
  if (location == -1) return;
  bool looped = false;
  for (;;) {
    const Widget current = getCurrentWidget();
    if (current && widgetVisible(current)) return;
    const int32_t last = _widgets ? static_cast<int32_t>(_widgets->size()) - 1 : -1;
    // At or past an end (a negative start walking backwards included) the walk wraps once.
    const bool atEnd = forward ? location >= last : location <= 0;
    if (!atEnd) {
      set_location(location + (forward ? 1 : -1));
    } else if (!wrapAround || looped) {
      set_location(-1);
      return;
    } else {
      set_location(forward ? 0 : last);
      looped = true;
    }
  }
}

KtUICursor::Widget KtUICursor::getCurrentWidget() {
  if (!_widgets || location < 0 || static_cast<size_t>(location) >= _widgets->size())
    return nullptr;
  return (*_widgets)[static_cast<size_t>(location)];
}

Ref<KtObject> KtUICursor::shownWidget() {
  if (!visible) return nullptr;
  return std::dynamic_pointer_cast<KtObject>(getCurrentWidget());
}

int32_t KtUICursor::set_listIndex(int32_t index) {
  if (_lists.empty()) return listIndex;  // destroyed: there is no list to select
  const int32_t count = static_cast<int32_t>(_lists.size());
  if (index >= count)
    index = count - 1;
  else if (index < 0)
    index = 0;
  listIndex = index;
  // Clamped against the list current before, so an empty one leaves -1.
  set_location(0);
  _updateCursor();
  return listIndex;
}

int32_t KtUICursor::set_location(int32_t index) {
  _relisting = false;
  const int32_t count = _widgets ? static_cast<int32_t>(_widgets->size()) : 0;
  if (index >= count) index = count - 1;
  location = index;
  _updateCursor();
  return location;
}

void KtUICursor::addWidgetsFromUI(const Ref<KtUI>& ui) {
  if (ui->cursorLists) {
    for (const auto& list : *ui->cursorLists) addWidgetList(list);
    if (!_lists.empty()) _widgets = _lists[0].widgets;
    set_location(0);
    set_listIndex(0);
    return;
  }
  if (!ui->group || !_widgets) return;
  const auto members = ui->group->members;
  bool added = false;
  for (size_t i = 0; i < members->size(); ++i) {
    const Ref<KtSprite>& member = (*members)[i];
    if (!member) continue;
    if (dynamic_cast<ICursorPointable*>(member.get()) || dynamic_cast<KtUIGroup*>(member.get())) {
      appendWidget(std::dynamic_pointer_cast<IKtUIWidget>(member));
      added = true;
    }
  }
  // One stable sort of the whole array orders it as a sort after each add would: the new
  // widgets' places do not change meanwhile, and ties keep the order they came in.
  if (added) sortArray(*_widgets, SortMethod::XY);
}

bool KtUICursor::jumpTo(const Widget& widget) {
  for (size_t i = 0; i < _lists.size(); ++i) {
    const WidgetArray& widgets = *_lists[i].widgets;
    auto it = std::find(widgets.begin(), widgets.end(), widget);
    if (it == widgets.end()) continue;
    set_listIndex(static_cast<int32_t>(i));
    set_location(static_cast<int32_t>(it - widgets.begin()));
    return true;
  }
  return false;
}

bool KtUICursor::jumpToXY(double px, double py) {
  double best = INF;
  int32_t bestList = -1;
  int32_t bestIndex = -1;
  // The point where the camera shows it, as each widget is taken where it is drawn: a dialog
  // fixed to the window over a scrolled map was met at its own coordinates, the pointer's world
  // place lying the scroll away from it.
  if (KtG::camera) {
    px -= KtG::camera->scroll->x;
    py -= KtG::camera->scroll->y;
  }
  for (size_t l = 0; l < _lists.size(); ++l) {
    const WidgetArray& widgets = *_lists[l].widgets;
    for (size_t i = 0; i < widgets.size(); ++i) {
      const Widget& w = widgets[i];
      if (!widgetVisible(w)) continue;
      const auto [x, y] = shownAt(w);
      const double width = w->get_width(), height = w->get_height();
      if (px < x || px > x + width || py < y || py > y + height) continue;
      const double dx = x + width * 0.5 - px, dy = y + height * 0.5 - py;
      const double d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        bestList = static_cast<int32_t>(l);
        bestIndex = static_cast<int32_t>(i);
      }
    }
  }
  if (bestList < 0) return false;
  set_listIndex(bestList);
  set_location(bestIndex);
  return true;
}

void KtUICursor::addWidgetList(const WidgetArray& widgets) {
  for (const CursorWidgetList& list : _lists)
    if (kite::util::KtArrayUtil::equals(*list.widgets, widgets)) return;
  double left = INF, top = INF, right = -INF, bottom = -INF;
  for (const Widget& w : widgets) {
    const double x = widgetX(w), y = widgetY(w);
    if (x < left) left = x;
    if (y < top) top = y;
    if (x + w->get_width() > right) right = x + w->get_width();
    if (y + w->get_height() > bottom) bottom = y + w->get_height();
  }
  // Infinite bounds (no widgets) truncate to 0.
  CursorWidgetList record;
  record.x = Num::toInt(left);
  record.y = Num::toInt(top);
  record.width = Num::toInt(right - left);
  record.height = Num::toInt(bottom - top);
  // The empty first list is reused with its own array, so that the array the cursor holds
  // stays a list's and the next place is clamped against the list's widgets.
  if (_lists.size() == 1 && _lists[0].widgets->empty()) {
    record.widgets = _lists[0].widgets;
    _lists[0] = record;
  } else {
    _lists.push_back(record);
  }
  const std::shared_ptr<WidgetArray> remembered = _widgets;
  _widgets = record.widgets;
  for (const Widget& w : widgets) addWidget(w);
  _widgets = remembered;
  std::stable_sort(_lists.begin(), _lists.end(),
                   [this](const CursorWidgetList& a, const CursorWidgetList& b) {
                     return _sortXYWidgetList(a, b) < 0;
                   });
  for (CursorWidgetList& list : _lists) sortArray(*list.widgets, SortMethod::XY);
}

void KtUICursor::addWidget(const Widget& widget) {
  if (!_widgets) return;
  appendWidget(widget);
  sortArray(*_widgets, SortMethod::XY);
}

void KtUICursor::appendWidget(const Widget& widget) {
  if (auto* pointable = dynamic_cast<ICursorPointable*>(widget.get())) {
    if (!pointable->pointerOnly) _widgets->push_back(widget);
  } else if (auto* group = dynamic_cast<KtUIGroup*>(widget.get()); group && group->group) {
    const size_t first = _widgets->size();
    const auto members = group->group->members;
    for (size_t i = 0; i < members->size(); ++i)
      if (auto w = std::dynamic_pointer_cast<IKtUIWidget>((*members)[i])) appendWidget(w);
    if (dynamic_cast<KtUINumericStepper*>(group) || dynamic_cast<KtUIRadioGroup*>(group))
      noteControl(std::dynamic_pointer_cast<KtObject>(widget), first);
  }
}

void KtUICursor::noteControl(const Ref<KtObject>& control, size_t first) {
  if (!control) return;
  // Gone controls go, and one added again is noted afresh.
  std::erase_if(_controls, [&](const HeldControl& c) {
    const auto held = c.control.lock();
    return !held || held == control;
  });
  HeldControl noted;
  noted.control = control;
  for (size_t i = first; i < _widgets->size(); ++i) noted.parts.push_back((*_widgets)[i]);
  if (noted.parts.size() > 1) _controls.push_back(std::move(noted));
}

Ref<KtObject> KtUICursor::stepperHolding(const Widget& widget) {
  for (const HeldControl& c : _controls) {
    Ref<KtObject> control = c.control.lock();
    if (!dynamic_cast<KtUINumericStepper*>(control.get()) || !control->visible) continue;
    for (const auto& part : c.parts)
      if (part.lock() == widget) return control;
  }
  return nullptr;
}

std::vector<KtUICursor::Widget> KtUICursor::partsInRow(const Widget& widget) {
  std::vector<Widget> row;
  auto* at = dynamic_cast<KtObject*>(widget.get());
  if (!at) return row;
  for (const HeldControl& c : _controls) {
    std::vector<Widget> parts;
    for (const auto& p : c.parts)
      if (auto part = p.lock()) parts.push_back(part);
    if (std::find(parts.begin(), parts.end(), widget) == parts.end()) continue;
    for (const Widget& part : parts) {
      auto* o = dynamic_cast<KtObject*>(part.get());
      if (!o || part == widget || !o->visible || !o->exists) continue;
      if (o->y < at->y + widget->get_height() && o->y + part->get_height() > at->y)
        row.push_back(part);
    }
    break;
  }
  return row;
}

void KtUICursor::sortWidgets(SortMethod method, const std::shared_ptr<WidgetArray>& array) {
  const std::shared_ptr<WidgetArray>& target = array ? array : _widgets;
  if (target) sortArray(*target, method);
}

void KtUICursor::clearWidgets() {
  if (_widgets) _widgets->clear();
  // Listed again from nothing, the place's number stands for the widget listed there again.
  _relisting = true;
}

bool KtUICursor::removeWidget(const Widget& widget, const std::shared_ptr<WidgetArray>& array) {
  const std::shared_ptr<WidgetArray>& target = array ? array : _widgets;
  if (!target) return false;
  auto it = std::find(target->begin(), target->end(), widget);
  if (it == target->end()) return false;
  const Widget on = !_relisting && target == _widgets ? getCurrentWidget() : nullptr;
  target->erase(it);
  if (on && on != widget) keepOn(on);
  sortArray(*target, SortMethod::XY);
  return true;
}

void KtUICursor::sortArray(WidgetArray& array, SortMethod method) {
  // The finger's place is an index: the current list sorted again keeps it on its widget, or a
  // widget added or taken out before it handed the finger to its neighbour unseen.
  const Widget on = !_relisting && _widgets && &array == _widgets.get() ? getCurrentWidget() : nullptr;
  std::stable_sort(array.begin(), array.end(), [this, method](const Widget& a, const Widget& b) {
    return (method == SortMethod::ID ? _sortIDVisible(a, b) : _sortXYVisible(a, b)) < 0;
  });
  if (on) keepOn(on);
}

void KtUICursor::keepOn(const Widget& widget) {
  const auto it = std::find(_widgets->begin(), _widgets->end(), widget);
  if (it != _widgets->end()) location = static_cast<int32_t>(it - _widgets->begin());
}

int32_t KtUICursor::_sortIDVisible(const Widget& a, const Widget& b) {
  const bool va = widgetVisible(a), vb = widgetVisible(b);
  if (va && !vb) return -1;
  if (vb && !va) return 1;
  const int32_t ia = widgetID(a), ib = widgetID(b);
  return ia < ib ? -1 : ia > ib ? 1 : 0;
}

int32_t KtUICursor::_sortXYWidgetList(const CursorWidgetList& a, const CursorWidgetList& b) {
  if (a.y != b.y) return a.y < b.y ? -1 : 1;
  if (a.x != b.x) return a.x < b.x ? -1 : 1;
  return 0;
}

int32_t KtUICursor::_sortXYVisible(const Widget& a, const Widget& b) {
  const bool va = widgetVisible(a), vb = widgetVisible(b);
  if (va && !vb) return -1;
  if (vb && !va) return 1;
  // In the order they are drawn in, row by row.
  const auto [xa, ya] = shownAt(a);
  const auto [xb, yb] = shownAt(b);
  if (ya < yb) return -1;
  if (ya > yb) return 1;
  if (xa < xb) return -1;
  if (xa > xb) return 1;
  return 0;
}

// --- Bindings and the pad ---

void KtUICursor::setDefaultKeys(int32_t flags) {
  _defaultCode = flags;
  _clearKeys();
  _newKeys();
  auto key = [](int32_t code, const Codes& combos = nullptr, const Codes& forbiddens = nullptr) {
    return make<KtMultiKey>(code, combos, forbiddens);
  };
  if (flags & KEYS_TAB) {
    const Codes shift = std::make_shared<std::vector<int32_t>>(1, KtKey::SHIFT);
    _addToKeys(*keysRight, key(KtKey::TAB, nullptr, shift));
    _addToKeys(*keysLeft, key(KtKey::TAB, shift));
    _addToKeys(*keysClick, key(KtKey::ENTER));
  }
  auto keySet = [&](int32_t up, int32_t down, int32_t left, int32_t right) {
    _addToKeys(*keysRight, key(right));
    _addToKeys(*keysLeft, key(left));
    _addToKeys(*keysDown, key(down));
    _addToKeys(*keysUp, key(up));
    _addToKeys(*keysClick, key(KtKey::ENTER));
  };
  if (flags & KEYS_ARROWS) keySet(KtKey::UP, KtKey::DOWN, KtKey::LEFT, KtKey::RIGHT);
  if (flags & KEYS_WASD) keySet(KtKey::W, KtKey::S, KtKey::A, KtKey::D);
  if (flags & KEYS_NUMPAD)
    keySet(KtKey::NUMPADEIGHT, KtKey::NUMPADTWO, KtKey::NUMPADFOUR, KtKey::NUMPADSIX);

  if (!get_gamepad()) _gamepad = getGamepad(true);
  using ID = KtGamepadInputID;
  auto button = [this](int32_t id) { return make<KtMultiGamepad>(_gamepad, id); };
  if (flags & GAMEPAD_DPAD) {
    _addToKeys(*keysLeft, button(ID::DPAD_LEFT));
    _addToKeys(*keysRight, button(ID::DPAD_RIGHT));
    _addToKeys(*keysDown, button(ID::DPAD_DOWN));
    _addToKeys(*keysUp, button(ID::DPAD_UP));
    _addToKeys(*keysClick, button(ID::A));
  }
  if (flags & GAMEPAD_SHOULDER_BUTTONS) {
    _addToKeys(*keysLeft, button(ID::LEFT_SHOULDER));
    _addToKeys(*keysRight, button(ID::RIGHT_SHOULDER));
    _addToKeys(*keysClick, button(ID::A));
  }
  auto stickSet = [&](int32_t stick) {
    auto half = [&](XY axis, bool positive) {
      return make<KtMultiGamepadAnalogStick>(_gamepad, make<StickInput>(stick, axis, positive));
    };
    _addToKeys(*keysLeft, half(XY::X, false));
    _addToKeys(*keysRight, half(XY::X, true));
    _addToKeys(*keysUp, half(XY::Y, false));
    _addToKeys(*keysDown, half(XY::Y, true));
    _addToKeys(*keysClick, button(ID::A));
  };
  if (flags & GAMEPAD_LEFT_STICK) stickSet(ID::LEFT_ANALOG_STICK);
  if (flags & GAMEPAD_RIGHT_STICK) stickSet(ID::RIGHT_ANALOG_STICK);
}

void KtUICursor::_addToKeys(Bindings& list, const Ref<KtBaseMultiInput>& binding) {
  for (const auto& entry : list)
    if (binding->equals(entry)) return;
  list.push_back(binding);
}

void KtUICursor::_clearKeys() {
  keysUp = KtDestroyUtil::destroyArray(keysUp);
  keysDown = KtDestroyUtil::destroyArray(keysDown);
  keysLeft = KtDestroyUtil::destroyArray(keysLeft);
  keysRight = KtDestroyUtil::destroyArray(keysRight);
  keysClick = KtDestroyUtil::destroyArray(keysClick);
}

void KtUICursor::_newKeys() {
  keysUp = std::make_shared<Bindings>();
  keysDown = std::make_shared<Bindings>();
  keysLeft = std::make_shared<Bindings>();
  keysRight = std::make_shared<Bindings>();
  keysClick = std::make_shared<Bindings>();
}

KtUICursor::GamepadRef KtUICursor::get_gamepad() {
  return _gamepad;
}

KtUICursor::GamepadRef KtUICursor::set_gamepad(const GamepadRef& pad) {
  _gamepad = pad;
  setDefaultKeys(_defaultCode);
  _pointBindingsAt(_gamepad);
  return pad;
}

void KtUICursor::_pointBindingsAt(const GamepadRef& pad) {
  _gamepad = pad;
  for (const auto* list : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick})
    if (*list)
      for (const auto& binding : **list)
        if (auto* g = dynamic_cast<KtMultiGamepad*>(binding.get())) g->gamepad = _gamepad;
}

KtUICursor::GamepadRef KtUICursor::getGamepad(bool searchAll) {
  const auto& manager = KtG::gamepads;
  if (!manager) return nullptr;
  using Kind = GamepadAutoConnectPreference::Kind;
  GamepadRef pad;
  switch (gamepadAutoConnect.kind) {
    case Kind::Never:
      break;
    case Kind::FirstActive:
      pad = manager->getFirstActiveGamepad();
      break;
    case Kind::LastActive:
      pad = manager->lastActive;
      break;
    case Kind::GamepadID: {
      const int32_t id = gamepadAutoConnect.padID;
      if (id >= 0 && static_cast<size_t>(id) < manager->_activeGamepads.size())
        pad = manager->_activeGamepads[static_cast<size_t>(id)];
      break;
    }
  }
  if (pad || !searchAll) return pad;
  // Only the first numActiveGamepads slots: a pad behind an empty slot is not found.
  const size_t count = std::min<size_t>(std::max(manager->get_numActiveGamepads(), 0),
                                        manager->_activeGamepads.size());
  for (size_t i = 0; i < count; ++i)
    if (manager->_activeGamepads[i]) return manager->_activeGamepads[i];
  return nullptr;
}

// --- Placing the finger ---

Ref<KtPoint> KtUICursor::_getWidgetPoint(const Ref<KtCamera>& camera) {
  const Widget widget = getCurrentWidget();
  if (!widget) return nullptr;
  Ref<KtPoint> point;
  if (auto* object = dynamic_cast<KtObject*>(widget.get())) {
    // Through the camera that draws the widget, from where that camera stands on the game's
    // screen, then back to the window's pixels as the engine's mouse reads them: a view centred
    // in a wider window (the battle's) showed the widget aside of where the press went, and so
    // did a magnified window, whose pixel is not the game's.
    Ref<KtCamera> cam = camera;
    if (!cam)
      if (const auto& own = object->get_cameras(); own && !own->empty()) cam = own->front();
    if (!cam) cam = KtG::camera;
    const double modeX = cam->modeScaleX(), modeY = cam->modeScaleY();
    const double scaleX = modeX != 0 ? cam->totalScaleX / modeX : cam->totalScaleX;
    const double scaleY = modeY != 0 ? cam->totalScaleY / modeY : cam->totalScaleY;
    point = object->getScreenPosition(nullptr, cam);
    point->set(kite::input::KtPointer::fromGlobalX(cam->x + point->x * scaleX),
               kite::input::KtPointer::fromGlobalY(cam->y + point->y * scaleY));
  } else {
    point = KtPoint::get(widgetX(widget), widgetY(widget));
  }
  // The half size is added unscaled.
  point->set(point->x + widget->get_width() * 0.5, point->y + widget->get_height() * 0.5);
  return point;
}

void KtUICursor::_updateCursor() {
  const bool hasList = listIndex >= 0 && static_cast<size_t>(listIndex) < _lists.size();
  _widgets = hasList ? _lists[static_cast<size_t>(listIndex)].widgets : nullptr;
  if (location < 0 || !_widgets) {
    set_visible(false);
    return;
  }
  active = true;
  set_visible(true);
  const Widget widget = getCurrentWidget();
  if (!widget) return;
  Ref<KtObject> thing = std::dynamic_pointer_cast<KtObject>(widget);
  if (!thing) return;
  if (thing->scrollFactor) scrollFactor->set(thing->scrollFactor->x, thing->scrollFactor->y);
  // A check box is pointed at by its box, not by the box with its label.
  if (auto* check = dynamic_cast<KtUICheckBox*>(widget.get()); check && check->box)
    thing = check->box;
  // A stepper's buttons are pointed at by the whole control, its value and buttons together: by
  // one button the finger hid the value or the other button (the pointer on the button lights
  // which one the press presses).
  if (Ref<KtObject> stepper = stepperHolding(widget)) thing = std::move(stepper);
  // Full size and upright again after a place above or below a widget.
  if (scale->x != 1 || scale->y != 1) {
    scale->set(1, 1);
    updateHitbox();
  }
  set_angle(0);
  placeBeside(widget, thing);
}

void KtUICursor::placeBeside(const Widget& widget, const Ref<KtObject>& thing) {
  const Ref<KtObject> me = self<KtObject>();
  const double w = get_width(), h = get_height();
  const double tw = thing->get_width(), th = thing->get_height();
  // Where the window shows the finger's corner: it scrolls as its widget does.
  double sx = 0, sy = 0;
  if (KtG::camera && scrollFactor) {
    sx = KtG::camera->scroll->x * scrollFactor->x;
    sy = KtG::camera->scroll->y * scrollFactor->y;
  }
  const double low = std::max(0.0, KtG::height - h), right = std::max(0.0, KtG::width - w);
  // A side: the finger's corner, its flips and its turn (a finger above or below points down
  // or up at its widget).
  struct Side {
    double x = 0, y = 0;
    bool flipX = false, flipY = false;
    double angle = 0;
  };
  // Left of the widget, its right edge 2 pixels off and centred as the anchor says; past an
  // edge of the window flipped to the widget's other side.
  anchor->anchorThing(me, thing);
  bool flipH = flipAtEdge(x - sx, KtG::width + w, Anchor::LEFT, Anchor::RIGHT, thing);
  bool flipV = flipAtEdge(y - sy, KtG::height + h, Anchor::TOP, Anchor::BOTTOM, thing);
  // Centred on a widget lower than itself at the top or bottom edge, it is shifted inside the
  // window, upright, while its widget lies inside.
  auto level = [&](Side& side) {
    if ((side.y - sy < 0 || side.y - sy > low) && thing->y - sy >= 0 &&
        thing->y - sy + th <= KtG::height) {
      side.y = std::clamp(side.y - sy, 0.0, low) + sy;
      if (anchor->y->side != Anchor::TOP && anchor->y->side != Anchor::BOTTOM) side.flipY = false;
    }
  };
  Side first{x, y, flipH, flipV, 0};
  level(first);
  // The widget's other side across, then above and below it, the finger turned to point at it.
  Side across = first;
  across.x = flipH ? thing->x - 2 - w : thing->x + tw + 2;
  across.flipX = !flipH;
  const double middle = std::clamp(thing->x - sx + (tw - w) * 0.5, 0.0, right) + sx;
  const Side above{middle, thing->y - 2 - h, false, false, 90};
  const Side below{middle, thing->y + th + 2, false, false, -90};
  const bool roomAbove = thing->y - sy - 2 - h >= 0;
  const Side sides[] = {first, across, roomAbove ? above : below, roomAbove ? below : above};
  // The first side inside the window whose finger lies over nothing else shown; with none, the
  // one lying over the least of the others. The finger is never drawn over its own widget nor
  // made smaller: a hand over the widget hid what it points at, a shrunk one read as no hand.
  auto inside = [&](const Side& side) {
    return side.x - sx >= 0 && side.x - sx + w <= KtG::width && side.y - sy >= 0 &&
           side.y - sy + h <= KtG::height;
  };
  // A widget the window shows only in part, or not at all, keeps the first side.
  const bool shown = thing->x - sx >= 0 && thing->x - sx + tw <= KtG::width &&
                     thing->y - sy >= 0 && thing->y - sy + th <= KtG::height;
  const Side* chosen = nullptr;
  double least = INF;
  for (const Side& side : sides) {
    if (!shown || !inside(side)) continue;
    set_x(side.x);
    set_y(side.y);
    const double covered = coveredOfOthers(widget);
    if (covered < least) {
      least = covered;
      chosen = &side;
    }
    if (covered <= 0) break;
  }
  // A window smaller than the finger's every side: the first, as the anchor and the edges put it.
  if (!chosen) chosen = &sides[0];
  set_x(chosen->x);
  set_y(chosen->y);
  set_flipX(chosen->flipX);
  set_flipY(chosen->flipY);
  set_angle(chosen->angle);
}

double KtUICursor::coveredOfOthers(const Widget& pointed) {
  const double left = x, top = y, right = x + get_width(), bottom = y + get_height();
  double covered = 0;
  for (const CursorWidgetList& list : _lists) {
    const WidgetArray& widgets = *list.widgets;
    for (size_t i = 0; i < widgets.size(); ++i) {
      const Widget& w = widgets[i];
      if (!w || w == pointed || !widgetVisible(w)) continue;
      const double wx = widgetX(w), wy = widgetY(w);
      const double across = std::min(right, wx + w->get_width()) - std::max(left, wx);
      const double down = std::min(bottom, wy + w->get_height()) - std::max(top, wy);
      if (across > 0 && down > 0) covered += across * down;
    }
  }
  // Over things the screen draws, as much as the screen says.
  if (coversDrawn) covered += std::max(0.0, coversDrawn(left, top, right - left, bottom - top));
  return covered;
}

bool KtUICursor::flipAtEdge(double position, double far, const std::string& nearSide,
                            const std::string& farSide, const Ref<KtObject>& thing) {
  if (position < 0)
    _flipAnchor(nearSide, thing);
  else if (position > far)
    _flipAnchor(farSide, thing);
  else
    return false;
  return true;
}

void KtUICursor::_flipAnchor(const std::string& side, const Ref<KtObject>& thing) {
  Ref<Anchor>* kept = nullptr;
  bool horizontal = true;
  if (side == Anchor::LEFT && anchor->x->side == Anchor::LEFT) {
    kept = &_leftAnchor;
  } else if (side == Anchor::RIGHT && anchor->x->side == Anchor::RIGHT) {
    kept = &_rightAnchor;
  } else if (side == Anchor::TOP && anchor->y->side == Anchor::TOP) {
    kept = &_topAnchor;
    horizontal = false;
  } else if (side == Anchor::BOTTOM && anchor->y->side == Anchor::BOTTOM) {
    kept = &_bottomAnchor;
    horizontal = false;
  } else {
    return;
  }
  *kept = anchor->getFlipped(horizontal, !horizontal, *kept);
  (*kept)->anchorThing(self<KtObject>(), thing);
}

// --- Moving ---

int32_t KtUICursor::_findNextY(int32_t direction, int32_t start, const WidgetArray* widgets,
                               const std::vector<CursorWidgetList>* lists) {
  return searchRows(direction, start, widgets, lists, false);
}

int32_t KtUICursor::_wrapX(int32_t step, int32_t position, int32_t length) {
  const int32_t n = position + step;
  return n < 0 ? n + length : n - length;
}

int32_t KtUICursor::_wrapY(int32_t direction, int32_t start, const WidgetArray* widgets,
                           const std::vector<CursorWidgetList>* lists) {
  if (lengthOf(widgets, lists) == 0) return start;
  const int32_t found = searchRows(direction, start, widgets, lists, true);
  return found == -1 ? start : found;
}

int32_t KtUICursor::searchRows(int32_t direction, int32_t start, const WidgetArray* widgets,
                               const std::vector<CursorWidgetList>* lists, bool wrapAround) {
  int64_t cx = 0, cy = 0;
  corner(widgets, lists, static_cast<size_t>(start), cx, cy);
  const int32_t s = direction < 0 ? -1 : 1;
  int32_t best = -1;
  int64_t bestRow = 0, bestColumn = 0;
  const size_t n = lengthOf(widgets, lists);
  for (size_t i = 0; i < n; ++i) {
    if (static_cast<int32_t>(i) == start) continue;
    int64_t x = 0, y = 0;
    corner(widgets, lists, i, x, y);
    // A wrap looks on the other side of the start's row, a move on the side it goes to.
    if (y == cy || (sign(y - cy) == s) == wrapAround) continue;
    const int64_t dy = std::llabs(y - cy), dx = std::llabs(cx - x);
    if (best == -1 || (wrapAround ? dy > bestRow : dy < bestRow)) {
      best = static_cast<int32_t>(i);
      bestRow = dy;
      bestColumn = dx;
    } else if (dy == bestRow && dx < bestColumn) {
      best = static_cast<int32_t>(i);
      bestColumn = dx;
    }
  }
  return best;
}

KtUICursor::Widget KtUICursor::moveByDirection(int32_t hx, int32_t hy) {
  const Widget from = getCurrentWidget();
  auto* at = dynamic_cast<KtObject*>(from.get());
  if (!at) return from;
  // Compared where the camera shows them.
  auto shown = [](const KtObject& o) { return shownAt(o); };
  auto centre = [&shown](const KtObject& o, IKtUIWidget& w) {
    const auto [x, y] = shown(o);
    return std::pair<double, double>(x + w.get_width() * 0.5, y + w.get_height() * 0.5);
  };
  const auto [fx, fy] = centre(*at, *from);
  const auto [ax, ay] = shown(*at);
  // The band the widget covers across the direction: a widget overlapping it stands in line.
  const double bandFrom = hx != 0 ? ay : ax;
  const double bandTo = bandFrom + (hx != 0 ? from->get_height() : from->get_width());
  // How far the widget's near and far edges lie that way from the current widget's edge.
  const double edge = hx > 0 ? ax + from->get_width() : hx < 0 ? -ax
                      : hy > 0 ? ay + from->get_height() : -ay;
  struct Candidate {
    int32_t list = -1, index = -1;
    double d = 0, nearEdge = 0, farEdge = 0, bandNear = 0, bandFar = 0;
    bool inLine = false;
  };
  // One in line goes before one aslant: across a row always, up or down unless the one aslant
  // lies wholly nearer (a row between them). Of two in line, one lying wholly nearer: the move
  // skips none on its way (a wide button under a narrow one). Else a step across counts twice:
  // of two widgets that way, the one more in line is nearer.
  const bool reach = reachBeyondTheCone;
  auto beats = [hx, reach](const Candidate& a, const Candidate& b) {
    if (a.inLine != b.inLine) {
      const Candidate& line = a.inLine ? a : b;
      const Candidate& aslant = a.inLine ? b : a;
      if (hx != 0 || line.nearEdge < aslant.farEdge) return a.inLine;
    } else if (a.inLine && reach) {
      if (a.farEdge <= b.nearEdge) return true;
      if (b.farEdge <= a.nearEdge) return false;
    }
    return a.d < b.d;
  };
  // Across a row of a control's parts the move keeps to them.
  const std::vector<Widget> row = hx != 0 ? partsInRow(from) : std::vector<Widget>();
  // The best of the current widget's column (where the screen has columns), of the cone, and of
  // those lying wholly beyond the current widget's edge that way, wherever across.
  const bool byColumn = hy != 0 && columnOf;
  const int32_t column = byColumn ? columnOf(from) : 0;
  Candidate inColumn, inCone, beyond;
  std::vector<Candidate> cone, aside;
  for (size_t l = 0; l < _lists.size(); ++l) {
    const auto& widgets = _lists[l].widgets;
    if (!widgets) continue;
    for (size_t i = 0; i < widgets->size(); ++i) {
      const Widget& w = (*widgets)[i];
      auto* o = dynamic_cast<KtObject*>(w.get());
      if (!o || w == from || !o->visible || !o->exists) continue;
      if (!row.empty() && std::find(row.begin(), row.end(), w) == row.end()) continue;
      const auto [x, y] = centre(*o, *w);
      const auto [ox, oy] = shown(*o);
      // Along the direction and across it.
      const double along = hx != 0 ? (x - fx) * hx : (y - fy) * hy;
      const double across = hx != 0 ? y - fy : x - fx;
      const double bandNear = hx != 0 ? oy : ox;
      const double bandFar = bandNear + (hx != 0 ? w->get_height() : w->get_width());
      Candidate c;
      c.inLine = bandNear < bandTo && bandFar > bandFrom;
      c.bandNear = bandNear;
      c.bandFar = bandFar;
      if (along <= 0) continue;
      const double lo = hx != 0 ? ox : oy;
      const double hi = lo + (hx != 0 ? w->get_width() : w->get_height());
      const double sign = hx != 0 ? hx : hy;
      c.nearEdge = (sign > 0 ? lo : -hi) - edge;
      c.farEdge = (sign > 0 ? hi : -lo) - edge;
      c.d = along * along + 4 * across * across;
      c.list = static_cast<int32_t>(l);
      c.index = static_cast<int32_t>(i);
      if (c.inLine || std::abs(across) <= along) {
        cone.push_back(c);
        if (inCone.index < 0 || beats(c, inCone)) inCone = c;
        if (byColumn && columnOf(w) == column && (inColumn.index < 0 || beats(c, inColumn)))
          inColumn = c;
      } else if (c.nearEdge >= 0 && reach) {
        aside.push_back(c);
        if (beyond.index < 0 || c.d < beyond.d) beyond = c;
      }
    }
  }
  // A column's widget, unless one of the cone lies wholly nearer (a row between them the
  // column does not reach); else the cone's; with none there, the nearest wholly beyond, so no
  // arrow stops short of a widget the screen shows that way.
  Candidate best = inColumn;
  if (best.index >= 0 && reach)
    for (const Candidate& c : cone)
      if (c.farEdge <= best.nearEdge) {
        best = inCone;
        break;
      }
  if (best.index < 0) best = inCone;
  // Up or down, the move passes no widget lying wholly nearer within the band the current
  // widget and the one reached span together across, however far aslant the cone leaves it (a
  // button beside a column of slots, over the tab the column reaches): the nearest such goes
  // first, and so on while one lies nearer still.
  if (reach && hy != 0)
    for (size_t step = 0; best.index >= 0 && step < cone.size() + aside.size(); ++step) {
      const double spanFrom = std::min(bandFrom, best.bandNear);
      const double spanTo = std::max(bandTo, best.bandFar);
      Candidate nearer;
      for (const std::vector<Candidate>* side : {&cone, &aside})
        for (const Candidate& c : *side)
          if (c.farEdge <= best.nearEdge && c.bandNear < spanTo && c.bandFar > spanFrom &&
              (nearer.index < 0 || c.d < nearer.d))
            nearer = c;
      if (nearer.index < 0) break;
      best = nearer;
    }
  if (best.index < 0) best = beyond;
  const int32_t bestList = best.list, bestIndex = best.index;
  // Nothing that way: the finger stays, shown where it stands.
  if (bestIndex < 0) {
    set_location(location);
    return getCurrentWidget();
  }
  if (bestList != listIndex) set_listIndex(bestList);
  set_location(bestIndex);
  return getCurrentWidget();
}

void KtUICursor::_doInput(int32_t hx, int32_t hy, int32_t depth) {
  if (ignoreNextInput) {
    ignoreNextInput = false;
    return;
  }
  if (byDirection) {
    const Widget target = moveByDirection(hx, hy);
    if (callback) callback("cursor_jump", target);
    return;
  }
  auto widgetCount = [this] { return _widgets ? static_cast<int32_t>(_widgets->size()) : 0; };
  const int32_t listCount = static_cast<int32_t>(_lists.size());
  Widget target;
  if (hy == 0) {
    if (location + hx >= 0 && location + hx < widgetCount()) {
      set_location(location + hx);
    } else if (wrap && listCount == 1) {
      set_location(_wrapX(hx, location, widgetCount()));
    } else if (wrap && listCount > 1) {
      const int32_t next = listIndex + hx;
      set_listIndex(next >= 0 && next < listCount ? next : _wrapX(hx, listIndex, listCount));
      if (hx == -1) set_location(widgetCount() - 1);
    }
    target = getCurrentWidget();
  } else if (getCurrentWidget()) {
    // The row search starts from the current widget; without one nothing moves.
    const int32_t n = _findNextY(hy, location, _widgets.get(), nullptr);
    if (n != -1) {
      set_location(n);
      target = getCurrentWidget();
    } else if (wrap && listCount == 1) {
      set_location(_wrapY(hy, location, _widgets.get(), nullptr));
      target = getCurrentWidget();
    } else if (wrap && listCount > 1) {
      const int32_t m = _findNextY(hy, listIndex, nullptr, &_lists);
      set_listIndex(m != -1 ? m : _wrapY(hy, listIndex, nullptr, &_lists));
      if (hy == -1) set_location(widgetCount() - 1);
      target = getCurrentWidget();
    }
  }
  // Invisible widgets are passed over by repeating the move, at most once per widget.
  if (target && !widgetVisible(target) && depth < widgetCount()) {
    _doInput(hx, hy, depth + 1);
    return;
  }
  if (callback) callback("cursor_jump", target);
}

}  // namespace kite::addons::ui
