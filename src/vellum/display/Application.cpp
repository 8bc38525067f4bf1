/*
 * Connects windows to the display tree: each window gets a stage, window input becomes events on
 * display objects, and each render turns a stage into pixels in the window's buffer. Pointer input
 * is first resolved by a hit test from the stage down, and the event is then dispatched to the
 * object found, or to the stage when there is none. Keys and text go to the focused object
 * instead. State kept between calls (the object under the pointer, the pressed objects, the
 * primary touch, the last background fill) decides which follow-up events are sent and whether a
 * fill can be skipped. create() must have given a window its stage before the handlers do anything
 * for it.
 */
#include "vellum/display/Application.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "loom/ui/Window.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Blend.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/DisplayObjectContainer.h"
#include "vellum/display/InteractiveObject.h"
#include "vellum/display/Preloader.h"
#include "vellum/display/Stage.h"
#include "vellum/events/FocusEvent.h"
#include "vellum/events/FullScreenEvent.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/events/TextEvent.h"
#include "vellum/events/TouchEvent.h"
#include "vellum/render/Compositor.h"
#include "vellum/ui/Keyboard.h"

namespace vellum::display {

namespace {

// What a point hits below an object: nothing, a drawing of an object that takes no pointer
// events itself (its nearest interactive ancestor takes them), or a target.
struct Pick {
  // With hit true and target null, something was drawn at the point but no object has claimed it
  // yet; the caller one level up then decides. That differs from hit false, where the search goes
  // on to the siblings behind.
  bool hit = false;
  InteractiveObject* target = nullptr;
};

// Depth-first search that returns the frontmost hit. An invisible object, or a point outside its
// scrollRect, rules out the whole subtree, children included. The children come before the
// object's own drawing because they lie in front of it.
Pick pick(DisplayObject& o, const geom::Point& stagePoint) {
  if (!o.get_visible()) return {};
  geom::Point local = o.globalToLocal(stagePoint);
  auto scroll = o.get_scrollRect();
  if (scroll && !scroll->contains(local.x, local.y)) return {};
  auto* interactive = dynamic_cast<InteractiveObject*>(&o);
  bool takesEvents = interactive && interactive->get_mouseEnabled();
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(&o)) {
    // The highest index is drawn last and so lies on top; counting down makes the first hit the
    // visible one.
    for (int32_t i = container->get_numChildren() - 1; i >= 0; --i) {
      auto child = container->getChildAt(i);
      Pick p = pick(*child, stagePoint);
      if (!p.hit) continue;
      // A container that keeps its children from the pointer takes their events itself.
      if (!container->get_mouseChildren() || !p.target)
        return {true, takesEvents ? interactive : nullptr};
      return p;
    }
  }
  auto own = o.ownBounds();
  if (own && own->contains(local.x, local.y)) {
    // An interactive object that refuses the pointer lets it through to what lies below.
    if (interactive && !takesEvents) return {};
    // For an object that is not interactive this is {true, null}, which leaves the event to an
    // ancestor.
    return {true, interactive};
  }
  return {};
}

// Never returns null: a miss, or a hit that no ancestor claimed, falls back to the stage. The
// mouse and touch handlers rely on this when they use the target unchecked.
InteractiveObject* targetAt(Stage& stage, double x, double y) {
  Pick p = pick(stage, {x, y});
  return p.target ? p.target : &stage;
}

// Turns the raw pointer of the hit test into an owning reference, so the target outlives handlers
// that remove it from the tree during a dispatch.
core::Ref<InteractiveObject> refOf(InteractiveObject* o) {
  return o ? o->self<InteractiveObject>() : nullptr;
}

// Gives the index shared by _pressed, _buttonDown and the TYPES and CLICKS tables: 0 left, 1
// middle, 2 right. Any number other than 1 or 2 counts as left, so the result stays within those
// arrays.
int32_t buttonIndex(int32_t button) {
  return button == 1 ? 1 : button == 2 ? 2 : 0;
}

void writePng(const BitmapData& frame, const std::string& path) {
  if (frame.disposed() || frame.width() <= 0 || frame.height() <= 0)
    throw core::Error("No frame to write to \"" + path + "\".");
  // Encoded before the file is opened, because opening truncates: an exception from the encoder
  // leaves an existing file as it was.
  std::vector<uint8_t> png = frame.encode(frame.rect());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out)
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A failed open skips the write above and ends in this same error.
  if (!out) throw core::Error("Could not write the screenshot \"" + path + "\".");
}

}  // namespace

