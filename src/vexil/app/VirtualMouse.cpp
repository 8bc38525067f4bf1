#include "vexil/app/VirtualMouse.h"

#include <algorithm>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/KtPointer.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtTimer.h"
#include "loom/app/Application.h"
#include "loom/ui/Window.h"
#include "vellum/Lib.h"
#include "vellum/core/Num.h"
#include "vellum/display/DisplayObjectContainer.h"
#include "vellum/display/Stage.h"
#include "vellum/events/MouseEvent.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

loom::ui::Window* firstWindow() {
  auto* app = loom::app::Application::current();
  return app ? app->get_window().get() : nullptr;
}

// The stage the pointer stands on: the first window's, or the display list's own without one.
Ref<vellum::display::Stage> pointerStage(loom::ui::Window* window) {
  if (window && window->get_stage()) return window->get_stage();
  return vellum::Lib::get_stage();
}

// Moves the innermost screen's cursor to the engine mouse (game pixels; the window point
// without one), leaving it shown or hidden as it was.
void moveCursor(double x, double y) {
  auto* leaf = kite::addons::ui::KtUI::getLeafUIState();
  Ref<kite::addons::ui::KtUICursor> cursor = leaf ? leaf->get_cursor() : nullptr;
  if (!cursor) return;
  if (const auto& mouse = kite::KtG::mouse) {
    x = mouse->x;
    y = mouse->y;
  }
  bool visible = cursor->visible;
  cursor->jumpToXY(x, y);
  cursor->set_visible(visible);
}

// The game's pointer (the stage's, which hit tests, hover and the drawn pointer read) to the
// window point, as a mouse's move would take it there; the system's pointer stays where the
// player left it, and its next real move takes the game's back there. Without a window the
// stage alone takes it. A window's pointer stands on whole pixels, as a mouse's does.
void pointTo(loom::ui::Window* window, double x, double y) {
  if (auto* app = window ? window->get_application() : nullptr)
    app->onMouseMove(*window, Num::toInt(x), Num::toInt(y));
  else
    pointerStage(window)->setPointerPosition(x, y);
}

// The engine's mouse at once where the stage's pointer now stands, read through the game
// object's placement as the engine reads it each step (so through the scale mode too): a
// press in this very step finds it over the widget.
void setEngineMouse(double x, double y) {
  const auto& mouse = kite::KtG::mouse;
  if (!mouse) return;
  if (const auto& game = kite::KtG::game; game && game->get_stage()) {
    mouse->setGlobalScreenPositionUnsafe(game->get_mouseX(), game->get_mouseY());
    return;
  }
  mouse->x = Num::toInt(x);
  mouse->y = Num::toInt(y);
}

// The window's (or without one the stage's) last pixel in each direction; below 0 when it has
// no size yet.
vellum::geom::Point lastPixel(loom::ui::Window* window, const Ref<vellum::display::Stage>& stage) {
  if (window) return {window->get_width() - 1.0, window->get_height() - 1.0};
  return {stage->get_stageWidth() - 1.0, stage->get_stageHeight() - 1.0};
}

double clampTo(double v, double last) {
  if (last < 0) return v;
  return v < 0 ? 0 : v > last ? last : v;
}

int32_t clampDirection(int32_t v) {
  return v < -1 ? -1 : v > 1 ? 1 : v;
}

}  // namespace

void VirtualMouse::init() {}

int32_t VirtualMouse::set_moveX(int32_t value) {
  return moveX = clampDirection(value);
}

int32_t VirtualMouse::set_moveY(int32_t value) {
  return moveY = clampDirection(value);
}

void VirtualMouse::update(double elapsed) {
  handBackSystemPointer();
  if (moveX == 0 && moveY == 0) {
    currSpeed = 0;
    return;
  }
  if (currSpeed == 0) currSpeed = speed;
  if (currSpeed < maxSpeed) {
    // Grows by the factor `acceleration` per 1/60 s.
    currSpeed = currSpeed * acceleration * (elapsed * 60) + currSpeed * (1 - elapsed * 60);
    if (currSpeed > maxSpeed) currSpeed = maxSpeed;
  }
  loom::ui::Window* window = firstWindow();
  auto stage = pointerStage(window);
  const vellum::geom::Point last = lastPixel(window, stage);
  const double x = clampTo(stage->get_mouseX() + moveX * currSpeed, last.x);
  const double y = clampTo(stage->get_mouseY() + moveY * currSpeed, last.y);
  pointTo(window, x, y);
  setEngineMouse(x, y);
  moveCursor(x, y);
  _steered = true;
  _steeredX = Num::toInt(x);
  _steeredY = Num::toInt(y);
  drawSteeredPointer();
  set_moveX(0);
  set_moveY(0);
}

void VirtualMouse::drawSteeredPointer() {
  const auto& mouse = kite::KtG::mouse;
  if (_drawnForSystem || !mouse || !mouse->useSystemCursor) return;
  _drawnForSystem = true;
  // The engine's own picture, which follows the game's pointer.
  auto* box = mouse->cursorContainer();
  if (box && box->get_numChildren() == 0) mouse->load();
  _picture = box && box->get_numChildren() > 0 ? box->getChildAt(0) : nullptr;
  mouse->set_useSystemCursor(false);
}

