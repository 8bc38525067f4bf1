#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kite/KtBasic.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::plugin::screengrab {

// The screen-grab plugin in its least form: it watches its hotkeys; taking and saving the
// picture comes with the full plugin.
class KtScreenGrab : public KtBasic {
  VELLUM_CLASS(KtScreenGrab)
 public:
  void init();

  std::vector<int32_t> hotkeys;
  bool autoSave = false;
  bool hideMouse = false;
  // Grabs asked for through the hotkeys.
  int32_t grabsRequested = 0;

  // The part of the window grabs take; the whole game until set.
  static void defineCaptureRegion(int32_t x, int32_t y, int32_t width, int32_t height);
  static std::optional<vellum::geom::Rectangle> captureRegion;

  void update(double elapsed) override;
  virtual void grab(bool saveToFile = false, bool hideMouse = false);
};

}  // namespace kite::addons::plugin::screengrab