VELLUM_DEFINE_CLASS(vellum::display::Application, "vellum.display.Application",
                    loom::app::Application) {
  c.method("setPreloader", &Application::setPreloader);
}

void Application::init() {
  loom::app::Application::init();
  // The callable is kept in _drawTree as well as in compositor so that onRender can compare the
  // two and tell whether a program has put its own hook, or none, in place of the standard
  // drawing.
  _drawTree = [](Stage& stage, BitmapData& buffer) {
    render::Compositor::shared().renderStage(stage, buffer);
  };
  compositor = _drawTree;
}

void Application::create(const loom::app::Config& config) {
  loom::app::Application::create(config);
  Lib::set_application(self<Application>());
  bool first = true;
  for (const auto& window : get_windows()) {
    // The first window takes the stage that Lib already holds, so code that reaches the stage
    // through Lib draws into that window; each further window gets a stage of its own.
    auto stage = first ? Lib::get_stage() : core::make<Stage>();
    first = false;
    const auto& wc = window->get_config();
    stage->setStageSize(window->get_width(), window->get_height());
    if (wc.background) stage->set_color(*wc.background);
    stage->set_frameRate(config.fps);
    // Done before displayStateChanged is set below, so taking over the window's present mode does
    // not come back to the window as a request through that hook.
    if (window->get_fullscreen()) stage->set_displayState(StageDisplayState::FULL_SCREEN);
    stage->set_window(window);
    window->set_stage(stage);
    // The hook is stored in the stage, so an owning reference to the stage inside it would keep
    // the stage alive for good. Weak ones let both objects go, and a call after the window is gone
    // does nothing.
    std::weak_ptr<loom::ui::Window> weak = window;
    std::weak_ptr<Stage> weakStage = stage;
    stage->displayStateChanged = [weak, weakStage](StageDisplayState state) {
      auto w = weak.lock();
      if (!w) return;
      const bool full = state != StageDisplayState::NORMAL;
      // A mode the system refused is not reported as taken.
      if (w->set_fullscreen(full) != full)
        if (auto s = weakStage.lock())
          s->set_displayState(full ? StageDisplayState::NORMAL : StageDisplayState::FULL_SCREEN);
    };
  }
}

void Application::setPreloader(const core::Ref<Preloader>& preloader) {
  _preloader = preloader;
}

// The main window's stage decides the rate, so a change made on the stage at run time takes
// effect; the configured application rate counts only while there is no window or stage.
double Application::frameRate() const {
  auto window = get_window();
  if (window && window->get_stage()) return window->get_stage()->get_frameRate();
  return loom::app::Application::frameRate();
}

void Application::saveScreenshot(const std::string& path) {
  auto window = get_window();
  if (!window) throw core::Error("No window to take a screenshot of for \"" + path + "\".");
  writePng(*window->frameBuffer(), path);
}

void Application::onStart() {
  if (_preloader && !_preloader->get_complete()) _preloader->complete();
}

void Application::onFrame() {
  // One broadcast reaches every listening display object, on any stage or none.
  auto window = get_window();
  if (window && window->get_stage()) window->get_stage()->broadcastEnterFrame();
}

