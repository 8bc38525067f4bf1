#pragma once

#include <optional>
#include <string>

#include "vellum/core/Object.h"
#include "vexil/data/OmniData.h"

namespace kite::math {
class KtPoint;
}

namespace com::corvanta::vexil {

// A snapshot of the settings whose change needs more than a redraw: the save folder (the
// folder tree's "save"), the window size and full-screen mode; the options screen takes it
// when it opens and asks on closing what changed since.
class OptionsDirtyCheck : public vellum::core::Object {
 public:
  // Takes the first snapshot.
  void init();

  // The save folder at the snapshot; none when the tree held no value.
  std::optional<std::string> oldSavePath;
  bool oldFullscreen = false;
  // A copy of the size at the snapshot, so a size changed in place on the tree's own point
  // counts as changed; null when there was none.
  vellum::core::Ref<kite::math::KtPoint> oldScreenSize;

  // Takes the snapshot again from the hub's trees (OmniData::OMNI); a missing hub or tree reads
  // as no folder, no size and windowed.
  virtual void reset();
  virtual bool dirtySavePath();
  // True when one of the sizes is missing and the other not, or a coordinate differs; a
  // not-a-number coordinate always differs.
  virtual bool dirtyScreenSize();
  virtual bool dirtyFullscreen();
};

}  // namespace com::corvanta::vexil
