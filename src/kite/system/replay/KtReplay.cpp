#include "kite/system/replay/KtReplay.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "loom/app/Application.h"
#include "loom/ui/Window.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/Stage.h"
#include "vellum/events/MouseEvent.h"

namespace kite::system::replay {

using vellum::core::make;
using vellum::core::Ref;

namespace {

void refuse(std::string_view source, const std::string& why) {
  throw vellum::core::Error("The replay \"" + std::string(source) + "\" is refused: " + why);
}

}  // namespace

void KtReplay::destroy() {
  if (!_frames) return;
  for (int32_t i = std::min(frameCount, static_cast<int32_t>(_frames->size())) - 1; i >= 0; --i)
    (*_frames)[static_cast<size_t>(i)]->destroy();
  _frames.reset();
}

void KtReplay::create(int32_t seed_) {
  destroy();
  initRecords();
  seed = seed_;
  rewind();
}

void KtReplay::initRecords() {
  _capacity = 100;
  _frames.emplace();
  _frames->reserve(static_cast<size_t>(_capacity));
  frameCount = 0;
}

void KtReplay::rewind() {
  _marker = 0;
  frame = 0;
  finished = false;
  _edgeFrame = -1;
}

const Ref<FrameRecord>& KtReplay::record(int32_t index) const {
  return _frames->at(static_cast<size_t>(index));
}

void KtReplay::addRecord(Ref<FrameRecord> record) {
  if (!_frames) throw vellum::core::NullReferenceError();
  _frames->push_back(std::move(record));
  ++frameCount;
  if (frameCount >= _capacity) _capacity *= 2;
}

void KtReplay::recordFrame() {
  if (!_frames) throw vellum::core::NullReferenceError();
  std::optional<std::vector<CodeValuePair>> keys;
  if (KtG::keys) keys = KtG::keys->record();
  Ref<MouseRecord> mouse = KtG::mouse ? KtG::mouse->record() : nullptr;
  if (!keys && !mouse) {
    ++frame;
    return;
  }
  auto record = make<FrameRecord>();
  record->create(frame, std::move(keys), std::move(mouse));
  ++frame;
  addRecord(std::move(record));
}

void KtReplay::playNextFrame() {
  using kite::input::KtInputState;
  const Ref<kite::input::mouse::KtMouseButton> left =
      KtG::mouse ? KtG::mouse->_leftButton : nullptr;
  const bool wasHeld = left && left->get_pressed();
  if (KtG::inputs) KtG::inputs->reset();
  // The reset releases a held key as a release does, but puts the mouse's buttons at rest:
  // live, the step after a press's last one sees the left button just released.
  auto released = [&] {
    if (!wasHeld || !left || left->current != KtInputState::RELEASED) return;
    left->current = KtInputState::JUST_RELEASED;
    left->noteEdge();
  };
  if (!_frames || _marker >= frameCount) {
    // One step more after the last record: its reset releases what that record fed, as the
    // player let go live; finishing at once would stop the replay with a reset of its own, in
    // the same step, and the release would never be seen.
    if (frameCount > 0 && frame == (*_frames)[static_cast<size_t>(frameCount - 1)]->frame + 1) {
      ++frame;
      released();
      return;
    }
    finished = true;
    return;
  }
  const FrameRecord& next = *(*_frames)[static_cast<size_t>(_marker)];
  if (next.frame != frame++) return released();
  ++_marker;
  if (next.keys && KtG::keys) KtG::keys->playback(*next.keys);
  if (next.mouse && KtG::mouse) {
    KtG::mouse->playback(*next.mouse);
    _fedX = next.mouse->x;
    _fedY = next.mouse->y;
  }
  released();
}

bool KtReplay::_dispatching = false;

void KtReplay::dispatchMouseEdges() {
  if (!_frames || !KtG::mouse || !KtG::game || _edgeFrame == frame) return;
  _edgeFrame = frame;
  const MouseRecord* next = nullptr;
  if (_marker < frameCount) {
    const FrameRecord& record = *(*_frames)[static_cast<size_t>(_marker)];
    if (record.frame == frame) next = record.mouse.get();
  }
  const bool held = KtG::mouse->get_pressed();
  const bool press = next && (next->button == 1 || next->button == 2);
  if (held == press) return;
  // Where the window had the pointer: game pixels back through the scale mode and the game
  // object's place on the stage.
  const double gx = next ? next->x : _fedX;
  const double gy = next ? next->y : _fedY;
  const auto at = KtG::game->localToGlobal(
      {kite::input::KtPointer::fromGlobalX(gx), kite::input::KtPointer::fromGlobalY(gy)});
  _dispatching = true;
  struct Done {
    ~Done() { _dispatching = false; }
  } done;
  auto* app = loom::app::Application::current();
  if (auto window = app ? app->get_window() : nullptr) {
    if (press)
      app->onMouseDown(*window, at.x, at.y, 0);
    else
      app->onMouseUp(*window, at.x, at.y, 0);
    return;
  }
  // No window (tests): the stage itself, as a window's press and release reach it.
  if (vellum::display::Stage* stage = KtG::get_stage()) {
    stage->setPointerPosition(at.x, at.y);
    using vellum::events::MouseEvent;
    stage->dispatchEvent(*make<MouseEvent>(press ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP,
                                           true, false, at.x, at.y));
  }
}

std::optional<std::string> KtReplay::save() const {
  if (frameCount <= 0 || !_frames) return std::nullopt;
  std::string text = std::to_string(seed) + "\n";
  // A line is at most "k", "m", five separators and eight numbers of 11 characters, plus the
  // key pairs; most are far shorter.
  text.reserve(text.size() + static_cast<size_t>(frameCount) * 24);
  for (int32_t i = 0; i < frameCount; ++i) {
    (*_frames)[static_cast<size_t>(i)]->appendTo(text);
    text += '\n';
  }
  return text;
}

void KtReplay::load(std::string_view text, std::string_view source) {
  if (text.size() > MAX_TEXT_BYTES)
    refuse(source, "it is larger than " + std::to_string(MAX_TEXT_BYTES >> 20) + " MiB");
  // The caps are checked before anything changes, so a refused text leaves the replay as it was.
  size_t lines = 0;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end - start > MAX_LINE_BYTES)
      refuse(source, "line " + std::to_string(lines + 1) + " is longer than " +
                         std::to_string(MAX_LINE_BYTES >> 10) + " KiB");
    if (end < text.size() || end > start) ++lines;
    if (lines > MAX_LINES)
      refuse(source, "it has more than " + std::to_string(MAX_LINES) + " lines");
    start = end + 1;
  }

  initRecords();
  size_t end = text.find('\n');
  seed = vellum::core::Num::parseInt(text.substr(0, end));
  size_t lineNumber = 1;
  while (end != std::string_view::npos) {
    size_t start = end + 1;
    end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    ++lineNumber;
    if (line.size() <= 3) continue;
    auto record = make<FrameRecord>();
    record->load(line);
    // One rule for a line without input, whatever its length: no record. Playback of such a
    // step feeds the devices at rest, as a step without a record does, and the recorder never
    // writes one, so a saved text loads back to the records it was saved from.
    if (!record->keys && !record->mouse) continue;
    // A step at or below the previous record's (or below 0) can never be reached by playback,
    // which would then feed nothing and never finish.
    const int32_t previous = frameCount > 0 ? _frames->back()->frame : -1;
    if (record->frame <= previous) {
      vellum::core::Trace::trace(vellum::core::Dynamic(
          "KtReplay: \"" + std::string(source) + "\" line " + std::to_string(lineNumber) +
          ": step " + std::to_string(record->frame) +
          (previous < 0 ? std::string(" is below 0")
                        : " is not after step " + std::to_string(previous)) +
          "; the line is dropped"));
      continue;
    }
    addRecord(std::move(record));
  }
  rewind();
}

}  // namespace kite::system::replay

VELLUM_DEFINE_CLASS(kite::system::replay::KtReplay, "kite.system.replay.KtReplay",
                    vellum::core::Object) {
  using kite::system::replay::KtReplay;
  c.field("seed", &KtReplay::seed)
      .field("frame", &KtReplay::frame)
      .field("frameCount", &KtReplay::frameCount)
      .field("finished", &KtReplay::finished)
      .constructor();
}