// Three cases: the standard tree drawing does its own background, a program's hook gets a freshly
// filled buffer, and with no compositor the fill alone is the frame, which can be skipped when it
// is still there.
void Application::onRender(loom::ui::Window& window) {
  const auto& stage = window.get_stage();
  const auto& buffer = window.frameBuffer();
  if (!stage || !buffer || buffer->disposed()) return;
  // The tree's own draw fills only what its first drawing leaves uncovered.
  if (!(compositor && compositor == _drawTree)) {
    // A program's own hook may paint what no setter marks.
    DisplayChange::markNextFrame();
    // The alpha byte is forced to opaque: a stage colour of 0x336699 fills as 0xFF336699.
    const uint32_t colour = 0xFF000000u | stage->get_color();
    // With nothing composed over it, a buffer no one has written since the last frame's fill
    // (the same living bitmap at the version that frame left) holds that fill still.
    const bool stillFilled = !compositor && _filled.buffer.lock() == buffer &&
                             _filled.version == buffer->version() && _filled.colour == colour;
    if (!stillFilled) Blend::fill(buffer->data(), colour, buffer->width() * buffer->height());
    _filled.colour = colour;
  }
  if (compositor) compositor(*stage, *buffer);
  buffer->touch();
  if (compositor) {
    // A compositor may have painted over the fill, so the record is voided; the colour stored
    // above then counts for nothing, as the buffer comparison fails first.
    _filled.buffer.reset();
  } else {
    _filled.buffer = buffer;
    // Read after touch(), so that this frame's own touch is not taken for a foreign write at the
    // next frame.
    _filled.version = buffer->version();
  }
}

void Application::onWindowActivate(loom::ui::Window& window) {
  if (const auto& stage = window.get_stage())
    stage->dispatchEvent(
        core::make<events::FocusEvent>(events::FocusEvent::FOCUS_IN, false, false));
}

void Application::onWindowDeactivate(loom::ui::Window& window) {
  if (const auto& stage = window.get_stage())
    stage->dispatchEvent(
        core::make<events::FocusEvent>(events::FocusEvent::FOCUS_OUT, false, false));
}

// The stage gets its new size before the event goes out, so that RESIZE listeners lay out against
// the new dimensions.
void Application::onWindowResize(loom::ui::Window& window, int32_t width, int32_t height) {
  const auto& stage = window.get_stage();
  if (!stage) return;
  stage->setStageSize(width, height);
  stage->dispatchEvent(core::make<events::Event>(events::Event::RESIZE, false, false));
}

void Application::onWindowFullscreen(loom::ui::Window& window, bool fullscreen) {
  const auto& stage = window.get_stage();
  if (!stage) return;
  bool stageFull = stage->get_displayState() != StageDisplayState::NORMAL;
  // When the change began on the stage the two already agree, and setting the state again is
  // avoided. The event is sent in either case.
  if (stageFull != fullscreen)
    stage->set_displayState(fullscreen ? StageDisplayState::FULL_SCREEN
                                       : StageDisplayState::NORMAL);
  stage->dispatchEvent(core::make<events::FullScreenEvent>(events::FullScreenEvent::FULL_SCREEN,
                                                           false, false, fullscreen, true));
}

void Application::onWindowLeave(loom::ui::Window& window) {
  const auto& stage = window.get_stage();
  if (!stage) return;
  if (auto over = _over.lock()) {
    // Cleared before the dispatch, so the next move into the window finds no previous object and
    // sends MOUSE_OVER again, even for the same target. The local reference keeps the object alive
    // meanwhile.
    _over.reset();
    dispatchMouse(*stage, events::MouseEvent::MOUSE_OUT, over.get(), false);
  }
  stage->dispatchEvent(core::make<events::Event>(events::Event::MOUSE_LEAVE, false, false));
}