void VirtualMouse::handBackSystemPointer() {
  if (!_drawnForSystem) return;
  const auto& mouse = kite::KtG::mouse;
  if (mouse) {
    const auto stage = pointerStage(firstWindow());
    // Still where the keys left it: no move of the mouse's.
    if (steeredTo(Num::toInt(stage->get_mouseX()), Num::toInt(stage->get_mouseY()))) return;
  }
  _drawnForSystem = false;
  if (!mouse || mouse->useSystemCursor) return;
  // The options chose a picture since: theirs stays.
  auto* box = mouse->cursorContainer();
  if (box && box->get_numChildren() > 0 && box->getChildAt(0) != _picture.lock()) return;
  // Hidden as the game's picture was (the hand shows): the system's stays hidden too.
  const bool shown = mouse->visible;
  mouse->set_useSystemCursor(true);
  if (!shown) mouse->set_visible(false);
}

void VirtualMouse::setWindowPosition(double x, double y) {
  _steered = false;
  loom::ui::Window* window = firstWindow();
  pointTo(window, x, y);
  setEngineMouse(x, y);
  moveCursor(x, y);
}

void VirtualMouse::setGamePosition(double x, double y) {
  // Back through the scale mode (a magnified game's pixel covers several of the window's),
  // then from the game object to the stage, which is the window.
  vellum::geom::Point p{kite::input::KtPointer::fromGlobalX(x),
                        kite::input::KtPointer::fromGlobalY(y)};
  if (const auto& game = kite::KtG::game; game && game->get_stage()) p = game->localToGlobal(p);
  setWindowPosition(p.x, p.y);
}

void VirtualMouse::setWorldPosition(double x, double y, const Ref<kite::KtCamera>& camera,
                                    double scrollFactorX, double scrollFactorY) {
  auto at = kite::input::KtPointer::getGlobalScreenPositionOf(x, y, camera, scrollFactorX,
                                                              scrollFactorY);
  setGamePosition(at->x, at->y);
  at->put();
}

void VirtualMouse::setOnObject(kite::KtObject& object, double width, double height) {
  Ref<kite::KtCamera> camera;
  if (const auto& cameras = object.get_cameras(); cameras && !cameras->empty())
    camera = cameras->front();
  const double fx = object.scrollFactor ? object.scrollFactor->x : 1;
  const double fy = object.scrollFactor ? object.scrollFactor->y : 1;
  setWorldPosition(object.x + width * 0.5, object.y + height * 0.5, camera, fx, fy);
}

void VirtualMouse::press(int32_t button) {
  auto* app = loom::app::Application::current();
  loom::ui::Window* window = firstWindow();
  if (!kite::KtG::mouse) return;
  if (!app || !window) return pressOnStage(button, true);
  // Where the pointer stands in the window now: a move of this step has not yet reached the
  // engine's mouse, whose place is in game pixels besides.
  auto stage = pointerStage(window);
  app->onMouseDown(*window, stage->get_mouseX(), stage->get_mouseY(), button);
}

void VirtualMouse::release(int32_t button) {
  auto* app = loom::app::Application::current();
  loom::ui::Window* window = firstWindow();
  if (!kite::KtG::mouse) return;
  if (!app || !window) return pressOnStage(button, false);
  auto stage = pointerStage(window);
  app->onMouseUp(*window, stage->get_mouseX(), stage->get_mouseY(), button);
}

void VirtualMouse::pressOnStage(int32_t button, bool down) {
  using vellum::events::MouseEvent;
  const char* type =
      button == 1   ? (down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP)
      : button == 2 ? (down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP)
                    : (down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP);
  pointerStage(nullptr)->dispatchEvent(*vellum::core::make<MouseEvent>(type, true, false));
}

void VirtualMouse::click() {
  press(0);
  // The engine's timers run before the screens in a step, so a release after 0.0001 s would
  // land in the very step that first sees the press, and no screen would see the button
  // down. Half a step more than one step puts it in the step after.
  const double wait = std::max(0.0001, 1.5 * kite::KtG::elapsed);
  std::weak_ptr<VirtualMouse> weak = std::static_pointer_cast<VirtualMouse>(shared_from_this());
  vellum::core::make<kite::util::KtTimer>()->start(
      wait, kite::util::KtTimer::Callback([weak](const Ref<kite::util::KtTimer>&) {
        if (auto m = weak.lock()) m->release(0);
      }));
}

void VirtualMouse::refreshFromOptions(const Dynamic& speedText, const Dynamic& accelerationText) {
  setSpeedFromStr(speedText);
  setAccelFromStr(accelerationText);
}

void VirtualMouse::setSpeedFromStr(const Dynamic& value) {
  const std::string text = value.isNull() ? "null" : value.as<std::string>();
  double s = 4;
  if (text == "slowest")
    s = 1;
  else if (text == "slow")
    s = 2;
  else if (text == "fast")
    s = 8;
  set_speed(s);
}

void VirtualMouse::setAccelFromStr(const Dynamic& value) {
  const std::string text = value.isNull() ? "null" : value.as<std::string>();
  acceleration = 1.1;
  if (text == "none")
    acceleration = 1.0;
  else if (text == "slow")
    acceleration = 1.05;
  else if (text == "fast")
    acceleration = 1.25;
}

double VirtualMouse::set_speed(double value) {
  speed = value;
  maxSpeed = 4 * value;
  currSpeed = value;
  return value;
}

}  // namespace com::corvanta::vexil
