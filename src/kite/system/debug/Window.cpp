/*
 * Builds a floating panel out of tiny stretched bitmaps and lets the pointer drag and resize it. A
 * requested size passes through absTruncated into _width and _height, then updateSize clamps it
 * and lays out the parts, while bound limits the position. Pointer listeners wait until the window
 * is on a stage: onMouseMove sets the hover flags, onMouseDown turns them into a drag or a resize,
 * and onMouseUp ends both. Windows that cannot be closed take an index from WINDOW_AMOUNT and
 * share one saved list, so the order of their making decides whose flag is whose.
 */
#include "kite/system/debug/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kite/KtG.h"
#include "kite/math/KtMath.h"
#include "kite/system/debug/DebuggerUtil.h"
#include "kite/system/debug/GraphicCloseButton.h"
#include "kite/system/debug/GraphicWindowHandle.h"
#include "kite/system/ui/KtSystemButton.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtSave.h"
#include "vellum/Lib.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/DisplayObjectContainer.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/text/TextField.h"

namespace kite::system::debug {

using kite::system::ui::KtSystemButton;
using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::Bitmap;
using vellum::display::BitmapData;
using vellum::events::Event;
using vellum::events::MouseEvent;
using vellum::geom::Point;
using vellum::geom::Rectangle;

int32_t Window::WINDOW_AMOUNT = 0;

namespace {

// Just below the largest finite double, about 1.798e308, so that a window without bounds goes
// through the same clamp as one with them.
constexpr double NO_LIMIT = 1.79e308;

// Exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool resetRegistered = kite::KtG::addStartReset(&Window::resetStatics);

// Drops the sign: a size of -120 counts as 120.
int32_t absTruncated(double value) {
  return Num::toInt(std::fabs(value), 0);
}

// The colour's top byte is its alpha, which the transparent bitmap keeps: BG_COLOR's 0xDD lets a
// little show through.
Ref<Bitmap> filled(int32_t width, int32_t height, uint32_t color) {
  return make<Bitmap>(make<BitmapData>(width, height, true, color));
}

// The saved list, when the save holds one it may take: a list of at most MAX_SETTINGS flags.
// Anything else is outside input that the defaults replace.
bool usableSettings(const Dynamic& value) {
  if (value.kind() != Dynamic::Kind::Array) return false;
  auto list = value.asArray();
  // Checked before the loop, so an oversized list is refused without being walked. An empty list
  // passes, and then hides each window that reads it.
  if (!list || list->size() > Window::MAX_SETTINGS) return false;
  for (const Dynamic& entry : *list)
    if (entry.kind() != Dynamic::Kind::Bool) return false;
  return true;
}

}  // namespace

// Indices start at 0 again, so windows rebuilt in the same order find the same saved flags.
void Window::resetStatics() {
  WINDOW_AMOUNT = 0;
}

// Each call makes a new binding, so removing a listener relies on two bindings of the same object
// and method comparing equal.
Window::Listener Window::listener(void (Window::*method)(Event&)) {
  return Listener::bind(this, method);
}

void Window::init(const std::string& title, const Ref<BitmapData>& icon, double width,
                  double height, bool resizable, std::optional<Rectangle> bounds, bool closable) {
  Sprite::init();
  minSize = Point(50, 30);
  _width = absTruncated(width);
  _height = absTruncated(height);
  // Sets maxSize, which updateSize reads further down.
  updateBounds(bounds);
  _drag = Point(0, 0);
  _resizable = resizable;
  _closable = closable;

  _shadow = filled(1, 2, 0xFF000000u);
  // One pixel in size, so that updateSize can use the wanted width and height directly as scales.
  _background = filled(1, 1, BG_COLOR);
  _header = filled(1, HEADER_HEIGHT, HEADER_COLOR);
  _background->set_y(_header->get_height());
  _title = DebuggerUtil::createTextField(2, -1);
  _title->set_alpha(HEADER_ALPHA);
  _title->set_text(title);
  addChild(_shadow);
  addChild(_background);
  addChild(_header);
  addChild(_title);

  if (icon) {
    auto iconBitmap = make<Bitmap>(DebuggerUtil::fixSize(icon));
    iconBitmap->set_x(5);
    iconBitmap->set_y(2);
    iconBitmap->set_alpha(HEADER_ALPHA);
    _title->set_x(iconBitmap->get_x() + iconBitmap->get_width() + 2);
    addChild(iconBitmap);
  }
  if (_resizable) {
    _handle = make<Bitmap>(DebuggerUtil::fixSize(make<GraphicWindowHandle>(0, 0)));
    addChild(_handle);
  }
  if (closable) {
    _closeButton = make<KtSystemButton>(make<GraphicCloseButton>(0, 0),
                                        vellum::core::Callable<void()>::bind(this, &Window::close));
    _closeButton->set_alpha(HEADER_ALPHA);
    addChild(_closeButton);
  } else {
    // The index must be set before loadSaveData, which reads the flag at _id.
    _id = WINDOW_AMOUNT;
    loadSaveData();
    WINDOW_AMOUNT += 1;
  }
  // With both sizes 0 the layout is skipped and even the minimum does not apply until a resize;
  // 200 by 0 becomes 200 by 30.
  if (_width != 0 || _height != 0) updateSize();
  bound();
  addEventListener(Event::ENTER_FRAME, listener(&Window::init));
}

// Afterwards the parts are null, so resize and updateSize, which use them unguarded, must not be
// called.
void Window::destroy() {
  minSize = Point();
  maxSize = Point();
  _bounds.reset();
  for (Ref<Bitmap>* part : {&_shadow, &_background, &_header, &_handle}) {
    if (*part) removeChild(*part);
    *part = nullptr;
  }
  if (_title) removeChild(_title);
  _title = nullptr;
  _drag = Point();
  _closeButton = kite::util::KtDestroyUtil::destroy(_closeButton);
  if (auto stage = vellum::Lib::get_stage()) {
    if (stage->hasEventListener(MouseEvent::MOUSE_MOVE))
      stage->removeEventListener(MouseEvent::MOUSE_MOVE, listener(&Window::onMouseMove));
    if (hasEventListener(MouseEvent::MOUSE_DOWN))
      removeEventListener(MouseEvent::MOUSE_DOWN, listener(&Window::onMouseDown));
    if (stage->hasEventListener(MouseEvent::MOUSE_UP))
      stage->removeEventListener(MouseEvent::MOUSE_UP, listener(&Window::onMouseUp));
  }
  // A window destroyed before it reached a stage would otherwise attach its listeners later.
  removeEventListener(Event::ENTER_FRAME, listener(&Window::init));
}

void Window::resize(double width, double height) {
  _width = absTruncated(width);
  _height = absTruncated(height);
  updateSize();
}

void Window::reposition(double x, double y) {
  set_x(x);
  set_y(y);
  bound();
}

void Window::updateBounds(std::optional<Rectangle> bounds) {
  _bounds = bounds;
  maxSize = bounds ? Point(bounds->width, bounds->height) : Point(NO_LIMIT, NO_LIMIT);
}

// Needs the clamped size, so init calls it after updateSize. With bounds from 0 to 640 and a width
// of 200, x stays between 0 and 440; the shadow below the window is not counted.
void Window::bound() {
  if (!_bounds) return;
  set_x(kite::math::KtMath::bound(get_x(), _bounds->left(), _bounds->right() - _width));
  set_y(kite::math::KtMath::bound(get_y(), _bounds->top(), _bounds->bottom() - _height));
}

void Window::updateSize() {
  _width = Num::toInt(kite::math::KtMath::bound(_width, minSize.x, maxSize.x), 0);
  _height = Num::toInt(kite::math::KtMath::bound(_height, minSize.y, maxSize.y), 0);
  _header->set_scaleX(_width);
  _background->set_scaleX(_width);
  // The body starts under the header: a height of 100 leaves 100 - 15 = 85.
  _background->set_scaleY(_height - _header->get_height());
  _shadow->set_scaleX(_width);
  _shadow->set_y(_height);
  _title->set_width(_width - 4);
  if (_resizable) {
    _handle->set_x(_width - _handle->get_width());
    _handle->set_y(_height - _handle->get_height());
  }
  if (_closeButton) {
    _closeButton->set_x(_width - _closeButton->get_width() - 3);
    _closeButton->set_y(3);
  }
}

void Window::setVisible(bool value) {
  set_visible(value);
  if (!_closable) {
    auto data = kite::KtG::save->data;
    // An index of 64 or more is not recorded, which keeps the list within the length
    // usableSettings accepts.
    if (data && _id >= 0 && static_cast<size_t>(_id) < MAX_SETTINGS) {
      Dynamic stored = data->get(SETTINGS_FIELD);
      auto list = usableSettings(stored) ? stored.asArray() : Dynamic::array();
      // Fills the gap with false: index 2 on an empty list gives three entries, the first two
      // meaning hidden.
      if (list->size() <= static_cast<size_t>(_id)) list->resize(_id + 1, Dynamic(false));
      (*list)[_id] = get_visible();
      data->set(SETTINGS_FIELD, list);
    }
    kite::KtG::save->flush();
  }
  if (toggleButton) toggleButton->set_toggled(!get_visible());
  if (get_visible()) putOnTop();
}

void Window::toggleVisible() {
  setVisible(!get_visible());
}

void Window::putOnTop() {
  // Relies on addChild placing a child that is already there above its siblings.
  if (auto* parent = get_parent())
    parent->addChild(std::static_pointer_cast<Window>(shared_from_this()));
}

void Window::loadSaveData() {
  auto data = kite::KtG::save->data;
  if (!data) return;
  if (data->exists(SETTINGS_FIELD)) {
    const Dynamic stored = data->get(SETTINGS_FIELD);
    if (usableSettings(stored)) {
      auto list = stored.asArray();
      // An index past the end means hidden: after the defaults, ten true flags, windows with index
      // 10 and above start hidden.
      set_visible(_id >= 0 && static_cast<size_t>(_id) < list->size() && (*list)[_id].asBool());
      return;
    }
    vellum::core::Trace::trace(
        "Window: the saved \"windowSettings\" is not a list of at most 64 flags; the defaults "
        "replace it");
  }
  initSaveData();
  // The second pass finds the flags just written and returns, so the recursion goes one level
  // deep.
  loadSaveData();
}

void Window::initSaveData() {
  auto list = Dynamic::array();
  list->assign(DEFAULT_SETTINGS, Dynamic(true));
  if (auto data = kite::KtG::save->data) data->set(SETTINGS_FIELD, list);
  kite::KtG::save->flush();
}

void Window::update() {}

void Window::init(Event&) {
  auto* stage = get_stage();
  if (!stage) return;
  removeEventListener(Event::ENTER_FRAME, listener(&Window::init));
  // Move and release are heard on the stage, so a drag goes on, and can end, while the pointer is
  // outside the window; a press counts only on the window itself.
  stage->addEventListener(MouseEvent::MOUSE_MOVE, listener(&Window::onMouseMove));
  stage->addEventListener(MouseEvent::MOUSE_UP, listener(&Window::onMouseUp));
  addEventListener(MouseEvent::MOUSE_DOWN, listener(&Window::onMouseDown));
}

void Window::onMouseMove(Event&) {
  // resize drops the sign, so a pointer far to the left would make the window grow again; held at
  // 0, it leads to the minimum size instead.
  const double mx = std::max(get_mouseX(), 0.0);
  const double my = std::max(get_mouseY(), 0.0);
  auto* parent = get_parent();
  if (parent && !parent->get_visible()) {
    _overHeader = _overHandle = false;
  } else if (_dragging) {
    _overHeader = true;
    // Measured in the parent's coordinates, because the window's own move along with it. Grabbed
    // at (20, 5), with the parent's pointer at (120, 65), the window goes to (100, 60).
    if (parent) reposition(parent->get_mouseX() - _drag.x, parent->get_mouseY() - _drag.y);
  } else if (_resizing) {
    _overHandle = true;
    resize(mx + _drag.x, my + _drag.y);
  } else if (mx <= _width && my <= _height) {
    _overHeader = mx <= _header->get_width() && my <= _header->get_height();
    if (_resizable)
      _overHandle = mx >= _width - _handle->get_width() && my >= _height - _handle->get_height();
  } else {
    _overHeader = _overHandle = false;
  }
}

void Window::onMouseDown(Event&) {
  // Acts on the flags left by the last mouse move; where both are set, the header wins.
  if (_overHeader) {
    putOnTop();
    _dragging = true;
    _drag = Point(get_mouseX(), get_mouseY());
  } else if (_overHandle) {
    putOnTop();
    _resizing = true;
    // Here _drag is the distance from the pointer to the right and bottom edges: a width of 200
    // grabbed at 195 gives 5, and a pointer at 250 then makes it 255.
    _drag = Point(_width - get_mouseX(), _height - get_mouseY());
  }
}

void Window::onMouseUp(Event&) {
  _dragging = _resizing = false;
}

void Window::close() {
  destroy();
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::Window, "kite.system.debug.Window",
                    vellum::display::Sprite) {
  using kite::system::debug::Window;
  // The template argument is the class that gets made.
  c.constructor(&kite::system::debug::Window::fromArguments<Window>);
}