void Application::dispatchKey(loom::ui::Window& window, const char* type, int32_t keyCode,
                              int32_t scanCode, uint16_t modifier) {
  const auto& stage = window.get_stage();
  if (!stage) return;
  auto event = core::make<events::KeyboardEvent>(
      type, true, false, ui::Keyboard::charCodeOf(keyCode, scanCode, modifier),
      ui::Keyboard::keyCodeOf(keyCode, scanCode), ui::Keyboard::locationOf(keyCode),
      (modifier & KMOD_CTRL) != 0, (modifier & KMOD_ALT) != 0, (modifier & KMOD_SHIFT) != 0,
      (modifier & KMOD_GUI) != 0);
  // Keys go to the object with the focus and bubble up to the stage.
  auto focus = stage->get_focus();
  // The focused object may have left this stage since it took the focus; the event then goes to
  // the stage itself, so its listeners still receive the key.
  if (focus && focus->get_stage() == stage.get()) {
    focus->dispatchEvent(event);
  } else {
    stage->dispatchEvent(event);
  }
}

void Application::onKeyDown(loom::ui::Window& window, int32_t keyCode, int32_t scanCode,
                            uint16_t modifier, bool) {
  dispatchKey(window, events::KeyboardEvent::KEY_DOWN, keyCode, scanCode, modifier);
}

void Application::onKeyUp(loom::ui::Window& window, int32_t keyCode, int32_t scanCode,
                          uint16_t modifier) {
  dispatchKey(window, events::KeyboardEvent::KEY_UP, keyCode, scanCode, modifier);
}

void Application::onTextInput(loom::ui::Window& window, const std::string& text) {
  const auto& stage = window.get_stage();
  if (!stage || text.empty()) return;
  // Unlike the key events above, this one is created cancelable (the second true), so a listener
  // can prevent its default.
  auto event = core::make<events::TextEvent>(events::TextEvent::TEXT_INPUT, true, true, text);
  auto focus = stage->get_focus();
  if (focus && focus->get_stage() == stage.get()) {
    focus->dispatchEvent(event);
  } else {
    stage->dispatchEvent(event);
  }
}

// Takes the position from the stage, not from a parameter, so a handler with new coordinates must
// call setPointerPosition first. Local coordinates are those of the target; stageX and stageY are
// set afterwards from the same pointer. A null target means the stage.
void Application::dispatchMouse(Stage& stage, const char* type, InteractiveObject* target,
                                bool buttonDown, int32_t delta) {
  if (!target) target = &stage;
  geom::Point local = target->globalToLocal({stage.pointerX(), stage.pointerY()});
  uint16_t mod = modifiers();
  auto event = core::make<events::MouseEvent>(
      type, true, false, local.x, local.y, nullptr, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0,
      (mod & KMOD_SHIFT) != 0, buttonDown, delta, (mod & KMOD_GUI) != 0, 0);
  event->stageX = stage.pointerX();
  event->stageY = stage.pointerY();
  target->dispatchEvent(event);
}

// The target is fixed once, before any listener runs, so OUT, OVER and MOVE of one movement agree
// even if a listener rearranges the tree. Moving from A to B sends MOUSE_OUT to A, then MOUSE_OVER
// and MOUSE_MOVE to B. If A has been destroyed, its weak reference yields null and only the last
// two are sent.
void Application::onMouseMove(loom::ui::Window& window, double x, double y) {
  const auto& stage = window.get_stage();
  if (!stage) return;
  stage->setPointerPosition(x, y);
  auto target = refOf(targetAt(*stage, x, y));
  auto over = _over.lock();
  if (over != target) {
    if (over) dispatchMouse(*stage, events::MouseEvent::MOUSE_OUT, over.get(), _buttonDown[0]);
    _over = target;
    dispatchMouse(*stage, events::MouseEvent::MOUSE_OVER, target.get(), _buttonDown[0]);
  }
  dispatchMouse(*stage, events::MouseEvent::MOUSE_MOVE, target.get(), _buttonDown[0]);
}

