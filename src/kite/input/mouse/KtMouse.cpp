/*
 * Turns stage mouse events and the game's polled mouse position into pointer coordinates, button
 * states and a wheel value, and decides whether the drawn or the system cursor shows. Button
 * events go straight to the button objects, while update runs once a step to move the pointer,
 * then the cursor container, then the buttons, and last expires the wheel. The cursor methods
 * share the visible and useSystemCursor settings plus a flag for the pointer being off the game's
 * rectangle. A replay bypasses the polling: playback writes the position, wheel and left button
 * directly.
 */
#include "kite/input/mouse/KtMouse.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/input/mouse/GraphicCursor.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtSignal0.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/DisplayObjectContainer.h"
#include "vellum/display/Stage.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/ui/Mouse.h"

namespace kite::input::mouse {

using kite::system::replay::MouseRecord;
using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::Bitmap;
using vellum::display::BitmapData;
using vellum::events::Event;
using vellum::events::MouseEvent;
using S = KtInputState;
using Listener = Callable<void(Event&)>;

void KtMouse::init(vellum::display::DisplayObjectContainer* cursorContainer) {
  KtPointer::init();
  if (cursorContainer) {
    _cursorContainer = std::static_pointer_cast<vellum::display::DisplayObjectContainer>(
        cursorContainer->shared_from_this());
    // The drawn cursor sits right under the pointer, so the container and its children are kept
    // out of mouse targeting; otherwise they could take the events meant for what lies beneath.
    cursorContainer->set_mouseChildren(false);
    cursorContainer->set_mouseEnabled(false);
  }
  // The buttons have to exist before listen, which binds their handlers.
  _leftButton = make<KtMouseButton>(KtMouseButton::LEFT, this);
  _middleButton = make<KtMouseButton>(KtMouseButton::MIDDLE, this);
  _rightButton = make<KtMouseButton>(KtMouseButton::RIGHT, this);
  _stage = vellum::Lib::get_stage();
  listen(true);
  if (KtG::signals && KtG::signals->gameStarted)
    KtG::signals->gameStarted->add(Callable<void()>::bind(this, &KtMouse::onGameStart));
  vellum::ui::Mouse::hide();
}

void KtMouse::listen(bool add) {
  auto stage = _stage.lock();
  // The flag keeps a second call from adding every listener twice. With the stage gone nothing is
  // done and the flag stays as it was.
  if (!stage || add == _listening) return;
  _listening = add;
  // Removal binds the listeners anew, so it relies on callables made from the same object and
  // method counting as the same listener.
  auto on = [&](const char* type, const Listener& listener) {
    if (add)
      stage->addEventListener(type, listener);
    else
      stage->removeEventListener(type, listener);
  };
  on(MouseEvent::MOUSE_DOWN, Listener::bind(_leftButton, &KtMouseButton::handleDown));
  on(MouseEvent::MOUSE_UP, Listener::bind(_leftButton, &KtMouseButton::handleUp));
  on(MouseEvent::MIDDLE_MOUSE_DOWN, Listener::bind(_middleButton, &KtMouseButton::handleDown));
  on(MouseEvent::MIDDLE_MOUSE_UP, Listener::bind(_middleButton, &KtMouseButton::handleUp));
  on(MouseEvent::RIGHT_MOUSE_DOWN, Listener::bind(_rightButton, &KtMouseButton::handleDown));
  on(MouseEvent::RIGHT_MOUSE_UP, Listener::bind(_rightButton, &KtMouseButton::handleUp));
  on(Event::MOUSE_LEAVE, Listener::bind(this, &KtMouse::handleMouseLeave));
  on(MouseEvent::MOUSE_WHEEL, Listener::bind(this, &KtMouse::handleMouseWheel));
}

vellum::display::DisplayObjectContainer* KtMouse::cursorContainer() const {
  // The lock ends with this call, so the raw pointer is good only while something else owns the
  // container.
  return _cursorContainer.lock().get();
}

void KtMouse::setContainerVisible(bool value) {
  if (auto container = _cursorContainer.lock()) container->set_visible(value);
}

void KtMouse::placeCursor(const Ref<Bitmap>& bitmap, double scale, int32_t xOffset,
                          int32_t yOffset) {
  // The offsets are relative to the container, which update moves to the pointer, so the picture
  // follows without being touched again.
  bitmap->set_x(xOffset);
  bitmap->set_y(yOffset);
  bitmap->set_scaleX(scale);
  bitmap->set_scaleY(scale);
  _cursor = bitmap;
  if (auto container = _cursorContainer.lock()) container->addChild(bitmap);
}

void KtMouse::load(const vellum::core::Dynamic& graphic, double scale, int32_t xOffset,
                   int32_t yOffset) {
  // The old picture leaves the container before the new one is added, so two cursors never show
  // together.
  if (_cursor) _cursor = kite::util::KtDestroyUtil::removeChild(_cursorContainer.lock(), _cursor);
  Ref<Bitmap> bitmap;
  if (graphic.isString()) {
    // An unknown id still yields a bitmap, only one without a picture; it does not fall back to
    // the default arrow.
    auto id = graphic.as<std::string>();
    // Read past the cache: the cursor keeps its own picture.
    bitmap = make<Bitmap>(vellum::Assets::exists(id) ? vellum::Assets::getBitmapData(id, false)
                                                     : nullptr);
  } else if (auto data = graphic.kind() == vellum::core::Dynamic::Kind::Object
                             ? vellum::core::cast<BitmapData>(graphic.asObject())
                             : nullptr) {
    bitmap = make<Bitmap>(data);
  } else {
    // Reached for no graphic and for any value that is neither a string nor a bitmap data.
    bitmap = make<Bitmap>(make<GraphicCursor>(0, 0));
  }
  placeCursor(bitmap, scale, xOffset, yOffset);
}

void KtMouse::loadClass(const vellum::core::ClassInfo& graphicClass, double scale, int32_t xOffset,
                        int32_t yOffset) {
  auto made = graphicClass.create();
  if (auto bitmap = vellum::core::cast<Bitmap>(made)) {
    // A ready bitmap is placed as it is and does not pass through load, so the old cursor has to
    // be removed here as well.
    if (_cursor) _cursor = kite::util::KtDestroyUtil::removeChild(_cursorContainer.lock(), _cursor);
    placeCursor(bitmap, scale, xOffset, yOffset);
    return;
  }
  load(vellum::core::Dynamic(made), scale, xOffset, yOffset);
}

void KtMouse::unload() {
  if (!_cursor) return;
  auto container = _cursorContainer.lock();
  // While the container shows, the default arrow takes the old picture's place and the player is
  // not left without a cursor. Otherwise the picture is just removed, and showCursor loads one
  // later if none is set.
  if (container && container->get_visible()) {
    load();
  } else {
    _cursor = kite::util::KtDestroyUtil::removeChild(container, _cursor);
  }
}

void KtMouse::destroy() {
  // Must come first: it needs the stage and the three buttons, all of which are cleared below.
  listen(false);
  _stage.reset();
  // The cursor stays in the container: a mouse that replaces this one on the same container
  // finds it there.
  _cursorContainer.reset();
  _cursor = nullptr;
  _leftButton = kite::util::KtDestroyUtil::destroy(_leftButton);
  _middleButton = kite::util::KtDestroyUtil::destroy(_middleButton);
  _rightButton = kite::util::KtDestroyUtil::destroy(_rightButton);
  if (KtG::signals && KtG::signals->gameStarted)
    KtG::signals->gameStarted->remove(Callable<void()>::bind(this, &KtMouse::onGameStart));
}

void KtMouse::reset() {
  for (auto* button : {&_leftButton, &_middleButton, &_rightButton})
    if (*button) (*button)->reset();
}

void KtMouse::update() {
  double mouseX = KtG::game ? KtG::game->get_mouseX() : 0;
  double mouseY = KtG::game ? KtG::game->get_mouseY() : 0;
  _globalScreenX = toGlobalX(mouseX);
  _globalScreenY = toGlobalY(mouseY);
  // Runs before the button updates below, because a button copies the pointer's screen position
  // when it notes a press or a release.
  updatePositions();
  // The pointer in the game's own pixels, where the drawn cursor stands.
  const auto& mode = KtG::scaleMode;
  // With no scale mode the multiplier is 1 and the offset 0. With a multiplier of 2 and an offset
  // of 10, a mouseX of 100 puts the container at 210.
  const double mx = mode && mode->pointerMultiplier ? mode->pointerMultiplier->x : 1;
  const double my = mode && mode->pointerMultiplier ? mode->pointerMultiplier->y : 1;
  const double ox = mode && mode->pointerOffset ? mode->pointerOffset->x : 0;
  const double oy = mode && mode->pointerOffset ? mode->pointerOffset->y : 0;
  if (visible) {
    if (auto container = _cursorContainer.lock()) {
      container->set_x(mouseX * mx + ox);
      container->set_y(mouseY * my + oy);
    }
  }
  // Called even when the cursor is not visible, so that a system cursor shown earlier for the
  // bands is hidden again.
  showSystemCursorOffTheGame(mouseX * mx + ox, mouseY * my + oy);
  // Copies: a button's swipe runs no game code, but destroy may clear the fields.
  for (auto button : {_leftButton, _middleButton, _rightButton})
    if (button) button->update();
  // A delta survives exactly one update: an event of 3 leaves wheel at 3 after the next update,
  // which clears the flag, and the update after that sets it to 0 unless another event came.
  if (!_wheelUsed) wheel = 0;
  _wheelUsed = false;
}

void KtMouse::onFocus() {
  reset();
  // The order matters: set_useSystemCursor may show the system cursor, and set_visible then has
  // the last word, so a cursor that was hidden before the focus went stays hidden.
  set_useSystemCursor(useSystemCursor);
  set_visible(_visibleWhenFocusLost);
}

void KtMouse::onFocusLost() {
  // Saved before set_visible(false) overwrites the field; onFocus restores from it.
  _visibleWhenFocusLost = visible;
  if (visible) set_visible(false);
  // Has to follow set_visible, since hideCursor hides the system cursor too.
  vellum::ui::Mouse::show();
}

void KtMouse::onGameStart() {
  // Setting the same value again is not idle: when visible, it runs showCursor, which loads the
  // default picture if none is there yet.
  set_visible(visible);
}

void KtMouse::onMouseWheel(MouseEvent& event) {
  if (!enabled) return;
  _wheelUsed = true;
  wheel = event.delta;
}

void KtMouse::onMouseLeave(Event*) {
  // Only the right and middle buttons are let go here; the left one keeps its state. Since onUp
  // tests enabled, a disabled mouse keeps all three as they are.
  if (_rightButton) _rightButton->onUp();
  if (_middleButton) _middleButton->onUp();
}

void KtMouse::handleMouseLeave(Event& event) {
  onMouseLeave(&event);
}

void KtMouse::handleMouseWheel(Event& event) {
  if (auto* e = dynamic_cast<MouseEvent*>(&event)) onMouseWheel(*e);
}

bool KtMouse::get_pressed() const {
  return _leftButton && _leftButton->get_pressed();
}
bool KtMouse::get_justPressed() const {
  return _leftButton && _leftButton->get_justPressed();
}
bool KtMouse::get_justReleased() const {
  return _leftButton && _leftButton->get_justReleased();
}
bool KtMouse::get_pressedRight() const {
  return _rightButton && _rightButton->get_pressed();
}
bool KtMouse::get_justPressedRight() const {
  return _rightButton && _rightButton->get_justPressed();
}
bool KtMouse::get_justReleasedRight() const {
  return _rightButton && _rightButton->get_justReleased();
}
bool KtMouse::get_pressedMiddle() const {
  return _middleButton && _middleButton->get_pressed();
}
bool KtMouse::get_justPressedMiddle() const {
  return _middleButton && _middleButton->get_justPressed();
}
bool KtMouse::get_justReleasedMiddle() const {
  return _middleButton && _middleButton->get_justReleased();
}

void KtMouse::showSystemCursor() {
  // An explicit choice of cursor clears the flag, so the next update judges the pointer's place
  // afresh.
  _systemOffTheGame = false;
  setContainerVisible(false);
  vellum::ui::Mouse::show();
}

void KtMouse::hideSystemCursor() {
  _systemOffTheGame = false;
  vellum::ui::Mouse::hide();
  // The drawn cursor returns only if one is wanted at all; during onFocus visible may still be
  // false, and set_visible then brings it back.
  if (visible) setContainerVisible(true);
}

// A game cut to its own rows (a box between bands) cuts the drawn cursor there too: over a band
// the system's shows instead, so the pointer is never lost.
void KtMouse::showSystemCursorOffTheGame(double x, double y) {
  bool off = false;
  if (visible && !useSystemCursor && KtG::game) {
    // The rectangle's left and top edges belong to the game, its right and bottom edges do not:
    // with x 0 and width 320, 319.5 is on and 320 is off. Without a rectangle the pointer counts
    // as on.
    if (const auto rect = KtG::game->get_scrollRect())
      off = x < rect->x || y < rect->y || x >= rect->x + rect->width || y >= rect->y + rect->height;
  }
  // Acting only on a change leaves the cursor alone on the other steps, so what the show and hide
  // methods set is not undone each update.
  if (off == _systemOffTheGame) return;
  _systemOffTheGame = off;
  if (off)
    vellum::ui::Mouse::show();
  else
    vellum::ui::Mouse::hide();
}

bool KtMouse::set_useSystemCursor(bool value) {
  if (value)
    showSystemCursor();
  else
    hideSystemCursor();
  useSystemCursor = value;
  return value;
}

void KtMouse::showCursor() {
  _systemOffTheGame = false;
  // With the system cursor in use no picture is loaded and the container is left as it is.
  if (useSystemCursor) {
    vellum::ui::Mouse::show();
    return;
  }
  if (!_cursor) load();
  setContainerVisible(true);
  vellum::ui::Mouse::hide();
}

void KtMouse::hideCursor() {
  _systemOffTheGame = false;
  // Hides both cursors, even when useSystemCursor is set.
  setContainerVisible(false);
  vellum::ui::Mouse::hide();
}

bool KtMouse::set_visible(bool value) {
  if (value)
    showCursor();
  else
    hideCursor();
  visible = value;
  return value;
}

Ref<MouseRecord> KtMouse::record() {
  bool leftUp = !_leftButton || _leftButton->get_released();
  // While the left button is not released a record is made every step, even with the pointer
  // still. The other two buttons are neither compared nor stored.
  if (_lastX == _globalScreenX && _lastY == _globalScreenY && leftUp && _lastWheel == wheel)
    return nullptr;
  // These hold the last recorded values, not the last step's, so a change is measured from the
  // latest record.
  _lastX = _globalScreenX;
  _lastY = _globalScreenY;
  _lastWheel = wheel;
  return make<MouseRecord>(_globalScreenX, _globalScreenY,
                           _leftButton ? static_cast<int32_t>(_leftButton->current) : 0, wheel);
}

void KtMouse::playback(const MouseRecord& record) {
  wheel = record.wheel;
  _globalScreenX = record.x;
  _globalScreenY = record.y;
  // Must precede noteEdge, which copies the pointer's position for a press or builds a swipe from
  // it on a release.
  updatePositions();
  if (!_leftButton) return;
  _leftButton->current = static_cast<S>(record.button);
  // A button tests a press against where it went down, which the device update keeps.
  _leftButton->noteEdge();
}

}  // namespace kite::input::mouse

