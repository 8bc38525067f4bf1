#pragma once

#include <cstdint>

#include "vellum/core/Callable.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/DisplayObjectContainer.h"
#include "vellum/display/StageAlign.h"
#include "vellum/display/StageDisplayState.h"
#include "vellum/display/StageScaleMode.h"

namespace loom::ui {
class Window;
}

namespace vellum::display {

class BitmapData;
class InteractiveObject;

// The root of the display tree: the window's client area. The window code sets its size and
// the pointer position and dispatches the device and window events on it; `broadcastEnterFrame`
// sends "enterFrame" to every display object that listens for it.
class Stage : public DisplayObjectContainer {
  VELLUM_CLASS(Stage)
 public:
  void init(int32_t width = 0, int32_t height = 0);

  // The window's client size in pixels (not the bounds of the stage's children, which
  // width and height give as for any container).
  int32_t get_stageWidth() const { return _stageWidth; }
  int32_t get_stageHeight() const { return _stageHeight; }
  // Negative sizes count as 0. Nothing is dispatched: the window code sends "resize".
  void setStageSize(int32_t width, int32_t height);

  double get_frameRate() const { return _frameRate; }
  // Frames per second, at least 0.01 and at most 1000.
  double set_frameRate(double v);
  StageScaleMode get_scaleMode() const { return _scaleMode; }
  StageScaleMode set_scaleMode(StageScaleMode v) {
    DisplayChange::mark();
    return _scaleMode = v;
  }
  StageAlign get_align() const { return _align; }
  StageAlign set_align(StageAlign v) {
    DisplayChange::mark();
    return _align = v;
  }
  StageDisplayState get_displayState() const { return _displayState; }
  // Calls displayStateChanged when the state changes, so the window code can follow.
  StageDisplayState set_displayState(StageDisplayState v);
  uint32_t get_color() const { return _color; }
  uint32_t set_color(uint32_t rgb) {
    DisplayChange::mark();
    return _color = rgb & 0xFFFFFFu;
  }

  // The object with the keyboard focus, held weakly. Changing it dispatches nothing: on the
  // stage "focusIn" and "focusOut" mean the window's focus, which the window code reports.
  core::Ref<InteractiveObject> get_focus() const { return _focus.lock(); }
  void set_focus(const std::shared_ptr<InteractiveObject>& o) { _focus = o; }

  // The pointer in stage space, stored by the window code; display objects read their
  // mouseX/mouseY from it.
  void setPointerPosition(double x, double y) { _pointerX = x, _pointerY = y; }
  double pointerX() const { return _pointerX; }
  double pointerY() const { return _pointerY; }

  // One display frame: every display object listening for "enterFrame" gets it.
  void broadcastEnterFrame();

  // The window that shows this stage, held weakly; null off any window.
  core::Ref<loom::ui::Window> get_window() const { return _window.lock(); }
  void set_window(const std::shared_ptr<loom::ui::Window>& window) { _window = window; }
  // The window's frame buffer that this stage is composed into; null off any window.
  core::Ref<BitmapData> frameBuffer() const;

  core::Callable<void(StageDisplayState)> displayStateChanged;

 private:
  int32_t _stageWidth = 0;
  int32_t _stageHeight = 0;
  double _frameRate = 60;
  StageScaleMode _scaleMode = StageScaleMode::SHOW_ALL;
  StageAlign _align = StageAlign::CENTER;
  StageDisplayState _displayState = StageDisplayState::NORMAL;
  uint32_t _color = 0xFFFFFF;
  std::weak_ptr<InteractiveObject> _focus;
  double _pointerX = 0;
  double _pointerY = 0;
  core::Ref<events::Event> _enterFrame;
  std::weak_ptr<loom::ui::Window> _window;
};

}  // namespace vellum::display