void Application::onMouseDown(loom::ui::Window& window, double x, double y, int32_t button) {
  static constexpr const char* TYPES[] = {events::MouseEvent::MOUSE_DOWN,
                                          events::MouseEvent::MIDDLE_MOUSE_DOWN,
                                          events::MouseEvent::RIGHT_MOUSE_DOWN};
  const auto& stage = window.get_stage();
  if (!stage) return;
  int32_t b = buttonIndex(button);
  stage->setPointerPosition(x, y);
  auto target = refOf(targetAt(*stage, x, y));
  // Remembered for each button separately, so that overlapping presses of two buttons can each end
  // in their own click. It is stored before the dispatch, ready for the release whatever the
  // listeners do.
  _pressed[b] = target;
  _buttonDown[b] = true;
  dispatchMouse(*stage, TYPES[b], target.get(), true);
}

void Application::onMouseUp(loom::ui::Window& window, double x, double y, int32_t button) {
  static constexpr const char* TYPES[] = {events::MouseEvent::MOUSE_UP,
                                          events::MouseEvent::MIDDLE_MOUSE_UP,
                                          events::MouseEvent::RIGHT_MOUSE_UP};
  static constexpr const char* CLICKS[] = {
      events::MouseEvent::CLICK, events::MouseEvent::MIDDLE_CLICK, events::MouseEvent::RIGHT_CLICK};
  const auto& stage = window.get_stage();
  if (!stage) return;
  int32_t b = buttonIndex(button);
  stage->setPointerPosition(x, y);
  auto target = refOf(targetAt(*stage, x, y));
  // Taken out and cleared before any listener runs, so one press yields at most one click.
  // Pressing on A and releasing on B sends the release to B and no click to either.
  auto pressed = std::move(_pressed[b]);
  _pressed[b] = nullptr;
  _buttonDown[b] = false;
  dispatchMouse(*stage, TYPES[b], target.get(), false);
  // A click is a press and a release on the same object.
  if (pressed && pressed == target) dispatchMouse(*stage, CLICKS[b], target.get(), false);
}

void Application::onMouseWheel(loom::ui::Window& window, double, double deltaY) {
  const auto& stage = window.get_stage();
  if (!stage || deltaY == 0) return;
  // The wheel handler uses no position of its own, so the target is whatever now lies under the
  // last pointer position.
  auto target = refOf(targetAt(*stage, stage->pointerX(), stage->pointerY()));
  dispatchMouse(*stage, events::MouseEvent::MOUSE_WHEEL, target.get(), _buttonDown[0],
                core::Num::toInt(deltaY));
}

// The hit test runs anew for every touch event, so a finger that slides from one object to another
// changes target on the way. The stage's pointer position is left alone, which is why the
// coordinates are passed in and not read from the stage.
void Application::dispatchTouch(loom::ui::Window& window, const char* type, int32_t id, double x,
                                double y) {
  const auto& stage = window.get_stage();
  if (!stage) return;
  auto target = refOf(targetAt(*stage, x, y));
  geom::Point local = target->globalToLocal({x, y});
  uint16_t mod = modifiers();
  auto event = core::make<events::TouchEvent>(
      type, true, false, id, id == _primaryTouch, local.x, local.y, 0.0, 0.0, 0.0, nullptr,
      (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0);
  event->stageX = x;
  event->stageY = y;
  target->dispatchEvent(event);
}

void Application::onTouchStart(loom::ui::Window& window, int32_t id, double x, double y) {
  // The first finger down while no other touches is the primary touch point.
  if (_primaryTouch < 0) _primaryTouch = id;
  dispatchTouch(window, events::TouchEvent::TOUCH_BEGIN, id, x, y);
}

void Application::onTouchMove(loom::ui::Window& window, int32_t id, double x, double y) {
  dispatchTouch(window, events::TouchEvent::TOUCH_MOVE, id, x, y);
}

void Application::onTouchEnd(loom::ui::Window& window, int32_t id, double x, double y) {
  dispatchTouch(window, events::TouchEvent::TOUCH_END, id, x, y);
  // Released only after the dispatch, so that the TOUCH_END of the primary finger is still marked
  // as primary.
  if (id == _primaryTouch) _primaryTouch = -1;
}

}  // namespace vellum::display