VELLUM_DEFINE_CLASS(kite::input::mouse::KtMouse, "kite.input.mouse.KtMouse",
                    kite::input::KtPointer) {
  using kite::input::mouse::KtMouse;
  // visible and useSystemCursor are bound with their setters, so a write through reflection
  // switches the cursors as well as the field.
  c.field("enabled", &KtMouse::enabled)
      .field("wheel", &KtMouse::wheel)
      .property("visible", &KtMouse::visible, &KtMouse::set_visible)
      .property("useSystemCursor", &KtMouse::useSystemCursor, &KtMouse::set_useSystemCursor)
      .accessor("pressed", &KtMouse::get_pressed)
      .accessor("justPressed", &KtMouse::get_justPressed)
      .accessor("justReleased", &KtMouse::get_justReleased)
      .accessor("pressedRight", &KtMouse::get_pressedRight)
      .accessor("justPressedRight", &KtMouse::get_justPressedRight)
      .accessor("justReleasedRight", &KtMouse::get_justReleasedRight)
      .accessor("pressedMiddle", &KtMouse::get_pressedMiddle)
      .accessor("justPressedMiddle", &KtMouse::get_justPressedMiddle)
      .accessor("justReleasedMiddle", &KtMouse::get_justReleasedMiddle)
      .constructor();
}
