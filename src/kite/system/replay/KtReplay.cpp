#include "kite/system/replay/KtReplay.h"

#include "kite/KtG.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "vellum/core/Reflect.h"

namespace kite::system::replay {

using vellum::core::Ref;

void KtReplay::create(int32_t seed_) {
  frames.clear();
  frames.reserve(100);
  frameCount = 0;
  seed = seed_;
  rewind();
}

void KtReplay::rewind() {
  _marker = 0;
  frame = 0;
  finished = false;
}

void KtReplay::recordFrame() {
  std::optional<std::vector<CodeValuePair>> keys;
  if (KtG::keys) keys = KtG::keys->record();
  Ref<MouseRecord> mouse = KtG::mouse ? KtG::mouse->record() : nullptr;
  if (keys || mouse) frames.push_back({frame, keys, mouse});
  ++frame;
  frameCount = static_cast<int32_t>(frames.size());
}

void KtReplay::playNextFrame() {
  KtG::inputs->reset();
  if (_marker >= static_cast<int32_t>(frames.size())) {
    finished = true;
    return;
  }
  int32_t current = frame++;
  const FrameRecord& next = frames[static_cast<size_t>(_marker)];
  if (next.frame != current) return;
  ++_marker;
  if (next.keys && KtG::keys) KtG::keys->playback(*next.keys);
  if (next.mouse && KtG::mouse) KtG::mouse->playback(*next.mouse);
}

std::string KtReplay::saveFrame(const FrameRecord& record) {
  std::string line = std::to_string(record.frame) + "k";
  if (record.keys) {
    for (size_t i = 0; i < record.keys->size(); ++i) {
      if (i > 0) line += ",";
      line +=
          std::to_string((*record.keys)[i].code) + ":" + std::to_string((*record.keys)[i].value);
    }
  }
  line += "m";
  if (record.mouse) {
    line += std::to_string(record.mouse->x) + "," + std::to_string(record.mouse->y) + "," +
            std::to_string(record.mouse->button) + "," + std::to_string(record.mouse->wheel);
  }
  return line;
}

std::optional<std::string> KtReplay::save() {
  if (frameCount <= 0) return std::nullopt;
  std::string text = std::to_string(seed) + "\n";
  for (int32_t i = 0; i < frameCount && i < static_cast<int32_t>(frames.size()); ++i)
    text += saveFrame(frames[static_cast<size_t>(i)]) + "\n";
  return text;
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
