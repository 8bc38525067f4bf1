/*
 * Keeps the state of the display root and passes it on to the window side. init sets the size and
 * creates the event that broadcastEnterFrame dereferences, so it must run before the first frame.
 * The window is reached through a weak reference, locked for each use.
 */
#include "vellum/display/Stage.h"

#include <algorithm>
#include <cmath>

#include "loom/ui/Window.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/InteractiveObject.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::Stage, "vellum.display.Stage",
                    vellum::display::DisplayObjectContainer) {
  c.accessor("stageWidth", &Stage::get_stageWidth)
      .accessor("stageHeight", &Stage::get_stageHeight)
      .property("frameRate", &Stage::_frameRate, &Stage::set_frameRate)
      .property("scaleMode", &Stage::_scaleMode, &Stage::set_scaleMode)
      .property("align", &Stage::_align, &Stage::set_align)
      .property("displayState", &Stage::_displayState, &Stage::set_displayState)
      .accessor("focus", &Stage::get_focus);
}

void Stage::init(int32_t width, int32_t height) {
  DisplayObjectContainer::init();
  _isStage = true;
  set_name("stage");
  setStageSize(width, height);
  _enterFrame = core::make<events::Event>(events::Event::ENTER_FRAME, false, false);
}

void Stage::setStageSize(int32_t width, int32_t height) {
  DisplayChange::mark();
  _stageWidth = std::max(width, 0);
  _stageHeight = std::max(height, 0);
}

double Stage::set_frameRate(double v) {
  // NaN keeps the old rate: its comparisons are all false, so clamp would let it through.
  if (std::isnan(v)) return _frameRate;
  return _frameRate = std::clamp(v, 0.01, 1000.0);
}

StageDisplayState Stage::set_displayState(StageDisplayState v) {
  if (v == _displayState) return v;
  // Stored before the callback runs, so a callback that reads the state sees the new one, and one
  // that sets the same state again returns at once instead of recursing.
  _displayState = v;
  if (displayStateChanged) displayStateChanged(v);
  return v;
}

void Stage::broadcastEnterFrame() {
  // One event object serves every frame, so an idle frame allocates nothing.
  DisplayObject::broadcastEnterFrame(*_enterFrame);
}

core::Ref<BitmapData> Stage::frameBuffer() const {
  auto window = _window.lock();
  return window ? window->frameBuffer() : nullptr;
}

}  // namespace vellum::display
